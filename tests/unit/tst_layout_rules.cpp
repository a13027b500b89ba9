// The layout table: the main browser's size and the band's tops, and the pause width.
#include <QTest>

#include "app/layout_rules.h"

// Checks the layout arithmetic without any window: the browser's height follows from the main
// height and the tool view, and the band's tops follow from that browser height. The slot repeats
// this chain, adding each kBand offset to lowerEdge. The pause limit and the caption are checked
// apart from it.
class TestLayoutRules : public QObject {
    Q_OBJECT
private slots:
    // The band's tops for one main browser height, in placing order.
    void layoutTable_data() {
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("toolView");
        QTest::addColumn<double>("browserHeight");
        QTest::addColumn<QList<double>>("tops");  // swfTwo .. wbBro2
        // Turning the tool view on takes 3120 from the browser (9360 to 6240) and moves the tops
        // up by as much: 10560 becomes 7440.
        QTest::newRow("11235 off") << 11235.0 << false << 9360.0
                                   << QList<double>{10560, 11640, 11640, 11640, 11640,
                                                    11640, 12000, 12840, 13200, 10440};
        QTest::newRow("11235 on: the designed tops")
            << 11235.0 << true << 6240.0
            << QList<double>{7440, 8520, 8520, 8520, 8520, 8520, 8880, 9720, 10080, 7320};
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
        // The tops are compared by position, so reordering kBand breaks the rows even if no offset
        // changes.
        for (const layout::BandRow &row : layout::kBand)
            got << layout::lowerEdge(browserHeight) + row.offset;
        QCOMPARE(got, tops);
    }

    void pauseWidth() {
        // 4000 is the first width that isn't paused.
        QVERIFY(layout::paused(3999));
        QVERIFY(!layout::paused(4000));
        QCOMPARE(layout::caption(true), QStringLiteral("Vantrel Pro (paused)"));
        QCOMPARE(layout::caption(false), QStringLiteral("Vantrel Pro"));
    }
};

QTEST_APPLESS_MAIN(TestLayoutRules)
#include "tst_layout_rules.moc"
