/*
 * Offers the three view modes as a segmented switch. Clicks go to the desktop layer rather than to
 * the settings. The highlighted segment is read back from the stored view mode whenever that
 * changes, so the switch shows the mode in effect, not just the last click.
 */
#include "ViewSwitch.h"

#include "SwitchSegment.h"
#include "model/DesktopLayer.h"
#include "model/StoredSettings.h"

ViewSwitch::ViewSwitch(WeatherModel &model, StoredSettings &settings, QWidget *parent)
    : SwitchFrame(model,
                  QStringLiteral("Complete shows the time, weather and clocks; Simple keeps just the picture with the "
                                 "weather under its name; Wallpaper puts only the picture on your desktop and hides "
                                 "this window"),
                  parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("viewSwitch"));
    // sync uses the stored mode as an index, so the segments must stand in the order of modes 0, 1
    // and 2.
    SwitchSegment *complete = addSegment(QStringLiteral("Complete"), QStringLiteral("viewSwitchComplete"), 15, 14, 6);
    SwitchSegment *simple = addSegment(QStringLiteral("Simple"), QStringLiteral("viewSwitchSimple"), 15, 14, 6);
    SwitchSegment *wallpaper = addSegment(QStringLiteral("Wallpaper"), QStringLiteral("viewSwitchWallpaper"), 15, 14, 6);
    connect(complete, &SwitchSegment::clicked, this, [] { DesktopLayer::current().setViewMode(0); });
    connect(simple, &SwitchSegment::clicked, this, [] { DesktopLayer::current().setViewMode(1); });
    // Not view mode 2: entering the Wallpaper mode is its own operation.
    connect(wallpaper, &SwitchSegment::clicked, this, [] { DesktopLayer::current().enterWallpaperMode(); });
    connect(&settings, &StoredSettings::viewModeChanged, this, &ViewSwitch::sync);
    // This sets the first selection from the settings before any change signal arrives.
    sync();
}

void ViewSwitch::sync()
{
    // A stored mode outside 0 to 2 selects no segment.
    select(qsizetype(m_settings.viewMode()));
}
