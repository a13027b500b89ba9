#include "queue/friendid.h"

#include <limits>

namespace {

// The marks and embeddings that change the direction in which text is shown.
bool isBidiFormatting(char16_t u) {
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069);
}

}  // namespace

bool isUsableFriendId(QStringView id) {
    if (id.isEmpty())
        return false;
    qsizetype characters = 0;
    for (qsizetype i = 0; i < id.size(); ++i) {
        const QChar c = id[i];
        // A surrogate pair is one character.
        if (c.isLowSurrogate() && i > 0 && id[i - 1].isHighSurrogate())
            continue;
        if (++characters > kMaxFriendIdLength)
            return false;
        if (c.isSpace() || c.category() == QChar::Other_Control || isBidiFormatting(c.unicode()) || c == u'#')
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
