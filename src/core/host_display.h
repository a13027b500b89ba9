#pragma once
// How a host is shown to the person: in its Unicode form only when that form
// can't pass for another name, as browsers show them. A label that mixes
// scripts (Latin with Cyrillic, Greek, ...), holds invisible or unusual
// characters, mixes kinds of digits, or looks like an ASCII label is shown in
// its ASCII ("xn--") form, so a look-alike of a known name is seen as what it is.
#include <QString>

class QUrl;

// `host` in either form (ASCII or Unicode); the form to show. Hosts that are
// not internationalised names (ASCII labels, IP addresses) come back as QUrl
// holds them.
QString shownHost(const QString &host);

// The address as text for an address box, with its host as shownHost gives it.
QString shownAddress(const QUrl &url);
