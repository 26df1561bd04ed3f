// Shows the Settings window and writes what it shows to PNG files: preview_settings <prefix>
// writes <prefix>-window.png (the window as it opens), <prefix>-form.png (the whole form,
// unscrolled) and <prefix>-<section>.png for each group of the form. Two world clocks are listed and the wallpaper is Pelmora's, so every row shows.
#include "UiFixture.h"
#include "model/StoredSettings.h"
#include "settings/SettingsWindow.h"

#include <QApplication>
#include <QGroupBox>
#include <QScrollArea>
#include <QTimer>

int main(int argc, char **argv)
{
    prepareTestEnvironment();
    QApplication app(argc, argv);
    if (argc < 2) {
        qWarning("usage: preview_settings <prefix>");
        return 2;
    }
    const QString prefix = QString::fromLocal8Bit(argv[1]);

    UiFixture ui;
    ui.showPicture();
    ui.settings().setValue(Keys::worldClocks, QStringLiteral("Europe/Paris,Asia/Tokyo"));
    ui.settings().setValue(Keys::wallpaperActive, true);
    ui.settings().setValue(Keys::photoFolder, QStringLiteral("/home/someone/Pictures/Trips"));
    SettingsWindow window(ui.model(), SettingsServices{[](const QUrl &) {}, [](QWidget *, const QString &) { return std::nullopt; },
                                                       [] { return true; }, [](bool) {}});
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();

    QTimer::singleShot(0, &app, [&] {
        window.grab().save(prefix + QStringLiteral("-window.png"));
        QWidget *form = window.findChild<QScrollArea *>()->widget();
        form->resize(form->width(), form->sizeHint().height());
        form->grab().save(prefix + QStringLiteral("-form.png"));
        for (QGroupBox *group : form->findChildren<QGroupBox *>())
            group->grab().save(prefix + u'-' + group->objectName() + QStringLiteral(".png"));
        app.quit();
    });
    return app.exec();
}
