/*
 * Turns a code into a salted PBKDF2 text and checks a code against such a text or against a bare
 * SHA-256 digest. A check of the salted form goes through parse, which rejects malformed text
 * before derive spends time on it, then repeats the derivation with the salt and rounds read from
 * the text. Both kinds of check end in sameBytes, and nothing is kept between calls.
 */
#include "core/accesscode.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>
#include <optional>

namespace accesscode {

namespace {

constexpr QLatin1String kScheme("pbkdf2-sha256");
constexpr int kHashBytes = 32;
constexpr int kSaltBytes = 16;
// Bounds on what a stored hash may ask for, so that a damaged value can't
// make the check run for minutes.
constexpr int kMaxRounds = 1000000;
constexpr qsizetype kMaxSaltBytes = 64;

struct Parsed {
    int rounds = 0;
    QByteArray salt, hash;
};

std::optional<Parsed> parse(const QString &stored) {
    // Base64 has no '$', so a well-formed text splits into exactly four parts; an empty text gives
    // one and fails.
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != kScheme)
        return std::nullopt;
    bool ok = false;
    Parsed p;
    p.rounds = parts[1].toInt(&ok);
    if (!ok || p.rounds < 1 || p.rounds > kMaxRounds)
        return std::nullopt;
    const auto salt =
        QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto hash =
        QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !hash || salt.decoded.isEmpty() || salt.decoded.size() > kMaxSaltBytes ||
        hash.decoded.size() != kHashBytes)
        return std::nullopt;
    p.salt = salt.decoded;
    p.hash = hash.decoded;
    return p;
}

QByteArray derive(const QString &code, const QByteArray &salt, int rounds) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, code.toUtf8(), salt, rounds,
                                              kHashBytes);
}

// Compares without stopping at the first difference.
bool sameBytes(const QByteArray &a, const QByteArray &b) {
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace

// Keep rounds within 1 to kMaxRounds and the salt within 1 to kMaxSaltBytes bytes, or parse
// refuses the text returned.
QString hashFor(const QString &code, const QByteArray &salt, int rounds) {
    return kScheme + u'$' + QString::number(rounds) + u'$' + QString::fromLatin1(salt.toBase64()) + u'$' +
           QString::fromLatin1(derive(code, salt, rounds).toBase64());
}

QString hashFor(const QString &code) {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // Fills 16 / 4 = 4 words of 32 bits; kSaltBytes must stay a multiple of 4, or the last bytes
    // stay uninitialized.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), kSaltBytes / 4);
    return hashFor(code, salt, kRounds);
}

bool isHash(const QString &stored) {
    return parse(stored).has_value();
}

bool matches(const QString &stored, const QString &code) {
    const std::optional<Parsed> p = parse(stored);
    return p && sameBytes(derive(code, p->salt, p->rounds), p->hash);
}

bool matchesSha256(const QString &hexDigest, const QString &code) {
    if (hexDigest.isEmpty())
        return false;
    const QByteArray digest = QCryptographicHash::hash(code.toUtf8(), QCryptographicHash::Sha256).toHex();
    // toHex writes lower case, so the given digest is lowered too; one that isn't 64 characters
    // long fails on size.
    return sameBytes(digest, hexDigest.toLower().toLatin1());
}

}  // namespace accesscode
