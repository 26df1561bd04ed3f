/*
 * Each brand colour lives in a function-local static, made from sRGB fractions on the first call
 * and returned by reference. clockPalette begins with accentBlue, and clockColor indexes into it.
 */
#include "Colors.h"

const QColor &accentBlue()
{
    static const QColor color = QColor::fromRgbF(0.361f, 0.616f, 1.0f);
    return color;
}

const QColor &deepBlue()
{
    static const QColor color = QColor::fromRgbF(0.184f, 0.455f, 0.918f);
    return color;
}

const QColor &nightNavy()
{
    static const QColor color = QColor::fromRgbF(0.05f, 0.08f, 0.16f);
    return color;
}

const QColor &navyText()
{
    static const QColor color = QColor::fromRgbF(0.04f, 0.06f, 0.13f);
    return color;
}

const QList<QColor> &clockPalette()
{
    static const QList<QColor> palette{
        accentBlue(),
        QColor::fromRgbF(1.0f, 0.55f, 0.45f),
        QColor::fromRgbF(1.0f, 0.71f, 0.28f),
        QColor::fromRgbF(0.4f, 0.85f, 0.7f),
        QColor::fromRgbF(0.7f, 0.6f, 1.0f),
        QColor::fromRgbF(0.9f, 0.8f, 0.6f),
    };
    return palette;
}

const QColor &clockColor(qsizetype position)
{
    const QList<QColor> &palette = clockPalette();
    // For example, position 7 takes index 1, the second colour.
    return palette[position % palette.size()];
}

QColor withOpacity(QColor color, qreal opacity)
{
    // For example, a colour at alpha 1 with `opacity` 0.4 comes back at alpha 0.4.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}
