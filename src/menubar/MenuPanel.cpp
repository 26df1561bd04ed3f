/*
 * Builds the tray panel as one column of sections split by one-pixel dividers, with a backdrop
 * widget beneath them, and fills the sections from WeatherModel, StoredSettings and the platform
 * clock. Model signals and changes to a fixed set of settings keys all lead to follow(), which
 * rebuilds only while the panel is visible. showEvent always rebuilds and starts watching the live
 * desktop, and hideEvent stops that watch. Between rebuilds, a minute tick redraws only the clock
 * times.
 */
#include "MenuPanel.h"

#include "PanelBackdrop.h"
#include "PanelClocks.h"
#include "PanelControls.h"
#include "PanelFigures.h"
#include "PanelHeader.h"
#include "PanelHours.h"
#include "PanelPicture.h"
#include "PanelToday.h"
#include "display/Colors.h"
#include "model/DesktopLayer.h"
#include "model/WeatherModel.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "views/MinuteTicker.h"

#include <QAction>
#include <QBoxLayout>
#include <QSet>

namespace {

// The same margin on all four sides of the column.
constexpr int padding = 16;

// A line of white at 0.14 across the content.
QWidget *divider(const QString &name, QWidget *parent)
{
    // Parented to the panel, which owns it; autoFillBackground is needed for the Window colour set
    // below to be painted at all.
    auto *line = new QWidget(parent);
    line->setObjectName(name);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, withOpacity(Qt::white, 0.14));
    line->setPalette(palette);
    return line;
}

// The settings whose changes the panel shows; the model announces its own properties.
const QSet<QString> &shownSettings()
{
    // Only these keys rebuild the panel; a change to any other key is ignored even while the panel
    // shows.
    static const QSet<QString> keys{Keys::worldClocks.name,   Keys::wallpaperActive.name, Keys::autoWallpaper.name,
                                    Keys::infoBarHidden.name, Keys::wallpaperPillHidden.name};
    return keys;
}

} // namespace

MenuPanel::MenuPanel(WeatherModel &model, StoredSettings &settings, const PanelActions &actions, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_settings(settings)
    , m_actions(actions)
    , m_backdrop(new PanelBackdrop(model, this))
    , m_header(new PanelHeader(this))
    , m_todayDivider(divider(QStringLiteral("todayDivider"), this))
    , m_today(new PanelToday(this))
    , m_hoursDivider(divider(QStringLiteral("hoursDivider"), this))
    , m_hours(new PanelHours(this))
    , m_clocksDivider(divider(QStringLiteral("clocksDivider"), this))
    , m_clocks(new PanelClocks(this))
    , m_picture(new PanelPicture(this))
    , m_controls(new PanelControls(model, settings, actions, this))
{
    setObjectName(QStringLiteral("menuPanel"));
    setFixedWidth(panelWidth);
    // White on dark, controls included.
    QPalette dark = palette();
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Window, QColor(20, 22, 28));
    setPalette(dark);
    // The backdrop is not in the layout, so lowering it keeps it beneath every section;
    // resizeEvent gives it the whole panel.
    m_backdrop->lower();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_todayDivider);
    layout->addWidget(m_today);
    layout->addWidget(m_hoursDivider);
    layout->addWidget(m_hours);
    layout->addWidget(m_clocksDivider);
    layout->addWidget(m_clocks);
    // The picture and controls dividers always show, so no member keeps them.
    layout->addWidget(divider(QStringLiteral("pictureDivider"), this));
    layout->addWidget(m_picture);
    layout->addWidget(divider(QStringLiteral("controlsDivider"), this));
    layout->addWidget(m_controls);

    // The picture and the Open tile both go through open().
    connect(m_picture, &QAbstractButton::clicked, this, &MenuPanel::open);
    connect(m_controls, &PanelControls::openRequested, this, &MenuPanel::open);
    connect(m_controls, &PanelControls::closeRequested, this, &MenuPanel::closeRequested);

    // Any of these signals rebuilds the whole panel, not only the section it concerns.
    for (auto signal : {&WeatherModel::placeChanged, &WeatherModel::statusChanged, &WeatherModel::overviewChanged,
                        &WeatherModel::slotsChanged, &WeatherModel::paintingChanged, &WeatherModel::imageChanged})
        connect(&model, signal, this, &MenuPanel::follow);
    connect(&settings, &StoredSettings::changed, this, [this](const QString &key) {
        if (shownSettings().contains(key))
            follow();
    });
    // Only the clock times change here; a hidden panel skips the tick because showing it rebuilds
    // with the time then.
    connect(&MinuteTicker::shared(), &MinuteTicker::minuteStarted, this, [this] {
        if (isVisible())
            m_clocks->setTime(Platform::clock().now());
    });
}

void MenuPanel::follow()
{
    if (isVisible())
        rebuild();
}

void MenuPanel::rebuild()
{
    // One reading of the clock serves both the hours and the clocks, so the two sections agree.
    const QDateTime now = Platform::clock().now();
    const std::optional<Overview> overview = m_model.overview();
    m_header->setContent(m_model.place(), m_model.status(), overview, m_model.rainSummary());

    // These dividers follow only whether there is an overview, while the sections below them also
    // need days or shown hours.
    m_todayDivider->setVisible(overview.has_value());
    m_hoursDivider->setVisible(overview.has_value());
    const bool today = overview && !overview->days.isEmpty();
    m_today->setVisible(today);
    if (today)
        m_today->setDay(overview->current, overview->days.first());
    // With no overview the list is empty, which hides the hours section; setHours still receives
    // the empty list.
    const QList<HourForecast> hours = overview ? PanelFigures::shownHours(overview->hours, now) : QList<HourForecast>();
    m_hours->setVisible(!hours.isEmpty());
    m_hours->setHours(hours);

    const QList<QTimeZone> zones = PanelFigures::shownClockZones(m_settings.value(Keys::worldClocks));
    m_clocksDivider->setVisible(!zones.isEmpty());
    m_clocks->setVisible(!zones.isEmpty());
    // setClocks remakes the rows only when the zones differ from the last call.
    m_clocks->setClocks(zones, now);

    m_picture->setPicture(m_model.painting(), m_model.image());
    m_controls->sync();
}

void MenuPanel::open()
{
    // The panel is asked to close before the main window opens.
    Q_EMIT closeRequested();
    m_actions.openMainWindow->trigger();
}

void MenuPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Whoever turns the live desktop on or off (a URL, the desktop's menus) changes the tiles.
    m_liveDesktopWatch = DesktopLayer::current().watchLiveDesktop(this, [this] { follow(); });
    // Rebuilt unconditionally, since follow() ignored every change that came while the panel was
    // hidden.
    rebuild();
}

void MenuPanel::hideEvent(QHideEvent *event)
{
    QObject::disconnect(m_liveDesktopWatch);
    QWidget::hideEvent(event);
}

void MenuPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The backdrop covers the padding too; its own resizeEvent then asks for a blur at the new
    // size.
    m_backdrop->setGeometry(rect());
}
