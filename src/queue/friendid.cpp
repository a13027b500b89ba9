#include "queue/friendid.h"

#include <limits>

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
    return statusText.right(kept);
}
