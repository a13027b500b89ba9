// Hosts as the person sees them: an internationalised name in its Unicode
// form only when that can't pass for another name.
#include <QTest>
#include <QUrl>

#include "core/host_display.h"

// Runs shownHost and shownAddress over tables of input and expected text: a _data slot fills the
// table, and Qt Test calls the slot of the same name once for each row. The host rows go both
// ways, so a harmless name given in its xn-- form comes out in Unicode, and a look-alike given in
// Unicode comes out in its xn-- form. The address rows pass a whole URL and check that what
// surrounds the host survives.
class TestHostDisplay : public QObject {
    Q_OBJECT
private slots:
    void shownHost_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("shown");
        // Plain names and addresses stay as they are.
        QTest::newRow("ascii") << "example.com"
                               << "example.com";
        // Host names don't depend on case, so the shown form is the lower-case one.
        QTest::newRow("ascii upper case") << "Example.COM"
                                          << "example.com";
        QTest::newRow("ipv4") << "127.0.0.1"
                              << "127.0.0.1";
        // Names in one script that look like nothing else.
        QTest::newRow("latin with umlaut") << "xn--mnchen-3ya.de" << QString::fromUtf8("münchen.de");
        QTest::newRow("same, given in unicode")
            << QString::fromUtf8("münchen.de") << QString::fromUtf8("münchen.de");
        QTest::newRow("chinese") << "xn--fiqs8s.xn--fiqs8s" << QString::fromUtf8("中国.中国");
        // Han, hiragana and katakana share one label here: a rule of one script per label would
        // wrongly refuse it.
        QTest::newRow("japanese mix of kana and han")
            << QString::fromUtf8("日本語のテスト.jp") << QString::fromUtf8("日本語のテスト.jp");
        QTest::newRow("greek word") << QString::fromUtf8("ελληνικά.gr") << QString::fromUtf8("ελληνικά.gr");
        QTest::newRow("russian under its own domain")
            << QString::fromUtf8("пример.рф") << QString::fromUtf8("пример.рф");
        // Look-alikes: shown in their xn-- form.
        QTest::newRow("cyrillic a in a latin name") << "xn--pple-43d.com"
                                                    << "xn--pple-43d.com";
        QTest::newRow("same, given in unicode") << QString::fromUtf8("\u0430pple.com") << "xn--pple-43d.com";
        // One script throughout, so a check for mixed scripts alone would let this name pass as
        // Unicode.
        QTest::newRow("all cyrillic look-alike of apple") << "xn--80ak6aa92e.com"
                                                          << "xn--80ak6aa92e.com";
        QTest::newRow("greek omicron in a latin name")
            << QString::fromUtf8("g\u03bfogle.com")
            << QString::fromLatin1(QUrl::toAce(QString::fromUtf8("g\u03bfogle.com")));
        // Only the first label is a look-alike, yet it decides: the expected host is
        // xn--pple-43d.example.org.
        QTest::newRow("look-alike in a subdomain")
            << QString::fromUtf8("\u0430pple.example.org")
            << QString::fromLatin1(QUrl::toAce(QString::fromUtf8("\u0430pple.example.org")));
        // The first two digits are Arabic-Indic, the third is the ASCII 3.
        QTest::newRow("mixed digits")
            << QString::fromUtf8("a\u0661\u0662\u0033.com")
            << QString::fromLatin1(QUrl::toAce(QString::fromUtf8("a\u0661\u0662\u0033.com")));
    }
    void shownHost() {
        QFETCH(QString, host);
        QFETCH(QString, shown);
        // The leading :: is needed: inside the class the plain name finds this slot, not the
        // function under test.
        QCOMPARE(::shownHost(host), shown);
    }

    // The address box's text: only the host changes form.
    void shownAddress_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "https://example.com/a?b=c#d"
                               << "https://example.com/a?b=c#d";
        QTest::newRow("look-alike with port and path")
            << QString::fromUtf8("https://\u0430pple.com:8443/sign-in?x=1")
            << "https://xn--pple-43d.com:8443/sign-in?x=1";
        QTest::newRow("fine name with user")
            << "http://me@xn--mnchen-3ya.de/karte" << QString::fromUtf8("http://me@münchen.de/karte");
    }
    void shownAddress() {
        QFETCH(QString, address);
        QFETCH(QString, shown);
        QCOMPARE(::shownAddress(QUrl(address)), shown);
    }
};

QTEST_GUILESS_MAIN(TestHostDisplay)
#include "tst_host_display.moc"
