// The friend queue across a kill, on the real program under the test's X
// server: members queued with F1 over profile links, the program killed with
// SIGKILL, started again with the same home folders. The question at the next
// start is answered with real keys: Yes puts the members back and Speed opens
// them in order; No leaves the queue empty; after a normal close nothing is
// asked.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "demoserver.h"
#include "e2e.h"
#include "platform/queuejournal.h"
#include "platform/settingsstore.h"

#ifndef VT_PROGRAM_PATH
#error "VT_PROGRAM_PATH must name the program"
#endif

namespace {

// The title of the program's boxes.
const QString kBoxTitle = QStringLiteral("VTPro3");

}  // namespace

class TestQueueCrash : public QObject {
    Q_OBJECT
    DemoServer server;
    QTemporaryDir home;
    QProcessEnvironment env;
    // Where the first member link shows on the screen: the main page's
    // top-left corner, as the links start at the very top of the page.
    QPoint pageOrigin;

    QString membersPage() const { return server.url(QStringLiteral("/net/members?page=test")); }

    // Starts the program and waits for its main window showing the members
    // page; the window is activated for the keys that follow.
    QString start(QProcess &program) {
        server.reset();
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(VT_PROGRAM_PATH), {});
        if (!program.waitForStarted(10000))
            return {};
        if (!QTest::qWaitFor(
                [&] { return server.requests().contains(QStringLiteral("/net/members?page=test")); }, 30000))
            return {};
        QString window;
        if (!QTest::qWaitFor([&] { return !(window = xdo::mainWindowOf(program.processId())).isEmpty(); },
                             15000))
            return {};
        // The page is drawn once the first link's colour shows on the screen.
        const QMap<QString, int> g = xdo::windowGeometry(window);
        const QRect frame(g.value(QStringLiteral("X")), g.value(QStringLiteral("Y")),
                          g.value(QStringLiteral("WIDTH")), g.value(QStringLiteral("HEIGHT")));
        const bool drawn = QTest::qWaitFor(
            [&] {
                const QImage img = QGuiApplication::primaryScreen()
                                       ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                                       .toImage();
                for (int y = 0; y < img.height(); ++y)
                    for (int x = 0; x < img.width(); ++x)
                        if (img.pixel(x, y) == qRgb(0xcf, 0xe0, 0xff)) {
                            pageOrigin = frame.topLeft() + QPoint(x, y);
                            return true;
                        }
                return false;
            },
            15000);
        if (!drawn)
            return {};
        xdo::run({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
        return window;
    }

    // The queue as this instance's journal holds it.
    QStringList journaled(qint64 pid) const {
        QDirIterator it(home.filePath(QStringLiteral("state")), {QStringLiteral("queue-*.journal")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.fileName().contains(QStringLiteral("queue-%1-").arg(pid)) && f.open(QIODevice::ReadOnly))
                return QueueJournal::replay(f.readAll());
        }
        return {};
    }

    // The status box as the screen shows it: it sits 280 px right of the main
    // browser's left edge and 53 px above its top.
    QImage statusBox() const {
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, pageOrigin.x() + 282, pageOrigin.y() - 52, 580, 16)
            .toImage();
    }

    // Rests the real pointer on the member links in turn and presses F1 on
    // each once the status box has changed to the link's address. A press
    // the queue doesn't show (the box showed something else by then) is made
    // again.
    bool captureAll(QProcess &program) {
        const QStringList ids{QStringLiteral("111"), QStringLiteral("222"), QStringLiteral("333")};
        for (int i = 0; i < ids.size(); ++i) {
            const QPoint at = pageOrigin + QPoint(200, 20 + 40 * i);
            const QImage before = statusBox();
            bool queued = false;
            for (int attempt = 0; attempt < 5 && !queued; ++attempt) {
                if (!xdo::moveTo(at + QPoint(4, 0)) || !xdo::moveTo(at)) {
                    qWarning("xdotool could not move the pointer");
                    return false;
                }
                if (attempt == 0 && !QTest::qWaitFor([&] { return statusBox() != before; }, 5000)) {
                    qWarning("the status box did not change over member %s", qPrintable(ids[i]));
                    return false;
                }
                if (!xdo::key(QStringLiteral("F1")))
                    return false;
                queued =
                    QTest::qWaitFor([&] { return journaled(program.processId()).size() == i + 1; }, 3000);
            }
            if (!queued) {
                qWarning("%s was not queued: the journal holds %s", qPrintable(ids[i]),
                         qPrintable(journaled(program.processId()).join(u',')));
                return false;
            }
        }
        const QStringList held = journaled(program.processId());
        if (held != ids)
            qWarning("the journal holds %s", qPrintable(held.join(u',')));
        return held == ids;
    }

    // Waits for a box titled like the window and activates it for the keys.
    bool boxShown(QProcess &program) {
        QString box;
        if (!QTest::qWaitFor(
                [&] {
                    box = xdo::windowsOf(program.processId(), kBoxTitle).value(0).trimmed();
                    return !box.isEmpty();
                },
                20000))
            return false;
        return xdo::run({QStringLiteral("windowactivate"), QStringLiteral("--sync"), box});
    }
    // The journals the instances before this one left.
    QStringList leftJournals(qint64 pid) const {
        QStringList out;
        QDirIterator it(home.filePath(QStringLiteral("state")), {QStringLiteral("queue-*.journal")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.fileName().contains(QStringLiteral("queue-%1-").arg(pid)) && f.open(QIODevice::ReadOnly))
                out << QueueJournal::replay(f.readAll());
        }
        return out;
    }
    // Answers the box with a key and waits until it has gone.
    bool answer(QProcess &program, const QString &keysym) {
        return xdo::key(keysym) &&
               QTest::qWaitFor([&] { return xdo::windowsOf(program.processId(), kBoxTitle).isEmpty(); },
                               10000);
    }

    bool clickSpeed() {
        // The Speed button sits in the left column, 40 px right of the
        // window's edge and 348 px below the main browser's top.
        return xdo::moveTo(pageOrigin + QPoint(-40, 348)) && xdo::click(1);
    }

    void kill(QProcess &program) {
        program.kill();
        QVERIFY(program.waitForFinished(10000));
    }

private slots:
    void initTestCase() {
        QVERIFY(server.start(280));
        QVERIFY(home.isValid());
        env = privateHomeEnvironment(home.path());
        QVERIFY(!env.isEmpty());
        SettingsStore store(home.filePath(QStringLiteral("config/Vantrel/registry.ini")));
        const QString app =
            QDir::toNativeSeparators(QFileInfo(QStringLiteral(VT_PROGRAM_PATH)).canonicalPath()) +
            QStringLiteral("\\RegistrySettings");
        store.saveSetting(app, QStringLiteral("Config"), QStringLiteral("PublisherUrl"), server.baseUrl());
        store.saveSetting(app, QStringLiteral("Config"), QStringLiteral("HomeUrl"), membersPage());
        QVERIFY(store.sync());
    }

    void queueKeptAcrossKill() {
        // Three queued, then killed.
        {
            QProcess first;
            QVERIFY(!start(first).isEmpty());
            QVERIFY(captureAll(first));
            kill(first);
        }
        // Yes puts them back; Speed opens them in the order they were queued.
        {
            QProcess second;
            const QString window = start(second);
            QVERIFY(!window.isEmpty());
            // The question comes while the killed instance's journal is kept.
            QVERIFY(boxShown(second));
            QCOMPARE(leftJournals(second.processId()), (QStringList{"111", "222", "333"}));
            QVERIFY(answer(second, QStringLiteral("Return")));
            QTRY_COMPARE(leftJournals(second.processId()), QStringList());
            QStringList expected;
            for (const char *id : {"111", "222", "333"}) {
                QVERIFY(clickSpeed());
                expected << QStringLiteral("addfriend ") + QString::fromLatin1(id);
                QTRY_COMPARE_WITH_TIMEOUT(server.actions(), expected, 15000);
            }
            QTRY_COMPARE(journaled(second.processId()), QStringList());
            QVERIFY(closeProgram(second, window));
        }
        // After a normal close nothing is asked: the first box is Speed's
        // word that the queue is empty. Three more are queued and killed.
        {
            QProcess third;
            const QString window = start(third);
            QVERIFY(!window.isEmpty());
            QVERIFY(xdo::windowsOf(third.processId(), kBoxTitle).isEmpty());
            QVERIFY(leftJournals(third.processId()).isEmpty());
            QVERIFY(clickSpeed());
            QVERIFY(boxShown(third));
            QVERIFY(answer(third, QStringLiteral("Return")));
            QVERIFY(captureAll(third));
            kill(third);
        }
        // No leaves the queue empty.
        {
            QProcess fourth;
            const QString window = start(fourth);
            QVERIFY(!window.isEmpty());
            QVERIFY(boxShown(fourth));
            QCOMPARE(leftJournals(fourth.processId()), (QStringList{"111", "222", "333"}));
            QVERIFY(answer(fourth, QStringLiteral("Escape")));
            QTRY_COMPARE(leftJournals(fourth.processId()), QStringList());
            QCOMPARE(journaled(fourth.processId()), QStringList());
            // Speed finds the queue empty: its box, and no page opened.
            QVERIFY(clickSpeed());
            QVERIFY(boxShown(fourth));
            QVERIFY(answer(fourth, QStringLiteral("Return")));
            QVERIFY(server.actions().isEmpty());
            QVERIFY(closeProgram(fourth, window));
        }
        // Both normal ends removed their journals; the declined one is gone.
        QDirIterator it(home.filePath(QStringLiteral("state")), {QStringLiteral("queue-*.journal")},
                        QDir::Files, QDirIterator::Subdirectories);
        QVERIFY2(!it.hasNext(), qPrintable(it.hasNext() ? it.next() : QString()));
    }
};

QTEST_MAIN(TestQueueCrash)
#include "tst_queue_crash.moc"
