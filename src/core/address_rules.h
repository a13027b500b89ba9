#pragma once
// Which addresses the two browsers open. Only web pages are shown: an address
// is opened when it is an absolute http: or https: address with a host. An
// address that the program forms from the publisher's texts (an action prefix
// followed by a friend ID, the home and search addresses) must be one as it
// stands; text that a person typed into an address box is first completed as
// a browser's address bar completes it, then held to the same rule.
#include <QString>
#include <QUrl>

// True when `address`, exactly as it stands, is an absolute http: or https:
// address with a host: no blanks, control or invisible formatting characters
// anywhere (so none before or after it), the scheme followed by "//", and a
// host. Nothing is
// guessed: "example.org", "2130706433" and "//example.org" are refused, and
// so is every other scheme (file:, data:, javascript:, view-source:, chrome:,
// about:, ftp:, ...).
bool isWebAddress(const QString &address);

// Why isWebAddress refuses `address`, in a sentence for the person; empty
// when it does not.
QString whyNotWebAddress(const QString &address);

// The address with every blank, control and invisible character written as
// <U+XXXX>, so a person sees what the address holds.
QString visibleAddress(const QString &address);

// The same rule for an address the engine reports (a link's target, the
// address a new window asks for).
bool isWebUrl(const QUrl &url);

// Typed text as a browser's address bar reads it: blanks around it are
// dropped, and text without a scheme becomes an address: over http for the
// machine itself ("localhost:8080", "app.localhost"), an IP address
// ("127.0.0.1:50802/p1", "[::1]") or a one-label name of the local network
// ("intranet/wiki"); over https for every other host ("example.org/a",
// "//example.org"). Text with a scheme is left as it is, so the rule above
// still refuses "javascript:..." or "file:...".
QString completeTypedAddress(const QString &typed);

// Whether typed text names its scheme ("http://x", "file:..."); "host:8080"
// is a host and its port, not a scheme.
bool hasTypedScheme(const QString &typed);

// Whether the engine may load `url` into a page's frame. The page itself only
// shows web pages (isWebUrl); a frame inside a web page may also hold the
// blank, inline and generated documents that web pages build their frames
// from (about:, data:, blob:), never local files or the engine's own pages.
bool mayOpenInFrame(const QUrl &url, bool mainFrame);
