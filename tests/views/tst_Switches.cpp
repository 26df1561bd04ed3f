/*
 * Tests the segmented view, look and reading switches and the pill buttons. They are rendered over
 * a mid-grey host and checked by pixel samples, and segments are clicked to check the settings or
 * the recorded desktop-layer calls. A selection is proven two ways: by the segment's own flag, and
 * by a capsule colour near deepBlue. Each test uses a fresh UiFixture. cleanup reinstalls a plain
 * DesktopLayer after every test, because one test swaps in a recorder.
 */
#include "MemorySettingsStore.h"
#include "RecordingDesktopLayer.h"
#include "UiFixture.h"
#include "display/Colors.h"
#include "model/DesktopLayer.h"
#include "model/WeatherModel.h"
#include "views/LookSwitch.h"
#include "views/Pill.h"
#include "views/ReadingSwitch.h"
#include "views/SwitchSegment.h"
#include "views/ViewSwitch.h"

#include <QApplication>
#include <QBoxLayout>

namespace {

// Each channel must be within the tolerance, and alpha is ignored. Example: (40, 110, 240) against
// (47, 116, 234) differs by at most 7, so it counts as near at 14.
bool near(QColor a, QColor b, int tolerance = 14)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// A host over a mid-grey picture, as the switches sit over the picture.
struct Host
{
    QWidget widget;
    Host()
    {
        // Without autoFillBackground the palette grey would not be painted under the children in a
        // grab.
        widget.setAutoFillBackground(true);
        QPalette palette = widget.palette();
        palette.setColor(QPalette::Window, QColor(128, 128, 128));
        widget.setPalette(palette);
        // A layout built with the widget as parent becomes that widget's layout; add() relies on
        // it.
        new QHBoxLayout(&widget);
    }
    template<typename T>
    T *add(T *view)
    {
        widget.layout()->addWidget(view);
        // Resizes after each add, so later grabs use laid-out geometry.
        widget.adjustSize();
        return view;
    }
};

// The colour just inside the left end of a segment's capsule, where no text is.
QColor segmentGround(QWidget *frame, SwitchSegment *segment)
{
    const QImage image = frame->grab().toImage();
    // 4 px in from the left at mid-height lies inside the capsule's end but before its text.
    const QPoint probe = segment->geometry().topLeft() + QPoint(4, segment->height() / 2);
    return image.pixelColor(probe);
}

} // namespace

class TestSwitches : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test slot, undoing the recorder installed by
    // viewSegmentsAskTheDesktopLayer.
    void cleanup() { DesktopLayer::install(std::make_unique<DesktopLayer>()); }

    void selection_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<int>("selected"); // -1: none

        for (const QString &look : {u"light"_qs, u"dark"_qs}) {
            const auto row = [&](const char *name, bool simple, bool wallpaper, int selected) {
                QTest::addRow("view %s, %s look", name, qPrintable(look))
                    << u"view"_qs << QVariantMap{{u"textLook"_qs, look}, {u"simpleView"_qs, simple}, {u"wallpaperMode"_qs, wallpaper}}
                    << selected;
            };
            // Wallpaper wins over simple: the row with both set selects segment 2.
            row("complete", false, false, 0);
            row("simple", true, false, 1);
            row("wallpaper", false, true, 2);
            row("simple and wallpaper", true, true, 2);
        }
        QTest::newRow("look auto") << u"look"_qs << QVariantMap{{u"textLook"_qs, u"auto"_qs}} << 0;
        QTest::newRow("look dark") << u"look"_qs << QVariantMap{{u"textLook"_qs, u"dark"_qs}} << 1;
        QTest::newRow("look light") << u"look"_qs << QVariantMap{{u"textLook"_qs, u"light"_qs}} << 2;
        // Matching is case-sensitive. "Light" selects no look segment at all, while an unknown
        // reading falls back to temperature, segment 0.
        QTest::newRow("look unknown") << u"look"_qs << QVariantMap{{u"textLook"_qs, u"Light"_qs}} << -1;
        QTest::newRow("reading absent") << u"reading"_qs << QVariantMap{} << 0;
        QTest::newRow("reading temperature") << u"reading"_qs << QVariantMap{{u"bigReading"_qs, u"temperature"_qs}} << 0;
        QTest::newRow("reading time") << u"reading"_qs << QVariantMap{{u"bigReading"_qs, u"time"_qs}} << 1;
        QTest::newRow("reading unknown") << u"reading"_qs << QVariantMap{{u"bigReading"_qs, u"Time"_qs}} << 0;
    }

    void selection()
    {
        QFETCH(QString, kind);
        QFETCH(QVariantMap, stored);
        QFETCH(int, selected);
        UiFixture ui;
        // Written before the switch exists, so it reads them when built.
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            ui.fakes.settings->setValue(it.key(), it.value());

        Host host;
        // The chosen switch gets the host widget as parent when add() puts it in the layout.
        QWidget *view = kind == u"view" ? static_cast<QWidget *>(new ViewSwitch(ui.model(), ui.settings()))
                      : kind == u"look" ? static_cast<QWidget *>(new LookSwitch(ui.model()))
                                        : static_cast<QWidget *>(new ReadingSwitch(ui.model(), ui.settings()));
        host.add(view);
        const QList<SwitchSegment *> segments = view->findChildren<SwitchSegment *>();
        for (qsizetype i = 0; i < segments.size(); ++i) {
            QCOMPARE(segments[i]->isSelected(), i == selected);
            const QColor ground = segmentGround(view, segments[i]);
            // A selected capsule must be within 14 of deepBlue in every channel; an unselected one
            // must differ by more than 60 in some channel.
            if (i == selected)
                QVERIFY2(near(ground, deepBlue()), qPrintable(ground.name()));
            else
                QVERIFY2(!near(ground, deepBlue(), 60), qPrintable(ground.name()));
        }
    }

    // Writing the setting, whoever writes it, moves the selection.
    void followsTheSetting()
    {
        UiFixture ui;
        ReadingSwitch reading(ui.model(), ui.settings());
        LookSwitch look(ui.model());
        // Written through two different objects: the model's settings and the fixture's settings.
        ui.model().settings().setValue(Keys::textLook, u"dark"_qs);
        ui.settings().setValue(Keys::bigReading, u"time"_qs);
        QVERIFY(UiFixture::child<SwitchSegment>(reading, u"readingSwitchTime"_qs)->isSelected());
        QVERIFY(UiFixture::child<SwitchSegment>(look, u"lookSwitchDark"_qs)->isSelected());
        QVERIFY(!UiFixture::child<SwitchSegment>(look, u"lookSwitchAuto"_qs)->isSelected());
    }

    void segmentsWriteTheirValue()
    {
        UiFixture ui;
        LookSwitch look(ui.model());
        ReadingSwitch reading(ui.model(), ui.settings());
        look.adjustSize();
        reading.adjustSize();
        // The order Light, Dark, Auto makes each click change the stored value from the one
        // before.
        for (const auto &[name, value] : {std::pair(u"lookSwitchLight"_qs, u"light"_qs), std::pair(u"lookSwitchDark"_qs, u"dark"_qs),
                                          std::pair(u"lookSwitchAuto"_qs, u"auto"_qs)}) {
            QTest::mouseClick(UiFixture::child<SwitchSegment>(look, name), Qt::LeftButton);
            QCOMPARE(ui.model().settings().value(Keys::textLook), value);
        }
        QTest::mouseClick(UiFixture::child<SwitchSegment>(reading, u"readingSwitchTime"_qs), Qt::LeftButton);
        QCOMPARE(ui.settings().value(Keys::bigReading), u"time"_qs);
        QTest::mouseClick(UiFixture::child<SwitchSegment>(reading, u"readingSwitchTemp"_qs), Qt::LeftButton);
        QCOMPARE(ui.settings().value(Keys::bigReading), u"temperature"_qs);
    }

    // The view switch only asks the desktop layer, which writes the settings; Wallpaper is its
    // own operation, not mode 2.
    void viewSegmentsAskTheDesktopLayer()
    {
        UiFixture ui;
        // calls refers into the installed recorder, which stays alive until cleanup replaces it.
        const QStringList &calls = RecordingDesktopLayer::install().calls;
        ViewSwitch view(ui.model(), ui.settings());
        view.adjustSize();
        for (const QString &name : {u"viewSwitchWallpaper"_qs, u"viewSwitchSimple"_qs, u"viewSwitchComplete"_qs})
            QTest::mouseClick(UiFixture::child<SwitchSegment>(view, name), Qt::LeftButton);
        // Wallpaper calls enterWallpaperMode rather than setViewMode(2).
        QCOMPARE(calls, (QStringList{u"enterWallpaperMode"_qs, u"setViewMode(1)"_qs, u"setViewMode(0)"_qs}));
        // The switch writes neither key itself.
        QVERIFY(!ui.fakes.settings->contains(u"simpleView"_qs));
        QVERIFY(!ui.fakes.settings->contains(u"wallpaperMode"_qs));
    }

    // A click beside a segment's capsule, in the frame's padding, selects nothing.
    void theCapsuleIsTheClickArea()
    {
        UiFixture ui;
        ReadingSwitch reading(ui.model(), ui.settings());
        reading.adjustSize();
        auto *time = UiFixture::child<SwitchSegment>(reading, u"readingSwitchTime"_qs);
        // The top pixel at the right edge lies in the padding, so the reading stays at
        // temperature.
        QTest::mouseClick(time, Qt::LeftButton, {}, QPoint(time->width() - 1, 0));
        QCOMPARE(ui.settings().value(Keys::bigReading), u"temperature"_qs);
    }

    void helpTexts()
    {
        UiFixture ui;
        const QList<std::pair<QWidget *, QString>> views{
            {new LookSwitch(ui.model()), u"Auto picks dark or light text for each picture; Dark is white text, Light is dark text"_qs},
            {new ReadingSwitch(ui.model(), ui.settings()), u"Show the temperature or the time as the big number"_qs},
            {new ViewSwitch(ui.model(), ui.settings()),
             u"Complete shows the time, weather and clocks; Simple keeps just the picture with the weather under its "
             "name; Wallpaper puts only the picture on your desktop and hides this window"_qs},
        };
        for (const auto &[view, help] : views) {
            QCOMPARE(view->toolTip(), help);
            QCOMPARE(view->accessibleName(), help);
            // The switches were built without a parent, so each is deleted here.
            delete view;
        }
    }

    void primaryPillIsTheSameOnBothLooks()
    {
        UiFixture ui;
        Host host;
        auto *primary = host.add(new Pill(u"Set as wallpaper"_qs, u"photo.on.rectangle"_qs, true, ui.model()));
        auto *plain = host.add(new Pill(u"Another wallpaper"_qs, u"arrow.triangle.2.circlepath"_qs, false, ui.model()));
        ui.model().settings().setValue(Keys::textLook, u"light"_qs);
        const QImage primaryLight = primary->grab().toImage();
        const QImage plainLight = plain->grab().toImage();
        ui.model().settings().setValue(Keys::textLook, u"dark"_qs);
        // The primary pill renders the same on both looks, while the plain one changes.
        QCOMPARE(primary->grab().toImage(), primaryLight);
        QVERIFY(plain->grab().toImage() != plainLight);
        QVERIFY(near(primaryLight.pixelColor(6, primary->height() / 2), deepBlue()));
    }

    void pressedPillFades()
    {
        UiFixture ui;
        Host host;
        auto *pill = host.add(new Pill(u"Set as wallpaper"_qs, QString(), true, ui.model()));
        const QPoint probe(6, pill->height() / 2);
        // The grab is taken while the button is held down.
        QTest::mousePress(pill, Qt::LeftButton);
        const QColor pressed = host.widget.grab().toImage().pixelColor(pill->geometry().topLeft() + probe);
        QTest::mouseRelease(pill, Qt::LeftButton);
        const QColor released = host.widget.grab().toImage().pixelColor(pill->geometry().topLeft() + probe);
        QVERIFY(near(released, deepBlue(), 3));
        // 0.75 of deep blue over the grey ground.
        const auto blend = [](int over, int under) { return int(std::lround(0.75 * over + 0.25 * under)); };
        // Worked numbers: lround(35.25 + 32) = 67, lround(87 + 32) = 119, and lround(175.5 + 32) =
        // 208.
        QVERIFY2(near(pressed, QColor(blend(47, 128), blend(116, 128), blend(234, 128)), 3), qPrintable(pressed.name()));
    }
};

PELMORA_TEST_MAIN(QApplication, TestSwitches)
#include "tst_Switches.moc"
