/*
 * Tests the position controls: left-right, up-down and zoom sliders, plus a zoom percentage label,
 * all bound to a WeatherModel. Changes made directly on the model must reach the sliders without
 * being stored as the user's own. Keyboard moves must write only the slider's own value into the
 * model and its per-picture overrides. The helpers look children up by object name.
 */
#include "MemorySettingsStore.h"
#include "UiFixture.h"
#include "model/WeatherModel.h"
#include "views/ContinuousSlider.h"
#include "views/PositionControls.h"

#include <QApplication>
#include <QLabel>

class TestPositionControls : public QObject
{
    Q_OBJECT

    static ContinuousSlider *slider(const PositionControls &view, const QString &name)
    {
        return UiFixture::child<ContinuousSlider>(view, name);
    }
    static QString percent(const PositionControls &view) { return UiFixture::child<QLabel>(view, u"zoomPercent"_qs)->text(); }

private Q_SLOTS:
    void standsAtTheDefaults()
    {
        UiFixture ui;
        PositionControls view(ui.model());
        // The defaults are a centred focus and the lowest zoom, shown as 100%.
        QCOMPARE(slider(view, u"leftRightSlider"_qs)->amount(), 0.5);
        QCOMPARE(slider(view, u"upDownSlider"_qs)->amount(), 0.5);
        QCOMPARE(slider(view, u"zoomSlider"_qs)->value(), slider(view, u"zoomSlider"_qs)->minimum());
        QCOMPARE(percent(view), u"100%"_qs);
    }

    // The sliders follow the model, and following writes nothing back: a new picture's focus is
    // not taken for the user's own.
    void aModelChangeWritesNothing()
    {
        UiFixture ui;
        ui.showPicture();
        PositionControls view(ui.model());
        // Set on the model, not through the sliders, as a new picture's focus would be.
        ui.model().setFocusPoint({0.2, 0.7});
        ui.model().setZoom(1.6);
        QCOMPARE(slider(view, u"leftRightSlider"_qs)->amount(), 0.2);
        QCOMPARE(slider(view, u"upDownSlider"_qs)->amount(), 0.7);
        QCOMPARE(slider(view, u"zoomSlider"_qs)->amount(), 1.6);
        QCOMPARE(percent(view), u"160%"_qs);
        QVERIFY(!ui.model().focusIsCustom());
        QVERIFY(!ui.fakes.settings->contains(u"focusOverrides"_qs));
    }

    void eachSliderWritesOnlyItsOwnValue()
    {
        UiFixture ui;
        ui.showPicture();
        ui.model().setFocusPoint({0.3, 0.4});
        ui.model().setZoom(1.5);
        PositionControls view(ui.model());

        // End moves only y, to 1.0; x and zoom keep their values. The change is stored as an
        // override under the shown picture's ID.
        QTest::keyClick(slider(view, u"upDownSlider"_qs), Qt::Key_End);
        QCOMPARE(ui.model().focus(), QPointF(0.3, 1.0));
        QCOMPARE(ui.model().zoom(), 1.5);
        QVERIFY(ui.model().focusIsCustom());
        QCOMPARE(ui.model().focusOverrides().focus(7), std::optional(QPointF(0.3, 1.0)));

        QTest::keyClick(slider(view, u"zoomSlider"_qs), Qt::Key_End);
        // End takes zoom to its top, 2.5, shown as 250%, and the focus stays where it was.
        QCOMPARE(ui.model().zoom(), 2.5);
        QCOMPARE(ui.model().focus(), QPointF(0.3, 1.0));
        QCOMPARE(percent(view), u"250%"_qs);

        QTest::keyClick(slider(view, u"leftRightSlider"_qs), Qt::Key_Home);
        QCOMPARE(ui.model().focus(), QPointF(0.0, 1.0));
        QCOMPARE(ui.model().zoom(), 2.5);
    }

    void percentage_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QString>("text");
        QTest::newRow("no zoom") << 1.0 << u"100%"_qs;
        QTest::newRow("just above") << 1.004 << u"100%"_qs;
        // 1.125 gives 112.5, which rounds half up to 113; 1.004 gives 100.4, which rounds to 100.
        QTest::newRow("a half rounds up") << 1.125 << u"113%"_qs;
        QTest::newRow("half again") << 1.5 << u"150%"_qs;
        QTest::newRow("most") << 2.5 << u"250%"_qs;
    }

    void percentage()
    {
        QFETCH(double, zoom);
        QFETCH(QString, text);
        UiFixture ui;
        PositionControls view(ui.model());
        ui.model().setZoom(zoom);
        QCOMPARE(percent(view), text);
    }

    void noNumberHasNoPercentage()
    {
        QCOMPARE(PositionControls::zoomPercent(qQNaN()), u"–%"_qs);
        // Both NaN and a value far too large to show give the dash.
        QCOMPARE(PositionControls::zoomPercent(1e300), u"–%"_qs);
    }

    // With no picture chosen the model takes nothing, and the slider goes back to what it shows.
    void withoutAPictureTheSliderSpringsBack()
    {
        UiFixture ui;
        PositionControls view(ui.model());
        ContinuousSlider *x = slider(view, u"leftRightSlider"_qs);
        // With no picture the model refuses the move, so the slider returns to 0.5. Its position
        // equals its value, so no drag is left pending.
        QTest::keyClick(x, Qt::Key_End);
        QCOMPARE(x->amount(), 0.5);
        QCOMPARE(x->sliderPosition(), x->value());
        QCOMPARE(ui.model().focus(), QPointF(0.5, 0.5));
        QVERIFY(!ui.model().focusIsCustom());
        QVERIFY(!ui.fakes.settings->contains(u"focusOverrides"_qs));
    }
};

PELMORA_TEST_MAIN(QApplication, TestPositionControls)
#include "tst_PositionControls.moc"
