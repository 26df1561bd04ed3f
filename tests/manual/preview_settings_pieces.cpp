// Shows the artist picker over the program's catalogs and the city field with suggestions, and
// writes each to a PNG: preview_settings_pieces <picker.png> <city.png> [favorites] [search TEXT]
// [--x11]. With --x11 (under an X server) the windows are taken from the screen, as drawn there.
#include "FakeGeocoder.h"
#include "UiFixture.h"
#include "model/WeatherModel.h"
#include "settings/ArtistPicker.h"
#include "settings/CityField.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>

namespace {

// The window as the screen shows it, or as it draws itself offscreen.
QPixmap picture(QWidget &window, bool fromScreen)
{
    if (!fromScreen)
        return window.grab();
    QTest::qWait(500); // a preview, not a test: let the window manager and the first paints settle
    return window.screen()->grabWindow(window.winId());
}

} // namespace

int main(int argc, char **argv)
{
    prepareTestEnvironment();
    bool fromScreen = false;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--x11") == 0)
            fromScreen = true;
    }
    if (fromScreen)
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    UiFixture ui;
    // A few chosen and favourite artists of the program's catalogs.
    ui.settings().setValue(Keys::myArtists, QStringLiteral("162257,166041,5484"));
    ui.settings().setValue(Keys::favoriteArtists, QStringLiteral("162257,5484,gustave-le-gray"));

    ArtistPicker picker(ui.model());
    if (arguments.contains(QStringLiteral("favorites")))
        picker.findChild<QTabBar *>(QStringLiteral("artistTabs"))->setCurrentIndex(2);
    const qsizetype search = arguments.indexOf(QStringLiteral("search"));
    if (search > 0)
        QTest::keyClicks(picker.findChild<QLineEdit *>(QStringLiteral("artistSearch")), arguments.value(search + 1));
    picker.show();
    if (!QTest::qWaitForWindowExposed(&picker))
        return 1;
    picture(picker, fromScreen).save(arguments.value(1, QStringLiteral("picker.png")));
    picker.hide();

    ui.fakes.geocoder->suggestions.insert(QStringLiteral("Par"),
                                          {{QStringLiteral("Paris"), QStringLiteral("Île-de-France, France")},
                                           {QStringLiteral("Paris"), QStringLiteral("Texas, United States")},
                                           {QStringLiteral("Parma"), QStringLiteral("Emilia-Romagna, Italy")},
                                           {QStringLiteral("Paramaribo"), QStringLiteral("Paramaribo, Suriname")},
                                           {QStringLiteral("Paraná"), QStringLiteral("Entre Rios, Argentina")}});
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    layout->setContentsMargins(20, 20, 20, 20);
    auto *city = new CityField(ui.model());
    layout->addWidget(city);
    layout->addStretch(1);
    form.resize(480, 220);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    QTest::keyClicks(city->findChild<QLineEdit *>(QStringLiteral("cityEdit")), QStringLiteral("Par"));
    if (!QTest::qWaitFor([city] { return city->suggester().results().size() == 5; }))
        return 1;
    picture(form, fromScreen).save(arguments.value(2, QStringLiteral("city.png")));
    return 0;
}
