// Which addresses the browsers open: formed addresses as they stand, typed
// text after the address bar's completion, and what the engine may load into
// a page and its frames.
#include <QTest>

#include "core/address_rules.h"

// Table-driven checks of four functions: isWebAddress decides whether a text opens,
// completeTypedAddress turns typed text into an address, mayOpenInFrame judges what a page or a
// frame inside it may load, and whyNotWebAddress puts a refusal into words. Each _data slot fills
// the rows that the slot of the same name without the suffix then runs through, one at a time.
class TestAddressRules : public QObject {
    Q_OBJECT
private slots:
    void formed_data();
    void formed();
    void typed_data();
    void typed();
    void frames_data();
    void frames();
    void refusedTypedSaysWhy_data();
    void refusedTypedSaysWhy();
};

// The strict side: a formed address has to be complete as it stands. Several texts refused here
// open in typed_data, because completion repairs them before the same check.
void TestAddressRules::formed_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opens");

    QTest::newRow("action page") << "http://127.0.0.1:8080/net/addfriend?friendID=111" << true;
    QTest::newRow("https") << "https://example.org" << true;
    QTest::newRow("letter case") << "HTTPS://EXAMPLE.ORG/A" << true;
    QTest::newRow("IPv6 host and port") << "http://[::1]:8080/" << true;
    QTest::newRow("text after the id") << "http://example.org/p?friendID=5&a=b#c" << true;
    // The blank is written as %20, so the text itself holds none; the row "blank inside" has the
    // real character and is refused.
    QTest::newRow("escaped blank") << "http://example.org/?q=a%20b" << true;
    // A bar, braces, a caret and a percent sign without two hex digits after it break the strict
    // URL grammar, yet must not cause a refusal.
    QTest::newRow("characters browsers send as they are") << "http://example.org/?a=a|b{c}^%zz" << true;
    QTest::newRow("non-ASCII id") << QString::fromUtf8("http://example.org/?id=\u00e9\u4e2d") << true;
    // A host outside ASCII is acceptable as written; the caller need not convert it to its ASCII
    // form first.
    QTest::newRow("non-ASCII host") << QString::fromUtf8("https://m\u00fcnchen.example/") << true;

    // Nothing is guessed for an address the program forms.
    QTest::newRow("empty") << "" << false;
    // An ID appended to an empty prefix leaves just the digits, which must not be taken for a
    // host.
    QTest::newRow("bare id (empty prefix)") << "2130706433" << false;
    QTest::newRow("host without scheme") << "example.org/net/home" << false;
    QTest::newRow("host and port without scheme") << "127.0.0.1:8080/net/help" << false;
    QTest::newRow("scheme-relative") << "//example.org/x" << false;
    // Browsers commonly repair a missing slash after http:, so this row and the next make sure
    // that the rule demands both.
    QTest::newRow("no slashes") << "http:example.org" << false;
    QTest::newRow("one slash") << "http:/example.org" << false;
    // The third slash ends the host part before it has begun: the host is empty and /etc/passwd is
    // the path.
    QTest::newRow("no host") << "http:///etc/passwd" << false;
    QTest::newRow("scheme only") << "http://" << false;
    // Blanks at the ends are refused here and not trimmed. Trimming belongs to completion, which
    // typed text passes through first.
    QTest::newRow("blank before") << " http://example.org" << false;
    QTest::newRow("blank after") << "http://example.org " << false;
    QTest::newRow("line break after") << "http://example.org\n" << false;
    QTest::newRow("blank inside") << "http://example.org/a b" << false;
    QTest::newRow("tab inside") << "http://exa\tmple.org/" << false;
    // The NUL is appended as a QChar because a plain C string would end at it, and the row would
    // then test an ordinary address.
    QTest::newRow("NUL inside") << QStringLiteral("http://example.org/") + QChar(0) << false;
    // U+202E makes the text after it display from right to left, so "gpj.exe" would be shown as
    // "exe.jpg".
    QTest::newRow("right-to-left override") << QString::fromUtf8("http://example.org/\u202egpj.exe") << false;
    // Ports are 16-bit numbers, so 65535 is the highest and 99999 can't be one.
    QTest::newRow("port out of range") << "http://example.org:99999/" << false;
    // A host label may not begin or end with a hyphen.
    QTest::newRow("not a host name") << "http://-x-/" << false;
    // In C++ source each pair is one backslash, so the text is http:\\example.org, which browsers
    // would read as if it had slashes.
    QTest::newRow("backslashes") << "http:\\\\example.org" << false;

    // Every other scheme.
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("data") << "data:text/html,<script>document.title='ran'</script>" << false;
    // The web address inside doesn't help: the scheme is what stands before the first colon, here
    // view-source. The blob row below works the same way.
    QTest::newRow("view-source") << "view-source:http://example.org/" << false;
    QTest::newRow("chrome version") << "chrome://version" << false;
    QTest::newRow("chrome crash") << "chrome://inducebrowsercrashforrealz" << false;
    QTest::newRow("chrome hang") << "chrome://hang" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("javascript, mixed case") << "JavaScript:alert(1)" << false;
    // Leading blanks must not hide the scheme; the text is refused for both reasons.
    QTest::newRow("javascript after blanks") << "  javascript:alert(1)" << false;
    QTest::newRow("ftp") << "ftp://127.0.0.1/" << false;
    QTest::newRow("about:blank") << "about:blank" << false;
    QTest::newRow("blob") << "blob:http://example.org/0b8e" << false;
    QTest::newRow("websocket") << "ws://example.org/" << false;
    QTest::newRow("program resources") << "qrc:/vtpro/vtpro.png" << false;
    QTest::newRow("engine error page") << "chrome-error://chromewebdata/" << false;
    // The scheme has to match as a whole: a test for a text that starts with "http" would let this
    // one through.
    QTest::newRow("look-alike scheme") << "httpx://example.org" << false;
    QTest::newRow("mail") << "mailto:someone@example.org" << false;
}

void TestAddressRules::formed() {
    QFETCH(QString, address);
    QFETCH(bool, opens);
    QCOMPARE(isWebAddress(address), opens);
}

// Each row gives the typed text, the exact completed address and whether that address opens.
// Completion gives an address even for text that is refused afterwards, so both columns matter in
// the refused rows too.
void TestAddressRules::typed_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("completed");
    QTest::addColumn<bool>("opens");

    QTest::newRow("host") << "example.org"
                          << "https://example.org" << true;
    QTest::newRow("blanks around, path and query") << "  example.org/a?b=1  "
                                                   << "https://example.org/a?b=1" << true;
    // By URL grammar "localhost:" could be a scheme, so completion has to recognise a host and
    // port before it looks for one. The row "host and port" asks the same of a dotted name.
    QTest::newRow("localhost and port") << "localhost:8080/x"
                                        << "http://localhost:8080/x" << true;
    // The host is compared without regard to case but written back as typed.
    QTest::newRow("localhost in capitals") << "LOCALHOST"
                                           << "http://LOCALHOST" << true;
    QTest::newRow("a name under localhost") << "app.localhost/a"
                                            << "http://app.localhost/a" << true;
    QTest::newRow("address and port only") << "127.0.0.1:50802/p1"
                                           << "http://127.0.0.1:50802/p1" << true;
    QTest::newRow("IPv6 address") << "[::1]:8080/a"
                                  << "http://[::1]:8080/a" << true;
    QTest::newRow("one label") << "intranet/wiki"
                               << "http://intranet/wiki" << true;
    QTest::newRow("one label, a user and port") << "me@nas:5000"
                                                << "http://me@nas:5000" << true;
    QTest::newRow("host and port") << "example.org:8443/x"
                                   << "https://example.org:8443/x" << true;
    QTest::newRow("digits that are no address") << "1.2.3.4.5"
                                                << "https://1.2.3.4.5" << true;
    // Only the scheme is added; the two slashes already there are not doubled.
    QTest::newRow("scheme-relative") << "//example.org"
                                     << "https://example.org" << true;
    QTest::newRow("full address kept") << "http://example.org/x"
                                       << "http://example.org/x" << true;
    QTest::newRow("upper-case scheme kept") << "HTTP://example.org"
                                            << "HTTP://example.org" << true;
    QTest::newRow("a mistyped access code is a host") << "806.qkz"
                                                      << "https://806.qkz" << true;

    QTest::newRow("empty") << ""
                           << "" << false;
    QTest::newRow("blanks only") << "   "
                                 << "" << false;
    QTest::newRow("words") << "friend requests"
                           << "http://friend requests" << false;
    QTest::newRow("javascript") << " javascript:alert(1)"
                                << "javascript:alert(1)" << false;
    QTest::newRow("file") << "file:///etc/passwd"
                          << "file:///etc/passwd" << false;
    QTest::newRow("data") << "data:text/html,<b>x</b>"
                          << "data:text/html,<b>x</b>" << false;
    QTest::newRow("view-source") << "view-source:http://example.org"
                                 << "view-source:http://example.org" << false;
    QTest::newRow("chrome") << "chrome://hang"
                            << "chrome://hang" << false;
    QTest::newRow("about") << "about:blank"
                           << "about:blank" << false;
    // This has an @ like "me@nas:5000" above, but the colon comes before it, so mailto is kept as
    // a scheme.
    QTest::newRow("mail") << "mailto:a@example.org"
                          << "mailto:a@example.org" << false;
    QTest::newRow("no host") << "http:///etc/passwd"
                             << "http:///etc/passwd" << false;
}

void TestAddressRules::typed() {
    QFETCH(QString, typed);
    QFETCH(QString, completed);
    QFETCH(bool, opens);
    // The completed text is compared on its own first, so a wrong completion is told apart from a
    // wrong verdict.
    QCOMPARE(completeTypedAddress(typed), completed);
    QCOMPARE(isWebAddress(completeTypedAddress(typed)), opens);
}

// The page column is the verdict for the main frame, the frame column the one for a frame inside a
// page.
void TestAddressRules::frames_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("page");
    QTest::addColumn<bool>("frame");

    QTest::newRow("web page") << "https://example.org/" << true << true;
    // Web pages commonly fill their own frames with about:blank, data: and blob: documents, so
    // these three pass inside a page but can't become the page itself.
    QTest::newRow("blank") << "about:blank" << false << true;
    QTest::newRow("inline document") << "data:text/html,<b>x</b>" << false << true;
    QTest::newRow("generated document") << "blob:https://example.org/0b8e" << false << true;
    QTest::newRow("local file") << "file:///etc/passwd" << false << false;
    QTest::newRow("engine page") << "chrome://version/" << false << false;
    QTest::newRow("ftp") << "ftp://127.0.0.1/" << false << false;
    QTest::newRow("program resources") << "qrc:/vtpro/vtpro.png" << false << false;
}

void TestAddressRules::frames() {
    QFETCH(QString, url);
    QFETCH(bool, page);
    QFETCH(bool, frame);
    // The second argument is true for the main frame and false for a frame within it.
    QCOMPARE(mayOpenInFrame(QUrl(url), true), page);
    QCOMPARE(mayOpenInFrame(QUrl(url), false), frame);
}

// What the person is told about typed text that opens nothing, once it is
// completed as an address bar does.
void TestAddressRules::refusedTypedSaysWhy_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("problem");
    const QString blanks = QStringLiteral("It holds a blank, a control character or an invisible character.");
    // An empty problem means that the address opens.
    QTest::newRow("a web address") << "example.org"
                                   << "";
    // Completion trims the blanks away, so the reason given is emptiness and not the blank
    // characters.
    QTest::newRow("blanks only") << "  "
                                 << "The address is empty.";
    QTest::newRow("file") << "file:///etc/passwd"
                          << "It is a file: address, not a web address.";
    QTest::newRow("javascript") << "javascript:alert(1)"
                                << "It is a javascript: address, not a web address.";
    QTest::newRow("words") << "hello world" << blanks;
    // U+200B can't be seen and isn't at an end where trimming might remove it, so the message has
    // to mention invisible characters.
    QTest::newRow("a zero-width space") << QStringLiteral("exam\u200Bple.org") << blanks;
    // The scheme is a web one and no character is wrong, which leaves the empty host as the
    // reason.
    QTest::newRow("no host") << "http:///etc/passwd"
                             << "It names no web server.";
}

void TestAddressRules::refusedTypedSaysWhy() {
    QFETCH(QString, typed);
    QFETCH(QString, problem);
    QCOMPARE(whyNotWebAddress(completeTypedAddress(typed)), problem);
}

QTEST_MAIN(TestAddressRules)
#include "tst_address_rules.moc"
