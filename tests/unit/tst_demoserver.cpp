// The demo server as other tests rely on it: its texts, its fault modes, its
// records and its lifetime, driven end to end over loopback.
#include "demoserver.h"

#include <QFile>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

// Drives a demo server over real loopback connections and checks its replies and what it records
// about them. Most tests share one server, started once and reset before each test function and
// data row; tests that need command-line options or a short lifetime start their own. Ordinary
// requests go through the server's get helper, while raw sockets are used where a connection must
// stay open or be reused. Faults and text overrides are set for a single request and put back
// afterwards, since the server outlives the test.
class TestDemoServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void texts_data();
    void texts();
    void faults_data();
    void faults();
    void hangLeavesOtherRequestsServed();
    void slowDripsTheBody();
    void lifetimeEndsServerDespiteHang();
    void recordsActionsRequestsAndConnections();
    void textOverrides_data();
    void textOverrides();
    void commandLineTextAndFault();
    void movies();
    void testPageHasThreeProfileLinks();
    void closedPortRefuses();

private:
    DemoServer server;
};

void TestDemoServer::initTestCase() {
    // The lifetime passed here has to cover the whole run, because the tests below keep using this
    // one process.
    QVERIFY(server.start(120));
    QVERIFY(server.port() > 0);
}

void TestDemoServer::init() {
    // This empties the recorded actions and requests and sets the connection count to 0, so a test
    // can compare whole lists without seeing entries from the one before.
    server.reset();
}

void TestDemoServer::texts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");  // BASE stands for the server's address

    QTest::newRow("add") << "vttxtadd.txt"
                         << "BASE/net/addfriend?friendID=";
    QTest::newRow("comment") << "vttxtcmt.txt"
                             << "BASE/net/comment?friendID=";
    QTest::newRow("message") << "vttxtmsg.txt"
                             << "BASE/net/message?friendID=";
    QTest::newRow("home") << "vttxthom.txt"
                          << "BASE/net/home";
    QTest::newRow("marker") << "frid.txt"
                            << "friendid=";
    QTest::newRow("offset") << "nmbro2.txt"
                            << "8";
    QTest::newRow("search") << "VTTXTgoogle.txt"
                            << "BASE/net/search";
}

void TestDemoServer::texts() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    const auto r = server.get("/texts/" + name);
    QCOMPARE(r.status, 200);
    QCOMPARE(r.header("Content-Type"), QByteArray("text/plain; charset=utf-8"));
    // The port is known only once the server runs, so the table holds BASE and the real address is
    // filled in here. The copy is needed because replace changes the string in place.
    QCOMPARE(QString::fromUtf8(r.body), QString(expected).replace("BASE", server.baseUrl()));
    // The prefixes must lead somewhere real.
    if (expected.startsWith("BASE")) {
        const QString path = QString::fromUtf8(r.body).mid(server.baseUrl().size());
        // A prefix ending in "=" needs an ID to be a complete address: "/net/addfriend?friendID="
        // is requested with 100001 appended, while "/net/home" is requested as it is.
        QCOMPARE(server.get(path.endsWith('=') ? path + "100001" : path).status, 200);
    }
}

void TestDemoServer::faults_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("status");    // 0: no reply at all
    QTest::addColumn<QString>("body");  // "" = not checked, "DIGITS" = 1 MiB of digits

    QTest::newRow("500 on a text") << "/texts/vttxtadd.txt"
                                   << "status500" << 500 << "";
    QTest::newRow("404 on a text") << "/texts/frid.txt"
                                   << "status404" << 404 << "";
    QTest::newRow("500 on a page") << "/net/home"
                                   << "status500" << 500 << "";
    QTest::newRow("not a number") << "/texts/nmbro2.txt"
                                  << "notnumber" << 200 << "abc";
    QTest::newRow("huge") << "/texts/nmbro2.txt"
                          << "huge" << 200 << "DIGITS";
    QTest::newRow("drop") << "/texts/vttxthom.txt"
                          << "drop" << 0 << "";
}

void TestDemoServer::faults() {
    QFETCH(QString, path);
    QFETCH(QString, mode);
    QFETCH(int, status);
    QFETCH(QString, body);

    server.setFault(path, mode);
    const auto r = server.get(path);
    // The fault is cleared before the first check, because a failing QVERIFY or QCOMPARE returns
    // at once and would leave the fault active for later tests on the shared server.
    server.setFault(path, "clear");

    // Even the "drop" row must connect and must not time out: the server accepts the request and
    // then closes without a byte, which differs from a refused port and from a hang.
    QVERIFY(r.connected);
    QVERIFY(!r.timedOut);
    QCOMPARE(r.status, status);
    if (status == 0)
        QVERIFY2(r.raw.isEmpty(), r.raw.left(200).constData());
    if (body == "DIGITS") {
        // The size is 1024 * 1024 = 1048576 bytes, and the pattern then makes sure that each one
        // is a digit.
        QCOMPARE(r.body.size(), 1024 * 1024);
        QVERIFY(QRegularExpression("^[0-9]+$").match(QString::fromLatin1(r.body)).hasMatch());
    } else if (!body.isEmpty()) {
        QCOMPARE(QString::fromUtf8(r.body), body);
    }
    // Cleared: the path answers normally again, and the fault was seen as a request.
    QCOMPARE(server.get(path).status, 200);
    QVERIFY(server.requests().contains(path));
}

void TestDemoServer::hangLeavesOtherRequestsServed() {
    server.setFault("/texts/frid.txt", "hang");
    QTcpSocket hanging;
    // A plain socket is used because the request has to stay pending while the test goes on to
    // make others.
    hanging.connectToHost(QHostAddress::LocalHost, quint16(server.port()));
    QVERIFY(hanging.waitForConnected(3000));
    hanging.write("GET /texts/frid.txt HTTP/1.1\r\nHost: x\r\n\r\n");
    QVERIFY(hanging.waitForBytesWritten(3000));
    // Bytes written locally may not have been handled yet. Waiting until the request is recorded
    // makes sure the hang has begun before the other requests are sent.
    QTRY_VERIFY(server.requests().contains("/texts/frid.txt"));

    // Several other requests go through while the first one hangs.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(server.get("/texts/nmbro2.txt").body, QByteArray("8"));
    // One second without data and a connection that is still open together tell a hang from a
    // dropped connection and from a late reply.
    QVERIFY(!hanging.waitForReadyRead(1000));
    QCOMPARE(hanging.state(), QAbstractSocket::ConnectedState);
    server.setFault("/texts/frid.txt", "clear");
}

void TestDemoServer::slowDripsTheBody() {
    server.setFault("/texts/frid.txt", "slow");
    // The 2500 ms limit is meant to run out in the middle of the body, so the timeout is the
    // expected result here.
    const auto r = server.get("/texts/frid.txt", 2500);
    server.setFault("/texts/frid.txt", "clear");

    QVERIFY(r.timedOut);
    QCOMPARE(r.status, 200);
    QCOMPARE(r.header("Content-Length"), QByteArray("9"));
    // The full length, 9 for "friendid=", is announced up front, but only 1 to 8 bytes may have
    // arrived. An empty body would mean a hang, and all 9 would mean the reply was not slow.
    QVERIFY2(!r.body.isEmpty() && r.body.size() < 9, r.body.constData());
    QVERIFY(QByteArray("friendid=").startsWith(r.body));
}

void TestDemoServer::lifetimeEndsServerDespiteHang() {
    // The fault is given on the command line, so it is in force from the first request. This
    // server is separate because the test waits for its process to end.
    DemoServer shortLived({"--fault", "/texts/frid.txt=hang"});
    QVERIFY(shortLived.start(2));
    QTcpSocket hanging;
    hanging.connectToHost(QHostAddress::LocalHost, quint16(shortLived.port()));
    QVERIFY(hanging.waitForConnected(3000));
    hanging.write("GET /texts/frid.txt HTTP/1.1\r\nHost: x\r\n\r\n");
    QVERIFY(hanging.waitForBytesWritten(3000));

    // The wait is far longer than the lifetime of 2, so a slow machine does not fail the test, yet
    // a process kept alive by the open request does.
    QVERIFY(shortLived.waitForExit(10000));
    // The hanging connection ends with the process, without a reply.
    if (hanging.state() == QAbstractSocket::ConnectedState)
        hanging.waitForDisconnected(3000);
    // An unconnected state with nothing to read shows that the server's end closed the connection
    // and that no late reply was sent on the way out.
    QCOMPARE(hanging.state(), QAbstractSocket::UnconnectedState);
    QVERIFY(hanging.readAll().isEmpty());
    QVERIFY(!DemoServer::get(shortLived.port(), "/texts/frid.txt", 1000).connected);
}

void TestDemoServer::recordsActionsRequestsAndConnections() {
    QCOMPARE(server.get("/net/addfriend?friendID=100001").status, 200);
    // %3Cscript%3E is the percent-encoded form of <script>. The reply is kept so that its body can
    // be checked for escaping further down.
    const auto comment = server.get("/net/comment?friendID=%3Cscript%3E");
    QCOMPARE(server.get("/net/message?friendID=222").status, 200);
    QCOMPARE(server.get("/net/profile?friendid=100002").status, 200);

    // The echoed ID is escaped, never markup.
    QVERIFY(comment.body.contains("&lt;script&gt;"));
    QVERIFY(!comment.body.contains("<script>"));
    QVERIFY(comment.body.contains("action=\"/net/confirm\""));

    // Actions hold the decoded ID, whereas requests hold the path exactly as sent. The profile
    // view appears only among the requests, because looking at a profile is not an action.
    QCOMPARE(server.actions(), QStringList({"addfriend 100001", "comment <script>", "message 222"}));
    QCOMPARE(server.requests(),
             QStringList({"/net/addfriend?friendID=100001", "/net/comment?friendID=%3Cscript%3E",
                          "/net/message?friendID=222", "/net/profile?friendid=100002"}));
    // Four pages have been fetched and the count is still 0; the text requests below are what
    // raise it.
    QCOMPARE(server.connections(), 0);

    // Two texts on one kept-alive connection count once; another connection once more.
    QTcpSocket keepAlive;
    keepAlive.connectToHost(QHostAddress::LocalHost, quint16(server.port()));
    QVERIFY(keepAlive.waitForConnected(3000));
    // Sends one request and reads exactly its reply.
    auto exchange = [&keepAlive](const QByteArray &path) {
        keepAlive.write("GET " + path + " HTTP/1.1\r\nHost: x\r\n\r\n");
        QByteArray reply;
        // The total length is unknown (-1) until the blank line after the headers has arrived. It
        // is then the header length, plus 4 for that blank line, plus Content-Length: for
        // "friendid=" that is end + 4 + 9. Stopping exactly there leaves nothing behind for the
        // next exchange on the same socket. If no data comes for 3 seconds, the loop ends and
        // returns what it has.
        qsizetype wanted = -1;
        while ((wanted < 0 || reply.size() < wanted) && keepAlive.waitForReadyRead(3000)) {
            reply += keepAlive.readAll();
            // Requiring the end of the headers also guards against a Content-Length whose digits
            // have only partly arrived.
            const auto end = reply.indexOf("\r\n\r\n");
            const auto length =
                QRegularExpression("Content-Length: (\\d+)").match(QString::fromLatin1(reply));
            if (end >= 0 && length.hasMatch())
                wanted = end + 4 + length.captured(1).toInt();
        }
        return reply;
    };
    QVERIFY(exchange("/texts/frid.txt").startsWith("HTTP/1.1 200"));
    QVERIFY(exchange("/texts/nmbro2.txt").startsWith("HTTP/1.1 200"));
    QCOMPARE(server.connections(), 1);
    QCOMPARE(server.get("/texts/frid.txt").status, 200);
    QCOMPARE(server.connections(), 2);

    server.reset();
    QVERIFY(server.actions().isEmpty());
    QVERIFY(server.requests().isEmpty());
    QCOMPARE(server.connections(), 0);
}

void TestDemoServer::textOverrides_data() {
    QTest::addColumn<QString>("body");
    QTest::newRow("empty") << "";
    // The body must come back byte for byte, so a trailing line break is neither trimmed nor
    // converted.
    QTest::newRow("line break kept") << "http://x/a?friendID=\r\n";
    QTest::newRow("reserved characters") << "a&b=c+d %20/?#";
    QTest::newRow("non-ASCII") << QString::fromUtf8(
        "fr\xc3\xa9"
        "nd=");
}

void TestDemoServer::textOverrides() {
    QFETCH(QString, body);
    server.setText("frid.txt", body);
    const auto r = server.get("/texts/frid.txt");
    // Other tests expect "friendid=" in this file, so the usual text is put back before any check
    // can leave the function.
    server.setText("frid.txt", "friendid=");
    QCOMPARE(r.status, 200);
    QCOMPARE(QString::fromUtf8(r.body), body);
}

void TestDemoServer::commandLineTextAndFault() {
    // "a\\nb" passes a backslash and the letter n as two characters; the server turns them into
    // one line feed, as the first comparison below shows. "extra.txt" shows that a text can be
    // added under a new name.
    DemoServer other(
        {"--text", "frid.txt=a\\nb", "--text", "extra.txt=x", "--fault", "/texts/nmbro2.txt=status500"});
    QVERIFY(other.start(30));
    QCOMPARE(other.get("/texts/frid.txt").body, QByteArray("a\nb"));
    QCOMPARE(other.get("/texts/extra.txt").body, QByteArray("x"));
    QCOMPARE(other.get("/texts/nmbro2.txt").status, 500);
    QCOMPARE(other.get("/texts/missing.txt").status, 404);
}

void TestDemoServer::movies() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile movie(dir.filePath("m1.swf"));
    QVERIFY(movie.open(QIODevice::WriteOnly));
    movie.write("FWS\x0a movie");
    // Closing flushes the buffered bytes to disk, so the server finds the complete file.
    movie.close();

    DemoServer other({"--movies", dir.path()});
    QVERIFY(other.start(30));
    const auto r = other.get("/flashmovs/m1.swf");
    QCOMPARE(r.status, 200);
    QCOMPARE(r.header("Content-Type"), QByteArray("application/x-shockwave-flash"));
    QCOMPARE(r.body, QByteArray("FWS\x0a movie"));
    QCOMPARE(other.get("/flashmovs/missing.swf").status, 404);
    // The names try an encoded slash, an encoded backslash, the parent folder and a subfolder.
    // Either 400 or 404 will do, since what matters is that no file is served.
    for (const char *bad :
         {"/flashmovs/..%2Fm1.swf", "/flashmovs/a%5Cb", "/flashmovs/..", "/flashmovs/sub/m1.swf"}) {
        const int status = other.get(bad).status;
        QVERIFY2(status == 400 || status == 404, bad);
    }
}

void TestDemoServer::testPageHasThreeProfileLinks() {
    const auto r = server.get("/net/members?page=test");
    QCOMPARE(r.status, 200);
    QCOMPARE(r.header("Content-Type"), QByteArray("text/html; charset=utf-8"));
    const QString html = QString::fromUtf8(r.body);
    QStringList ids;
    auto it = QRegularExpression(R"re(id="m(\d+)" href="([^"]*)")re").globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        // The link must be absolute and carry the same number as the element's id, so "m111" has
        // to lead to the profile with friendid=111.
        QCOMPARE(m.captured(2), server.url("/net/profile?friendid=" + m.captured(1)));
        ids << m.captured(1);
    }
    QCOMPARE(ids, QStringList({"111", "222", "333"}));
    // The pattern sees only links written in its exact form. Counting the marker in the whole page
    // rules out a fourth link in some other form.
    QCOMPARE(html.count("friendid="), 3);
}

void TestDemoServer::closedPortRefuses() {
    // No server is started for this port, so connected must be false; a hang or a drop would still
    // report a connection.
    const auto r = DemoServer::get(DemoServer::closedPort(), "/texts/frid.txt", 2000);
    QVERIFY(!r.connected);
}

// The sockets need an application object for their events but no window system, so the variant
// without a GUI is enough.
QTEST_GUILESS_MAIN(TestDemoServer)
#include "tst_demoserver.moc"
