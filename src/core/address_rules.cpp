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
    return c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
}
}  // namespace

bool isWebAddress(const QString &address) {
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
