#pragma once

#include <QColor>
#include <QList>

// The brand colours, all sRGB at full opacity. Each is made once, on first use, from whichever
// thread asks first, and shared for the life of the process.

// The brand accent: rain-line bar, rims on light backgrounds, the first world-clock colour.
const QColor &accentBlue();
// The primary pill fill and the chosen segment of a switch.
const QColor &deepBlue();
// The bottom layer behind the picture.
const QColor &nightNavy();
// Text and icons on the light text look (the dark look uses white).
const QColor &navyText();

// The six world-clock colours, in order.
const QList<QColor> &clockPalette();
// The colour of the world clock at a position counted from 0; the palette repeats after six.
const QColor &clockColor(qsizetype position);

// The colour with its opacity multiplied by `opacity`.
QColor withOpacity(QColor color, qreal opacity);
