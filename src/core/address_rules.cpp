#include "core/address_rules.h"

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

QString completeTypedAddress(const QString &typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return t;
    if (t.startsWith(QLatin1String("//")))
        return QStringLiteral("https:") + t;
    // "name:" at the start is a scheme, unless digits follow up to the end or
    // the path: then it is a host and its port ("localhost:8080/a").
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    static const QRegularExpression hostAndPort(QStringLiteral("^[^:/?#]+:[0-9]+(?:[/?#]|$)"));
    if (scheme.match(t).hasMatch() && !hostAndPort.match(t).hasMatch())
        return t;
    return QStringLiteral("https://") + t;
}

bool mayOpenInFrame(const QUrl &url, bool mainFrame) {
    if (isWebUrl(url))
        return true;
    if (mainFrame)
        return false;
    const QString s = url.scheme().toLower();
    return s == QLatin1String("about") || s == QLatin1String("data") || s == QLatin1String("blob");
}
