/*
 * Checks the symbol table that the views draw their weather and control icons from. Every
 * condition symbol that conditionSymbol can return must be listed. Each listed symbol needs a
 * bundled SVG that renders as a mark of sensible size in the requested colour. Symbol names must
 * map to icon theme names, and an installed icon theme must win over the bundled drawing. inkOf
 * measures a rendered pixmap, so drawings are judged by how much they cover and by their colour
 * rather than by exact pixels.
 */
#include "TestSupport.h"
#include "display/Conditions.h"
#include "views/Symbols.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSvgRenderer>
#include <QTemporaryDir>

namespace {

// How much of the square the drawing covers, and the colour of its most opaque pixel.
struct Ink
{
    // Mean alpha over every pixel: 0 for a fully transparent image, 1 for a fully opaque one.
    double coverage = 0;
    QColor strongest;
};

// Converting to ARGB32 first gives pixelColor one known format, however the pixmap was stored. A
// 24×24 image with 144 fully opaque pixels and the rest clear gives coverage 144 / 576 = 0.25.
// Because the test is a strict greater-than, the first pixel reaching the highest alpha is the one
// kept. Starting at -1 means even an all-clear image sets strongest.
Ink inkOf(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    Ink ink;
    int strongestAlpha = -1;
    double alphaSum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            alphaSum += pixel.alphaF();
            if (pixel.alpha() > strongestAlpha) {
                strongestAlpha = pixel.alpha();
                ink.strongest = pixel;
            }
        }
    }
    ink.coverage = alphaSum / (image.width() * image.height());
    return ink;
}

} // namespace

class TestSymbols : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyWeatherSymbolIsInTheTable()
    {
        const QStringList names = Symbols::names();
        // Both the day and night variant of every code from -1 to 100 must name a listed symbol;
        // the failure message gives the missing name.
        for (int code = -1; code <= 100; ++code) {
            for (bool isDay : {true, false})
                QVERIFY2(names.contains(conditionSymbol(code, isDay)), qPrintable(conditionSymbol(code, isDay)));
        }
    }

    void ownDrawings_data()
    {
        QTest::addColumn<QString>("symbol");
        // One data row per listed symbol, named after it, so a failing drawing is reported by
        // name.
        for (const QString &name : Symbols::names())
            QTest::newRow(qPrintable(name)) << name;
    }

    // Every symbol has a drawing of its own, for when the icon theme lacks it.
    void ownDrawings()
    {
        QFETCH(QString, symbol);
        // Loads the bundled resource directly, so the check holds whatever icon theme the system
        // has.
        QSvgRenderer drawing(u":/symbols/"_qs + symbol + u".svg"_qs);
        QVERIFY(drawing.isValid());
        const Ink ink = inkOf(Symbols::pixmap(symbol, 24, QColor(200, 30, 40)));
        // Between 8% and 80% coverage rules out a blank drawing and one that floods the whole
        // square.
        QVERIFY2(ink.coverage > 0.08 && ink.coverage < 0.8, qPrintable(QString::number(ink.coverage)));
        // QColor equality includes alpha, so the most opaque pixel must be exactly the requested
        // colour at full opacity.
        QCOMPARE(ink.strongest, QColor(200, 30, 40));
    }

    void themeNames()
    {
        QCOMPARE(Symbols::themeName(u"sun.max.fill"_qs), u"weather-clear"_qs);
        QCOMPARE(Symbols::themeName(u"moon.stars.fill"_qs), u"weather-clear-night"_qs);
        QCOMPARE(Symbols::themeName(u"cloud.bolt.rain.fill"_qs), u"weather-storm"_qs);
        QCOMPARE(Symbols::themeName(u"xmark"_qs), u"window-close"_qs);
        // A symbol with no theme counterpart yields a null string, not an empty guess.
        QCOMPARE(Symbols::themeName(u"drop"_qs), QString());
        QVERIFY(Symbols::icon(u"no.such.symbol"_qs).isNull());
        QVERIFY(Symbols::pixmap(u"no.such.symbol"_qs, 24, Qt::black).isNull());
    }

    // The user's icon theme comes first; our own drawing stands in for what it lacks.
    void themeFirst()
    {
        // Builds a throwaway scalable theme whose only icon is weather-clear, drawn as a solid
        // green square.
        QTemporaryDir themes;
        const QString folder = themes.filePath(u"test-theme/scalable"_qs);
        QVERIFY(QDir().mkpath(folder));
        QFile index(themes.filePath(u"test-theme/index.theme"_qs));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=Test\nDirectories=scalable\n\n[scalable]\nSize=24\nMinSize=8\nMaxSize=256\nType=Scalable\n");
        index.close();
        QFile icon(folder + u"/weather-clear.svg"_qs);
        QVERIFY(icon.open(QIODevice::WriteOnly));
        icon.write("<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24'>"
                   "<rect width='24' height='24' fill='#00ff00'/></svg>");
        icon.close();

        // The global theme settings are saved and restored before any check runs, because a
        // failing QCOMPARE returns early and would otherwise leave the test theme set.
        const QStringList searchPaths = QIcon::themeSearchPaths();
        const QString themeName = QIcon::themeName();
        QIcon::setThemeSearchPaths({themes.path()});
        QIcon::setThemeName(u"test-theme"_qs);

        const QImage sun = Symbols::icon(u"sun.max.fill"_qs).pixmap(24).toImage();
        const QImage cloud = Symbols::icon(u"cloud.fill"_qs).pixmap(24).toImage();
        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setThemeName(themeName);

        // The sun comes from the theme, shown by its green pixel. The cloud has no theme icon, so
        // the bundled drawing must stand in, which its coverage shows.
        QCOMPARE(sun.pixelColor(2, 2), QColor(0, 255, 0));
        const Ink own = inkOf(QPixmap::fromImage(cloud));
        QVERIFY(own.coverage > 0.08 && own.coverage < 0.8);
    }
};

PELMORA_TEST_MAIN(QGuiApplication, TestSymbols)
#include "tst_Symbols.moc"
