#include "core/host_display.h"

#include <QStringList>
#include <QUrl>

#include <unicode/uset.h>
#include <unicode/uspoof.h>

namespace {

bool isAscii(const QString &s) {
    for (QChar c : s)
        if (c.unicode() > 0x7f)
            return false;
    return true;
}

// ICU's spoof checker set up as browsers use it: identifiers of one script
// (or the Japanese, Chinese and Korean combinations) from the characters that
// UTS #39 recommends, no invisible characters, one kind of digits.
class SpoofChecker {
public:
    SpoofChecker() {
        UErrorCode status = U_ZERO_ERROR;
        m_checker = uspoof_open(&status);
        if (U_FAILURE(status)) {
            m_checker = nullptr;
            return;
        }
        uspoof_setRestrictionLevel(m_checker, USPOOF_HIGHLY_RESTRICTIVE);
        uspoof_setChecks(
            m_checker, USPOOF_RESTRICTION_LEVEL | USPOOF_INVISIBLE | USPOOF_MIXED_NUMBERS | USPOOF_CHAR_LIMIT,
            &status);
        // The recommended characters, and the hyphen that host labels use.
        USet *allowed = uset_cloneAsThawed(uspoof_getRecommendedSet(&status));
        if (allowed) {
            uset_add(allowed, u'-');
            uset_freeze(allowed);
            uspoof_setAllowedChars(m_checker, allowed, &status);
            uset_close(allowed);
        }
        if (U_FAILURE(status)) {
            uspoof_close(m_checker);
            m_checker = nullptr;
        }
    }
    ~SpoofChecker() {
        if (m_checker)
            uspoof_close(m_checker);
    }
    SpoofChecker(const SpoofChecker &) = delete;
    SpoofChecker &operator=(const SpoofChecker &) = delete;

    // False when the label may pass for another one; also when ICU can't tell.
    bool safe(const QString &label) const {
        if (!m_checker)
            return false;
        const auto *text = reinterpret_cast<const UChar *>(label.utf16());
        UErrorCode status = U_ZERO_ERROR;
        const int32_t result = uspoof_check2(m_checker, text, int32_t(label.size()), nullptr, &status);
        return U_SUCCESS(status) && result == 0;
    }
    // True when the label's skeleton (what it looks like) is plain ASCII: a
    // name in another script made only of letters that look like Latin ones.
    bool looksAscii(const QString &label) const {
        if (!m_checker)
            return true;
        const auto *text = reinterpret_cast<const UChar *>(label.utf16());
        UErrorCode status = U_ZERO_ERROR;
        const int32_t needed =
            uspoof_getSkeleton(m_checker, 0, text, int32_t(label.size()), nullptr, 0, &status);
        if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
            return true;
        QString skeleton(needed, QChar());
        status = U_ZERO_ERROR;
        uspoof_getSkeleton(m_checker, 0, text, int32_t(label.size()),
                           reinterpret_cast<UChar *>(skeleton.data()), needed, &status);
        return U_FAILURE(status) || isAscii(skeleton);
    }

private:
    USpoofChecker *m_checker = nullptr;
};

const SpoofChecker &spoofChecker() {
    static const SpoofChecker checker;
    return checker;
}

// Country domains whose own names are written in Cyrillic: a Cyrillic label
// under them is that country's writing, not a look-alike of a Latin name.
bool cyrillicCountry(const QString &tld) {
    static const QStringList tlds = {QStringLiteral("ru"), QStringLiteral("su"), QStringLiteral("by"),
                                     QStringLiteral("bg"), QStringLiteral("kz"), QStringLiteral("kg"),
                                     QStringLiteral("mk"), QStringLiteral("mn"), QStringLiteral("rs"),
                                     QStringLiteral("tj"), QStringLiteral("ua"), QStringLiteral("uz")};
    return tlds.contains(tld);
}

}  // namespace

QString shownHost(const QString &host) {
    const QByteArray ace = QUrl::toAce(host);
    if (ace.isEmpty())
        return host;
    const QString ascii = QString::fromLatin1(ace);
    if (!ascii.contains(QLatin1String("xn--"), Qt::CaseInsensitive))
        return ascii;
    const QString unicode = QUrl::fromAce(ace);
    const QStringList labels = unicode.split(u'.');
    const QString tld = labels.value(labels.size() - 1);
    // A name whose top-level domain is in another script, or a Cyrillic
    // country's, may be written wholly in that script.
    const bool ownScriptTld = !isAscii(tld) || cyrillicCountry(tld.toLower());
    for (const QString &label : labels) {
        if (isAscii(label))
            continue;
        if (!spoofChecker().safe(label))
            return ascii;
        if (!ownScriptTld && spoofChecker().looksAscii(label))
            return ascii;
    }
    return unicode;
}

QString shownAddress(const QUrl &url) {
    const QString host = url.host(QUrl::FullyEncoded);
    if (host.isEmpty() || !host.contains(QLatin1String("xn--"), Qt::CaseInsensitive))
        return url.toString();
    const QString shown = shownHost(host);
    // The address as QUrl shows it, with the host part written as shown.
    const QString rest = url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    QString authority;
    if (!url.userInfo().isEmpty())
        authority = url.userInfo() + u'@';
    authority += shown;
    if (url.port() != -1)
        authority += u':' + QString::number(url.port());
    return url.scheme() + QStringLiteral("://") + authority + rest;
}
