// xrandr's `--listmonitors` (the monitors in the order feh gives out its files) and `--query` (the
// outputs xwallpaper knows), and xwallpaper given only those outputs.

#include "FuzzTarget.h"
#include "StandInPrograms.h"

#include "platform/desktops/X11DesktopPictures.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzInput(data, size);
    const QString text = QString::fromUtf8(input);
    // The same text goes to both readers, so each also sees replies shaped for the other.
    const QStringList monitors = X11DesktopPictures::listedMonitors(text);
    const QStringList outputs = X11DesktopPictures::connectedOutputs(text);
    // Both lists face one rule: each name is nonempty and holds no space or line break.
    for (const QStringList *names : {&monitors, &outputs}) {
        for (const QString &name : *names)
            fuzzCheck(!name.isEmpty() && !name.contains(QLatin1Char(' ')) && !name.contains(QLatin1Char('\n')), "names are words");
    }
    // The input is replayed as the programs' replies, and programs.runs records each command run.
    StandInPrograms programs(input);
    X11DesktopPictures desktop(X11DesktopPictures::Tool::Xwallpaper);
    // With no output listed, HDMI-1 is used; any xwallpaper run naming it then fails the check
    // below, since outputs is empty.
    const QString output = outputs.value(0, QStringLiteral("HDMI-1"));
    settle(desktop.setPicture(Screen{output, QRect(0, 0, 1920, 1080), 1.0}, QUrl::fromLocalFile(QCoreApplication::applicationFilePath())));
    for (const QStringList &run : std::as_const(programs.runs)) {
        // Only xwallpaper runs are checked; each must give an xrandr-listed output right after
        // --output.
        if (run.value(0) == QStringLiteral("xwallpaper"))
            fuzzCheck(run.value(1) == QStringLiteral("--output") && outputs.contains(run.value(2)), "an output xrandr listed");
    }
    return 0;
}
