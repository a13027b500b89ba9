// The settings file's reader on any bytes: no crash or undefined behaviour; what
// is written from what was read reads back the same and clean; reading in two
// pieces reads the same as reading at once.
#include <cstdio>
#include <cstdlib>

#include "fuzzinput.h"
#include "platform/inifile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArrayView text(reinterpret_cast<const char *>(data), qsizetype(size));
    const ini::Contents read = ini::parse(text);

    const QByteArray written = ini::write(read.values);
    const ini::Contents again = ini::parse(written);
    FUZZ_CHECK(again.clean);
    FUZZ_CHECK(again.values == read.values);
    FUZZ_CHECK(ini::write(again.values) == written);

    if (size > 1) {
        const qsizetype split = qsizetype(data[0]) % qsizetype(size);
        ini::Reader reader;
        reader.feed(text.first(split));
        reader.feed(text.sliced(split));
        const ini::Contents pieces = reader.finish();
        FUZZ_CHECK(pieces.values == read.values);
        FUZZ_CHECK(pieces.clean == read.clean);
    }
    return 0;
}
