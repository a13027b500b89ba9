// The usage clock's tick: seconds to 60, then a minute more and 1 again.
#include <QTest>

#include "app/clock_rules.h"

// Starts the captions at "0" and "0", applies the tick a given number of times and compares both
// texts. The rows sit around the multiples of 60, where the carry to the minutes happens.
class TestClockRules : public QObject {
    Q_OBJECT
private slots:
    void clockTicks_data() {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("seconds");
        QTest::newRow("1") << 1 << "0"
                           << "1";
        QTest::newRow("59") << 59 << "0"
                            << "59";
        QTest::newRow("60 shows 60, not 0") << 60 << "0"
                                            << "60";
        QTest::newRow("61") << 61 << "1"
                            << "1";
        // The second minute isn't shown until tick 121: at 120 the captions are still 1 and 60.
        QTest::newRow("120") << 120 << "1"
                             << "60";
        QTest::newRow("125") << 125 << "2"
                             << "5";
        QTest::newRow("no upper limit on minutes") << 6001 << "100"
                                                   << "1";
    }
    void clockTicks() {
        QFETCH(int, ticks);
        QFETCH(QString, minutes);
        QFETCH(QString, seconds);
        // The clock's state is the two caption texts themselves, so a tick has to read numbers
        // from them and write numbers back.
        usageclock::Captions c{QStringLiteral("0"), QStringLiteral("0")};
        for (int i = 0; i < ticks; ++i)
            c = usageclock::tick(c);
        QCOMPARE(c.minutes, minutes);
        QCOMPARE(c.seconds, seconds);
    }
};

QTEST_APPLESS_MAIN(TestClockRules)
#include "tst_clock_rules.moc"
