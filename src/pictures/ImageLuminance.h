#pragma once

#include <QImage>

// The mean brightness of a picture from 0 (black) to 1 (white), measured on an 8 × 8 reduction;
// transparent parts count as black. Any thread.
double imageLuminance(const QImage &image);
