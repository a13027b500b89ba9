// A typed address that the box completes to https is opened over http once
// when the https connection is refused, and never after a certificate error.
// The engine's resolver sends the test's host names to 127.0.0.1: https (port
// 443) of one name to a port where nothing listens, of another to a TLS
// server with a certificate no authority vouches for, and http (port 80) to
// the demo server. Real window, real keys.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "demoserver.h"
#include "pagedriver.h"

using namespace page;

class TestTypedFallback : public QObject {
    Q_OBJECT
    DemoServer server;
    QTemporaryDir dir;
    QSslServer tlsServer;
    int handshakes = 0;

private slots:
    // The engine reads its flags when the first page is made, so the
    // resolver rules go in before any browser exists.
    void initTestCase() {
        QVERIFY(server.start(280));
        QSslConfiguration tls;
        QVERIFY(page::selfSignedTls(dir.path(), QStringLiteral("bad.fallback.test"), &tls));
        tlsServer.setSslConfiguration(tls);
        QVERIFY(tlsServer.listen(QHostAddress::LocalHost));
        connect(&tlsServer, &QSslServer::startedEncryptionHandshake, this, [this] { ++handshakes; });

        const QByteArray rules =
            "MAP bad.fallback.test:443 127.0.0.1:" + QByteArray::number(tlsServer.serverPort()) +
            ", MAP *.fallback.test:443 127.0.0.1:" + QByteArray::number(DemoServer::closedPort()) +
            ", MAP *.fallback.test:80 127.0.0.1:" + QByteArray::number(server.port());
        qputenv(
            "QTWEBENGINE_CHROMIUM_FLAGS",
            (qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --host-resolver-rules=\"" + rules + '"').trimmed());
    }

    void refusedHttpsFallsBackOnce() {
        RealWindowFixture fx(server.baseUrl(), server.url(QStringLiteral("/net/home")));
        fx.start();
        auto *wb = fx.main();
        auto *box = fx.find<QLineEdit>(QStringLiteral("txtUrl"));
        QVERIFY(arrivedAt(wb, server.url(QStringLiteral("/net/home"))));

        // Refused: the same address over http, shown in the box.
        server.reset();
        QVERIFY(page::typeIntoBox(box, QStringLiteral("name.fallback.test/net/help?typed")));
        QVERIFY(xdo::key(QStringLiteral("Return")));
        const QString http = QStringLiteral("http://name.fallback.test/net/help?typed");
        QVERIFY(arrivedAt(wb, http));
        QTRY_COMPARE(box->text(), http);
        QCOMPARE(server.requests().count(QStringLiteral("/net/help?typed")), 1);

        // A certificate error stays refused: the engine's error page for the
        // https address, and nothing over http.
        server.reset();
        QSignalSpy finished(wb->view()->page(), &QWebEnginePage::loadFinished);
        QVERIFY(page::typeIntoBox(box, QStringLiteral("bad.fallback.test/net/help?bad")));
        QVERIFY(xdo::key(QStringLiteral("Return")));
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 15000);
        QCOMPARE(finished.first().first().toBool(), false);
        QVERIFY(handshakes > 0);
        QCOMPARE(wb->LocationURL(), QStringLiteral("https://bad.fallback.test/net/help?bad"));
        QTRY_COMPARE(box->text(), QStringLiteral("https://bad.fallback.test/net/help?bad"));
        // A fallback, had one started, would reach the demo server while the
        // next address is typed.
        QVERIFY(page::typeIntoBox(box, QStringLiteral("name.fallback.test/net/help?after")));
        QVERIFY(xdo::key(QStringLiteral("Return")));
        QVERIFY(arrivedAt(wb, QStringLiteral("http://name.fallback.test/net/help?after")));
        QVERIFY(!server.requests().contains(QStringLiteral("/net/help?bad")));
    }
};

QTEST_MAIN(TestTypedFallback)
#include "tst_typed_fallback.moc"
