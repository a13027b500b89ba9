// Pages of the demo network that try to leave the web, in the real browser:
// links, scripts, refreshes, new windows and redirects to local files, inline
// documents, the engine's own pages and source views. None opens; the browser
// stays on web pages with the queue as it was.
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "demoserver.h"
#include "e2e.h"
#include "person.h"

class TestHostilePages : public QObject {
    Q_OBJECT
    DemoServer server;
    std::unique_ptr<RealWindowFixture> fx;

    QString testPage() const { return server.url(QStringLiteral("/net/members?page=test")); }

private slots:
    void initTestCase() {
        QVERIFY(server.start(280));
        fx = std::make_unique<RealWindowFixture>(server.baseUrl(), testPage());
        fx->start();
        QVERIFY(person::arrived(*fx, testPage()));
        QVERIFY(person::capture(*fx, QStringLiteral("111"),
                                server.url(QStringLiteral("/net/profile?friendid=111"))));
    }
    void cleanupTestCase() { fx.reset(); }

    void pagesCannotLeaveTheWeb_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("to");  // BASE stands for the demo server's address
        const QStringList hows{"link", "script", "refresh", "open", "redirect"};
        const QList<QPair<QString, QString>> targets{
            {"file", "file:///etc/passwd"},
            {"data", "data:text/html,<title>ran</title>"},
            {"engine page", "chrome://version"},
            {"view-source", "view-source:BASE/net/help"},
        };
        for (const auto &[name, to] : targets)
            for (const QString &how : hows)
                QTest::newRow(qPrintable(name + u' ' + how)) << how << to;
        QTest::newRow("javascript open") << "open"
                                         << "javascript:document.title='ran'";
        QTest::newRow("engine crash page open") << "open"
                                                << "chrome://inducebrowsercrashforrealz";
        QTest::newRow("engine hang page open") << "open"
                                               << "chrome://hang";
    }
    void pagesCannotLeaveTheWeb() {
        QFETCH(QString, how);
        QFETCH(QString, to);
        to.replace(QStringLiteral("BASE"), server.baseUrl());
        WebEngineBrowser *b = person::browser(*fx);
        auto *address = fx->find<QLineEdit>(QStringLiteral("txtUrl"));
        const QString page = server.url(QStringLiteral("/hostile/leave?how=%1&to=%2")
                                            .arg(how, QString::fromLatin1(QUrl::toPercentEncoding(to))));
        address->setText(page);
        // The leaving page asks for a marker once it has made its attempt; a
        // redirect ends in the engine's error page.
        const QString tried = QStringLiteral("/hostile/tried?how=") + how;
        const qsizetype triedBefore = server.requests().count(tried);
        QSignalSpy finished(b->view()->page(), &QWebEnginePage::loadFinished);
        QVERIFY(person::clickOn(*fx, QStringLiteral("cmdGo")));
        if (how == QLatin1String("redirect"))
            QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 10000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(server.requests().count(tried) > triedBefore, 10000);

        // Whatever the page tried, the browser shows a web page: the leaving
        // page, or the engine's error page for a redirect it refused.
        QTRY_VERIFY_WITH_TIMEOUT(!b->view()->page()->isLoading(), 10000);
        const QString shown = b->LocationURL();
        QVERIFY2(shown.startsWith(server.baseUrl()), qPrintable(shown));
        QTRY_COMPARE(address->text(), shown);
        if (how != QLatin1String("redirect"))
            QVERIFY(person::arrived(*fx, page, 5000));
        // No script of the target ran, and no local file shows.
        QVERIFY(RealWindowFixture::runJs(b, QStringLiteral("document.title")).toString() !=
                QLatin1String("ran"));
        const QString text =
            RealWindowFixture::runJs(b, QStringLiteral("document.body.innerText")).toString();
        QVERIFY2(!text.contains(QStringLiteral("root:x:0:0")), qPrintable(text));
        QCOMPARE(fx->find<QLabel>(QStringLiteral("lblCount"))->text(), QStringLiteral("1"));
        QCOMPARE(person::queue(*fx), QStringList{QStringLiteral("111")});
    }
};

QTEST_MAIN(TestHostilePages)
#include "tst_hostile_pages.moc"
