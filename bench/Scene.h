#pragma once

#include <QImage>

// A photograph-like picture: smooth gradients with fine grain, so that JPEG has work to do. The
// seed starts the grain and places the checks, so that pictures of different seeds differ.
QImage scene(QSize size, int seed);
