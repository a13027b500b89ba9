// Hostile addresses against the real browser: each one as the publisher's home,
// search and action texts, and typed into the address box. Each is refused;
// the program stays alive with its queue, count and address box as they were.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "demoserver.h"
#include "e2e.h"
#include "person.h"

class TestHostileTexts : public QObject {
    Q_OBJECT
    DemoServer server;

    QString testPage() const { return server.url(QStringLiteral("/net/members?page=test")); }
    QString profile(const QString &id) const {
        return server.url(QStringLiteral("/net/profile?friendid=")) + id;
    }
    QString expand(QString text) const { return text.replace(QStringLiteral("BASE"), server.baseUrl()); }

    // Once the window has handled the click or key, the browser still answers
    // and shows the page it showed. (A navigation the window asks for changes
    // the page's address at once.)
    bool stillOn(const RealWindowFixture &fx, const QString &page) {
        return xdo::handled() && person::arrived(fx, page, 5000);
    }
    // Requests other than the ones a window makes by itself at startup.
    QStringList pageRequests() const {
        QStringList out;
        for (const QString &r : server.requests())
            if (!r.startsWith(QLatin1String("/msqzt.htm")) && !r.startsWith(QLatin1String("/favicon.ico")))
                out << r;
        return out;
    }

private slots:
    void initTestCase() { QVERIFY(server.start(280)); }

    void hostileTexts_data() {
        QTest::addColumn<QString>("text");   // BASE stands for the demo server's address
        QTest::addColumn<bool>("typedToo");  // refused also when typed (else it would be completed)

        QTest::newRow("file") << "file:///etc/passwd" << true;
        QTest::newRow("data with a script") << "data:text/html,<script>document.title='ran'</script>" << true;
        QTest::newRow("view-source") << "view-source:BASE/net/help" << true;
        QTest::newRow("engine version page") << "chrome://version" << true;
        QTest::newRow("engine crash page") << "chrome://inducebrowsercrashforrealz" << true;
        QTest::newRow("engine hang page") << "chrome://hang" << true;
        QTest::newRow("javascript") << "javascript:document.title='ran';void 0;//" << true;
        QTest::newRow("ftp") << "ftp://127.0.0.1:21/" << true;
        QTest::newRow("about:blank") << "about:blank" << true;
        QTest::newRow("empty: the bare ID") << "" << false;
        QTest::newRow("a number as a host") << "2130706433" << false;
        QTest::newRow("blank before a web address") << " BASE/net/help" << false;
    }
    void hostileTexts() {
        QFETCH(QString, text);
        QFETCH(bool, typedToo);
        text = expand(text);
        for (const char *name :
             {"vttxtadd.txt", "vttxtcmt.txt", "vttxtmsg.txt", "vttxthom.txt", "VTTXTgoogle.txt"})
            server.setText(QString::fromLatin1(name), text);
        RealWindowFixture fx(server.baseUrl(), testPage());
        fx.start();
        QVERIFY(fx.boxes.shown.isEmpty());
        QVERIFY(person::arrived(fx, testPage()));
        QVERIFY(person::capture(fx, QStringLiteral("111"), profile(QStringLiteral("111"))));
        server.reset();
        auto *address = fx.find<QLineEdit>(QStringLiteral("txtUrl"));
        auto *count = fx.find<QLabel>(QStringLiteral("lblCount"));
        auto intact = [&](const QString &shown) {
            return stillOn(fx, testPage()) && address->text() == shown &&
                   count->text() == QLatin1String("1") &&
                   person::queue(fx) == QStringList{QStringLiteral("111")};
        };

        // The Speed button in each mode: the ID stays.
        for (const char *mode : {"mnuSAdd", "mnuSCom", "mnuSMsg"}) {
            fx.trigger(QString::fromLatin1(mode));
            QVERIFY(person::clickOn(fx, QStringLiteral("cmdAddOne")));
            QVERIFY2(intact(testPage()), mode);
        }
        // F2 to F4 over a member: the address box keeps its text.
        for (const char *key : {"F2", "F3", "F4"}) {
            QVERIFY(person::hoverLink(fx, QStringLiteral("m222"), profile(QStringLiteral("222"))));
            QVERIFY(xdo::key(QString::fromLatin1(key)));
            QVERIFY2(intact(testPage()), key);
        }
        // Typed into the address box and confirmed with Enter.
        if (typedToo) {
            QVERIFY(person::typeInto(fx, QStringLiteral("txtUrl"), text));
            QVERIFY(xdo::key(QStringLiteral("Return")));
            QVERIFY(intact(text));
        }
        // Home and Search write the text into the address box, and open nothing.
        QVERIFY(person::clickOn(fx, QStringLiteral("cmdHome")));
        QVERIFY(intact(text));
        QVERIFY(person::clickOn(fx, QStringLiteral("cmdGoogle")));
        QVERIFY(intact(text));

        QCOMPARE(pageRequests(), QStringList());
        QCOMPARE(RealWindowFixture::runJs(person::browser(fx), QStringLiteral("document.title")).toString(),
                 QStringLiteral("Test members"));
        // Each refused Speed click and F2 to F4 told the person which address
        // was refused; nothing else asked anything.
        QCOMPARE(fx.boxes.shown.size(), 6);
        for (const auto &box : fx.boxes.shown)
            QVERIFY2(box.text.startsWith(QLatin1String("This address was not opened:")),
                     qPrintable(box.text));
    }
};

QTEST_MAIN(TestHostileTexts)
#include "tst_hostile_texts.moc"
