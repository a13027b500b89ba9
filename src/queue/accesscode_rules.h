#pragma once
// Text that reads as the access code: the code must never reach the network,
// so text that is the code once blanks at its ends are trimmed and letter case
// is folded is never opened as an address, in either address box.
#include <QString>
#include <functional>

// Letters (characters with an upper and a lower case form) of a text up to
// which every way of writing them is tried: 2^12 exact checks at most.
inline constexpr int kMaxFoldedLetters = 12;

// True when some writing of `text` that differs from it only in blanks at its
// ends and the case of its letters is the code, as `isCode` (an exact check)
// says. A trimmed text with more than kMaxFoldedLetters letters is tried as it
// stands, in lower case and in upper case only.
bool readsAsAccessCode(const QString &text, const std::function<bool(const QString &)> &isCode);
