#pragma once

#include "pictures/Painting.h"

#include <QCoroTask>
#include <QImage>
#include <QString>

// $XDG_DATA_HOME/Pelmora/Paintings, made when missing. It holds one reduced JPEG per downloaded
// catalog work, named by the work's id; nothing ever removes them.
QString paintingsCacheFolder();

// The picture of a painting, at most 3200 pixels on its longer side and upright; a null image when
// it cannot be read or downloaded. A catalog work comes from the cache, or is downloaded once and
// cached; the user's own photos are read from their files and never cached. Main thread; the
// decoding and encoding run on worker threads.
QCoro::Task<QImage> loadImage(Painting painting);
