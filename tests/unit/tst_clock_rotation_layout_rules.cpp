// The usage clock's tick, the movie rotation's numbers and the layout table.
#include <QTest>

#include "app/clock_rules.h"
#include "app/layout_rules.h"
#include "movies/rotation_rules.h"
#include "movies/toolview_rules.h"

// Checks the pure calculations of four headers without building a window: clock captions, movie
// numbers, band positions and tool view heights. Expected values are written out as numbers, so a
// changed constant in a rule shows up as a failing row.
class TestRules : public QObject {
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
        // The seconds run from 1 to 60, not from 0 to 59. The minute is added on the tick after
        // 60, as the row for 61 shows.
        QTest::newRow("60 shows 60, not 0") << 60 << "0"
                                            << "60";
        QTest::newRow("61") << 61 << "1"
                            << "1";
        QTest::newRow("120") << 120 << "1"
                             << "60";
        QTest::newRow("125") << 125 << "2"
                             << "5";
        // 6001 is 100 times 60 plus 1: a hundred full minutes, then the first second of the next.
        QTest::newRow("no upper limit on minutes") << 6001 << "100"
                                                   << "1";
    }
    void clockTicks() {
        QFETCH(int, ticks);
        QFETCH(QString, minutes);
        QFETCH(QString, seconds);
        usageclock::Captions c{QStringLiteral("0"), QStringLiteral("0")};
        // Each tick gets the captions of the one before; they are the only state, so the count
        // can't be jumped to and has to be stepped through.
        for (int i = 0; i < ticks; ++i)
            c = usageclock::tick(c);
        QCOMPARE(c.minutes, minutes);
        QCOMPARE(c.seconds, seconds);
    }

    void rotationNumbers_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("next");
        // 0 is no movie of the rotation, but it has to lead to movie 1 like any other step.
        QTest::newRow("startup stopped early") << 0 << 1;
        QTest::newRow("1") << 1 << 2;
        QTest::newRow("11") << 11 << 12;
        QTest::newRow("12 wraps") << 12 << 1;
    }
    void rotationNumbers() {
        QFETCH(int, current);
        QFETCH(int, next);
        // The rule works in qint16; the cast gives both sides of the comparison the same type.
        QCOMPARE(int(rotation::nextMovieNumber(qint16(current))), next);
    }

    void rotationCycle() {
        qint16 n = 1;
        QList<int> seen;
        // Thirteen steps from 1 go through 2 to 12, wrap to 1 and reach 2 again, so the step after
        // the wrap is covered as well.
        for (int i = 0; i < 13; ++i)
            seen << (n = rotation::nextMovieNumber(n));
        QCOMPARE(seen, (QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2}));
        // 9 and 10 show that the number is written without a leading zero and may have two digits.
        QCOMPARE(rotation::movieAddress(QStringLiteral("http://p"), 9),
                 QStringLiteral("http://p/flashmovs/mspace9.swf"));
        QCOMPARE(rotation::movieAddress(QStringLiteral("http://p"), 10),
                 QStringLiteral("http://p/flashmovs/mspace10.swf"));
    }

    // The band's tops for one main browser height, in placing order.
    void layoutTable_data() {
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("toolView");
        QTest::addColumn<double>("browserHeight");
        QTest::addColumn<QList<double>>("tops");  // swfTwo .. wbBro2
        // Each top is the browser height plus a fixed amount: swfTwo is 1200 below it here (10560
        // - 9360) and in the next row (7440 - 6240).
        QTest::newRow("11235 off") << 11235.0 << false << 9360.0
                                   << QList<double>{10560, 11640, 11640, 11640, 11640,
                                                    11640, 12000, 12840, 13200, 10440};
        QTest::newRow("11235 on: the designed tops")
            << 11235.0 << true << 6240.0
            << QList<double>{7440, 8520, 8520, 8520, 8520, 8520, 8880, 9720, 10080, 7320};
        // 1000 more in height goes to the browser alone, 6240 to 7240, and the band moves down by
        // the same 1000 with its spacing unchanged.
        QTest::newRow("12235 on: all 1000 lower")
            << 12235.0 << true << 7240.0
            << QList<double>{8440, 9520, 9520, 9520, 9520, 9520, 9880, 10720, 11080, 8320};
    }
    void layoutTable() {
        QFETCH(double, height);
        QFETCH(bool, toolView);
        QFETCH(double, browserHeight);
        QFETCH(QList<double>, tops);
        QCOMPARE(layout::mainBrowserHeight(height, toolView), browserHeight);
        QList<double> got;
        // The order of kBand is part of what is checked, since the tops are compared as a list.
        // The last one, wbBro2, lies higher than the first, so the list can't be sorted.
        for (const layout::BandRow &row : layout::kBand)
            got << layout::lowerEdge(browserHeight) + row.offset;
        QCOMPARE(got, tops);
    }

    void toolViewArithmetic() {
        // From the layout's 9360 the tool view takes 3100, 20 more than the layout's own 3120.
        QCOMPARE(toolview::heightOn(9360), 6260.0);
        // Switching off adds back what switching on took, 6260 + 3100, so repeated switching
        // doesn't make the height drift.
        QCOMPARE(toolview::heightOff(toolview::heightOn(9360)), 9360.0);
        QCOMPARE(layout::mainBrowserHeight(11235, false) - layout::mainBrowserHeight(11235, true), 3120.0);
    }

    void pauseWidth() {
        // The limit itself counts as wide enough: 3999 pauses and 4000 doesn't.
        QVERIFY(layout::paused(3999));
        QVERIFY(!layout::paused(4000));
        QCOMPARE(layout::caption(true), QStringLiteral("Vantrel Pro (paused)"));
        QCOMPARE(layout::caption(false), QStringLiteral("Vantrel Pro"));
    }
};

// No application object is created; the rules need neither an event loop nor a display.
QTEST_APPLESS_MAIN(TestRules)
#include "tst_clock_rotation_layout_rules.moc"
