#pragma once
// The stored form of the template panel's access code: a salted slow hash,
// PBKDF2 with HMAC-SHA256, written as
//
//   pbkdf2-sha256$ROUNDS$SALT$HASH
//
// with the salt and the 32-byte hash in base64. The form names its scheme and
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
// Whether `code` is the code whose SHA-256 is `hexDigest` (any letter case).
bool matchesSha256(const QString &hexDigest, const QString &code);

}  // namespace accesscode
