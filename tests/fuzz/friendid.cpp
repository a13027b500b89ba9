// The friend ID extraction: input "offset\nmarker\nstatus text". No crash or
// undefined behaviour for any offset, marker and text; an ID is the end of the
// status text from the first marker's position, shifted by the offset, and it
// holds nothing invisible: no format character, variation selector, space,
// separator, control character or lone surrogate.
#include <cstdio>
#include <cstdlib>

#include "fuzzinput.h"
#include "queue/friendid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QList<QString> f = fuzzFields(data, size, 3);
    const qint16 offset = qint16(f[0].toInt());  // wraps like any 16-bit value
    const QString &marker = f[1];
    const QString &status = f[2];

    const std::optional<QString> id = extractFriendId(status, marker, offset);
    if (marker.isEmpty() || !status.contains(marker)) {
        FUZZ_CHECK(!id);
        return 0;
    }
    if (!id)
        return 0;
    FUZZ_CHECK(id->size() <= status.size());
    FUZZ_CHECK(status.endsWith(*id));
    // It begins where the rule says, after the marker's 1-based position plus the
    // offset; all of the text when that lies before its start.
    const qsizetype start = status.indexOf(marker) + 1 + offset;
    FUZZ_CHECK(start <= status.size());
    FUZZ_CHECK(id->size() == status.size() - qMax<qsizetype>(start, 0));
    FUZZ_CHECK(extractFriendId(status, marker, offset) == id);
    FUZZ_CHECK(!id->isEmpty());
    const QList<uint> points = id->toUcs4();
    for (qsizetype i = 0; i < id->size(); ++i)
        FUZZ_CHECK(!(id->at(i).isSurrogate() &&
                     !(id->at(i).isHighSurrogate() && i + 1 < id->size() && id->at(i + 1).isLowSurrogate()) &&
                     !(id->at(i).isLowSurrogate() && i > 0 && id->at(i - 1).isHighSurrogate())));
    for (const uint u : points) {
        const QChar::Category c = QChar::category(char32_t(u));
        FUZZ_CHECK(c != QChar::Other_Format && c != QChar::Other_Control && c != QChar::Separator_Space &&
                   c != QChar::Separator_Line && c != QChar::Separator_Paragraph);
        FUZZ_CHECK(!(u >= 0xFE00 && u <= 0xFE0F) && !(u >= 0xE0100 && u <= 0xE01EF));
        FUZZ_CHECK(u != '#' && u != '\t' && u != '\n');
    }
    return 0;
}
