#include "JpegEncoder.h"

#include <QFuture>
#include <QIODevice>
#include <QScopeGuard>
#include <QtConcurrentRun>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace JpegEncoder {

namespace {

// Rows painted and handed to the encoder at a time: two rows of 4:2:0 blocks.
constexpr int bandRows = 32;
// Painting a band takes longer than encoding it: three are painted at once while one is encoded.
constexpr size_t paintedAhead = 3;

// Qt's 32-bit pixels as they lie in memory.
constexpr J_COLOR_SPACE rgb32 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

bool encodable(QSize size)
{
    return !size.isEmpty() && size.width() <= JPEG_MAX_DIMENSION && size.height() <= JPEG_MAX_DIMENSION;
}

// One encoding into a device. libjpeg reports errors by calling back, so each call into it
// sets a jump point in a function that holds nothing to destroy, and a failed call returns false.
class Compressor
{
public:
    explicit Compressor(QIODevice &device)
    {
        m_info.err = jpeg_std_error(&m_errors.manager);
        m_errors.manager.error_exit = [](j_common_ptr info) {
            std::longjmp(reinterpret_cast<Errors *>(info->err)->jump, 1);
        };
        m_errors.manager.output_message = [](j_common_ptr) {};
        m_destination.manager.init_destination = [](j_compress_ptr info) { destination(info).reset(); };
        m_destination.manager.empty_output_buffer = [](j_compress_ptr info) -> boolean {
            Destination &out = destination(info);
            out.flush(out.buffer.size());
            out.reset();
            return TRUE;
        };
        m_destination.manager.term_destination = [](j_compress_ptr info) {
            Destination &out = destination(info);
            out.flush(out.buffer.size() - out.manager.free_in_buffer);
        };
        m_destination.device = &device;
    }

    // Also when creating failed: the encoder frees only what it holds.
    ~Compressor() { jpeg_destroy_compress(&m_info); }

    Compressor(const Compressor &) = delete;
    Compressor &operator=(const Compressor &) = delete;

    bool start(QSize size, J_COLOR_SPACE colours, int components, int quality)
    {
        if (setjmp(m_errors.jump))
            return false;
        jpeg_create_compress(&m_info);
        m_info.dest = &m_destination.manager;
        m_info.image_width = JDIMENSION(size.width());
        m_info.image_height = JDIMENSION(size.height());
        m_info.input_components = components;
        m_info.in_color_space = colours;
        jpeg_set_defaults(&m_info);
        jpeg_set_quality(&m_info, quality, TRUE);
        jpeg_start_compress(&m_info, TRUE);
        return true;
    }

    // A destination that never suspends takes all rows at once.
    bool write(JSAMPARRAY rows, int count)
    {
        if (setjmp(m_errors.jump))
            return false;
        return jpeg_write_scanlines(&m_info, rows, JDIMENSION(count)) == JDIMENSION(count);
    }

    bool finish()
    {
        if (setjmp(m_errors.jump))
            return false;
        jpeg_finish_compress(&m_info);
        return true;
    }

    bool deviceFailed() const { return m_destination.failed; }

private:
    struct Errors
    {
        jpeg_error_mgr manager; // first, so that the encoder's pointer to it leads here
        std::jmp_buf jump;
    };

    struct Destination
    {
        jpeg_destination_mgr manager; // first, likewise
        QIODevice *device = nullptr;
        bool failed = false;
        std::array<JOCTET, 64 * 1024> buffer;

        void reset()
        {
            manager.next_output_byte = buffer.data();
            manager.free_in_buffer = buffer.size();
        }

        // Once the device has failed, the rest is dropped: the result is NotWritten.
        void flush(size_t bytes)
        {
            if (!failed && bytes > 0)
                failed = device->write(reinterpret_cast<const char *>(buffer.data()), qint64(bytes)) != qint64(bytes);
        }
    };

    static Destination &destination(j_compress_ptr info) { return *reinterpret_cast<Destination *>(info->dest); }

    jpeg_compress_struct m_info{};
    Errors m_errors{};
    Destination m_destination{};
};

JpegWrite outcome(const Compressor &compressor, bool encoded)
{
    if (compressor.deviceFailed())
        return JpegWrite::NotWritten;
    return encoded ? JpegWrite::Written : JpegWrite::NotEncoded;
}

} // namespace

JpegWrite encode(QIODevice &device, QSize size, const BandPainter &paint, int quality)
{
    if (!encodable(size))
        return JpegWrite::NotEncoded;
    // A ring of bands: while one is encoded, the next ones are painted, each on a thread of its own.
    std::array<QImage, paintedAhead + 1> bands;
    std::array<std::array<JSAMPROW, bandRows>, paintedAhead + 1> rows{};
    for (size_t slot = 0; slot < bands.size(); ++slot) {
        bands[slot] = QImage(size.width(), bandRows, QImage::Format_RGB32);
        if (bands[slot].isNull())
            return JpegWrite::NotEncoded;
        for (int row = 0; row < bandRows; ++row)
            rows[slot][size_t(row)] = bands[slot].scanLine(row);
    }
    const int count = (size.height() + bandRows - 1) / bandRows;
    std::array<QFuture<void>, paintedAhead + 1> painting;
    const auto paintBand = [&paint, &bands](size_t slot, int top) { paint(bands[slot], top); };
    const auto startPainting = [&](int band) {
        if (band < count)
            painting[size_t(band) % bands.size()] = QtConcurrent::run(paintBand, size_t(band) % bands.size(), band * bandRows);
    };
    // The bands are not let go while a painting is under way.
    const auto waitForPainting = qScopeGuard([&painting] {
        for (QFuture<void> &band : painting)
            band.waitForFinished();
    });
    for (int band = 0; band < int(paintedAhead); ++band)
        startPainting(band);

    auto compressor = std::make_unique<Compressor>(device);
    if (!compressor->start(size, rgb32, 4, quality))
        return outcome(*compressor, false);
    for (int band = 0; band < count && !compressor->deviceFailed(); ++band) {
        const size_t slot = size_t(band) % bands.size();
        painting[slot].waitForFinished();
        startPainting(band + int(paintedAhead));
        if (!compressor->write(rows[slot].data(), std::min(bandRows, size.height() - band * bandRows)))
            return outcome(*compressor, false);
    }
    return outcome(*compressor, compressor->finish());
}

JpegWrite encode(QIODevice &device, const QImage &image, int quality)
{
    if (!encodable(image.size()))
        return JpegWrite::NotEncoded;
    QImage pixels = image;
    bool grey = false;
    switch (image.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
        pixels.convertTo(QImage::Format_Grayscale8);
        grey = true;
        break;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        break;
    default:
        pixels.convertTo(QImage::Format_RGB32);
    }
    if (pixels.isNull())
        return JpegWrite::NotEncoded;

    std::vector<JSAMPROW> rows(size_t(pixels.height()));
    for (int row = 0; row < pixels.height(); ++row)
        rows[size_t(row)] = const_cast<uchar *>(pixels.constScanLine(row));
    auto compressor = std::make_unique<Compressor>(device);
    const bool encoded = compressor->start(pixels.size(), grey ? JCS_GRAYSCALE : rgb32, grey ? 1 : 4, quality)
        && compressor->write(rows.data(), pixels.height()) && compressor->finish();
    return outcome(*compressor, encoded);
}

} // namespace JpegEncoder
