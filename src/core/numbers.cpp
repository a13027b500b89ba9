/*
 * Turns text into numbers in two ways, and numbers back into text. The lenient reading takes the
 * longest numeric start and falls back to 0, while the strict one gives nothing if one character
 * doesn't fit. Both read & prefixes through the same digit loop, but only the strict reading
 * checks where that loop stopped.
 */
#include "core/numbers.h"

#include <QLocale>
#include <cfenv>
#include <cmath>

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

int digitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return 10 + (u - u'a');
    if (u >= u'A' && u <= u'F')
        return 10 + (u - u'A');
    return -1;
}

// Reads &H / &O digits of s from index `from`; stops at the first other character.
double radixDigits(const QString &s, int from, int radix, int *end) {
    double value = 0;
    int i = from;
    for (; i < s.size(); ++i) {
        const int d = digitValue(s[i]);
        // The radix test ends the run too: an 8 stops an octal reading.
        if (d < 0 || d >= radix)
            break;
        // Adding up in a double keeps long digit runs from wrapping round. For 1F in base 16: 1,
        // then 1 * 16 + 15 = 31.
        value = value * radix + d;
    }
    if (end)
        *end = i;
    return value;
}

}  // namespace

double lenientNumber(const QString &text) {
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n')
            s.append(c);

    if (s.size() >= 2 && s[0] == u'&') {
        const QChar r = s[1].toUpper();
        if (r == u'H')
            return radixDigits(s, 2, 16, nullptr);
        if (r == u'O')
            return radixDigits(s, 2, 8, nullptr);
        // With no H or O the digits start right after the & and are octal: "&17" gives 15.
        return radixDigits(s, 1, 8, nullptr);
    }

    // Longest prefix of the form [sign] digits [. digits] [E|D [sign] digits].
    // Each step appends what it reads at position `at` and moves `at` past it.
    auto sign = [&s](qsizetype &at, QString &into) {
        if (at < s.size() && (s[at] == u'+' || s[at] == u'-'))
            into.append(s[at++]);
    };
    auto digits = [&s](qsizetype &at, QString &into) {
        int n = 0;
        // isDigit also accepts digits of other scripts; the bound of 128 leaves ASCII ones.
        for (; at < s.size() && s[at].isDigit() && s[at].unicode() < 128; ++n)
            into.append(s[at++]);
        return n;
    };
    QString number;
    qsizetype i = 0;
    sign(i, number);
    int mantissaDigits = digits(i, number);
    if (i < s.size() && s[i] == u'.') {
        number.append(s[i++]);
        mantissaDigits += digits(i, number);
    }
    // Digits on either side of the point count, so ".5" and "5." pass while "-" or "." alone gives
    // 0.
    if (mantissaDigits == 0)
        return 0;
    if (i < s.size() && (s[i].toUpper() == u'E' || s[i].toUpper() == u'D')) {
        // The exponent is read ahead with its own index and text, and joined only if it has
        // digits: "12E+" stays 12. D is written as e, so "1D2" gives 100.
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        sign(j, exponent);
        if (digits(j, exponent) > 0)
            number.append(exponent);
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(number, &ok);
    return ok ? v : 0;
}

std::optional<qint16> toInt16(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    // nearbyint follows the thread's rounding mode, so the mode is set for this one call and then
    // put back. 2.5 gives 2 and 3.5 gives 4.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(saved);
    // Tested after rounding: 32767.4 is accepted as 32767, but 32767.5 rounds to 32768 and is
    // refused.
    if (r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return static_cast<qint16>(r);
}

QString numberText(double value) {
    // Below 1e15 the cast to long long is exact and can't overflow; 1e15 itself comes out as
    // "1E+15".
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
        const auto whole = static_cast<long long>(value);
        return QString::number(whole);
    }
    QString s = QString::number(value, 'g', 15);
    s.replace(QStringLiteral("e+"), QStringLiteral("E+")).replace(QStringLiteral("e-"), QStringLiteral("E-"));
    return s;
}

std::optional<double> strictNumber(const QString &text) {
    int from = 0, to = text.size();
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    const QString s = text.mid(from, to - from);
    if (s.isEmpty())
        return std::nullopt;

    if (s.size() >= 3 && s[0] == u'&' && (s[1].toUpper() == u'H' || s[1].toUpper() == u'O')) {
        int end = 0;
        const double v = radixDigits(s, 2, s[1].toUpper() == u'H' ? 16 : 8, &end);
        // Stopping early means a stray character: "&HG" ends at 2, not 3, and gives nothing.
        if (end != s.size() || !std::isfinite(v))
            return std::nullopt;
        return v;
    }
    bool ok = false;
    // The user's locale wins when both could read the text: where "." groups thousands, "1.500" is
    // 1500.
    double v = QLocale::system().toDouble(s, &ok);
    if (!ok)
        v = QLocale::c().toDouble(s, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}
