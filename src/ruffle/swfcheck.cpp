#include "ruffle/swfcheck.h"

#include <lzma.h>
#include <zlib.h>

#include <array>

namespace swfcheck {
namespace {

constexpr int kHeaderBytes = 8;
// CWS: the zlib stream follows the header. ZWS: 4 bytes of compressed
// length, 5 bytes of LZMA properties, then the raw LZMA data.
constexpr int kZwsPropsAt = 12;
constexpr int kZwsDataAt = 17;

using Chunk = std::array<unsigned char, 64 * 1024>;

// Bytes the zlib body inflates to, counted up to just past `limit`.
qint64 inflatedZlib(const QByteArray &data, qint64 limit) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return 0;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData() + kHeaderBytes));
    z.avail_in = uInt(data.size() - kHeaderBytes);
    Chunk out;
    qint64 total = 0;
    for (;;) {
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        const int r = inflate(&z, Z_NO_FLUSH);
        total += qint64(out.size() - z.avail_out);
        if (r != Z_OK || total > limit)
            break;
    }
    inflateEnd(&z);
    return total;
}

// The LZMA presets' largest dictionary (xz -9, the LZMA SDK's level 9): any
// common encoder's movie asks for no more. A movie asking for more would have
// the player set aside that much memory for nothing.
constexpr quint32 kMaxLzmaDictionary = 64u << 20;

// The same for the LZMA body; -1 when it asks for a dictionary beyond any
// encoder's. The decoder is given a dictionary of at most `limit` and a bit:
// no distance within output of that size reaches further back, so it
// decodes exactly what a larger one would, up to the cap.
qint64 inflatedLzma(const QByteArray &data, qint64 limit) {
    if (data.size() < kZwsDataAt)
        return 0;
    // liblzma's .lzma format: the 5 property bytes (the last four the
    // dictionary size, little-endian), the uncompressed size, here unknown
    // (all ones), then the data.
    QByteArray alone = data.mid(kZwsPropsAt, 5);
    const auto *p = reinterpret_cast<const uchar *>(alone.constData());
    const quint32 dict = quint32(p[1]) | quint32(p[2]) << 8 | quint32(p[3]) << 16 | quint32(p[4]) << 24;
    if (dict > kMaxLzmaDictionary)
        return -1;
    const quint32 used = quint32(qMin<qint64>(dict, limit + 4096));
    for (int i = 0; i < 4; ++i)
        alone[1 + i] = char((used >> (8 * i)) & 0xff);
    alone.append(8, char(0xff));
    alone.append(data.constData() + kZwsDataAt, data.size() - kZwsDataAt);

    lzma_stream s = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&s, UINT64_MAX) != LZMA_OK)
        return 0;
    s.next_in = reinterpret_cast<const uint8_t *>(alone.constData());
    s.avail_in = size_t(alone.size());
    Chunk out;
    qint64 total = 0;
    for (;;) {
        s.next_out = out.data();
        s.avail_out = out.size();
        const lzma_ret r = lzma_code(&s, LZMA_FINISH);
        total += qint64(out.size() - s.avail_out);
        if (r != LZMA_OK || total > limit)
            break;
    }
    lzma_end(&s);
    return total;
}

}  // namespace

qint64 declaredLength(const QByteArray &data) {
    if (data.size() < kHeaderBytes)
        return -1;
    const QByteArray sig = data.left(3);
    if (sig != "FWS" && sig != "CWS" && sig != "ZWS")
        return -1;
    const auto *b = reinterpret_cast<const uchar *>(data.constData());
    return qint64(b[4]) | qint64(b[5]) << 8 | qint64(b[6]) << 16 | qint64(b[7]) << 24;
}

Verdict check(const QByteArray &data, qint64 cap) {
    const qint64 declared = declaredLength(data);
    if (declared < 0)
        return Verdict::NotAMovie;
    if (declared > cap || data.size() > cap)
        return Verdict::TooLarge;
    const qint64 body = cap - kHeaderBytes;
    qint64 inflated = 0;
    if (data.startsWith("CWS"))
        inflated = inflatedZlib(data, body);
    else if (data.startsWith("ZWS"))
        inflated = inflatedLzma(data, body);
    return inflated < 0 || inflated > body ? Verdict::TooLarge : Verdict::Movie;
}

}  // namespace swfcheck
