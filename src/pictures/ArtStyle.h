#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <optional>

// The colour styles a picture can be shown in, stored by their number in "artStyle".
enum class ArtStyle {
    original = 0,
    natural = 1,
    vivid = 2,
    blackWhite = 3,
    cyan = 4,
    sepia = 5,
};

// No style for a number outside 0…5.
std::optional<ArtStyle> artStyleFromRaw(int raw);
QString artStyleLabel(ArtStyle style);
const QList<ArtStyle> &allArtStyles();

// The image in the style, always of the input's size; `original` gives the input itself. The rows
// are shared out over `threads` threads, every core when 0; 1 keeps the work on the calling thread.
// An image that cannot be styled (null, or no memory for the copy) comes back as it was.
QImage applyStyle(const QImage &image, ArtStyle style, int threads = 0);
