#pragma once

#include <QFont>

// The two font families of the views. Sizes are in device-independent pixels, like every other
// length of the views.

// Registers the font files among the program's resources for this process: TTF files, then OTF
// files, each first in the resource root and then in its "Fonts" folder. A file that cannot be
// registered is skipped. Called once at start, before any window is built.
void registerFonts();

// The text face (Bricolage Grotesque): titles, captions, status and note lines, settings texts.
// Bold and heavier take Bold, then SemiBold and Medium; everything else, light included, Regular.
QFont displayFont(qreal size, QFont::Weight weight);
// The face of numbers, times, labels and buttons (Rajdhani). Bold and heavier take Bold, then
// SemiBold and Medium; light, extra-light and thin take Light; everything else Regular.
QFont digitFont(qreal size, QFont::Weight weight);
// The system's own font at a size and weight.
QFont systemFont(qreal size, QFont::Weight weight);
