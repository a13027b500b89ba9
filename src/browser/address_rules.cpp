#include "browser/address_rules.h"

#include <QRegularExpression>

namespace {

bool isWebScheme(const QString &scheme) {
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ||
           scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

}  // namespace

bool isWebUrl(const QUrl &url) {
    return url.isValid() && isWebScheme(url.scheme()) && !url.host().isEmpty();
}

bool isWebAddress(const QString &address) {
    for (const QChar c : address)
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return false;
    if (!address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
        !address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return false;
    return isWebUrl(QUrl(address));
}

bool hasTypedScheme(const QString &typed) {
    const QString t = typed.trimmed();
    // "name:" at the start is a scheme, unless digits follow up to the end or
    // the path: then it is a host and its port ("localhost:8080/a").
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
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
    if (const qsizetype end = t.indexOf(pathStart); end >= 0)
        t.truncate(end);
    t = t.mid(t.lastIndexOf(u'@') + 1);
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
    return scheme + (t.startsWith(QLatin1String("//")) ? t : QStringLiteral("//") + t);
}

QString typedAddressProblem(const QString &typed) {
    const QString completed = completeTypedAddress(typed);
    if (completed.isEmpty())
        return QStringLiteral("Type a web address.");
    if (isWebAddress(completed))
        return {};
    if (hasTypedScheme(typed) && !completed.startsWith(QLatin1String("http:"), Qt::CaseInsensitive) &&
        !completed.startsWith(QLatin1String("https:"), Qt::CaseInsensitive))
        return QStringLiteral("Only web pages (http: and https:) are opened.");
    for (const QChar c : completed)
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return QStringLiteral("A web address holds no blanks or invisible characters.");
    return QStringLiteral("This is not a web address.");
}

bool mayOpenInFrame(const QUrl &url, bool mainFrame) {
    if (isWebUrl(url))
        return true;
    if (mainFrame)
        return false;
    const QString s = url.scheme().toLower();
    return s == QLatin1String("about") || s == QLatin1String("data") || s == QLatin1String("blob");
}
