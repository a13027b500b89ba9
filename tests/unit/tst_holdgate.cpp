// The hold gate that keeps movie players and hidden pages back during the
// first page load, and the reload-once limiter after renderer crashes.
#include <QTest>
#include <memory>

#include "platform/crashlimiter.h"
#include "platform/holdgate.h"

class TestHoldGate : public QObject {
    Q_OBJECT

private slots:
    void releaseRunsWhatWaitedOnceInOrder() {
        HoldGate gate;
        QVERIFY(!gate.isHeld());
        gate.hold();
        QVERIFY(gate.isHeld());
        QObject a, b, c;
        auto gone = std::make_unique<QObject>();
        QStringList ran;
        gate.wait(&a, [&] { ran << "a"; });
        gate.wait(gone.get(), [&] { ran << "gone"; });
        gate.wait(&b, [&] { ran << "b"; });
        gate.wait(&a, [&] { ran << "a again"; });  // waits already: keeps its place
        gate.wait(&c, [&] { ran << "c"; });
        gone.reset();
        QVERIFY(ran.isEmpty());

        gate.release();
        QVERIFY(!gate.isHeld());
        QCOMPARE(ran, (QStringList{"a", "b", "c"}));
        // What ran has left the gate: a second release runs nothing.
        gate.hold();
        gate.release();
        QCOMPARE(ran.size(), 3);
    }

    // What the release starts may ask to wait again; it waits for the next release.
    void waitDuringRelease() {
        HoldGate gate;
        gate.hold();
        QObject a;
        int runs = 0;
        gate.wait(&a, [&] {
            ++runs;
            gate.hold();
            gate.wait(&a, [&] { ++runs; });
        });
        gate.release();
        QCOMPARE(runs, 1);
        QVERIFY(gate.isHeld());
        gate.release();
        QCOMPARE(runs, 2);
    }

    void crashLimiter_data() {
        QTest::addColumn<int>("windowMs");
        QTest::addColumn<QList<bool>>("again");  // crashedAgain() for crashes one after another
        QTest::newRow("the first crash reloads") << 3600000 << QList<bool>{false};
        QTest::newRow("the next within the window gives up") << 3600000 << QList<bool>{false, true, true};
        QTest::newRow("crashes farther apart than the window reload")
            << 0 << QList<bool>{false, false, false};
    }
    void crashLimiter() {
        QFETCH(int, windowMs);
        QFETCH(QList<bool>, again);
        CrashLimiter limiter{std::chrono::milliseconds(windowMs)};
        QList<bool> got;
        for (qsizetype i = 0; i < again.size(); ++i)
            got << limiter.crashedAgain();
        QCOMPARE(got, again);
    }
};

QTEST_GUILESS_MAIN(TestHoldGate)
#include "tst_holdgate.moc"
