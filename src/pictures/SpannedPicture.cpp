/*
 * Unites the screens' frames into one bounding rectangle, picks one scale, and maps each frame to
 * a whole-pixel rectangle of the combined picture, paired with a painter sized to it. paintBand
 * fills a band black and lets each painter draw at its rectangle shifted up by the band's top.
 */
#include "SpannedPicture.h"

#include <algorithm>
#include <cmath>

SpannedPicture::SpannedPicture(const QList<WallpaperPicture> &pictures, const QList<Screen> &screens)
{
    QRect bounds;
    double scale = 1.0;
    for (const Screen &screen : screens) {
        bounds |= screen.frame;
        scale = std::max(scale, screen.scale);
    }
    if (bounds.isEmpty() || pictures.isEmpty())
        return;
    // Sharp enough for the sharpest screen, within the texture size desktops can draw.
    constexpr double largestSide = 8192;
    // Two 2560-wide screens side by side at scale 2 span 5120 logical pixels: min(2, 8192 / 5120)
    // = 1.6, giving an 8192-pixel-wide picture.
    scale = std::min(scale, largestSide / std::max(bounds.width(), bounds.height()));
    m_size = (QSizeF(bounds.size()) * scale).toSize();
    // Edges rounded to whole pixels, so that neighbouring screens meet without a seam.
    const auto at = [&](int logical, int start) { return int(std::lround((logical - start) * scale)); };
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QRect frame = screens[i].frame;
        const QRect place(QPoint(at(frame.left(), bounds.left()), at(frame.top(), bounds.top())),
                          QPoint(at(frame.right() + 1, bounds.left()) - 1, at(frame.bottom() + 1, bounds.top()) - 1));
        m_places.append(place);
        m_painters.append(pictures.value(i, pictures[0]).painter(QSizeF(place.size())));
    }
}

void SpannedPicture::paintBand(QImage &band, int top) const
{
    band.fill(Qt::black);
    for (qsizetype i = 0; i < m_places.size(); ++i)
        m_painters[i](band, m_places[i].topLeft() - QPoint(0, top));
}
