// The tool view's arithmetic against the layout's own.
#include <QTest>

#include "app/layout_rules.h"
#include "movies/toolview_rules.h"

class TestToolViewRules : public QObject {
    Q_OBJECT
private slots:
    void toolViewArithmetic() {
        // From the layout's 9360 the tool view takes 3100, 20 more than the layout's own 3120.
        QCOMPARE(toolview::heightOn(9360), 6260.0);
        QCOMPARE(toolview::heightOff(toolview::heightOn(9360)), 9360.0);
        QCOMPARE(layout::mainBrowserHeight(11235, false) - layout::mainBrowserHeight(11235, true), 3120.0);
    }
};

QTEST_APPLESS_MAIN(TestToolViewRules)
#include "tst_toolview_rules.moc"
