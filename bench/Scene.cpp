/*
 * Fills every pixel in row order from one linear congruential generator that starts at the seed,
 * so the same size and seed always give the same picture.
 */
#include "Scene.h"

QImage scene(QSize size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 state = quint32(seed);
    for (int y = 0; y < size.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            // The top four bits of the state give 0 to 15; less 8, the grain runs from -8 to 7.
            const int grain = int(state >> 28) - 8;
            row[x] = qRgb(qBound(0, x * 255 / size.width() + grain, 255), qBound(0, y * 255 / size.height() + grain, 255),
                          qBound(0, ((x / 40 + y / 40 + seed) % 2) * 120 + 60 + grain, 255));
        }
    }
    return image;
}
