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

// The same for the LZMA body; -1 when the decoder would need more memory than
// a movie within the cap could justify (its dictionary size is the file's say).
qint64 inflatedLzma(const QByteArray &data, qint64 limit) {
    if (data.size() < kZwsDataAt)
        return 0;
    // liblzma's .lzma format: the 5 property bytes, then the uncompressed
    // size, here unknown (all ones), then the data.
    QByteArray alone = data.mid(kZwsPropsAt, 5);
    alone.append(8, char(0xff));
    alone.append(data.constData() + kZwsDataAt, data.size() - kZwsDataAt);

    lzma_stream s = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&s, quint64(limit) * 2 + (16 << 20)) != LZMA_OK)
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
        if (r == LZMA_MEMLIMIT_ERROR) {
            total = -1;
            break;
        }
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
