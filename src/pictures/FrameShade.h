#pragma once

#include "pictures/ArtShade.h"

#include <QImage>
#include <QPoint>
#include <QSizeF>

#include <array>
#include <cstdint>
#include <vector>

// ArtShade over a frame of one size in device pixels, applied in a single pass over the pixels:
// each pixel goes through the tint, the vignette and the bands at once, with Qt's own arithmetic,
// so the result is that of ArtShade::paint within one level. The gradients are sampled from Qt's
// painting of them, so both forms draw the same colours. Built and used on any thread.
class FrameShade
{
public:
    FrameShade(const ArtShade &shade, QSizeF frame);

    // Shades the part of the frame inside `image` (Format_RGB32), with the frame's top-left
    // corner at `origin` in the image; the rest of the image stays as it is.
    void apply(QImage &image, QPoint origin) const;

private:
    struct Row
    {
        std::uint8_t keep = 255;   // what the bands leave of a pixel, of 255
        std::uint8_t colour = 0;   // what they add, premultiplied
    };

    // Shades the frame columns [from, to) of one frame row; `line` is the image row and
    // `originX` the image column of the frame's first column.
    void shadeRow(quint32 *line, int originX, int from, int to, int frameRow) const;

    QSize m_pixels;
    std::uint8_t m_tintKeep = 255;
    // What the vignette leaves of a pixel, of 255, by Qt's gradient table position; three more
    // bytes, so that a position's byte can be read as the first of four.
    std::array<std::uint8_t, 1024 + 3> m_vignetteKeep{};
    // The squared table position below which the vignette is clear.
    float m_clearBelow = 0;
    // The squared horizontal part of each frame column's table position.
    std::vector<float> m_columns;
    std::vector<Row> m_rows;
    // A frame row's vertical part of the position: (row + 0.5) × scale − centre.
    float m_rowScale = 0;
    float m_rowCentre = 0;
};
