/*
 * Maps stored style numbers to styles and labels, and recolours images. applyStyle looks up a
 * style's parameters and folds them into per-channel coefficients. It then decodes each pixel to
 * linear sRGB through a 256-entry table, mixes it with its luminance, and encodes it back through
 * a much finer table. The rows are split into bands that run in parallel, and each band reads and
 * writes raw pixel memory taken once before the work starts. Both tables are built on first use
 * and shared by every band.
 */
#include "ArtStyle.h"

#include <QColorSpace>
#include <QThread>
#include <QtConcurrentMap>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

std::optional<ArtStyle> artStyleFromRaw(int raw)
{
    // Only the numbers from original (0) to sepia (5) are accepted, which holds only while the
    // enum values stay contiguous.
    if (raw < int(ArtStyle::original) || raw > int(ArtStyle::sepia))
        return std::nullopt;
    return ArtStyle(raw);
}

QString artStyleLabel(ArtStyle style)
{
    switch (style) {
    case ArtStyle::original: return QStringLiteral("Original");
    case ArtStyle::natural: return QStringLiteral("Natural");
    case ArtStyle::vivid: return QStringLiteral("Vivid");
    case ArtStyle::blackWhite: return QStringLiteral("Black & white");
    case ArtStyle::cyan: return QStringLiteral("Cyan");
    case ArtStyle::sepia: return QStringLiteral("Dark sepia");
    }
    // Reached only for a value cast into the enum from outside its named members.
    return {};
}

const QList<ArtStyle> &allArtStyles()
{
    static const QList<ArtStyle> all{ArtStyle::original, ArtStyle::natural, ArtStyle::vivid,
                                     ArtStyle::blackWhite, ArtStyle::cyan, ArtStyle::sepia};
    return all;
}

namespace {

// Colour controls (saturation, brightness, contrast) followed by a per-channel factor, all worked in
// linear sRGB.
struct StyleParameters
{
    float saturation;
    float brightness;
    float contrast;
    std::array<float, 3> factor;
};

std::optional<StyleParameters> parametersOf(ArtStyle style)
{
    switch (style) {
    // Having no parameters is what makes applyStyle hand back its input unchanged.
    case ArtStyle::original: return std::nullopt;
    case ArtStyle::natural: return StyleParameters{1.3f, 0.0f, 1.04f, {1, 1, 1}};
    case ArtStyle::vivid: return StyleParameters{1.66f, 0.03f, 1.1f, {1, 1, 1}};
    case ArtStyle::blackWhite: return StyleParameters{0.0f, 0.02f, 1.18f, {1, 1, 1}};
    case ArtStyle::cyan: return StyleParameters{0.0f, 0.02f, 1.18f, {0.62f, 0.93f, 1.0f}};
    case ArtStyle::sepia: return StyleParameters{0.0f, -0.05f, 1.12f, {0.95f, 0.74f, 0.5f}};
    }
    return std::nullopt;
}

// Linear values go back to 8-bit sRGB through a table fine enough that the steep start of the
// curve stays well within one level.
constexpr int linearSteps = 65535;

struct Tables
{
    std::array<float, 256> toLinear;
    std::vector<uchar> toSrgb;

    Tables()
        : toSrgb(linearSteps + 1)
    {
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            // Decodes sRGB with the linear segment below 0.04045 and the 2.4 power curve above it.
            // For example, level 128 gives about 0.216.
            toLinear[i] = float(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        for (int i = 0; i <= linearSteps; ++i) {
            const double l = double(i) / linearSteps;
            // Encodes in the inverse direction and rounds to the nearest 8-bit level. The 65536
            // entries are indexed by the linear value times 65535.
            const double c = l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
            toSrgb[i] = uchar(std::lround(std::clamp(c, 0.0, 1.0) * 255));
        }
    }
};

const Tables &tables()
{
    // A function-local static is initialised once, even when several threads call this at the same
    // time, so all bands share one pair of tables.
    static const Tables shared;
    return shared;
}

// With L the luminance, each channel c becomes ((L + s(c − L) + brightness − ½) · contrast + ½) · factor,
// which is a·c + b·L + k for per-channel constants.
struct ChannelMaths
{
    std::array<float, 3> a, b, k;

    explicit ChannelMaths(const StyleParameters &p)
    {
        for (int i = 0; i < 3; ++i) {
            // For vivid (s 1.66, contrast 1.1, brightness 0.03), this gives a = 1.826, b = −0.726
            // and k = −0.017 on every channel. Because a + b equals contrast·factor, a grey input
            // L maps to contrast·factor·L + k.
            a[i] = p.saturation * p.contrast * p.factor[i];
            b[i] = (1 - p.saturation) * p.contrast * p.factor[i];
            k[i] = ((p.brightness - 0.5f) * p.contrast + 0.5f) * p.factor[i];
        }
    }
};

// Plain pixel memory, taken once: QImage's own row access is not for several threads at once.
struct Pixels
{
    const uchar *in;
    uchar *out;
    qsizetype inStride;
    qsizetype outStride;
    int width;
};

void styleRows(const Pixels &pixels, int firstRow, int endRow, const ChannelMaths &m)
{
    const Tables &t = tables();
    const auto back = [&t](float linear) {
        // Clamps the result to 0…1 and rounds to the nearest table index. For example, 0.5 gives
        // index 32768.
        return t.toSrgb[int(std::clamp(linear, 0.0f, 1.0f) * linearSteps + 0.5f)];
    };
    for (int y = firstRow; y < endRow; ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(pixels.in + y * pixels.inStride);
        auto *out = reinterpret_cast<QRgb *>(pixels.out + y * pixels.outStride);
        for (int x = 0; x < pixels.width; ++x) {
            const QRgb px = in[x];
            const float r = t.toLinear[qRed(px)];
            const float g = t.toLinear[qGreen(px)];
            const float b = t.toLinear[qBlue(px)];
            // Luminance is taken from the linear values, with green weighted most.
            const float lum = 0.2125f * r + 0.7154f * g + 0.0721f * b;
            out[x] = qRgba(back(m.a[0] * r + m.b[0] * lum + m.k[0]),
                           back(m.a[1] * g + m.b[1] * lum + m.k[1]),
                           back(m.a[2] * b + m.b[2] * lum + m.k[2]),
                           qAlpha(px));
        }
    }
}

} // namespace

QImage applyStyle(const QImage &image, ArtStyle style, int threads)
{
    const std::optional<StyleParameters> parameters = parametersOf(style);
    // For original or a null image, the input comes back as it is.
    if (!parameters || image.isNull())
        return image;

    // Colours are worked on unpremultiplied so that alpha passes through untouched.
    const QImage source = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                        : QImage::Format_RGB32);
    QImage target(source.size(), source.format());
    // If the conversion or the allocation fails, the result is a null image, and the input is
    // returned unstyled.
    if (source.isNull() || target.isNull())
        return image;
    // The colour space and device pixel ratio are carried over, so the result displays like the
    // source.
    target.setColorSpace(source.colorSpace());
    target.setDevicePixelRatio(source.devicePixelRatio());

    const ChannelMaths maths(*parameters);
    const Pixels pixels{source.constBits(), target.bits(), source.bytesPerLine(), target.bytesPerLine(),
                        source.width()};
    const int height = source.height();
    // A threads value of 0 means the ideal thread count. Clamping to the height leaves every band
    // with at least one row; for example, an image one row high always runs on the calling thread.
    const int bands = std::clamp(threads > 0 ? threads : QThread::idealThreadCount(), 1, height);
    if (bands == 1) {
        styleRows(pixels, 0, height, maths);
        return target;
    }
    std::vector<std::pair<int, int>> rows;
    for (int i = 0; i < bands; ++i)
        rows.emplace_back(height * i / bands, height * (i + 1) / bands);
    // blockingMap returns only after every band has finished, so source and target stay alive for
    // the whole parallel run.
    QtConcurrent::blockingMap(rows, [&](const std::pair<int, int> &band) {
        styleRows(pixels, band.first, band.second, maths);
    });
    return target;
}
