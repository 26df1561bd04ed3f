/*
 * Two-segment switch for the big reading. Clicks only write the choice through StoredSettings; the
 * selection follows through the settings' change signal, filtered to "bigReading", and one sync at
 * construction.
 */
#include "ReadingSwitch.h"

#include "SwitchSegment.h"
#include "model/StoredSettings.h"

ReadingSwitch::ReadingSwitch(WeatherModel &model, StoredSettings &settings, QWidget *parent)
    : SwitchFrame(model, QStringLiteral("Show the temperature or the time as the big number"), parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("readingSwitch"));
    // The order of adding fixes the indexes sync uses: Temp is 0, Time is 1.
    SwitchSegment *temperature = addSegment(QStringLiteral("Temp"), QStringLiteral("readingSwitchTemp"), 14, 12, 5);
    SwitchSegment *time = addSegment(QStringLiteral("Time"), QStringLiteral("readingSwitchTime"), 14, 12, 5);
    connect(temperature, &SwitchSegment::clicked, this, [this] { m_settings.setBigReading(BigReading::Temperature); });
    connect(time, &SwitchSegment::clicked, this, [this] { m_settings.setBigReading(BigReading::Time); });
    connect(&settings, &StoredSettings::changed, this, [this](const QString &key) {
        if (key == Keys::bigReading.name)
            sync();
    });
    sync();
}

void ReadingSwitch::sync()
{
    // Any reading other than Time selects segment 0.
    select(m_settings.bigReading() == BigReading::Time ? 1 : 0);
}
