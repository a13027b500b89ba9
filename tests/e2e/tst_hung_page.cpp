// A page whose script never ends can't hold the main browser: Home, Speed and
// Refresh end its renderer and open their page in a fresh one, and the person
// sees a note. A page that is only slow to arrive is left alone.
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <csignal>

#include "endtoendtest.h"
#include "person.h"

class TestHungPage : public EndToEndTest {
    Q_OBJECT
public:
    TestHungPage() : EndToEndTest(QStringLiteral("/net/members?page=test")) {}

private:
    QString testPage() const { return server.url(QStringLiteral("/net/members?page=test")); }
    QWebEnginePage *page() const { return fx->main()->view()->page(); }
    QLabel *note() const { return fx->main()->findChild<QLabel *>(QStringLiteral("browserNote")); }
    bool noteShown() const { return note() && note()->isVisible(); }
    // Opens an address in the main browser and waits until it has arrived.
    bool open(const QString &address, int timeoutMs = 15000) {
        return fx->main()->Navigate(address) && person::arrived(*fx, address, timeoutMs);
    }

private slots:
    void init() { server.reset(); }

    void slowPageIsLeftAlone() {
        QVERIFY(open(testPage()));
        server.setFault(QStringLiteral("/net/help"), QStringLiteral("delay:8000"));
        auto clear =
            qScopeGuard([&] { server.setFault(QStringLiteral("/net/help"), QStringLiteral("clear")); });
        const qint64 pid = page()->renderProcessPid();
        QSignalSpy ended(page(), &QWebEnginePage::renderProcessTerminated);

        QVERIFY(person::clickOn(*fx, QStringLiteral("txtUrl")));
        QVERIFY(person::typeInto(*fx, QStringLiteral("txtUrl"), server.url(QStringLiteral("/net/help"))));
        QVERIFY(xdo::key(QStringLiteral("Return")));

        QVERIFY(person::arrived(*fx, QStringLiteral("/net/help"), 20000));
        QCOMPARE(ended.count(), 0);
        QCOMPARE(page()->renderProcessPid(), pid);
        QVERIFY(!noteShown());
    }

    void hungPageIsEnded_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("arrivesAt");
        QTest::newRow("Home") << "cmdHome"
                              << "/net/home";
        QTest::newRow("Speed") << "cmdAddOne"
                               << "/net/addfriend?friendID=111";
        QTest::newRow("Refresh") << "cmdRefresh"
                                 << "/net/test/hang";
    }
    void hungPageIsEnded() {
        QFETCH(QString, button);
        QFETCH(QString, arrivesAt);
        if (button == QLatin1String("cmdAddOne")) {
            QVERIFY(open(testPage()));
            QVERIFY(person::capture(*fx, QStringLiteral("111"),
                                    server.url(QStringLiteral("/net/profile?friendid=111"))));
        }
        QVERIFY(open(server.url(QStringLiteral("/net/test/hang"))));
        // The page's script starts its endless loop: it answers nothing any more.
        QTRY_VERIFY_WITH_TIMEOUT(server.requests().contains(QStringLiteral("POST /net/test/looping")), 10000);
        QVERIFY(!RealWindowFixture::runJs(fx->main(), QStringLiteral("1"), 500).isValid());
        const qint64 hung = page()->renderProcessPid();
        QVERIFY(hung > 0);

        QSignalSpy finished(page(), &QWebEnginePage::loadFinished);

        QVERIFY(person::clickOn(*fx, button));

        // Within 10 s: the person is told, and the page asked for is there,
        // from a fresh renderer; the hung one is gone.
        QTRY_VERIFY2_WITH_TIMEOUT(noteShown(),
                                  qPrintable(QStringLiteral("at %1, renderer %2 (hung: %3)")
                                                 .arg(fx->main()->LocationURL())
                                                 .arg(page()->renderProcessPid())
                                                 .arg(hung)),
                                  10000);
        QVERIFY2(note()->text().contains(QLatin1String("stopped answering")), qPrintable(note()->text()));
        QTRY_VERIFY_WITH_TIMEOUT(finished.contains(QVariantList{true}), 10000);
        QCOMPARE(fx->main()->LocationURL(), server.url(arrivesAt));
        QCOMPARE(person::browser(*fx)->view()->url().toString(), server.url(arrivesAt));
        QVERIFY(page()->renderProcessPid() != hung);
        QVERIFY(server.requests().count(arrivesAt) >= (button == QLatin1String("cmdRefresh") ? 2 : 1));
        QTRY_VERIFY(::kill(pid_t(hung), 0) != 0);
        if (button == QLatin1String("cmdAddOne"))
            QVERIFY(server.actions().contains(QStringLiteral("addfriend 111")));
    }
};

QTEST_MAIN(TestHungPage)
#include "tst_hung_page.moc"
