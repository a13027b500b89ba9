// The queue's journal: it follows every change, a normal end removes it, and a
// journal left by an instance that ended otherwise is offered back once the
// window shows (Yes restores in order, No drops it); a torn or damaged record
// and what follows it are left out; a journal whose instance still runs is
// left alone.
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <csignal>
#include <cstdio>

#include "platform/queuejournal.h"
#include "windowtest.h"

namespace {
const QString kProfile = QStringLiteral("http://net.test/net/profile?friendid=");
const QString kAddPrefix = QStringLiteral("http://net.test/net/addfriend?friendID=");
const QByteArray kHeader = QByteArrayLiteral("vantrel-queue-journal 1 4242\n");
QString question(int n) {
    return QStringLiteral(
               "Vantrel Pro ended unexpectedly with %1 members queued. Put them back in the queue?")
        .arg(n);
}
}  // namespace

class TestQueueJournal : public WindowTest {
    Q_OBJECT
    QString folder;

    void startJournaled() {
        server->setText(QStringLiteral("frid.txt"), QStringLiteral("friendid="));
        server->setText(QStringLiteral("vttxtadd.txt"), kAddPrefix);
        folder = fx->dir.filePath(QStringLiteral("state"));
        fx->stateFolder = folder;
        start();
        // The question, if any, comes once the window shows.
        QCoreApplication::processEvents();
    }
    QStringList journals() const {
        return QDir(folder).entryList({QStringLiteral("queue-*.journal")}, QDir::Files);
    }
    QStringList queued() const {
        QStringList out;
        auto *list = find<QListWidget>(QStringLiteral("lstOne"));
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    void leaveJournal(const QString &name, const QByteArray &text) {
        QVERIFY(QDir().mkpath(folder));
        QFile f(QDir(folder).filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // A new window after the one before ended abnormally, its journal left.
    void restartWith(const QByteArray &journal) {
        folder = fx->dir.filePath(QStringLiteral("state"));
        leaveJournal(QStringLiteral("queue-4242-1.journal"), journal);
        startJournaled();
    }

private slots:
    void replay_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("appends in order") << kHeader + "+1\n+2\n+3\n" << QStringList{"1", "2", "3"};
        QTest::newRow("removals") << kHeader + "+1\n+2\n+3\n+4\n-0 1\n-1 2\n" << QStringList{"2"};
        QTest::newRow("cleared") << kHeader + "+1\n0\n+5\n" << QStringList{"5"};
        QTest::newRow("torn last record") << kHeader + "+1\n+2\n+3" << QStringList{"1", "2"};
        QTest::newRow("torn removal") << kHeader + "+1\n+2\n-0" << QStringList{"1", "2"};
        QTest::newRow("damaged record ends it") << kHeader + "+1\n*?\n+2\n" << QStringList{"1"};
        QTest::newRow("removal past the end ends it") << kHeader + "+1\n-0 2\n+2\n" << QStringList{"1"};
        QTest::newRow("negative removal ends it") << kHeader + "+1\n--1 1\n" << QStringList{"1"};
        QTest::newRow("encoded characters") << kHeader + "+a%25b%0A\n" << QStringList{"a%b\n"};
        QTest::newRow("no header") << QByteArray("+1\n+2\n") << QStringList{};
        QTest::newRow("only the header, torn") << QByteArray("vantrel-queue-jo") << QStringList{};
        QTest::newRow("empty") << QByteArray() << QStringList{};
    }
    void replay() {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, ids);
        QCOMPARE(QueueJournal::replay(text), ids);
    }

    // Every change is in the journal as it happens; the normal end removes it
    // and the next start asks nothing.
    void followsTheQueueAndGoesAtTheEnd() {
        startJournaled();
        QVERIFY(fx->boxes.shown.isEmpty());
        for (const char *id : {"1", "2", "3", "4"}) {
            fx->main()->hover(kProfile + id);
            trigger(QStringLiteral("mnuNumbers"));
        }
        click(QStringLiteral("cmdAddOne"));
        trigger(QStringLiteral("mnuTakeBack"));
        QCOMPARE(journals().size(), 1);
        QFile f(QDir(folder).filePath(journals()[0]));
        QCOMPARE(
            f.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            QFile::Permissions());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        QVERIFY2(QueueJournal::replay(text) == (QStringList{"2", "3"}), text.constData());
        QCOMPARE(queued(), (QStringList{"2", "3"}));

        fx.reset();  // the window closed and gone, as at a normal end
        QVERIFY(journals().isEmpty());
        fx = std::make_unique<WindowFixture>(server->baseUrl());
        startJournaled();
        QVERIFY(fx->boxes.shown.isEmpty());
        QVERIFY(queued().isEmpty());
    }

    void putBackInOrder() {
        restartWith(kHeader + "+11\n+12\n+13\n-0 1\n+14\n+1");  // the crash cut the last record
        QTRY_COMPARE(fx->boxes.shown.size(), 1);
        QCOMPARE(fx->boxes.shown[0].text, question(3));
        QCOMPARE(fx->boxes.shown[0].buttons, MessageBoxes::Buttons::YesNo);
        QCOMPARE(queued(), (QStringList{"12", "13", "14"}));
        QCOMPARE(text(QStringLiteral("lblCount")), QStringLiteral("3"));
        // The old journal is gone; this instance's own holds them now.
        QCOMPARE(journals().size(), 1);
        QVERIFY(!journals()[0].startsWith(QStringLiteral("queue-4242-")));
        QFile own(QDir(folder).filePath(journals()[0]));
        QVERIFY(own.open(QIODevice::ReadOnly));
        QCOMPARE(QueueJournal::replay(own.readAll()), (QStringList{"12", "13", "14"}));
        // Speed goes on with them, in order.
        for (int i = 0; i < 3; ++i)
            click(QStringLiteral("cmdAddOne"));
        QCOMPARE(fx->main()->navigations().mid(fx->main()->navigations().size() - 3),
                 (QStringList{kAddPrefix + "12", kAddPrefix + "13", kAddPrefix + "14"}));
        own.seek(0);
        QCOMPARE(QueueJournal::replay(own.readAll()), QStringList{});
    }

    void declined() {
        fx->boxes.answers = {MessageBoxes::Answer::No};
        restartWith(kHeader + "+11\n+12\n");
        QTRY_COMPARE(fx->boxes.shown.size(), 1);
        QCOMPARE(fx->boxes.shown[0].text, question(2));
        QVERIFY(queued().isEmpty());
        QCOMPARE(text(QStringLiteral("lblCount")), QStringLiteral("0"));
        QCOMPARE(journals().size(), 1);
        QVERIFY(!journals()[0].startsWith(QStringLiteral("queue-4242-")));
    }

    // An emptied queue, a journal without a line: nothing to offer, and it goes.
    void nothingToOffer() {
        restartWith(kHeader + "+11\n-0 1\n");
        QVERIFY(fx->boxes.shown.isEmpty());
        QCOMPARE(journals().size(), 1);
    }

    // A process holding a window with three IDs queued, killed with SIGKILL:
    // the next window offers the three back and Speed opens them in order.
    void killedWithThreeQueued() {
        folder = fx->dir.filePath(QStringLiteral("state"));
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--queue-child"), folder});
        QVERIFY(child.waitForStarted(10000));
        QVERIFY(QTest::qWaitFor([&] { return child.readAllStandardOutput().contains("queued"); }, 60000) ||
                child.state() == QProcess::NotRunning);
        QCOMPARE(child.state(), QProcess::Running);
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(journals().size(), 1);

        startJournaled();
        QTRY_COMPARE(fx->boxes.shown.size(), 1);
        QCOMPARE(fx->boxes.shown[0].text, question(3));
        QCOMPARE(queued(), (QStringList{"301", "302", "303"}));
        for (int i = 0; i < 3; ++i)
            click(QStringLiteral("cmdAddOne"));
        QCOMPARE(fx->main()->navigations().mid(fx->main()->navigations().size() - 3),
                 (QStringList{kAddPrefix + "301", kAddPrefix + "302", kAddPrefix + "303"}));
        QCOMPARE(text(QStringLiteral("lblCount")), QStringLiteral("0"));
    }

    // The journal of an instance that still runs (its lock held) is not touched.
    void runningInstanceLeftAlone() {
        folder = fx->dir.filePath(QStringLiteral("state"));
        leaveJournal(QStringLiteral("queue-1-1.journal"), kHeader + "+11\n");
        QLockFile running(QDir(folder).filePath(QStringLiteral("queue-1-1.journal.lock")));
        QVERIFY(running.tryLock(0));
        startJournaled();
        QVERIFY(fx->boxes.shown.isEmpty());
        QVERIFY(queued().isEmpty());
        QVERIFY(journals().contains(QStringLiteral("queue-1-1.journal")));
    }
};

// The child of killedWithThreeQueued: a window journaling into the folder,
// three IDs captured, then it waits to be killed.
static int queueChild(int argc, char **argv) {
    QApplication app(argc, argv);
    DemoServer server;
    if (!server.start(120))
        return 2;
    server.setText(QStringLiteral("frid.txt"), QStringLiteral("friendid="));
    WindowFixture fx(server.baseUrl());
    fx.stateFolder = QString::fromLocal8Bit(argv[2]);
    fx.make()->show();
    for (const char *id : {"301", "302", "303"}) {
        fx.main()->hover(kProfile + id);
        fx.trigger(QStringLiteral("mnuNumbers"));
    }
    std::printf("queued\n");
    std::fflush(stdout);
    return app.exec();
}

int main(int argc, char **argv) {
    if (argc == 3 && qstrcmp(argv[1], "--queue-child") == 0)
        return queueChild(argc, argv);
    QApplication app(argc, argv);
    TestQueueJournal test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_queue_journal.moc"
