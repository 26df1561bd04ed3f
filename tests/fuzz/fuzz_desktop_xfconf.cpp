// xfconf-query's answers about XFCE's desktop, one section each: the single-workspace mode, the
// workspace (or its count), then each workspace's picture and placing.

#include "FuzzTarget.h"
#include "StandInPrograms.h"

#include "platform/desktops/XfceDesktopPictures.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    StandInPrograms programs(fuzzInput(data, size));
    XfceDesktopPictures desktop;
    const Screen screen{QStringLiteral("HDMI-1"), QRect(0, 0, 1920, 1080), 1.0};
    const std::optional<DesktopState> state = settle(desktop.state(screen));
    if (state)
        fuzzCheck(state->size() <= 32, "no more workspaces than a window manager keeps");
    // Setting asks the same again, and writes two settings a workspace.
    const qsizetype asked = programs.runs.size();
    settle(desktop.setPicture(screen, QUrl::fromLocalFile(QCoreApplication::applicationFilePath())));
    fuzzCheck(asked <= 2 + 2 * 32 && programs.runs.size() - asked <= 2 + 2 * 32, "a bounded number of runs");
    for (const QStringList &run : std::as_const(programs.runs))
        fuzzCheck(run.indexOf(QStringLiteral("-p")) == 3 && run.value(1) == QStringLiteral("-c"), "one property a run");
    return 0;
}
