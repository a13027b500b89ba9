// The seven remote texts over HTTP/2 (streams on one TLS connection), over
// HTTPS without HTTP/2 and over plain HTTP/1.1 (one request after another on
// one reused connection), against the Node publisher on loopback: the texts
// reach their receivers in the order of the list whatever order the replies
// come in, and the first failure ends startup with one message; a fetch helper
// that dies fails its batch only.
#include <signal.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTest>
#include <atomic>
#include <thread>

#include "fakes.h"
#include "nodepublisher.h"
#include "receivers.h"

using Protocol = NodePublisher::Protocol;
Q_DECLARE_METATYPE(NodePublisher::Protocol)

namespace {

const QString kMessage = QStringLiteral("Internet Connx. not found!  Vantrel Pro settings not available!");

const QList<std::pair<const char *, Protocol>> kProtocols = {
    {"h2", Protocol::Http2}, {"https1", Protocol::Https1}, {"http1", Protocol::Http1}};

}  // namespace

// Makes the window on the publisher (trusting its certificate, if any) and
// runs startup with the given budget; returns how long startup took.
static qint64 timedStartup(WindowFixture &fx, const NodePublisher &publisher, int budgetMs) {
    fx.inet.totalTimeoutMs = budgetMs;
    if (!publisher.caFile().isEmpty())
        fx.inet.trustOnly(publisher.caFile());
    fx.make(false);
    QElapsedTimer clock;
    clock.start();
    fx.window->Form_Load();
    return clock.elapsed();
}

class TestFetchProtocols : public QObject {
    Q_OBJECT

private slots:
    void orderAndFailureRule_data();
    void orderAndFailureRule();
    void oneConnection_data();
    void oneConnection();
    void streamsShareTheBudget();
    void untrustedCertificateFails();
    void lostHelperFailsOneBatch();
};

void TestFetchProtocols::orderAndFailureRule_data() {
    QTest::addColumn<Protocol>("protocol");
    QTest::addColumn<QString>("failure");  // what goes wrong at text `failedAt`
    QTest::addColumn<int>("failedAt");     // 1 to 7; 0: nothing goes wrong
    QTest::addColumn<int>("budgetMs");

    for (const auto &[name, protocol] : kProtocols) {
        auto row = [&](const char *what, const QString &failure, int at, int budget = 3000) {
            QTest::addRow("%s %s", name, what) << protocol << failure << at << budget;
        };
        row("all seven", QString(), 0);
        row("500 at the first", QStringLiteral("status500"), 1);
        row("404 at the home address", QStringLiteral("status404"), 4);
        row("offset not a number", QStringLiteral("abc"), 6);
        row("500 at the last", QStringLiteral("status500"), 7);
        row("reset at the comment prefix", QStringLiteral("reset"), 2);
        // The budget runs out while the third text is still awaited.
        row("no reply at the message prefix", QStringLiteral("hang"), 3, 1500);
    }
}

void TestFetchProtocols::orderAndFailureRule() {
    QFETCH(Protocol, protocol);
    QFETCH(QString, failure);
    QFETCH(int, failedAt);
    QFETCH(int, budgetMs);

    // Later texts answer sooner (the last at once, the first 180 ms late), and
    // the failing one at once: arrival order is the reverse of the list's.
    const QStringList paths = remotePaths();
    QStringList args;
    for (int n = 1; n <= 7; ++n) {
        const QString path = paths[n - 1];
        if (n == failedAt && failure == u"abc")
            args << "--text" << QStringLiteral("nmbro2.txt=abc");
        else if (n == failedAt)
            args << "--fault" << path + u'=' + failure;
        if (n != failedAt || failure == u"abc")
            args << "--fault" << QStringLiteral("%1=delay:%2").arg(path).arg((7 - n) * 30);
    }
    NodePublisher publisher(protocol, args);
    QVERIFY(publisher.start());

    WindowFixture fx(publisher.baseUrl());
    const qint64 took = timedStartup(fx, publisher, budgetMs);

    QCOMPARE(fx.boxes.shown.size(), failedAt ? 1 : 0);
    if (failedAt) {
        QCOMPARE(fx.boxes.shown[0].caption, QStringLiteral("VTPro3"));
        QCOMPARE(fx.boxes.shown[0].text, kMessage);
    }
    QCOMPARE(Receivers::read(fx), Receivers::expected(publisher.baseUrl(), failedAt));
    // The budget bounds startup however the publisher stalls.
    QVERIFY2(took < budgetMs + 2000, qPrintable(QString::number(took)));

    // One request at a time goes out in the list's order, and none after the
    // failed one; as streams they all go out together. (A reused connection
    // that closes without a reply is asked once more on a fresh one.)
    if (protocol != Protocol::Http2) {
        QStringList requested = publisher.requests();
        requested.removeDuplicates();
        QCOMPARE(requested, paths.mid(0, failedAt ? failedAt : 7));
    }
}

void TestFetchProtocols::oneConnection_data() {
    QTest::addColumn<Protocol>("protocol");
    QTest::addColumn<QString>("wire");    // the protocol the publisher saw
    QTest::addColumn<int>("mostAtOnce");  // requests open on the connection at one time
    QTest::newRow("h2: seven streams at once") << Protocol::Http2 << "h2" << 7;
    QTest::newRow("https1: one after another") << Protocol::Https1 << "http/1.1" << 1;
    QTest::newRow("http1: one after another") << Protocol::Http1 << "http/1.1" << 1;
}

void TestFetchProtocols::oneConnection() {
    QFETCH(Protocol, protocol);
    QFETCH(QString, wire);
    QFETCH(int, mostAtOnce);

    // Every reply 200 ms late, so requests sent together are open together.
    NodePublisher publisher(protocol, {"--delay", "200"});
    QVERIFY(publisher.start());
    WindowFixture fx(publisher.baseUrl());
    if (!publisher.caFile().isEmpty())
        fx.inet.trustOnly(publisher.caFile());
    fx.make();

    QVERIFY(fx.boxes.shown.isEmpty());
    QCOMPARE(Receivers::read(fx), Receivers::expected(publisher.baseUrl(), 0));
    const QList<NodePublisher::Connection> connections = publisher.connections();
    QCOMPARE(connections.size(), 1);
    QCOMPARE(connections[0].protocol, wire);
    QCOMPARE(connections[0].requests, 7);
    QCOMPARE(connections[0].mostAtOnce, mostAtOnce);
}

void TestFetchProtocols::streamsShareTheBudget() {
    // Every text 3 s late with a budget of 4 s: as streams they all arrive
    // within the budget that the seven share (one after another, only the
    // first would).
    constexpr int kBudgetMs = 4000;
    NodePublisher publisher(Protocol::Http2, {"--delay", "3000"});
    QVERIFY(publisher.start());
    WindowFixture fx(publisher.baseUrl());
    const qint64 took = timedStartup(fx, publisher, kBudgetMs);

    QVERIFY2(took < kBudgetMs + 2000, qPrintable(QString::number(took)));
    QVERIFY(fx.boxes.shown.isEmpty());
    QCOMPARE(Receivers::read(fx), Receivers::expected(publisher.baseUrl(), 0));
}

void TestFetchProtocols::untrustedCertificateFails() {
    // The publisher's self-made certificate is trusted only when the test says
    // so; without that the first fetch fails like any other.
    NodePublisher publisher(Protocol::Http2);
    QVERIFY(publisher.start());
    WindowFixture fx(publisher.baseUrl());
    fx.make();
    QCOMPARE(fx.boxes.shown.size(), 1);
    QCOMPARE(Receivers::read(fx), Receivers::expected(publisher.baseUrl(), 1));
    QVERIFY(publisher.requests().isEmpty());
}

// The fetch helper that dies mid-batch fails that batch at once, not at the
// end of its budget; the next batch gets a new helper and its texts.
void TestFetchProtocols::lostHelperFailsOneBatch() {
    // The first two texts answer long after the budget, the next two at once.
    constexpr int kBudgetMs = 10000;
    const QStringList paths = remotePaths();
    NodePublisher publisher(Protocol::Http2, {"--fault", paths[0] + QStringLiteral("=delay:60000"), "--fault",
                                              paths[1] + QStringLiteral("=delay:60000")});
    QVERIFY(publisher.start());
    Inet inet;
    inet.totalTimeoutMs = kBudgetMs;
    inet.trustOnly(publisher.caFile());
    inet.prepare();
    const pid_t helper = inet.helperPid();
    QVERIFY(helper > 0);
    QStringList got;
    auto take = [&got](qsizetype, const QString &text) {
        got << text;
        return true;
    };

    // The batch blocks this thread; the helper is ended once both of its
    // requests have reached the publisher, so it dies holding the batch.
    std::atomic<bool> killed = false;
    std::thread killer([&] {
        QDeadlineTimer deadline(kBudgetMs);
        while (publisher.requests().size() < 2 && !deadline.hasExpired())
            std::this_thread::yield();
        killed = ::kill(helper, SIGKILL) == 0;
    });
    QElapsedTimer clock;
    clock.start();
    const bool first = inet.OpenURLs({publisher.baseUrl() + paths[0], publisher.baseUrl() + paths[1]}, take);
    const qint64 took = clock.elapsed();
    killer.join();
    QVERIFY(killed);
    QCOMPARE(publisher.requests().size(), 2);
    QVERIFY(!first);
    QVERIFY(got.isEmpty());
    // Ended by the loss, not by the budget.
    QVERIFY2(took < kBudgetMs, qPrintable(QString::number(took)));

    QVERIFY(inet.OpenURLs({publisher.baseUrl() + paths[2], publisher.baseUrl() + paths[3]}, take));
    QCOMPARE(got.size(), 2);
    QVERIFY(inet.helperPid() > 0);
    QVERIFY(inet.helperPid() != helper);
}

QTEST_MAIN(TestFetchProtocols)
#include "tst_fetch_protocols.moc"
