/*
 * Turns one screen's wallpaper, a plain image or composed art at a scale, into a JPEG file or into
 * a painter for a frame; only the art path builds a WallpaperRaster.
 */
#include "WallpaperPicture.h"

#include "pictures/JpegFile.h"
#include "pictures/WallpaperRaster.h"

#include <QPainter>

#include <memory>

WallpaperPicture::WallpaperPicture(QImage image)
    : m_image(std::move(image))
{
}

WallpaperPicture::WallpaperPicture(WallpaperArt art, qreal scale)
    : m_art(std::move(art))
    , m_scale(scale)
{
}

QSize WallpaperPicture::size() const
{
    // A picture made from art leaves the image member null, so its size comes only from the art
    // and scale.
    return m_art ? (m_art->size() * m_scale).toSize() : m_image.size();
}

JpegWrite WallpaperPicture::write(const QString &path, int quality) const
{
    if (!m_art)
        return writeJpegFile(m_image, path, quality);
    const WallpaperRaster raster(*m_art, m_art->size() * m_scale);
    // A band starting at frame row `top` gets the frame painted at (0, -top), so its first row is
    // frame row `top`.
    const auto paintBand = [&raster](QImage &band, int top) { raster.paint(band, QPoint(0, -top)); };
    return writeJpegFile(raster.pixels(), paintBand, path, quality);
}

WallpaperPicture::Painter WallpaperPicture::painter(QSizeF frame) const
{
    if (m_art) {
        // Laid out once for the frame and shared, so every call of the copyable painter reuses the
        // same raster.
        auto raster = std::make_shared<const WallpaperRaster>(*m_art, frame);
        return [raster](QImage &image, QPoint origin) { raster->paint(image, origin); };
    }
    return [picture = m_image, frame](QImage &image, QPoint origin) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The whole image is stretched over the frame, whatever its aspect ratio.
        painter.drawImage(QRectF(origin, frame), picture, QRectF(picture.rect()));
    };
}
