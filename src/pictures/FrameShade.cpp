#include "FrameShade.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Qt's gradients look their colours up in a table of this many entries.
constexpr int tableSize = 1024;

// What one frame row does to its pixels; each factor is what a layer leaves of a pixel, of 255.
struct RowWork
{
    const float *columns;            // each pixel's column part of the squared table position
    float rowPart;                   // the row's part of it
    const std::uint8_t *vignetteKeep; // by table position
    int clearFrom;                   // the columns where the vignette is clear
    int clearTo;
    std::uint16_t tint;
    std::uint16_t band;
    std::uint16_t colour;            // what the bands add, premultiplied
    bool tinted;
    bool banded;
};

// Qt's product of a colour channel and an alpha, both of 255, rounded as Qt rounds it.
inline unsigned byteMul(unsigned value, unsigned alpha)
{
    const unsigned t = value * alpha;
    return (t + (t >> 8) + 0x80) >> 8;
}

int tablePosition(float squared)
{
    return std::min(int(std::sqrt(squared) + 0.5f), tableSize - 1);
}

quint32 shadePixel(quint32 pixel, unsigned tint, unsigned vignette, unsigned band, unsigned colour)
{
    quint32 shaded = 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const unsigned channel = byteMul(byteMul(byteMul((pixel >> shift) & 0xff, tint), vignette), band) + colour;
        shaded |= quint32(channel) << shift;
    }
    return shaded;
}

#if defined(__SSE2__)
// The same on 16-bit lanes that hold one channel each.
inline __m128i byteMul(__m128i values, __m128i alphas)
{
    const __m128i t = _mm_mullo_epi16(values, alphas);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(0x80)), 8);
}

// What one row does to every pixel, on 16-bit lanes.
struct RowLanes
{
    bool tinted;
    bool banded;
    __m128i tint;
    __m128i band;
    __m128i colour;
};

// Four pixels through the tint, their own vignette factors (four bytes, or none where clear)
// and the row's band.
inline void shadeFour(quint32 *pixels, const RowLanes &row, const quint32 *vignette)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels));
    __m128i low = _mm_unpacklo_epi8(four, zero);
    __m128i high = _mm_unpackhi_epi8(four, zero);
    if (row.tinted) {
        low = byteMul(low, row.tint);
        high = byteMul(high, row.tint);
    }
    if (vignette) {
        __m128i keep = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(*vignette)), zero);
        keep = _mm_unpacklo_epi16(keep, keep);
        low = byteMul(low, _mm_unpacklo_epi32(keep, keep));
        high = byteMul(high, _mm_unpackhi_epi32(keep, keep));
    }
    if (row.banded) {
        low = _mm_add_epi16(byteMul(low, row.band), row.colour);
        high = _mm_add_epi16(byteMul(high, row.band), row.colour);
    }
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(pixels), _mm_or_si128(_mm_packus_epi16(low, high), opaque));
}
#endif

#if defined(__x86_64__)
// Eight pixels at a time where the processor has AVX2, as Qt's own painting does.
bool wideLanes()
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

__attribute__((target("avx2"))) inline __m256i byteMul8(__m256i values, __m256i alphas)
{
    const __m256i t = _mm256_mullo_epi16(values, alphas);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), _mm256_set1_epi16(0x80)), 8);
}

// Shades the row's first pixels in groups of eight and returns how many.
__attribute__((target("avx2"))) int shadeEights(quint32 *pixels, int count, const RowWork &work)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i tint = _mm256_set1_epi16(work.tint);
    const __m256i band = _mm256_set1_epi16(work.band);
    const __m256i colour = _mm256_set1_epi16(work.colour);
    const __m256i opaque = _mm256_set1_epi32(int(0xff000000u));
    const __m256i byte = _mm256_set1_epi32(0xff);
    const __m256 rowPart = _mm256_set1_ps(work.rowPart);
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256 last = _mm256_set1_ps(float(tableSize - 1));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const bool clear = x >= work.clearFrom && x + 8 <= work.clearTo;
        if (clear && !work.tinted && !work.banded)
            continue;
        auto *eight = reinterpret_cast<__m256i *>(pixels + x);
        const __m256i pixels = _mm256_loadu_si256(eight);
        // Pixels 0, 1, 4, 5 and 2, 3, 6, 7: the halves of 256-bit lanes.
        __m256i low = _mm256_unpacklo_epi8(pixels, zero);
        __m256i high = _mm256_unpackhi_epi8(pixels, zero);
        if (work.tinted) {
            low = byteMul8(low, tint);
            high = byteMul8(high, tint);
        }
        if (!clear) {
            const __m256 squared = _mm256_add_ps(_mm256_loadu_ps(work.columns + x), rowPart);
            const __m256i at = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_add_ps(_mm256_sqrt_ps(squared), half), last));
            __m256i keep = _mm256_and_si256(_mm256_i32gather_epi32(reinterpret_cast<const int *>(work.vignetteKeep), at, 1), byte);
            keep = _mm256_or_si256(keep, _mm256_slli_epi32(keep, 16));
            low = byteMul8(low, _mm256_unpacklo_epi32(keep, keep));
            high = byteMul8(high, _mm256_unpackhi_epi32(keep, keep));
        }
        if (work.banded) {
            low = _mm256_add_epi16(byteMul8(low, band), colour);
            high = _mm256_add_epi16(byteMul8(high, band), colour);
        }
        _mm256_storeu_si256(eight, _mm256_or_si256(_mm256_packus_epi16(low, high), opaque));
    }
    return x;
}
#endif

} // namespace

FrameShade::FrameShade(const ArtShade &shade, QSizeF frame)
    : m_pixels(frame.toSize())
{
    if (m_pixels.isEmpty())
        return;

    // The colours come from Qt's own painting of each layer on transparent pixels.
    QImage tint(1, 1, QImage::Format_ARGB32_Premultiplied);
    tint.fill(Qt::transparent);
    QPainter(&tint).fillRect(tint.rect(), shade.tint());
    m_tintKeep = std::uint8_t(255 - qAlpha(tint.pixel(0, 0)));

    // The vignette's table, read off a radial gradient with the same stops whose pixel centres
    // fall on the table's positions 0, 1, 2, …
    const QRadialGradient vignette = shade.vignette();
    QRadialGradient unrolled(QPointF(0.5, 0.5), tableSize - 1);
    unrolled.setStops(vignette.stops());
    QImage table(tableSize, 1, QImage::Format_ARGB32_Premultiplied);
    table.fill(Qt::transparent);
    QPainter(&table).fillRect(table.rect(), unrolled);
    int firstShaded = tableSize;
    for (int i = tableSize - 1; i >= 0; --i) {
        const int alpha = qAlpha(table.pixel(i, 0));
        m_vignetteKeep[size_t(i)] = std::uint8_t(255 - alpha);
        if (alpha != 0)
            firstShaded = i;
    }
    // A position rounds to the table entry nearest to it.
    const float clear = float(firstShaded) - 0.5f;
    m_clearBelow = clear * clear;

    // Table positions over the frame: the distance from the centre in the frame's unit square,
    // over the radius, times the last entry.
    const double radius = vignette.radius();
    const double horizontal = (tableSize - 1) / radius / frame.width();
    m_columns.resize(size_t(m_pixels.width()));
    for (int x = 0; x < m_pixels.width(); ++x) {
        const double u = (x + 0.5) * horizontal - vignette.center().x() * (tableSize - 1) / radius;
        m_columns[size_t(x)] = float(u * u);
    }
    m_rowScale = float((tableSize - 1) / radius / frame.height());

    // The bands change only from row to row: one column of them, painted over the whole frame.
    m_rows.resize(size_t(m_pixels.height()));
    if (shade.textBands) {
        QImage bands(1, m_pixels.height(), QImage::Format_ARGB32_Premultiplied);
        bands.fill(Qt::transparent);
        QPainter(&bands).fillRect(QRectF(QPointF(0, 0), frame), shade.bands());
        for (int y = 0; y < m_pixels.height(); ++y) {
            const QRgb band = bands.pixel(0, y);
            m_rows[size_t(y)] = {std::uint8_t(255 - qAlpha(band)), std::uint8_t(qRed(band))};
        }
    }
    m_rowCentre = float(vignette.center().y() * (tableSize - 1) / radius);
}

void FrameShade::apply(QImage &image, QPoint origin) const
{
    Q_ASSERT(image.format() == QImage::Format_RGB32);
    const QRect area = QRect(origin, m_pixels).intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        shadeRow(line, origin.x(), area.left() - origin.x(), area.right() + 1 - origin.x(), y - origin.y());
    }
}

void FrameShade::shadeRow(quint32 *line, int originX, int from, int to, int frameRow) const
{
    const Row row = m_rows[size_t(frameRow)];
    const float v = (float(frameRow) + 0.5f) * m_rowScale - m_rowCentre;
    const float vv = v * v;
    // The vignette is clear in the middle of the row, where the columns' part is smallest.
    const auto first = m_columns.cbegin();
    const auto middle = first + qsizetype(m_columns.size() / 2);
    const int clearFrom = int(std::partition_point(first, middle, [&](float uu) { return uu + vv >= m_clearBelow; }) - first);
    const int clearTo = int(std::partition_point(middle, m_columns.cend(), [&](float uu) { return uu + vv < m_clearBelow; }) - first);
    // Counted from the first column shaded.
    const RowWork work{
        .columns = m_columns.data() + from,
        .rowPart = vv,
        .vignetteKeep = m_vignetteKeep.data(),
        .clearFrom = clearFrom - from,
        .clearTo = clearTo - from,
        .tint = m_tintKeep,
        .band = row.keep,
        .colour = row.colour,
        .tinted = m_tintKeep != 255,
        .banded = row.keep != 255 || row.colour != 0,
    };
    quint32 *pixels = line + (originX + from);
    const int count = to - from;

    int x = 0;
#if defined(__x86_64__)
    if (wideLanes())
        x = shadeEights(pixels, count, work);
#endif
#if defined(__SSE2__)
    const RowLanes lanes{work.tinted, work.banded, _mm_set1_epi16(work.tint), _mm_set1_epi16(work.band), _mm_set1_epi16(work.colour)};
    const __m128 rowPart = _mm_set1_ps(vv);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 last = _mm_set1_ps(float(tableSize - 1));
    alignas(16) qint32 positions[4];
    for (; x + 4 <= count; x += 4) {
        if (x >= work.clearFrom && x + 4 <= work.clearTo) {
            if (work.tinted || work.banded)
                shadeFour(pixels + x, lanes, nullptr);
            continue;
        }
        const __m128 squared = _mm_add_ps(_mm_loadu_ps(work.columns + x), rowPart);
        _mm_store_si128(reinterpret_cast<__m128i *>(positions),
                        _mm_cvttps_epi32(_mm_min_ps(_mm_add_ps(_mm_sqrt_ps(squared), half), last)));
        const quint32 keep = quint32(work.vignetteKeep[positions[0]]) | quint32(work.vignetteKeep[positions[1]]) << 8
            | quint32(work.vignetteKeep[positions[2]]) << 16 | quint32(work.vignetteKeep[positions[3]]) << 24;
        shadeFour(pixels + x, lanes, &keep);
    }
#endif
    for (; x < count; ++x) {
        const bool clear = x >= work.clearFrom && x < work.clearTo;
        if (clear && !work.tinted && !work.banded)
            continue;
        const unsigned vignette = clear ? 255 : work.vignetteKeep[tablePosition(work.columns[x] + vv)];
        pixels[x] = shadePixel(pixels[x], work.tint, vignette, work.band, work.colour);
    }
}
