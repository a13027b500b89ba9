#pragma once
// The friend ID extraction: cuts a member's friend ID out of a status text (the
// address of a hovered profile link) with the ID marker and ID offset that the
// publisher's remote settings supply.
#include <QString>
#include <optional>

// The longest friend ID that is taken, in characters.
inline constexpr qsizetype kMaxFriendIdLength = 64;

// The ID runs from character p + offset + 1 to the end of the text, where p is
// the 1-based position of the first exact (case-sensitive) occurrence of the
// marker. Nothing when the marker is empty or absent, when the kept length
// would be negative, or when the cut is no usable ID (see isUsableFriendId).
std::optional<QString> extractFriendId(const QString &statusText, const QString &marker, qint16 offset);

// An ID goes into an address and is shown in the queue's list, so it must be
// one visible token: not empty, at most kMaxFriendIdLength characters, and
// free of white space (the line and paragraph separators too), control
// characters, lone surrogates, format characters (zero-width and
// bidirectional ones, the soft hyphen, tag characters: they hide in the ID or
// show it reversed), variation selectors and '#' (which would end the
// address's query and drop what follows).
bool isUsableFriendId(QStringView id);
