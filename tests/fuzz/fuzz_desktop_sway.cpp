// swaymsg's answers: `-t get_outputs` (sway's outputs with their rectangles), then `-t get_config`
// (the loaded configuration, whose `output … bg` lines turning off gives back).

#include "FuzzTarget.h"
#include "StandInPrograms.h"

#include "FakeScreens.h"
#include "platform/Platform.h"
#include "platform/desktops/SwayDesktopPictures.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzInput(data, size);
    static FakeScreens *screens = [] {
        auto made = std::make_unique<FakeScreens>();
        made->screens = {{QStringLiteral("DP-1"), QRect(0, 0, 1920, 1080), 1.0}, {QStringLiteral("HDMI-1"), QRect(1920, 0, 2560, 1440), 1.0}};
        FakeScreens *kept = made.get();
        Platform::setScreens(std::move(made));
        return kept;
    }();
    // The outputs alone, then the whole turn-off.
    SwayDesktopPictures::outputName(screens->screens[1], screens->screens, input);
    StandInPrograms programs(input);
    SwayDesktopPictures desktop;
    QList<ScreenParts> both;
    for (const Screen &screen : std::as_const(screens->screens))
        both.append({screen, {{QStringLiteral("output"), QJsonObject()}}});
    settle(desktop.restoreScreens(both));
    // The command given: "output NAME bg WORDS", parted by ";" alone, each name one plain word and
    // no command separator in the words.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9._+-]+$"));
    for (const QStringList &run : std::as_const(programs.runs)) {
        if (run.value(1) != QStringLiteral("output"))
            continue;
        const QStringList command = run.mid(1);
        fuzzCheck(command.size() % 5 == 4, "whole commands");
        for (qsizetype i = 0; i < command.size(); i += 5) {
            fuzzCheck(i == 0 || command[i - 1] == QStringLiteral(";"), "commands parted by a separator alone");
            fuzzCheck(command[i] == QStringLiteral("output") && plainName.match(command[i + 1]).hasMatch() && command[i + 2] == QStringLiteral("bg"),
                      "an output's background");
            fuzzCheck(!command[i + 3].contains(u';') && !command[i + 3].contains(u','), "no second command");
        }
    }
    return 0;
}
