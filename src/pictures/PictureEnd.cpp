#include "PictureEnd.h"

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

// A device read forward a block at a time.
class ForwardBytes
{
public:
    explicit ForwardBytes(QIODevice &device)
        : m_device(device)
    {
    }

    // The next byte; -1 once the data ends.
    int next()
    {
        if (m_at == m_block.size() && !refill())
            return -1;
        return uchar(m_block[m_at++]);
    }

    // False when the data ends before `count` bytes.
    bool skip(qint64 count)
    {
        const qint64 inBlock = std::min(count, qint64(m_block.size() - m_at));
        m_at += inBlock;
        count -= inBlock;
        return count == 0 || m_device.skip(count) == count;
    }

    // Reads up to and including the next 0xFF byte; false when there is none.
    bool passNextFF()
    {
        for (;;) {
            const char *from = m_block.constData() + m_at;
            if (const void *found = std::memchr(from, 0xff, size_t(m_block.size() - m_at))) {
                m_at += static_cast<const char *>(found) - from + 1;
                return true;
            }
            if (!refill())
                return false;
        }
    }

private:
    bool refill()
    {
        constexpr qint64 blockSize = 64 * 1024;
        m_block = m_device.read(blockSize);
        m_at = 0;
        return !m_block.isEmpty();
    }

    QIODevice &m_device;
    QByteArray m_block;
    qsizetype m_at = 0;
};

// Walks the markers after the start-of-image marker to the end-of-image marker. Segments are
// passed over by their lengths, so the end marker of an embedded thumbnail is not taken for the
// picture's own; between segments (the entropy-coded data of a scan) the next marker is looked
// for as a decoder does, where 0xFF 0x00 is a data byte and restart markers lie inside a scan.
bool jpegReachesItsEnd(ForwardBytes &bytes)
{
    for (;;) {
        if (!bytes.passNextFF())
            return false;
        int code = bytes.next();
        while (code == 0xff)
            code = bytes.next();
        if (code < 0)
            return false;
        if (code == 0xd9)
            return true;
        // A data byte, or a marker without a length.
        if (code == 0x00 || code == 0x01 || (code >= 0xd0 && code <= 0xd8))
            continue;
        const int high = bytes.next();
        const int low = bytes.next();
        if (low < 0 || high < 0)
            return false;
        const int length = high << 8 | low;
        if (length < 2 || !bytes.skip(length - 2))
            return false;
    }
}

// Walks the chunks after the signature to the end chunk, with its checksum.
bool pngReachesItsEnd(ForwardBytes &bytes)
{
    for (;;) {
        char header[8];
        for (char &byte : header) {
            const int value = bytes.next();
            if (value < 0)
                return false;
            byte = char(value);
        }
        const quint32 length = qFromBigEndian<quint32>(header);
        if (!bytes.skip(qint64(length) + 4))
            return false;
        if (std::memcmp(header + 4, "IEND", 4) == 0)
            return true;
    }
}

} // namespace

bool reachesItsEnd(QIODevice &device)
{
    static const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
    const QByteArray head = device.peek(pngSignature.size());
    ForwardBytes bytes(device);
    if (head.startsWith("\xff\xd8"))
        return bytes.skip(2) && jpegReachesItsEnd(bytes);
    if (head.startsWith(pngSignature))
        return bytes.skip(pngSignature.size()) && pngReachesItsEnd(bytes);
    return true;
}
