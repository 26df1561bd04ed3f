/*
 * Builds the "Big number" settings section: two checkable segment buttons placed edge to edge in a
 * row labelled "Show", held in one button group so that at most one is checked. A click on a
 * segment stores its reading through StoredSettings. When the settings report a change to the
 * bigReading key, sync reads the stored reading again and checks the matching segment. The
 * constructor also calls sync once, so the picker opens on the stored value.
 */
#include "BigNumberSection.h"

#include "model/StoredSettings.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QPushButton>

namespace {

// Makes one half of the picker. It is checkable so the group can keep it pressed, and it expands
// sideways so the segments fill the row between them.
QPushButton *segment(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setCheckable(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace

BigNumberSection::BigNumberSection(StoredSettings &settings, QWidget *parent)
    : SettingsSection(QStringLiteral("Big number"), QStringLiteral("bigNumberSection"), parent)
    , m_settings(settings)
    , m_choices(new QButtonGroup(this))
{
    addCaption(QStringLiteral("What the large number on the full-screen desktop and the window shows."),
               QStringLiteral("bigNumberCaption"));

    auto *picker = new QWidget(this);
    picker->setObjectName(QStringLiteral("bigReadingPicker"));
    m_temperature = segment(QStringLiteral("Temperature"), QStringLiteral("temperatureSegment"), picker);
    m_time = segment(QStringLiteral("Time"), QStringLiteral("timeSegment"), picker);
    auto *segments = new QHBoxLayout(picker);
    // No margins and no spacing keep the two buttons touching, so they read as one control.
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    segments->addWidget(m_temperature);
    segments->addWidget(m_time);
    addLabelledRow(QStringLiteral("Show"), picker);

    m_choices->addButton(m_temperature);
    m_choices->addButton(m_time);
    connect(m_temperature, &QPushButton::clicked, this, [this] { m_settings.setBigReading(BigReading::Temperature); });
    connect(m_time, &QPushButton::clicked, this, [this] { m_settings.setBigReading(BigReading::Time); });
    // Other keys are ignored here; only a change to the stored big reading resyncs the segments.
    connect(&settings, &StoredSettings::changed, this, [this](const QString &key) {
        if (key == Keys::bigReading.name)
            sync();
    });
    sync();
}

// A stored reading that is neither selects no segment.
void BigNumberSection::sync()
{
    // The reading is optional. An empty optional compares unequal to both readings, so with
    // nothing stored neither segment is checked.
    const std::optional<BigReading> reading = m_settings.bigReading();
    // An exclusive group ignores unchecking its checked button. With exclusivity left on, a stored
    // value that is neither reading could not clear both segments. It is switched off for the two
    // writes and back on afterwards.
    m_choices->setExclusive(false);
    m_temperature->setChecked(reading == BigReading::Temperature);
    m_time->setChecked(reading == BigReading::Time);
    m_choices->setExclusive(true);
}
