// The lenient reading of text as a number, the 16-bit conversion and the
// decimal text of a number: no crash or undefined behaviour on any text, and
// the properties that tie them together.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/numbers.h"
#include "fuzzinput.h"

namespace {

bool isBlankForReading(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

void checkInt16(double value) {
    const std::optional<qint16> r = toInt16(value);
    if (!std::isfinite(value)) {
        FUZZ_CHECK(!r);
        return;
    }
    const double nearest = std::nearbyint(value);  // the default rounding: halves to even
    FUZZ_CHECK(r.has_value() == (nearest >= -32768.0 && nearest <= 32767.0));
    if (!r)
        return;
    FUZZ_CHECK(std::fabs(double(*r) - value) <= 0.5);
    if (std::fabs(double(*r) - value) == 0.5)
        FUZZ_CHECK(*r % 2 == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = fuzzFields(data, size, 1)[0];

    const double value = lenientNumber(text);
    FUZZ_CHECK(!std::isnan(value));
    // Blanks are removed before reading: the same text without them reads the same.
    QString stripped = text;
    stripped.removeIf(isBlankForReading);
    FUZZ_CHECK(lenientNumber(stripped) == value);
    // A leading sign and digits always read as themselves.
    bool allDigits = !stripped.isEmpty() && stripped.size() <= 15;
    for (QChar c : stripped)
        allDigits = allDigits && c >= u'0' && c <= u'9';
    if (allDigits)
        FUZZ_CHECK(value == stripped.toDouble());

    // Decimal text reads back as the number: exactly for whole numbers of up
    // to 15 digits, to 15 significant digits otherwise.
    const QString written = numberText(value);
    const double again = lenientNumber(written);
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        FUZZ_CHECK(again == value);
        FUZZ_CHECK(written == QString::number(qint64(value)));
        const std::optional<double> strict = strictNumber(written);
        FUZZ_CHECK(strict && *strict == value);
    } else if (std::isfinite(value) && std::fabs(value) > 1e-300 && std::fabs(value) < 1e300) {
        FUZZ_CHECK(std::fabs(again - value) <= std::fabs(value) * 1e-14);
    }
    checkInt16(value);

    // The strict conversion accepts only finite numbers.
    if (const std::optional<double> strict = strictNumber(text)) {
        FUZZ_CHECK(std::isfinite(*strict));
        checkInt16(*strict);
    }

    // Any bit pattern of a double, NaN and infinities included.
    if (size >= sizeof(double)) {
        double raw;
        std::memcpy(&raw, data, sizeof raw);
        checkInt16(raw);
        (void)numberText(raw);
    }
    return 0;
}
