#pragma once
// The stored form of the template panel's access code: a salted slow hash,
// PBKDF2 with HMAC-SHA256, written as
//
//   pbkdf2-sha256$ROUNDS$SALT$HASH$FOLDED
//
// with the salt and the 32-byte hashes in base64: HASH of the code as it is,
// FOLDED of the code with blanks at its ends trimmed and letter case folded, so
// that text which only reads as the code is known with one derivation, not one
// per way of writing its letters. A form without FOLDED is still read. The form names its scheme and
// rounds, so a later change of either still reads the codes stored before.
// A bare SHA-256 in hexadecimal (the older key) is still understood.
#include <QString>

namespace accesscode {

// The rounds a new hash gets.
inline constexpr int kRounds = 10000;

// The stored form of `code`, with a fresh random salt.
QString hashFor(const QString &code);
// The same with the given salt and rounds (for fixed values).
QString hashFor(const QString &code, const QByteArray &salt, int rounds);

// Whether `stored` is a hash of that form that can be checked.
bool isHash(const QString &stored);
// Whether `code` is the code that `stored` holds; false for a stored text
// that is no such hash.
bool matches(const QString &stored, const QString &code);
// Whether `text`, once blanks at its ends are trimmed and its letter case is
// folded, is the code that `stored` holds (such text is never opened as an
// address). One derivation for a hash with the folded form; for an older one,
// the text as trimmed, in lower and in upper case.
bool readsAs(const QString &stored, const QString &text);
// Whether `code` is the code whose SHA-256 is `hexDigest` (any letter case).
bool matchesSha256(const QString &hexDigest, const QString &code);

}  // namespace accesscode
