/*
 * Tries the upper and lower case forms of a trimmed text against the caller's exact check and
 * stops at the first match.
 */
#include "queue/accesscode_rules.h"

#include <QList>

bool readsAsAccessCode(const QString &text, const std::function<bool(const QString &)> &isCode) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    QList<qsizetype> letters;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        if (c.toLower() != c.toUpper())
            letters.append(i);
    }
    if (letters.size() > kMaxFoldedLetters)
        return isCode(trimmed) || isCode(trimmed.toLower()) || isCode(trimmed.toUpper());
    // Bit k of `mask` chooses the upper case form of the k-th letter.
    QString candidate = trimmed;
    // For "a1B" `letters` holds 0 and 2, so masks 0 to 3 try a1b, A1b, a1B and A1B. Without
    // letters the single mask 0 tries the text as it stands.
    for (quint32 mask = 0; mask < (quint32(1) << letters.size()); ++mask) {
        for (qsizetype k = 0; k < letters.size(); ++k) {
            const QChar c = trimmed.at(letters[k]);
            candidate[letters[k]] = (mask >> k) & 1 ? c.toUpper() : c.toLower();
        }
        if (isCode(candidate))
            return true;
    }
    return false;
}
