#pragma once
// The friend ID extraction: cuts a member's friend ID out of a status text (the
// address of a hovered profile link) with the ID marker and ID offset that the
// publisher's remote settings supply.
#include <QString>
#include <optional>

// The ID runs from character p + offset + 1 to the end of the text, where p is
// the 1-based position of the first exact (case-sensitive) occurrence of the
// marker. Nothing when the marker is empty or absent, or when the kept length
// would be negative.
std::optional<QString> extractFriendId(const QString &statusText, const QString &marker, qint16 offset);
