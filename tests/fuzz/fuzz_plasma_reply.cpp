// What the Plasma shell prints for the script that reads a desktop's wallpaper.

#include "FuzzTarget.h"

#include "platform/desktops/PlasmaDesktopPictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString reply = QString::fromUtf8(fuzzInput(data, size));
    // A DesktopError is an accepted answer to a malformed reply; exceptions of any other type and
    // failed checks still end the run.
    try {
        const DesktopPart part = PlasmaDesktopPictures::partFromReply(reply);
        // Every reply that parses yields exactly three settings, whatever it holds.
        fuzzCheck(part.settings.size() == 3, "the three settings the script reads");
        for (const QJsonValue &value : part.settings)
            fuzzCheck(value.isString() || value.isNull(), "each text or null");
        // A part carries a picture only when wallpaperPlugin is org.kde.image; with any other
        // plugin the picture must be empty.
        fuzzCheck(!part.picture || part.settings.value(QStringLiteral("wallpaperPlugin")) == QStringLiteral("org.kde.image"),
                  "a picture only from the image wallpaper");
    } catch (const DesktopError &) {
    }
    return 0;
}
