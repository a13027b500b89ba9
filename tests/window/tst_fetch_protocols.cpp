// The seven remote texts over HTTP/2 (streams on one TLS connection), over
// HTTPS without HTTP/2 and over plain HTTP/1.1 (up to six connections at
// once), against the Node publisher on loopback: the texts reach their
// receivers in the order of the list whatever order the replies come in, the
// first failure ends startup with one message, and the seven share one
// budget; a fetch helper that dies or stops fails its batch only.
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <thread>

#include "fakes.h"
#include "fetcher/wire.h"
#include "nodepublisher.h"
#include "receivers.h"

extern char **environ;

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
    void connections_data();
    void connections();
    void streamsShareTheBudget();
    void untrustedCertificateFails();
    void lostHelperFailsOneBatch();
    void stoppedHelperFailsOneBatch();
    void helperKeepsTheBudget();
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
        // The first text 8 s late and the second 8 s after it: the second is
        // past the 15 s that the seven share.
        row("texts 1 and 2 each 8 s late", QStringLiteral("late"), 2, 15000);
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
        if (failure == u"late") {
            if (n <= failedAt)
                args << "--fault" << QStringLiteral("%1=delay:%2").arg(path).arg(n * 8000);
            continue;
        }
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

    // Every text up to the failed one was asked for.
    const QStringList requested = publisher.requests();
    for (const QString &path : paths.mid(0, failedAt ? failedAt : 7))
        QVERIFY2(requested.contains(path), qPrintable(path));
}

void TestFetchProtocols::connections_data() {
    QTest::addColumn<Protocol>("protocol");
    QTest::addColumn<QString>("wire");    // the protocol the publisher saw
    QTest::addColumn<int>("count");       // connections opened
    QTest::addColumn<int>("mostAtOnce");  // requests open on one connection at one time
    QTest::newRow("h2: seven streams on one") << Protocol::Http2 << "h2" << 1 << 7;
    QTest::newRow("https1: six at once") << Protocol::Https1 << "http/1.1" << 6 << 1;
    QTest::newRow("http1: six at once") << Protocol::Http1 << "http/1.1" << 6 << 1;
}

void TestFetchProtocols::connections() {
    QFETCH(Protocol, protocol);
    QFETCH(QString, wire);
    QFETCH(int, count);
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
    QCOMPARE(connections.size(), count);
    int requests = 0, most = 0;
    for (const NodePublisher::Connection &c : connections) {
        QCOMPARE(c.protocol, wire);
        requests += c.requests;
        most = std::max(most, c.mostAtOnce);
    }
    // Seven requests, none asked twice; the seventh waits for a free connection.
    QCOMPARE(requests, 7);
    QCOMPARE(most, mostAtOnce);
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

// A stopped helper (SIGSTOP) never answers: the batch fails when its budget
// is spent, the stopped helper is ended rather than left behind, and the next
// batch gets a new one and its texts.
void TestFetchProtocols::stoppedHelperFailsOneBatch() {
    NodePublisher publisher(Protocol::Http1);
    QVERIFY(publisher.start());
    Inet inet;
    inet.totalTimeoutMs = 1000;
    inet.prepare();
    const pid_t helper = inet.helperPid();
    QVERIFY(helper > 0);
    QCOMPARE(::kill(helper, SIGSTOP), 0);

    const QStringList addresses{publisher.baseUrl() + remotePaths()[0],
                                publisher.baseUrl() + remotePaths()[1]};
    QStringList got;
    auto take = [&got](qsizetype, const QString &text) {
        got << text;
        return true;
    };
    QVERIFY(!inet.OpenURLs(addresses, take));
    QVERIFY(got.isEmpty());
    QVERIFY(publisher.requests().isEmpty());
    // Killed and reaped: no such process is left.
    QVERIFY(::kill(helper, 0) != 0);

    QVERIFY(inet.OpenURLs(addresses, take));
    QCOMPARE(got.size(), 2);
}

// The helper keeps the batch's budget itself, not only each transfer's: over
// HTTP/1.1 the seventh request waits for a free connection and goes out when
// the first six land, 800 ms into a budget of 1000 ms. Its own transfer
// time-out would let its reply in at 1.6 s; the batch's budget ends it first.
// The helper is driven here without Inet, whose own watch would hide it.
void TestFetchProtocols::helperKeepsTheBudget() {
    NodePublisher publisher(Protocol::Http1, {"--delay", "800"});
    QVERIFY(publisher.start());
    const QByteArray path = Inet::helperPath().toLocal8Bit();
    QVERIFY(!path.isEmpty());
    int pair[2];
    QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pair[1], 0);
    posix_spawn_file_actions_adddup2(&actions, pair[1], 1);
    char *argv[] = {const_cast<char *>(path.constData()), nullptr};
    pid_t helper = -1;
    QCOMPARE(::posix_spawn(&helper, path.constData(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pair[1]);
    fetcher::Wire wire(pair[0], pair[0]);

    std::string request = "batch 7 5000 1000 5 65536 0\n";
    for (const QString &p : remotePaths()) {
        const std::string address = (publisher.baseUrl() + p).toStdString();
        request += std::to_string(address.size()) + '\n' + address;
    }
    QVERIFY(wire.send(request));
    int bodies = 0;
    std::string line;
    // Generous: only a helper that never answers runs into this.
    const int64_t deadline = fetcher::Wire::nowMs() + 20000;
    while (wire.line(line, 128, deadline) && line.rfind("body ", 0) == 0) {
        std::string body;
        QVERIFY(wire.bytes(std::stoul(line.substr(5)), body, deadline));
        ++bodies;
        QVERIFY(wire.send("take\n"));
    }
    ::close(pair[0]);
    ::waitpid(helper, nullptr, 0);
    QCOMPARE(QString::fromStdString(line), QStringLiteral("end 0"));
    QCOMPARE(bodies, 6);
    QVERIFY(publisher.requests().contains(remotePaths()[6]));
}

QTEST_MAIN(TestFetchProtocols)
#include "tst_fetch_protocols.moc"
