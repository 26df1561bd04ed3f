/*
 * Reduces the picture to 8 × 8 with smooth scaling, paints it over a transparent premultiplied
 * canvas, and averages the weighted red, green and blue of the 64 pixels.
 */
#include "ImageLuminance.h"

#include <QPainter>

double imageLuminance(const QImage &image)
{
    constexpr int side = 8;
    // Averaged over areas first, so that the 64 samples stand for the whole picture.
    const QImage small = image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // RGBA8888 keeps its bytes in R, G, B, A order on every platform, so px[0..2] are red, green
    // and blue; transparent pixels stay zero.
    QImage canvas(side, side, QImage::Format_RGBA8888_Premultiplied);
    // A canvas that cannot be allocated gives 0.3 rather than a measure.
    if (canvas.isNull())
        return 0.3;
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.drawImage(QRect(0, 0, side, side), small);
    }
    double sum = 0;
    for (int y = 0; y < side; ++y) {
        const uchar *px = canvas.constScanLine(y);
        for (int x = 0; x < side; ++x, px += 4)
            sum += 0.299 * px[0] + 0.587 * px[1] + 0.114 * px[2];
    }
    // Each weighted sample is at most 255, so the mean divided by 255 lies in 0…1.
    return sum / (side * side) / 255.0;
}
