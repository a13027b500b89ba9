#include "queue/friendid.h"

#include <limits>

namespace {

// Characters that show nothing, or change how the text around them is shown:
// every format character (zero-width space and joiners, U+FEFF, U+2060, the
// soft hyphen, U+180E, the bidirectional marks and embeddings, the tag
// characters U+E0000 to U+E007F) and the variation selectors. An ID holding
// one looks like another ID and forms an address that isn't the one shown.
bool isInvisible(char32_t u) {
    if (QChar::category(u) == QChar::Other_Format)
        return true;
    return (u >= 0xFE00 && u <= 0xFE0F) || (u >= 0xE0100 && u <= 0xE01EF) || (u >= 0x180B && u <= 0x180F);
}

}  // namespace

bool isUsableFriendId(QStringView id) {
    if (id.isEmpty())
        return false;
    qsizetype characters = 0;
    for (qsizetype i = 0; i < id.size(); ++i) {
        char32_t u = id[i].unicode();
        // A surrogate pair is one character; a lone surrogate is no character at all.
        if (QChar::isHighSurrogate(u) && i + 1 < id.size() && id[i + 1].isLowSurrogate()) {
            u = QChar::surrogateToUcs4(id[i], id[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(u)) {
            return false;
        }
        if (++characters > kMaxFriendIdLength)
            return false;
        // Space covers the line and paragraph separators.
        if (QChar::isSpace(u) || QChar::category(u) == QChar::Other_Control || isInvisible(u) || u == u'#')
            return false;
    }
    return true;
}

std::optional<QString> extractFriendId(const QString &statusText, const QString &marker, qint16 offset) {
    // Without a marker (remote settings not loaded) or without the marker in the
    // text, any cut would be a guess: an ordinary link or a progress message
    // would become a bogus ID that a later action sends to the network.
    if (marker.isEmpty())
        return std::nullopt;
    const qsizetype index = statusText.indexOf(marker, 0, Qt::CaseSensitive);
    if (index < 0)
        return std::nullopt;
    const qint64 p = qint64(index) + 1;
    const qint64 kept = qint64(statusText.size()) - (p + offset);
    if (kept < 0 || kept > std::numeric_limits<qint32>::max())
        return std::nullopt;
    // Two UTF-16 units at most per character: a longer cut is too long anyway.
    if (kept > 2 * kMaxFriendIdLength)
        return std::nullopt;
    const QStringView id = QStringView(statusText).right(kept);
    if (!isUsableFriendId(id))
        return std::nullopt;
    return id.toString();
}
