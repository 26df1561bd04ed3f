#pragma once

#include "pictures/WallpaperPicture.h"
#include "platform/Screens.h"

#include <QList>
#include <QRect>
#include <QSize>

// The screens' pictures placed over the screen layout in one picture, for a desktop that spans
// one picture over all screens: at the highest scale among the screens, less where the picture
// would grow past 8192 pixels a side, black where no screen is. Painted band by band; made on
// the thread that paints it.
class SpannedPicture
{
public:
    // Screen i shows pictures[i], or pictures[0] where there are fewer.
    SpannedPicture(const QList<WallpaperPicture> &pictures, const QList<Screen> &screens);

    QSize size() const { return m_size; }
    // Paints the rows from `top` on into `band`, an image as wide as the picture.
    void paintBand(QImage &band, int top) const;

private:
    QSize m_size;
    QList<QRect> m_places;
    QList<WallpaperPicture::Painter> m_painters;
};
