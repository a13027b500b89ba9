// Pages that ask for new windows in a loop, in the real browsers: no hidden
// pages pile up, and only a few windows a second are let through.
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWebEnginePage>

#include "demoserver.h"
#include "e2e.h"
#include "person.h"

namespace {

// The pages the browser holds: its own and any stand-in for a new window.
int pagesOf(const WebEngineBrowser *b) {
    return int(b->findChildren<QWebEnginePage *>().size());
}

int asked(WebEngineBrowser *b) {
    const QString title = RealWindowFixture::runJs(b, QStringLiteral("document.title")).toString();
    return title.startsWith(QLatin1String("popups ")) ? title.mid(7).toInt() : -1;
}

}  // namespace

class TestPopups : public QObject {
    Q_OBJECT
    DemoServer server;

    QString testPage() const { return server.url(QStringLiteral("/net/members?page=test")); }

    // Watches the browser for `seconds`; the most pages it held at any moment.
    static int mostPages(WebEngineBrowser *b, int seconds) {
        int most = 0;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < seconds * 1000) {
            most = qMax(most, pagesOf(b));
            QTest::qWait(100);
        }
        return most;
    }
    // Watches the page until it has asked for `windows` windows (a hidden
    // page's timers run slowly); the most pages the browser held meanwhile.
    static int mostPagesUntilAsked(WebEngineBrowser *b, int windows) {
        int most = 0;
        QElapsedTimer t;
        t.start();
        while (asked(b) < windows && t.elapsed() < 30000) {
            most = qMax(most, pagesOf(b));
            QTest::qWait(100);
        }
        return asked(b) >= windows ? most : -1;
    }

private slots:
    void initTestCase() { QVERIFY(server.start(200)); }
    void init() { server.reset(); }

    void mainBrowserKeepsNoPages() {
        RealWindowFixture fx(server.baseUrl(), testPage());
        fx.start();
        QVERIFY(person::arrived(fx, testPage()));
        QVERIFY(person::capture(fx, QStringLiteral("111"),
                                server.url(QStringLiteral("/net/profile?friendid=111"))));
        WebEngineBrowser *b = person::browser(fx);
        const int before = pagesOf(b);
        const QString loop = server.url(QStringLiteral("/hostile/popups?mode=blank"));
        fx.find<QLineEdit>(QStringLiteral("txtUrl"))->setText(loop);
        QVERIFY(person::clickOn(fx, QStringLiteral("cmdGo")));
        QVERIFY(person::arrived(fx, loop));

        const int most = mostPagesUntilAsked(b, 200);
        QVERIFY2(most >= before && most <= before + 1, qPrintable(QString::number(most)));
        // Still the same page, answering, with the queue intact.
        QVERIFY(person::arrived(fx, loop, 3000));
        QCOMPARE(fx.find<QLabel>(QStringLiteral("lblCount"))->text(), QStringLiteral("1"));
        QCOMPARE(person::queue(fx), QStringList{"111"});
    }

    // Each window let through loads the page anew, which asks again at once:
    // the loads count the windows.
    void windowsArePaced() {
        RealWindowFixture fx(server.baseUrl(), testPage());
        fx.start();
        WebEngineBrowser *b = person::browser(fx);
        const QString loop = server.url(QStringLiteral("/hostile/popups?mode=self"));
        server.reset();
        fx.find<QLineEdit>(QStringLiteral("txtUrl"))->setText(loop);
        QElapsedTimer t;
        t.start();
        QVERIFY(person::clickOn(fx, QStringLiteral("cmdGo")));
        const int most = mostPages(b, 4);
        const double seconds = t.elapsed() / 1000.0;

        const int loads = int(server.requests().filter(QStringLiteral("/hostile/popups?mode=self")).size());
        // A few a second, a page's worth at most beyond that.
        QVERIFY2(loads >= 2 && loads <= 3 * (seconds + 1) + 1, qPrintable(QString::number(loads)));
        QVERIFY(most <= 2);
        QVERIFY(RealWindowFixture::runJs(b, QStringLiteral("1 + 1")).toInt() == 2);
    }

    // As the publisher's small-browser start page, the loop runs at startup,
    // with the small browser hidden and nobody clicking.
    void smallBrowserStartPage() {
        server.setFault(QStringLiteral("/msqzt.htm"), QStringLiteral("popups"));
        RealWindowFixture fx(server.baseUrl(), testPage());
        fx.start();
        WebEngineBrowser *small = person::browser(fx, QStringLiteral("wbBro2"));
        QVERIFY(person::arrived(fx, QStringLiteral("/msqzt.htm"), 10000, QStringLiteral("wbBro2")));
        const int before = pagesOf(person::browser(fx));

        const int most = mostPagesUntilAsked(small, 100);
        QVERIFY2(most >= 1 && most <= 2, qPrintable(QString::number(most)));
        QCOMPARE(pagesOf(person::browser(fx)), before);
        QVERIFY(person::arrived(fx, testPage(), 3000));
        server.setFault(QStringLiteral("/msqzt.htm"), QStringLiteral("clear"));
    }
};

QTEST_MAIN(TestPopups)
#include "tst_popups.moc"
