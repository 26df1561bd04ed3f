/*
 * Checks the font helpers against the fonts bundled as Qt resources under :/Fonts/. Each weight
 * asked of the display and digit faces must resolve to a named bundled file, sizes must be in
 * pixels, the licence texts must ship alongside, and MonospacedDigits must give every digit one
 * width. registerFonts runs once in initTestCase, before any font is built.
 */
#include "TestSupport.h"
#include "views/Fonts.h"
#include "views/MonospacedDigits.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRawFont>

class TestFonts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all test functions, so every row sees the registered faces.
    void initTestCase() { registerFonts(); }

    void faces_data()
    {
        QTest::addColumn<bool>("digits");
        QTest::addColumn<QFont::Weight>("weight");
        QTest::addColumn<QString>("file");

        // For the display face, every weight from bold upward maps to the bold file.
        QTest::newRow("display black") << false << QFont::Black << u"BricolageGrotesque-Bold.ttf"_qs;
        QTest::newRow("display heavy") << false << QFont::ExtraBold << u"BricolageGrotesque-Bold.ttf"_qs;
        QTest::newRow("display bold") << false << QFont::Bold << u"BricolageGrotesque-Bold.ttf"_qs;
        QTest::newRow("display semibold") << false << QFont::DemiBold << u"BricolageGrotesque-SemiBold.ttf"_qs;
        QTest::newRow("display medium") << false << QFont::Medium << u"BricolageGrotesque-Medium.ttf"_qs;
        QTest::newRow("display regular") << false << QFont::Normal << u"BricolageGrotesque-Regular.ttf"_qs;
        // The text face has no light face.
        QTest::newRow("display light") << false << QFont::Light << u"BricolageGrotesque-Regular.ttf"_qs;
        QTest::newRow("display thin") << false << QFont::Thin << u"BricolageGrotesque-Regular.ttf"_qs;
        // The digit face has a light file; ultra-light and thin also resolve to it.
        QTest::newRow("digits black") << true << QFont::Black << u"Rajdhani-Bold.ttf"_qs;
        QTest::newRow("digits bold") << true << QFont::Bold << u"Rajdhani-Bold.ttf"_qs;
        QTest::newRow("digits semibold") << true << QFont::DemiBold << u"Rajdhani-SemiBold.ttf"_qs;
        QTest::newRow("digits medium") << true << QFont::Medium << u"Rajdhani-Medium.ttf"_qs;
        QTest::newRow("digits regular") << true << QFont::Normal << u"Rajdhani-Regular.ttf"_qs;
        QTest::newRow("digits light") << true << QFont::Light << u"Rajdhani-Light.ttf"_qs;
        QTest::newRow("digits ultra-light") << true << QFont::ExtraLight << u"Rajdhani-Light.ttf"_qs;
        QTest::newRow("digits thin") << true << QFont::Thin << u"Rajdhani-Light.ttf"_qs;
    }

    // A missing or wrongly chosen face fails here instead of quietly becoming another font.
    void faces()
    {
        QFETCH(bool, digits);
        QFETCH(QFont::Weight, weight);
        QFETCH(QString, file);
        const QFont font = digits ? digitFont(20, weight) : displayFont(20, weight);
        // QRawFont::fromFont yields the file the font engine actually chose. Matching its name and
        // head tables against the bundled file proves it is the same file, not merely the same
        // family.
        const QRawFont resolved = QRawFont::fromFont(font);
        const QRawFont bundled(u":/Fonts/"_qs + file, 20);
        QVERIFY(bundled.isValid());
        // A non-empty name table keeps the comparison from passing on two empty tables.
        QVERIFY(!bundled.fontTable("name").isEmpty());
        QCOMPARE(resolved.fontTable("name"), bundled.fontTable("name"));
        QCOMPARE(resolved.fontTable("head"), bundled.fontTable("head"));
    }

    void sizesAreInPixels()
    {
        // QFontInfo reports the resolved font, so these pass only if the helpers set pixel sizes
        // rather than point sizes.
        QCOMPARE(QFontInfo(displayFont(13, QFont::Normal)).pixelSize(), 13);
        QCOMPARE(QFontInfo(digitFont(30, QFont::DemiBold)).pixelSize(), 30);
        QCOMPARE(QFontInfo(systemFont(17, QFont::DemiBold)).pixelSize(), 17);
    }

    void licencesShipWithTheFonts()
    {
        for (const QString &name : {u"Rajdhani-OFL.txt"_qs, u"BricolageGrotesque-OFL.txt"_qs}) {
            QFile licence(u":/Fonts/"_qs + name);
            QVERIFY2(licence.open(QIODevice::ReadOnly), qPrintable(name));
            // The licence is read as bytes and searched for its title.
            QVERIFY(licence.readAll().contains("SIL Open Font License"));
        }
    }

    void monospacedDigits()
    {
        const QFont font = digitFont(100, QFont::Medium);
        const QFontMetricsF metrics(font);
        // Rajdhani's own digits differ in width.
        QVERIFY(metrics.horizontalAdvance(u"111"_qs) < metrics.horizontalAdvance(u"888"_qs));
        QCOMPARE(MonospacedDigits::width(u"111"_qs, font), MonospacedDigits::width(u"888"_qs, font));
        QCOMPARE(MonospacedDigits::width(u"11:11"_qs, font), MonospacedDigits::width(u"20:48"_qs, font));
        // Other characters keep their own width.
        QCOMPARE(MonospacedDigits::width(u"-1"_qs, font) - MonospacedDigits::width(u"1"_qs, font),
                 metrics.horizontalAdvance(u'-'));
        // Digits of other scripts take cells of one width too.
        QCOMPARE(MonospacedDigits::width(u"١١"_qs, font), MonospacedDigits::width(u"٨٨"_qs, font));
    }
};

PELMORA_TEST_MAIN(QGuiApplication, TestFonts)
#include "tst_Fonts.moc"
