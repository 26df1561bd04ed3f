/*
 * Builds the three-segment text-look switch and keeps its selection matched to the stored
 * "textLook" value. A click only writes the chosen value to the settings; the settings' change
 * signal, filtered to that key, then calls sync to reselect, and the constructor's own sync shows
 * the stored value at once.
 */
#include "LookSwitch.h"

#include "SwitchSegment.h"
#include "model/WeatherModel.h"

namespace {

struct Choice
{
    const char *label;
    const char *value;
};
constexpr Choice choices[] = {{"Auto", "auto"}, {"Dark", "dark"}, {"Light", "light"}};

} // namespace

LookSwitch::LookSwitch(WeatherModel &model, QWidget *parent)
    : SwitchFrame(model, QStringLiteral("Auto picks dark or light text for each picture; Dark is white text, Light is dark text"), parent)
{
    setObjectName(QStringLiteral("lookSwitch"));
    for (const Choice &choice : choices) {
        const QString label = QString::fromLatin1(choice.label);
        const QString value = QString::fromLatin1(choice.value);
        SwitchSegment *segment = addSegment(label, QStringLiteral("lookSwitch") + label, 14, 12, 5);
        // The lowercase stored value is captured by copy; nothing is selected here, only after the
        // settings report the change.
        connect(segment, &SwitchSegment::clicked, this, [this, value] { this->model().settings().setValue(Keys::textLook, value); });
    }
    connect(&model.settings(), &StoredSettings::changed, this, [this](const QString &key) {
        if (key == Keys::textLook.name)
            sync();
    });
    sync();
}

void LookSwitch::sync()
{
    const QString look = model().settings().value(Keys::textLook);
    // Stays -1 when the stored value matches no choice, for example "Auto" with a capital, and -1
    // is what select receives then.
    qsizetype selected = -1;
    for (qsizetype i = 0; i < qsizetype(std::size(choices)); ++i) {
        if (look == QLatin1String(choices[i].value))
            selected = i;
    }
    select(selected);
}
