/*
 * Checks writeJpegFile in its two forms: from a whole QImage, and from a size plus a callback that
 * paints the picture band by band. One test checks that the bands cover every row exactly once
 * with the right content, and another checks that a greyscale image stays greyscale. A data-driven
 * test checks each JpegWrite outcome: Written, NotEncoded for pictures no JPEG can hold, and
 * NotWritten for unusable paths. On failure the existing file must stay as it was and no other
 * file may be left in the folder.
 */
#include "TestSupport.h"
#include "pictures/JpegFile.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Builds an RGB32 image of one colour, used for the old file and for the non-banded rows.
QImage solid(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The colour a row of the striped test picture has: stripes of 20 rows, red, green, blue.
QColor stripe(int row)
{
    static const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
    // For example, row 45 gives (45 / 20) % 3 = 2, which is blue.
    return colours[(row / 20) % 3];
}

} // namespace

// Registers the enum with the meta-type system so addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(JpegWrite)

class TestJpegFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    // Files go under a temporary folder owned by the test object, which removes it when the object
    // is destroyed.
    QString path(const QString &name) const { return m_folder.filePath(name); }

private Q_SLOTS:
    // A picture painted band by band comes out whole, each row where it belongs, each band
    // painted once; the last band runs past the picture's end.
    void bandsMakeTheWholePicture()
    {
        const QSize size(90, 130);
        // The callback appends under a mutex, so calls from more than one thread can add to tops
        // without losing entries.
        QMutex mutex;
        QList<int> tops;
        // Each band row is painted with the stripe of its absolute row, top + y, so a band painted
        // at the wrong offset shows as wrong colours.
        const BandPainter paint = [&](QImage &band, int top) {
            QPainter painter(&band);
            for (int y = 0; y < band.height(); ++y)
                painter.fillRect(0, y, band.width(), 1, stripe(top + y));
            const QMutexLocker locker(&mutex);
            tops.append(top);
        };
        QCOMPARE(writeJpegFile(size, paint, path(QStringLiteral("striped.jpg")), 92), JpegWrite::Written);
        // Sorted because the order in which bands are painted is not fixed.
        std::sort(tops.begin(), tops.end());
        // Bands of 32 rows: 130 rows give tops 0 to 128, and the last band covers rows 128 to 159,
        // past the picture's end.
        QCOMPARE(tops, (QList<int>{0, 32, 64, 96, 128}));

        const QImage written(path(QStringLiteral("striped.jpg")));
        QCOMPARE(written.size(), size);
        // Samples rows 10, 30, …, 110, the middle of each stripe, away from where compression
        // blurs stripe edges; a tolerance of 12 allows for JPEG loss.
        for (int row = 10; row < size.height(); row += 20) {
            const QColor colour = written.pixelColor(45, row);
            const QColor expected = stripe(row);
            QVERIFY2(std::abs(colour.red() - expected.red()) < 12 && std::abs(colour.green() - expected.green()) < 12
                         && std::abs(colour.blue() - expected.blue()) < 12,
                     qPrintable(QStringLiteral("row %1: %2").arg(row).arg(colour.name())));
        }
    }

    void greyStaysGrey()
    {
        QImage grey(64, 48, QImage::Format_Grayscale8);
        grey.fill(90);
        QCOMPARE(writeJpegFile(grey, path(QStringLiteral("grey.jpg")), 90), JpegWrite::Written);
        QImageReader reader(path(QStringLiteral("grey.jpg")));
        const QImage written = reader.read();
        // The reader must report Format_Grayscale8, which shows the file was written with one
        // channel rather than three.
        QCOMPARE(written.format(), QImage::Format_Grayscale8);
        QVERIFY(std::abs(qGray(written.pixel(30, 20)) - 90) <= 2);
    }

    // What cannot be a JPEG is not encoded, and where the file cannot go it is not written;
    // either way the file there stays as it was, and nothing else is left in its folder.
    void outcomes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size"); // painted band by band; an image of it otherwise
        QTest::addColumn<bool>("banded");
        QTest::addColumn<JpegWrite>("outcome");
        QTest::newRow("image") << QStringLiteral("old.jpg") << QSize(40, 30) << false << JpegWrite::Written;
        QTest::newRow("bands") << QStringLiteral("old.jpg") << QSize(40, 30) << true << JpegWrite::Written;
        QTest::newRow("null image") << QStringLiteral("old.jpg") << QSize() << false << JpegWrite::NotEncoded;
        QTest::newRow("no rows") << QStringLiteral("old.jpg") << QSize(40, 0) << true << JpegWrite::NotEncoded;
        // 70000 exceeds 65535, the largest width a JPEG frame header can hold.
        QTest::newRow("wider than JPEG allows") << QStringLiteral("old.jpg") << QSize(70000, 2) << true << JpegWrite::NotEncoded;
        QTest::newRow("no such folder") << QStringLiteral("missing/old.jpg") << QSize(40, 30) << true << JpegWrite::NotWritten;
        QTest::newRow("a folder in its place") << QStringLiteral("folder.jpg") << QSize(40, 30) << false << JpegWrite::NotWritten;
    }

    void outcomes()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(bool, banded);
        QFETCH(JpegWrite, outcome);
        QTemporaryDir folder;
        const QString file = folder.filePath(name);
        // The folder.jpg directory makes the last row's target path a folder rather than a file.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.jpg")));
        // An 8×8 red old.jpg is written first, so the checks below can tell whether a failing
        // write left it as it was.
        QCOMPARE(writeJpegFile(solid({8, 8}, Qt::red), folder.filePath(QStringLiteral("old.jpg")), 90), JpegWrite::Written);

        const BandPainter paint = [](QImage &band, int) { band.fill(Qt::blue); };
        const JpegWrite written = banded ? writeJpegFile(size, paint, file, 90)
                                         : writeJpegFile(size.isValid() ? solid(size, Qt::blue) : QImage(), file, 90);
        QCOMPARE(written, outcome);
        const QImage now(folder.filePath(QStringLiteral("old.jpg")));
        if (outcome == JpegWrite::Written) {
            QCOMPARE(now.size(), size);
            QVERIFY(qBlue(now.pixel(5, 5)) > 240 && qRed(now.pixel(5, 5)) < 15);
        } else {
            QCOMPARE(now.size(), QSize(8, 8));
            QVERIFY(qRed(now.pixel(4, 4)) > 240);
        }
        // QDir::Files leaves out the folder.jpg directory, so this shows that no temporary or
        // partial file is left beside old.jpg.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.jpg")});
    }
};

PELMORA_TEST_MAIN(QGuiApplication, TestJpegFile)
#include "tst_JpegFile.moc"
