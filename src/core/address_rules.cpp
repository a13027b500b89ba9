/*
 * Decides whether an address may be opened, words the reason for a refusal and completes typed
 * text. Completion keeps a scheme that was typed, or picks http: or https: from the host that
 * typedHost cuts out; it validates nothing, so its result still has to pass isWebAddress.
 * whyNotWebAddress runs that check first and then narrows down what failed. The functions share no
 * state beyond their constant patterns.
 */
#include "core/address_rules.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

bool isWebScheme(const QString &scheme) {
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ||
           scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

}  // namespace

bool isWebUrl(const QUrl &url) {
    return url.isValid() && isWebScheme(url.scheme()) && !url.host().isEmpty();
}

namespace {
bool isHidden(QChar c) {
    // The tests overlap but none covers the others: a no-break space is only a space, U+200B only
    // a format character.
    return c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
}
}  // namespace

bool isWebAddress(const QString &address) {
    // Looks at the raw text, because QUrl's default tolerant parsing accepts a blank in a path and
    // would let it through below.
    for (const QChar c : address)
        if (isHidden(c))
            return false;
    if (!address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
        !address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return false;
    return isWebUrl(QUrl(address));
}

QString whyNotWebAddress(const QString &address) {
    if (isWebAddress(address))
        return {};
    if (address.isEmpty())
        return QStringLiteral("The address is empty.");
    if (std::any_of(address.begin(), address.end(), isHidden))
        return QStringLiteral("It holds a blank, a control character or an invisible character.");
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch m = scheme.match(address);
    if (!m.hasMatch())
        return QStringLiteral("It does not begin with http:// or https://.");
    if (!isWebScheme(m.captured(1)))
        return QStringLiteral("It is a %1: address, not a web address.").arg(m.captured(1).toLower());
    return QStringLiteral("It names no web server.");
}

QString visibleAddress(const QString &address) {
    QString out;
    out.reserve(address.size());
    for (const QChar c : address) {
        if (isHidden(c))
            out += QStringLiteral("<U+%1>").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

bool hasTypedScheme(const QString &typed) {
    const QString t = typed.trimmed();
    // "name:" at the start is a scheme, unless digits follow up to the end or
    // the path: then it is a host and its port ("localhost:8080/a").
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    // "localhost:80a" matches only the first pattern, since a letter follows the digits, so
    // "localhost:" counts as its scheme.
    static const QRegularExpression hostAndPort(QStringLiteral("^[^:/?#]+:[0-9]+(?:[/?#]|$)"));
    return scheme.match(t).hasMatch() && !hostAndPort.match(t).hasMatch();
}

namespace {

// The host of typed text without a scheme: up to the path, query or
// fragment, without a user part or port.
QString typedHost(QString t) {
    if (t.startsWith(QLatin1String("//")))
        t = t.mid(2);
    static const QRegularExpression pathStart(QStringLiteral("[/?#]"));
    // The path goes first, so that an '@' or ':' inside it isn't taken for a user part or port:
    // "example.org/@a:1" gives "example.org".
    if (const qsizetype end = t.indexOf(pathStart); end >= 0)
        t.truncate(end);
    t = t.mid(t.lastIndexOf(u'@') + 1);
    // Handled before the port, as an IPv6 host has colons of its own: "[::1]:80" gives "[::1]".
    // Without a closing bracket the host comes out empty, which leads to https.
    if (t.startsWith(u'['))
        return t.left(t.indexOf(u']') + 1);
    return t.left(t.indexOf(u':') < 0 ? t.size() : t.indexOf(u':'));
}

// Hosts that are reached over http when typed without a scheme: the machine
// itself, an address, or a name of the local network (one label).
bool plainHttpHost(const QString &host) {
    const QString h = host.toLower();
    if (h == QLatin1String("localhost") || h.endsWith(QLatin1String(".localhost")))
        return true;
    if (h.startsWith(u'[') && h.endsWith(u']'))
        return true;
    // Tests the shape only, not that each number is at most 255; the match just selects the
    // scheme.
    static const QRegularExpression ipv4(QStringLiteral("^[0-9]{1,3}(?:\\.[0-9]{1,3}){3}$"));
    if (ipv4.match(h).hasMatch())
        return true;
    return !h.isEmpty() && !h.contains(u'.');
}

}  // namespace

QString completeTypedAddress(const QString &typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty() || hasTypedScheme(t))
        return t;
    const QString scheme = plainHttpHost(typedHost(t)) ? QStringLiteral("http:") : QStringLiteral("https:");
    // Text that already starts with "//" gets the scheme alone, so the slashes aren't doubled.
    return scheme + (t.startsWith(QLatin1String("//")) ? t : QStringLiteral("//") + t);
}

bool mayOpenInFrame(const QUrl &url, bool mainFrame) {
    if (isWebUrl(url))
        return true;
    if (mainFrame)
        return false;
    // No host is asked for here, since addresses such as about:blank have none.
    const QString s = url.scheme().toLower();
    return s == QLatin1String("about") || s == QLatin1String("data") || s == QLatin1String("blob");
}
