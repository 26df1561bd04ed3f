// `gsettings list-recursively`: the desktop background's settings as GNOME, Cinnamon and MATE keep
// them; two sections, the user's values and the schema's defaults.

#include "FuzzTarget.h"
#include "StandInPrograms.h"

#include "platform/desktops/GSettingsDesktopPictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    StandInPrograms programs(fuzzInput(data, size));
    GSettingsDesktopPictures desktop(GSettingsDesktopPictures::gnome());
    const std::optional<DesktopState> state = settle(desktop.state(Screen{}));
    if (!state)
        return 0;
    fuzzCheck(state->size() <= 2, "the parts are the two picture keys");
    for (const DesktopPart &part : *state) {
        for (const QJsonValue &value : part.settings) {
            if (value.isString())
                fuzzCheck(GSettingsDesktopPictures::parseStringLiteral(GSettingsDesktopPictures::stringLiteral(value.toString()))
                              == value.toString(),
                          "a value read is written back as it was");
        }
    }
    return 0;
}
