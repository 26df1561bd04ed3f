#pragma once

#include "pictures/Painting.h"

#include <QByteArray>
#include <QCoroTask>
#include <QFuture>
#include <QImage>
#include <QList>
#include <QString>

class QIODevice;

// $XDG_DATA_HOME/Pelmora/Paintings, made when missing. It holds one reduced JPEG per downloaded
// catalog work, named by the work's id; nothing ever removes them.
QString paintingsCacheFolder();

// The picture of a painting, at most 3200 pixels on its longer side and upright; a null image when
// it cannot be read or downloaded, or is cut short. A catalog work comes from the cache, or is downloaded once and
// cached; the user's own photos are read from their files and never cached. Main thread; the
// decoding and encoding run on worker threads.
QCoro::Task<QImage> loadImage(Painting painting);

// Reads a user's photo file on a worker, as loadImage does.
QFuture<QImage> readPhoto(const QUrl &url);

// Downloads a catalog work into the cache when it is not there yet, without keeping its pixels;
// nothing for the user's own photos. Main thread; the decoding and encoding run on worker threads.
QCoro::Task<> cacheImage(Painting painting);

// The formats a user's photo may be in, named as image readers and file extensions name them: of
// jpg, jpeg, png, heic, tif and tiff, those that an installed image reader decodes.
const QList<QByteArray> &photoFormats();

// Qt keeps one allocation limit for every image reader of the process: this sets it to what a
// picture may take. The program sets it at start; decodePicture before its first read too.
void limitImageReaders();

// The first image of `device` upright, at most 3200 pixels on its longer side, when it is in one of
// `formats` (reader names such as "jpeg"); a null image for any other format, or for a picture that
// does not decode or needs more memory than a picture may. Never throws.
QImage decodePicture(QIODevice &device, const QList<QByteArray> &formats);
