// Startup against a publisher that goes wrong in every way we know of, one
// fault at a time on the demo server: the window is there within the fetch
// budget, the one message comes where the fetch failed, the texts before it
// reached their receivers and the later ones didn't, and no reply can grow
// the program's memory past the body cap.
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include "demoserver.h"
#include "fakes.h"
#include "receivers.h"

namespace {

const QString kMessage = QStringLiteral("Internet Connx. not found!  Vantrel Pro settings not available!");
// The seven fetches' budget for these tests (the program's own is 15 s): the
// faults that stall are cut off by the budget whatever its length.
constexpr int kBudgetMs = 2500;

// The most memory the process has held so far, in KiB.
qint64 peakKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

}  // namespace

class TestPublisherFaults : public QObject {
    Q_OBJECT

private slots:
    void faults_data();
    void faults();
};

void TestPublisherFaults::faults_data() {
    QTest::addColumn<QStringList>("serverArgs");  // --fault / --text for the demo server
    QTest::addColumn<bool>("refused");            // nothing listens at the publisher's address
    QTest::addColumn<int>("failedAt");            // 1 to 7; 0: every text arrives
    QTest::addColumn<QString>("addPrefix");       // txt1st when it differs from the usual text

    auto fault = [](const char *path, const char *mode) {
        return QStringList{"--fault", QStringLiteral("/texts/%1=%2").arg(path, mode)};
    };
    const QString usual;  // the usual text, or empty when it never arrived

    QTest::newRow("refused") << QStringList{} << true << 1 << usual;
    QTest::newRow("no reply") << fault("vttxtcmt.txt", "hang") << false << 2 << usual;
    QTest::newRow("1 byte a second") << fault("vttxtmsg.txt", "slow") << false << 3 << usual;
    QTest::newRow("10 MB body") << fault("vttxthom.txt", "huge10m") << false << 4 << usual;
    QTest::newRow("404 page") << fault("frid.txt", "status404") << false << 5 << usual;
    QTest::newRow("500") << fault("nmbro2.txt", "status500") << false << 6 << usual;
    QTest::newRow("redirect loop") << fault("VTTXTgoogle.txt", "redirectloop") << false << 7 << usual;
    QTest::newRow("redirect to file:") << fault("vttxtadd.txt", "redirectfile") << false << 1 << usual;
    QTest::newRow("redirect to ftp:") << fault("vttxtcmt.txt", "redirectftp") << false << 2 << usual;
    QTest::newRow("dropped mid-body") << fault("vttxtmsg.txt", "dropmidbody") << false << 3 << usual;
    QTest::newRow("dropped before the reply") << fault("frid.txt", "drop") << false << 5 << usual;
    // Text as it came: bytes that are no UTF-8 become replacement characters,
    // NULs stay, an empty body is an empty prefix.
    QTest::newRow("invalid UTF-8") << fault("vttxtadd.txt", "badutf8") << false << 0
                                   << QStringLiteral("ab\uFFFD\uFFFD\uFFFD\uFFFD(cd");
    QTest::newRow("NUL bytes") << fault("vttxtadd.txt", "nul") << false << 0
                               << QString::fromUtf8("ab\0cd\0", 6);
    QTest::newRow("empty body") << QStringList{"--text", "vttxtadd.txt="} << false << 0 << QString();
    QTest::newRow("offset 1e9") << QStringList{"--text", "nmbro2.txt=1e9"} << false << 6 << usual;
    QTest::newRow("offset -40000") << QStringList{"--text", "nmbro2.txt=-40000"} << false << 6 << usual;
    // Six connections at once: the first six land 500 ms before the budget
    // runs out, the budget is gone before the seventh, which waits for a free
    // connection, can.
    QStringList late;
    for (const QString &path : remotePaths())
        late << "--fault" << path + QStringLiteral("=delay:%1").arg(kBudgetMs - 500);
    QTest::newRow("each text just within the budget") << late << false << 7 << usual;
}

void TestPublisherFaults::faults() {
    QFETCH(QStringList, serverArgs);
    QFETCH(bool, refused);
    QFETCH(int, failedAt);
    QFETCH(QString, addPrefix);

    DemoServer server(serverArgs);
    QVERIFY(server.start(60));
    const QString base =
        refused ? QStringLiteral("http://127.0.0.1:%1").arg(DemoServer::closedPort()) : server.baseUrl();
    WindowFixture fx(base);
    fx.inet.connectTimeoutMs = 5000;
    fx.inet.totalTimeoutMs = kBudgetMs;
    fx.make(false);

    const qint64 peakBefore = peakKiB();
    QElapsedTimer clock;
    clock.start();
    fx.window->Form_Load();
    const qint64 took = clock.elapsed();
    const qint64 grewKiB = peakKiB() - peakBefore;

    // Startup returns within the budget, with a little slack for the machine.
    QVERIFY2(took < kBudgetMs + 5000, qPrintable(QStringLiteral("Form_Load took %1 ms").arg(took)));
    // A reply is cut off at the body cap (64 KiB): a 10 MB one leaves no trace.
    QVERIFY2(grewKiB < 4096, qPrintable(QStringLiteral("peak memory grew by %1 KiB").arg(grewKiB)));
    QCOMPARE(fx.boxes.shown.size(), failedAt ? 1 : 0);
    if (failedAt) {
        QCOMPARE(fx.boxes.shown[0].caption, QStringLiteral("VTPro3"));
        QCOMPARE(fx.boxes.shown[0].text, kMessage);
    }
    Receivers expected = Receivers::expected(base, failedAt);
    if (!failedAt && serverArgs.join(u' ').contains(u"vttxtadd.txt"))
        expected.add = addPrefix;
    QCOMPARE(Receivers::read(fx), expected);
}

QTEST_MAIN(TestPublisherFaults)
#include "tst_publisher_faults.moc"
