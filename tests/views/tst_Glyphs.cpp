/*
 * Renders the big temperature, the big clock and the brand mark off screen and measures their ink.
 * render() paints a widget in white at its size hint, and inkBox, strongestAlpha and over turn
 * that image into boxes, alpha values and expected blended colours. init installs fresh fakes for
 * each test function, and cleanup resets LocaleSource to one built from no variables, so a locale
 * set by one test does not leak into the next. The clock tests use a fixed UTC time, with the
 * local zone set to UTC in initTestCase.
 */
#include "FakeClock.h"
#include "MemorySettingsStore.h"
#include "TestSupport.h"
#include "model/WeatherModel.h"
#include "views/BigClock.h"
#include "views/BigTemp.h"
#include "display/Colors.h"
#include "display/LocaleSource.h"
#include "views/Fonts.h"
#include "views/MonospacedDigits.h"
#include "views/SubtleBrandIcon.h"

#include <QApplication>

#include <cmath>

namespace {

// The widget painted over a backdrop of one colour, in white on a transparent one by default.
QImage render(QWidget &widget, QColor backdrop = Qt::transparent)
{
    // White WindowText makes the ink fully white, so on a transparent backdrop, alpha alone
    // separates ink from background.
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    widget.setPalette(palette);
    widget.resize(widget.sizeHint());
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(backdrop);
    // Without DrawWindowBackground, the filled backdrop stays under the widget's own painting.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The box of the pixels with any ink at or right of column `from`.
QRect inkBox(const QImage &image, int from = 0)
{
    // A default QRect is null, and each |= with a 1×1 rect grows the box over one inked pixel.
    // With no ink the box stays empty, which callers test.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = from; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

int strongestAlpha(const QImage &image, const QRect &area)
{
    int strongest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            strongest = std::max(strongest, qAlpha(image.pixel(x, y)));
    }
    return strongest;
}

// `top` at an opacity laid over an opaque `under`.
QColor over(const QColor &top, double opacity, const QColor &under)
{
    // A linear blend per channel: white at 0.5 over (128, 128, 128) gives about 192 in each
    // channel.
    const auto mix = [&](double a, double b) { return a * opacity + b * (1 - opacity); };
    return QColor::fromRgbF(float(mix(top.redF(), under.redF())), float(mix(top.greenF(), under.greenF())),
                            float(mix(top.blueF(), under.blueF())));
}

bool near(const QColor &actual, const QColor &expected)
{
    // Allows 3 per channel and ignores alpha.
    return std::abs(actual.red() - expected.red()) <= 3 && std::abs(actual.green() - expected.green()) <= 3
        && std::abs(actual.blue() - expected.blue()) <= 3;
}

QString describe(const QColor &color)
{
    return QStringLiteral("(%1, %2, %3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

const QDateTime quarterPastThree(QDate(2026, 6, 15), QTime(15, 5), Qt::UTC);

} // namespace

class TestGlyphs : public QObject
{
    Q_OBJECT

    Fakes m_fakes{};

private Q_SLOTS:
    void initTestCase()
    {
        registerFonts();
        setLocalTimeZone("UTC");
    }

    void init() { m_fakes = installFakes(); }
    void cleanup() { LocaleSource::setCurrent(LocaleSource(LocaleSource::Variables())); }

    // The size hint must not change with the digits, so a reading moving from 11 to 88 leaves the
    // layout still.
    void bigTempKeepsItsWidth()
    {
        LocaleSource::setCurrent(LocaleSource({{u"LANG"_qs, u"en_GB"_qs}}));
        BigTemp ones(11, 100, QFont::Medium);
        BigTemp eights(88, 100, QFont::Medium);
        QCOMPARE(ones.sizeHint(), eights.sizeHint());
        // The minus sign stays with the number.
        BigTemp minus(-5, 100, QFont::Medium);
        BigTemp plus(5, 100, QFont::Medium);
        // The minus sign widens -5 beyond 5, so negative readings are not squeezed into the
        // digits' width.
        QVERIFY(minus.sizeHint().width() > plus.sizeHint().width());
    }

    void bigTempRaisesASmallDegreeSign()
    {
        LocaleSource::setCurrent(LocaleSource({{u"LANG"_qs, u"en_GB"_qs}}));
        BigTemp reading(21, 100, QFont::Medium);
        const QImage image = render(reading);
        // Ink within the monospaced width of "21" is the number; ink from one pixel past it is the
        // degree sign.
        const int numberWidth = int(std::ceil(MonospacedDigits::width(u"21"_qs, digitFont(100, QFont::Medium))));
        const QRect number = inkBox(image).intersected(QRect(0, 0, numberWidth, image.height()));
        const QRect degree = inkBox(image, numberWidth + 1);
        QVERIFY(!degree.isEmpty());
        // Only one sign: the number itself holds no degree sign.
        QVERIFY(degree.width() < 0.3 * 100);
        QVERIFY(degree.height() < number.height() / 2);
        // Raised: the sign starts at least 12 pixels down and ends above the number's vertical
        // centre.
        QVERIFY(degree.top() >= 12);
        QVERIFY(degree.bottom() < number.center().y());
    }

    void bigClockOn24HourClock()
    {
        LocaleSource::setCurrent(LocaleSource({{u"LANG"_qs, u"en_GB"_qs}}));
        BigClock clock(quarterPastThree, 100);
        const int digitsWidth = int(std::ceil(MonospacedDigits::width(u"15:05"_qs, digitFont(100, QFont::Medium))));
        // On a 24-hour locale, the clock is exactly as wide as the monospaced digits of "15:05",
        // with no marker.
        QCOMPARE(clock.sizeHint().width(), digitsWidth);
        QCOMPARE(clock.accessibleName(), u"15:05"_qs);
    }

    void bigClockOn12HourClock()
    {
        LocaleSource::setCurrent(LocaleSource({{u"LANG"_qs, u"en_US"_qs}}));
        BigClock clock(quarterPastThree, 100);
        QCOMPARE(clock.accessibleName(), u"3:05\u202FPM"_qs);
        const int digitsWidth = int(std::ceil(MonospacedDigits::width(u"3:05"_qs, digitFont(100, QFont::Medium))));
        // More than 5 pixels wider than the digits leaves room for the marker.
        QVERIFY(clock.sizeHint().width() > digitsWidth + 5);

        // The marker: beside the digits, at the top, a fifth of their size, at opacity 0.8.
        const QImage image = render(clock);
        const QRect marker = inkBox(image, digitsWidth + 1);
        QVERIFY(!marker.isEmpty());
        QVERIFY(marker.top() >= 21);
        QVERIFY(marker.height() <= 20);
        // 204 is 0.8 × 255, with a tolerance of 3.
        QVERIFY(std::abs(strongestAlpha(image, marker) - 204) <= 3);

        // Six hours earlier is 9:05, so the marker turns to AM.
        clock.setDate(quarterPastThree.addSecs(-6 * 3600));
        QCOMPARE(clock.accessibleName(), u"9:05\u202FAM"_qs);
    }

    void brandMark_data()
    {
        QTest::addColumn<QString>("look");
        QTest::addColumn<double>("brightness");
        QTest::addColumn<bool>("outlineOnly");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<double>("fillOpacity");
        QTest::addColumn<double>("rimOpacity");
        QTest::addColumn<QColor>("glyph");
        QTest::addColumn<double>("glyphOpacity");

        const QColor black(Qt::black);
        const QColor white(Qt::white);
        // Each row gives the fill, rim and glyph colours with their opacities. Outline-only rows
        // keep a faint black fill at 0.06 whatever the look, and "auto" at brightness 0.9 matches
        // the light look.
        QTest::newRow("dark look, outline only") << u"dark"_qs << 0.3 << true << black << 0.06 << 0.45 << accentBlue() << 0.85;
        QTest::newRow("dark look") << u"dark"_qs << 0.3 << false << black << 0.32 << 0.45 << accentBlue() << 0.85;
        QTest::newRow("light look") << u"light"_qs << 0.3 << false << white << 0.85 << 0.4 << deepBlue() << 1.0;
        QTest::newRow("light look, outline only") << u"light"_qs << 0.3 << true << black << 0.06 << 0.4 << deepBlue() << 1.0;
        QTest::newRow("automatic, bright picture") << u"auto"_qs << 0.9 << false << white << 0.85 << 0.4 << deepBlue() << 1.0;
    }

    void brandMark()
    {
        QFETCH(QString, look);
        QFETCH(double, brightness);
        QFETCH(bool, outlineOnly);
        QFETCH(QColor, fill);
        QFETCH(double, fillOpacity);
        QFETCH(double, rimOpacity);
        QFETCH(QColor, glyph);
        QFETCH(double, glyphOpacity);

        WeatherModel model(*m_fakes.stored);
        model.settings().setValue(Keys::textLook, look);
        model.setBrightness(brightness);
        SubtleBrandIcon mark(100, outlineOnly, model);
        QCOMPARE(mark.sizeHint(), QSize(100, 100));

        // A mid-grey backdrop lets both white and black layers show in the blend. For example,
        // black at 0.32 over it gives about 87 in each channel.
        const QColor backdrop(128, 128, 128);
        const QImage image = render(mark, backdrop);
        // Expected colours are built in layers: the fill over the backdrop, then the rim or glyph
        // over that fill.
        const QColor filled = over(fill, fillOpacity, backdrop);
        const QList<std::pair<QPoint, QColor>> samples{
            {QPoint(15, 50), filled},                                  // inside, clear of the glyph
            {QPoint(0, 50), over(accentBlue(), rimOpacity, filled)},   // the rim, inside the edge
            {QPoint(50, 57), over(glyph, glyphOpacity, filled)},       // the dot below the centre
            {QPoint(61, 57), over(glyph, glyphOpacity, filled)},       // the ring around it
            {QPoint(29, 60), over(glyph, glyphOpacity, filled)},       // the drop's round end
            {QPoint(1, 1), backdrop},                                  // outside the rounded corner
        };
        for (const auto &[point, expected] : samples) {
            const QColor actual = image.pixelColor(point);
            // On failure, the message gives the sample's coordinates and both colours.
            QVERIFY2(near(actual, expected), qPrintable(QStringLiteral("at (%1, %2): %3, expected %4")
                                                            .arg(point.x()).arg(point.y())
                                                            .arg(describe(actual), describe(expected))));
        }
    }

    void brandMarkFollowsTheLook()
    {
        WeatherModel model(*m_fakes.stored);
        model.settings().setValue(Keys::textLook, u"dark"_qs);
        SubtleBrandIcon mark(40, false, model);
        mark.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mark));
        int paints = 0;
        // Counts paint events and never consumes them, so the mark still paints normally.
        struct Counter : QObject
        {
            int &count;
            explicit Counter(int &c) : count(c) {}
            bool eventFilter(QObject *, QEvent *event) override
            {
                count += event->type() == QEvent::Paint;
                return false;
            }
        } counter(paints);
        mark.installEventFilter(&counter);
        // Only the stored setting changes, so a repaint shows that the mark follows the look by
        // itself.
        model.settings().setValue(Keys::textLook, u"light"_qs);
        QTRY_VERIFY(paints > 0);
    }
};

PELMORA_TEST_MAIN(QApplication, TestGlyphs)
#include "tst_Glyphs.moc"
