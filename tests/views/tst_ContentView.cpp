/*
 * Tests ContentView and its child widgets on a live window. The Shown helper builds a view over a
 * UiFixture's model and stored settings, shows it at 1280×800, and waits on its ViewBackdrop until
 * a picture is placed and faded in. Most checks grab the view as an image and compare pixels at
 * chosen points within a tolerance, or read child geometry mapped into the view's coordinates.
 * Others click through QTest and watch QActions, model signals or the Look overlay. Two tests
 * build a ViewBackdrop on a bare host widget instead of a full view.
 */
#include "UiFixture.h"
#include "model/WeatherModel.h"
#include "display/Colors.h"
#include "views/ContentView.h"
#include "views/HourlyStrip.h"
#include "views/LookOverlay.h"
#include "views/LookPanel.h"
#include "views/ReadingBlock.h"
#include "views/SettingsGear.h"
#include "views/ViewBackdrop.h"
#include "views/WallpaperToast.h"
#include "pictures/MapLargeBlocks.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QThreadPool>

namespace {

// Maps the widget's origin into the view's coordinates, so a widget at any depth compares with the
// view's own edges.
QRect frameIn(const QWidget &view, const QWidget *widget)
{
    return QRect(widget->mapTo(&view, QPoint(0, 0)), widget->size());
}

// The brightest pixel of a part of the view.
QPoint brightestIn(const QImage &image, const QRect &area)
{
    // Starting at -1 lets the first pixel always win. Ties keep the first one found in row order,
    // so the topmost, leftmost brightest pixel is returned. An empty area returns its top-left
    // corner.
    QPoint best = area.topLeft();
    int bestLightness = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const int lightness = qGray(image.pixel(x, y));
            if (lightness > bestLightness) {
                bestLightness = lightness;
                best = QPoint(x, y);
            }
        }
    }
    return best;
}

// Compares each channel by absolute difference and ignores alpha. Callers pass 8 where a scaled
// picture is sampled.
bool near(QColor a, QColor b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Red on its left half, blue on its right.
QImage halves()
{
    // The image is 400×200, so columns below 200 are red. The test below expects blue in the
    // view's middle with a focus x of 1 and red with 0.
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width() / 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

struct Shown
{
    UiFixture ui;
    std::unique_ptr<ContentView> view;

    // The default Placement gives the main-window layout, the first row of placement_data. The
    // view is shown at once so layout and painting run before the tests read anything.
    explicit Shown(ContentView::Placement placement = {}, QSize size = QSize(1280, 800))
    {
        view = std::make_unique<ContentView>(ui.model(), *ui.fakes.stored, ContentView::Actions{}, placement);
        view->resize(size);
        view->show();
    }

    // Waits until the picture with the id is placed and done fading in.
    void settle(std::optional<qint64> id)
    {
        // QTRY_VERIFY runs the event loop until both conditions hold or the default 5 s timeout
        // fails the test. With std::nullopt it waits for the state with no picture.
        QTRY_VERIFY(view->backdrop().pictureId() == id && !view->backdrop().isFading());
    }

    // Renders the widget tree into a pixmap, so the check reads what would be drawn.
    QImage grab() const { return view->grab().toImage(); }
};

} // namespace

// The note a wallpaper toast holds each time it is shown.
class NotesShown : public QObject
{
public:
    // The toast is held by reference, so it must outlive this recorder.
    explicit NotesShown(WallpaperToast &toast)
        : m_toast(toast)
    {
        toast.installEventFilter(this);
    }
    QStringList notes;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The note is read at the moment of showing. Returning false lets the toast handle the
        // event as usual.
        if (event->type() == QEvent::Show)
            notes.append(m_toast.note());
        return false;
    }

private:
    WallpaperToast &m_toast;
};

class TestContentView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placement_data()
    {
        QTest::addColumn<bool>("onDesktop");
        QTest::addColumn<int>("dockInset");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("bottom");
        // Columns are the distances from the view's top to the headline and from the strip's
        // bottom to the view's bottom. A dock inset of 40 adds exactly that to the bottom (84 + 40
        // = 124) and leaves the top at 129.
        QTest::newRow("main window") << false << 0 << 54 << 36;
        QTest::newRow("desktop") << true << 0 << 129 << 84;
        QTest::newRow("desktop over a panel") << true << 40 << 129 << 124;
    }
    void placement()
    {
        QFETCH(bool, onDesktop);
        QFETCH(int, dockInset);
        QFETCH(int, top);
        QFETCH(int, bottom);
        Shown shown(ContentView::Placement{onDesktop, dockInset, {}});
        const ContentView &view = *shown.view;

        // The layout settles after show, so the first check waits; the rest are read directly.
        // Left and right margins are 48 in every row.
        QTRY_COMPARE(frameIn(view, UiFixture::child<QWidget>(view, u"headline"_qs)).top(), top);
        QCOMPARE(frameIn(view, UiFixture::child<QWidget>(view, u"headline"_qs)).left(), 48);
        const QRect strip = frameIn(view, UiFixture::child<QWidget>(view, u"hourlyStrip"_qs));
        QCOMPARE(view.height() - (strip.y() + strip.height()), bottom);
        QCOMPARE(view.width() - (strip.x() + strip.width()), 48);
        // On the desktop, the gear, the control column and the Look overlay do not exist as
        // children at all, and the view has no minimum size.
        QCOMPARE(view.findChild<SettingsGear *>() != nullptr, !onDesktop);
        QCOMPARE(view.findChild<QWidget *>(u"controlColumn"_qs) != nullptr, !onDesktop);
        QCOMPARE(view.findChild<LookOverlay *>() != nullptr, !onDesktop);
        QCOMPARE(view.minimumSize(), onDesktop ? QSize(0, 0) : QSize(900, 580));
        if (!onDesktop) {
            const QRect gear = frameIn(view, view.findChild<SettingsGear *>());
            // The gear is 38 square, 16 pixels from the right edge and 14 from the top.
            QCOMPARE(gear, QRect(view.width() - 16 - 38, 14, 38, 38));
            QCOMPARE(gear.size(), QSize(38, 38));
        }
    }

    void layerOpacityDimsTheColumnAlone()
    {
        Shown shown;
        shown.ui.showPicture(7, QColor(40, 60, 90));
        shown.settle(7);
        const ContentView &view = *shown.view;
        const QRect reading = frameIn(view, UiFixture::child<ReadingBlock>(view, u"readingBlock"_qs));
        const QRect gear = frameIn(view, UiFixture::child<SettingsGear>(view, u"settingsGear"_qs));
        const QImage full = shown.grab();
        // The brightest pixel of the reading block falls on a glyph stroke, above 240 grey at full
        // opacity. The gear's brightest pixel is its rim, which must not follow the layer opacity.
        const QPoint digit = brightestIn(full, reading);
        const QPoint rim = brightestIn(full, gear);
        QVERIFY(qGray(full.pixel(digit)) > 240);

        // Writing the stored setting is enough for the view to react, so the check waits until the
        // digit falls below 140.
        shown.ui.fakes.stored->setValue(Keys::layerOpacity, 0.25);
        QTRY_VERIFY(qGray(shown.grab().pixel(digit)) < 140);
        const QImage dimmed = shown.grab();
        QVERIFY(near(dimmed.pixelColor(rim), full.pixelColor(rim)));
        // The picture around the column stays as it was.
        const QPoint ground(view.width() / 2, view.height() / 2);
        QVERIFY(near(dimmed.pixelColor(ground), full.pixelColor(ground)));
    }

    void noPictureShowsTheNavyGround()
    {
        Shown shown;
        shown.settle(std::nullopt);
        // The middle of the view lies outside the vignette and between the text bands.
        const QColor middle = shown.grab().pixelColor(shown.view->width() / 2, shown.view->height() / 2);
        // On failure, the colour's name shows what was drawn.
        QVERIFY2(near(middle, nightNavy()), qPrintable(middle.name()));
    }

    void thePictureFollowsSetFocusOnlyWhileItIsTheModelsPainting()
    {
        Shown shown;
        UiFixture &ui = shown.ui;
        const QImage image = halves();
        const Painting painting = UiFixture::painting(7, u"Halves"_qs);
        // The model's painting, zoom and focus match the shown picture's, all with id 7, so the
        // backdrop starts with blue in the middle.
        ui.model().setPainting(painting);
        ui.model().setZoom(1.0);
        ui.model().setFocusPoint({1, 0.5});
        ui.model().setShown(WeatherModel::Shown{7, image, {1, 0.5}, 1.0, painting});
        shown.settle(7);
        const QPoint middle(shown.view->width() / 2, shown.view->height() / 2);
        QVERIFY(near(shown.grab().pixelColor(middle), Qt::blue, 8));

        // Dragged by the position controls: the shown picture is the model's painting.
        ui.model().setFocus(0, std::nullopt, std::nullopt);
        QCOMPARE(shown.view->backdrop().picture()->focus, QPointF(0, 0.5));
        QTRY_VERIFY(near(shown.grab().pixelColor(middle), Qt::red, 8));
        ui.model().setFocus(1, std::nullopt, std::nullopt);
        QTRY_VERIFY(near(shown.grab().pixelColor(middle), Qt::blue, 8));

        // Another painting is chosen and still loading: the shown one keeps its own placement.
        ui.model().setPainting(UiFixture::painting(8, u"Next"_qs));
        ui.model().setFocus(0, std::nullopt, 2.0);
        QCOMPARE(ui.model().focus(), QPointF(0, 0.5));
        QCOMPARE(shown.view->backdrop().picture()->focus, QPointF(1, 0.5));
        QCOMPARE(shown.view->backdrop().picture()->zoom, 1.0);
        QTRY_VERIFY(near(shown.grab().pixelColor(middle), Qt::blue, 8));
    }

    void aNewPictureCrossFades()
    {
        Shown shown;
        shown.ui.showPicture(7, QColor(200, 40, 40));
        shown.settle(7);
        // The fade lasts a few milliseconds here: whether it runs is read when the picture lands.
        const ViewBackdrop &backdrop = shown.view->backdrop();
        std::optional<bool> fadingWhenPlaced;
        // Only the first change that shows id 8 is recorded, so the changes at the end of the fade
        // cannot overwrite it with false.
        connect(&backdrop, &ViewBackdrop::changed, this, [&] {
            if (!fadingWhenPlaced && backdrop.pictureId() == 8)
                fadingWhenPlaced = backdrop.isFading();
        });
        shown.ui.showPicture(8, QColor(40, 200, 40));
        QTRY_VERIFY(fadingWhenPlaced.has_value());
        QVERIFY(*fadingWhenPlaced);
        shown.settle(8);
        const QColor middle = shown.grab().pixelColor(shown.view->width() / 2, shown.view->height() / 2);
        // After settling, the middle carries the new picture's colour, with no trace of the old
        // red.
        QVERIFY2(near(middle, QColor(40, 200, 40)), qPrintable(middle.name()));
    }

    // A picture of exactly the view's size is placed at a scale of 1. What is drawn must not borrow
    // the picture's pixels: the next picture lets them go on a worker while the first still shows.
    void aPictureThatFitsExactlyStaysDrawableOnceLetGo()
    {
        // As in the program: a freed picture's pages go back at once, so reading them would crash.
        mapLargeBlocksOnTheirOwn();
        UiFixture ui;
        QWidget host;
        ViewBackdrop backdrop(&host);
        const QSize size(640, 480);
        backdrop.setSize(size, 1);
        QImage first(size, QImage::Format_RGB32);
        first.fill(QColor(200, 40, 40));
        // std::exchange leaves first empty, so the backdrop holds the only reference to those
        // pixels.
        backdrop.setPicture(ViewBackdrop::Picture{7, std::exchange(first, QImage())});
        QTRY_VERIFY(backdrop.pictureId() == 7 && !backdrop.isFading());
        // Paints the backdrop onto a fresh canvas and reads its middle, so it shows whatever the
        // backdrop keeps for drawing.
        auto drawn = [&backdrop, size] {
            QImage canvas(size, QImage::Format_RGB32);
            QPainter painter(&canvas);
            backdrop.paint(painter);
            return canvas.pixelColor(size.width() / 2, size.height() / 2);
        };
        const QColor before = drawn();

        // The second picture is twice the view's size and so needs scaling. waitForDone blocks
        // without running the event loop: the pool's work is finished, but its result is not yet
        // placed. The id stays 7, and the first picture must still draw the same colour.
        QImage second(size * 2, QImage::Format_RGB32);
        second.fill(QColor(40, 200, 40));
        backdrop.setPicture(ViewBackdrop::Picture{8, second});
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(backdrop.pictureId(), std::optional<qint64>(7));
        QCOMPARE(drawn(), before);
    }

    void theButtonsRunTheirActions()
    {
        UiFixture ui;
        QAction openMain, openSettings, another, fullScreen;
        // Actions are given in the order openMain, openSettings, another, fullScreen. The list
        // below pairs each button's object name with the action it must trigger.
        ContentView view(ui.model(), *ui.fakes.stored, ContentView::Actions{&openMain, &openSettings, &another, &fullScreen}, {});
        ui.showPicture(7, Qt::gray);
        view.resize(1280, 800);
        view.show();
        const QList<std::pair<const char *, QAction *>> buttons{{"settingsGear", &openSettings},
                                                                 {"brandButton", &openMain},
                                                                 {"anotherWallpaperButton", &another},
                                                                 {"fullScreenButton", &fullScreen}};
        // A new spy for each button counts only that button's click, which must trigger exactly
        // once.
        for (const auto &[name, action] : buttons) {
            QSignalSpy triggered(action, &QAction::triggered);
            QWidget *button = UiFixture::child<QWidget>(view, QString::fromLatin1(name));
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            QVERIFY2(triggered.size() == 1, name);
        }
        QCOMPARE(UiFixture::child<QWidget>(view, u"fullScreenButton"_qs)->toolTip(), u"Fill your desktop with Pelmora, behind your icons and windows"_qs);

        // Set wallpaper goes through the model, not a QAction. QTRY_VERIFY allows the note signal
        // to come after the event loop runs.
        QSignalSpy notes(&ui.model(), &WeatherModel::wallpaperNoteChanged);
        QWidget *setWallpaper = UiFixture::child<QWidget>(view, u"setWallpaperButton"_qs);
        QTest::mouseClick(setWallpaper, Qt::LeftButton, {}, setWallpaper->rect().center());
        QTRY_VERIFY(!notes.isEmpty());
    }

    // Where the desktop cannot hold the live desktop, "Go full screen" follows its action: faded,
    // deaf to clicks and telling why; back as it was once the action is on again.
    void fullScreenFollowsItsAction()
    {
        UiFixture ui;
        QAction fullScreen;
        ContentView view(ui.model(), *ui.fakes.stored, ContentView::Actions{nullptr, nullptr, nullptr, &fullScreen}, {});
        ui.showPicture(7, Qt::black);
        view.resize(1280, 800);
        view.show();
        auto *button = UiFixture::child<QAbstractButton>(view, u"fullScreenButton"_qs);
        QTRY_VERIFY(button->isVisible());
        // Over a black picture, the brightest pixel inside the button measures the button's own
        // drawing.
        const auto brightest = [&view, button] {
            const QImage image = view.grab().toImage();
            return qGray(image.pixel(brightestIn(image, frameIn(view, button))));
        };
        const int enabledBrightest = brightest();

        // While disabled, the button shows the action's tooltip. Once re-enabled it returns to its
        // own text.
        fullScreen.setToolTip(u"Not on this desktop."_qs);
        fullScreen.setEnabled(false);
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->toolTip(), u"Not on this desktop."_qs);
        // Faded means below 60% of the enabled value; for example, under 153 when enabled is 255.
        // The message prints both values.
        QVERIFY2(brightest() < enabledBrightest * 0.6, qPrintable(u"%1 / %2"_qs.arg(brightest()).arg(enabledBrightest)));
        QSignalSpy triggered(&fullScreen, &QAction::triggered);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QVERIFY(triggered.isEmpty());

        fullScreen.setEnabled(true);
        QVERIFY(button->isEnabled());
        QCOMPARE(button->toolTip(), u"Fill your desktop with Pelmora, behind your icons and windows"_qs);
        // Exact equality means re-enabling restores the drawing fully.
        QCOMPARE(brightest(), enabledBrightest);
    }

    void theLookPanelClosesOnAClickOutsideIt()
    {
        Shown shown;
        ContentView &view = *shown.view;
        auto *button = UiFixture::child<QAbstractButton>(view, u"lookButton"_qs);
        auto *overlay = UiFixture::child<LookOverlay>(view, u"lookOverlay"_qs);
        QVERIFY(!overlay->isVisible());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QVERIFY(overlay->isVisible());
        // The overlay spans the whole view, so it receives clicks anywhere outside the panel.
        QCOMPARE(overlay->geometry(), view.rect());

        // The bubble's arrow points at the Look button: the panel ends 10 + 6 before it.
        const QRect panel = frameIn(view, overlay->panel());
        const QRect look = frameIn(view, button);
        QCOMPARE(panel.x() + panel.width() + 10 + 6, look.x());
        QCOMPARE(panel.y(), 129);
        QCOMPARE(panel.width(), 290);

        // A click inside the panel, at (20, 10) in its own coordinates, leaves it open.
        QTest::mouseClick(overlay->panel(), Qt::LeftButton, {}, QPoint(20, 10));
        QVERIFY(overlay->isVisible());
        // So does the bubble's arrow, level with the button.
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(panel.x() + panel.width() + 3, look.center().y()));
        QVERIFY(overlay->isVisible());

        // A click on the overlay outside the panel closes it and also unchecks the Look button.
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(200, 600));
        QVERIFY(!overlay->isVisible());
        QVERIFY(!button->isChecked());

        // The panel's own "Done" closes it as well.
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QVERIFY(overlay->isVisible());
        auto *done = UiFixture::child<QAbstractButton>(view, u"doneButton"_qs);
        done->click();
        QTRY_VERIFY(!overlay->isVisible());
        QVERIFY(!button->isChecked());
    }

    void theWallpaperNoteShows()
    {
        Shown shown;
        shown.ui.showPicture(7, Qt::gray, u"Harbour at Dusk"_qs);
        shown.settle(7);
        auto *toast = UiFixture::child<WallpaperToast>(*shown.view, u"wallpaperToast"_qs);
        QVERIFY(!toast->isVisible());
        // The test clock clears the note at once and the note's animation is short here: what
        // counts is that the note was shown, read when it appears.
        NotesShown notesShown(*toast);
        shown.ui.model().setWallpaper();
        // The note is "On your desktop: " followed by the title passed to showPicture.
        QTRY_COMPARE(toast->note(), u"On your desktop: Harbour at Dusk"_qs);
        // Exactly one Show carrying that note means no empty or repeated showing.
        QTRY_COMPARE(notesShown.notes, QStringList{u"On your desktop: Harbour at Dusk"_qs});
    }

    void theNoteSlidesInBelowTheTopAndLeavesThroughIt()
    {
        UiFixture ui;
        QWidget host;
        host.resize(800, 400);
        ViewBackdrop backdrop(&host);
        // The host is 800 wide, so a toast centre at x 400 proves horizontal centring.
        WallpaperToast toast(backdrop, &host);
        host.show();
        toast.setNote(u"On your desktop: Harbour at Dusk"_qs);
        QVERIFY(toast.isVisible());
        // Just after setNote the toast is visible but above its resting y of 20, so it slides
        // down; the next check waits until it arrives.
        QVERIFY(toast.y() < 20);
        QTRY_COMPARE(toast.y(), 20);
        QCOMPARE(toast.x() + toast.width() / 2, 400);
        // Clearing the note hides the toast only after it has moved wholly above the host's top
        // edge.
        toast.setNote(std::nullopt);
        QTRY_VERIFY(!toast.isVisible());
        QVERIFY(toast.y() + toast.height() <= 0);
    }
};

PELMORA_TEST_MAIN(QApplication, TestContentView)
#include "tst_ContentView.moc"
