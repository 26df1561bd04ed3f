// Judging one radar tile, which happens once per refresh for a spot in a radar region.
#include "TestSupport.h"
#include "weather/NOAARadar.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

class BenchRadar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tileShowsRain()
    {
        // A tile with a band of rain across it, like a passing front.
        QImage image(256, 256, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.fillRect(QRect(0, 96, 256, 64), QColor(40, 200, 60, 200));
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");

        QBENCHMARK {
            NOAARadar::tileShowsRain(png, QPoint(128, 128));
        }
    }
};

PELMORA_TEST_MAIN(QCoreApplication, BenchRadar)
#include "bench_radar.moc"
