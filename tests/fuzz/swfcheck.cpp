// The movie check on any bytes: no crash, no undefined behaviour, no
// unbounded work; a file it passes has a SWF header and neither is, declares,
// nor (compressed) inflates to more than the cap. The cap is small here, so
// that short inputs can cross it.
#include <QByteArray>

#include <zlib.h>

#include <cstdio>
#include <cstdlib>

#include "fuzzinput.h"
#include "ruffle/swfcheck.h"

namespace {

constexpr qint64 kCap = 64 * 1024;

// What a zlib body really inflates to, counted to just past the cap.
qint64 inflated(const QByteArray &file) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return 0;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(file.constData() + 8));
    z.avail_in = uInt(file.size() - 8);
    static unsigned char out[4096];
    qint64 total = 0;
    for (int r = Z_OK; r == Z_OK && total <= kCap;) {
        z.next_out = out;
        z.avail_out = sizeof out;
        r = inflate(&z, Z_NO_FLUSH);
        total += qint64(sizeof out - z.avail_out);
    }
    inflateEnd(&z);
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    const swfcheck::Verdict v = swfcheck::check(file, kCap);
    const qint64 declared = swfcheck::declaredLength(file);
    FUZZ_CHECK((declared < 0) == (v == swfcheck::Verdict::NotAMovie));
    if (v != swfcheck::Verdict::Movie)
        return 0;
    FUZZ_CHECK(declared <= kCap && file.size() <= kCap);
    if (file.startsWith("CWS"))
        FUZZ_CHECK(inflated(file) <= kCap - 8);
    return 0;
}
