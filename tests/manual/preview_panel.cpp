// Builds the tray panel on the test fixtures (forecast, quarter hours, a picture, four clocks, the
// wallpaper active with both overlay flags set) and writes it to a PNG: preview_panel <file.png>
// [--no-forecast]. The picture is tests/fixtures/portrait.jpg.
#include "UiFixture.h"
#include "menubar/MenuPanel.h"
#include "menubar/PanelBackdrop.h"
#include "model/WeatherModel.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>

int main(int argc, char **argv)
{
    prepareTestEnvironment();
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        qWarning("preview_panel <file.png> [--no-forecast]");
        return 2;
    }

    UiFixture ui;
    Painting painting;
    painting.id = 12;
    painting.title = QStringLiteral("Portrait of a Woman");
    painting.artist = QStringLiteral("Unknown artist");
    painting.date = QStringLiteral("ca. 1900");
    ui.model().setPainting(painting);
    ui.model().setImage(QImage::fromData(fixture(QStringLiteral("portrait.jpg"))));
    ui.settings().setValue(Keys::worldClocks, QStringLiteral("Europe/Paris,Asia/Tokyo,America/Los_Angeles,UTC,Asia/Kolkata"));
    ui.model().settings().setValue(Keys::wallpaperActive, true);
    ui.settings().setValue(Keys::infoBarHidden, true);
    ui.settings().setValue(Keys::wallpaperPillHidden, true);
    if (arguments.contains(QStringLiteral("--no-forecast")))
        ui.model().setOverview(std::nullopt);

    QAction action;
    MenuPanel panel(ui.model(), ui.settings(), {&action, &action, &action, &action, &action, &action, &action});
    QSignalSpy blurred(panel.backdrop(), &PanelBackdrop::blurReady);
    panel.rebuild();
    panel.adjustSize();
    panel.show();
    blurred.wait(5000);
    return panel.grab().save(arguments.at(1)) ? 0 : 1;
}
