#pragma once

#include "pictures/Painting.h"
#include "pictures/ArtShade.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>

// The composed wallpaper picture: the styled picture filled around its saved or detected focus with
// its saved zoom, under the shade of the main window. Made on the main thread, where the settings
// and the detected focus are read; rendered on any thread.
class WallpaperArt
{
public:
    // `size` is the screen's size in device-independent pixels; `light` is the light text look.
    WallpaperArt(QImage image, const Painting &painting, QSizeF size, bool light);

    // An image of size × scale pixels, with `scale` as its device pixel ratio.
    QImage render(qreal scale) const;

private:
    QImage m_image;
    QSizeF m_size;
    QPointF m_focus;
    double m_zoom;
    ArtShade m_shade;
};
