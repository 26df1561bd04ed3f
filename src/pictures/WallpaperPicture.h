#pragma once

#include "pictures/JpegEncoder.h"
#include "pictures/WallpaperArt.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

// What one screen's wallpaper shows: an image as it is, or the composed wallpaper at the
// screen's scale, painted band by band while it is encoded, so that no image of the whole
// exists. Cheap to copy; the pixels are shared.
class WallpaperPicture
{
public:
    // Paints the picture, stretched over a frame, into the frame's part of an image, with the
    // frame's top-left corner at the given origin.
    using Painter = std::function<void(QImage &image, QPoint origin)>;

    WallpaperPicture() = default;
    WallpaperPicture(QImage image);
    WallpaperPicture(WallpaperArt art, qreal scale);

    bool isNull() const { return size().isEmpty(); }
    // In device pixels: a 2560 × 1440 screen at scale 2 gives 5120 × 2880.
    QSize size() const;

    // Writes the picture as a JPEG file (writeJpegFile). Any thread.
    JpegWrite write(const QString &path, int quality) const;
    // Ready to paint over a frame of device pixels; made on the thread that paints.
    Painter painter(QSizeF frame) const;

private:
    QImage m_image;
    std::optional<WallpaperArt> m_art;
    qreal m_scale = 1;
};
