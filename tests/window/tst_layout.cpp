// The layout pass, the pause caption with the usage clock, and the tool view in
// the real window (offscreen).
#include <QAction>
#include <QLabel>
#include <QTimer>

#include "core/twips.h"
#include "windowtest.h"

namespace {

// The band beneath the main browser, in the layout table's order.
const QStringList kBand{"swfTwo",  "lblFF",   "cboFont", "cboColor", "cboSize",
                        "cmdCopy", "lblText", "cmdGo2",  "txtURL2",  "wbBro2"};
// The tool view shows and hides the band in this order.
const QStringList kShowOrder{"wbBro2",  "txtURL2",  "cmdGo2",  "lblFF",   "lblText",
                             "cboFont", "cboColor", "cboSize", "cmdCopy", "swfTwo"};

// The tops of the band in the window's design, where the tool view at 11235 brings them.
const QList<double> kDesignedTops{7440, 8520, 8520, 8520, 8520, 8520, 8880, 9720, 10080, 7320};

QList<double> plus(const QList<double> &base, double d) {
    QList<double> out;
    for (double v : base)
        out << v + d;
    return out;
}

// Records the order in which controls are shown and hidden.
class ShowOrder : public QObject {
public:
    QStringList events;
    bool eventFilter(QObject *o, QEvent *e) override {
        if (e->type() == QEvent::Show || e->type() == QEvent::Hide)
            events << o->objectName();
        return false;
    }
};

}  // namespace

class TestLayout : public WindowTest {
    Q_OBJECT

    // The window shown; the twips figures below are whole pixels at 96 DPI.
    void startShown() {
        start();
        QCOMPARE(twips::perPixel(w), 15.0);
    }
    // The window's outer size in twips, frame included.
    double outerWidth() const { return twips::toTwips(w, w->frameGeometry().width()); }
    double outerHeight() const { return twips::toTwips(w, w->frameGeometry().height()); }
    // Gives the window an outer size in twips and lets the platform deliver it.
    void resizeTwips(double width, double height) {
        const QSize frame = w->frameGeometry().size() - w->size();
        w->resize(twips::toPixels(w, width) - frame.width(), twips::toPixels(w, height) - frame.height());
        QTRY_COMPARE(outerHeight(), height);
        QCOMPARE(outerWidth(), width);
    }
    double heightOf(const QString &name) const { return twips::height(find(name)); }
    double widthOf(const QString &name) const { return twips::width(find(name)); }
    QList<double> tops() const {
        QList<double> out;
        for (const QString &name : kBand)
            out << twips::top(find(name));
        return out;
    }
    bool clockRuns() const { return find<QTimer>(QStringLiteral("Timer1"))->isActive(); }

private slots:
    void toolViewOffAndOn() {
        startShown();
        resizeTwips(15360, 11235);
        QCOMPARE(heightOf("wbBro1"), 9360.0);
        QCOMPARE(widthOf("wbBro1"), 15360.0 - 1455);
        QCOMPARE(widthOf("wbBro2"), 15360.0 - 7335);
        QCOMPARE(widthOf("swfFive"), 15360.0);
        QCOMPARE(tops(), plus(kDesignedTops, 3120));
        for (const QString &name : kBand)
            QVERIFY2(!find(name)->isVisible(), qPrintable(name));
        // Lefts stay as designed.
        QCOMPARE(twips::left(find("wbBro1")), 1200.0);
        QCOMPARE(twips::left(find("wbBro2")), 7080.0);
        QCOMPARE(twips::left(find("lblText")), 1320.0);

        // The tool view's own arithmetic, worked for this height.
        trigger(QStringLiteral("mnuVTTool"));
        QVERIFY(find<QAction>(QStringLiteral("mnuVTTool"))->isChecked());
        QCOMPARE(heightOf("wbBro1"), 6260.0);
        QCOMPARE(tops(), (QList<double>{7460, 8540, 8540, 8540, 8540, 8540, 8900, 9740, 10100, 7340}));
        for (const QString &name : kBand)
            QVERIFY2(find(name)->isVisible(), qPrintable(name));
        QVERIFY(!find("txtH")->isVisible());

        // The next layout pass, at this size again: the designed height and tops.
        resizeTwips(15360 + 15, 11235);
        resizeTwips(15360, 11235);
        QCOMPARE(heightOf("wbBro1"), 6240.0);
        QCOMPARE(tops(), kDesignedTops);

        // Taller by 66 pixels (990 twips): the band moves as far as the browser grows.
        resizeTwips(15360, 11235 + 990);
        QCOMPARE(heightOf("wbBro1"), 6240.0 + 990);
        QCOMPARE(tops(), plus(kDesignedTops, 990));
    }

    void toolViewOnThenOff() {
        startShown();
        resizeTwips(15360, 11235);
        ShowOrder order;
        for (const QString &name : kBand)
            find(name)->installEventFilter(&order);

        trigger(QStringLiteral("mnuVTTool"));
        const QList<double> placed = tops();
        QCOMPARE(order.events, kShowOrder);
        type(QStringLiteral("txtURL2"), QStringLiteral("typed"));
        type(QStringLiteral("cboFont"), QStringLiteral("Georgia"));
        order.events.clear();

        trigger(QStringLiteral("mnuVTTool"));
        QVERIFY(!find<QAction>(QStringLiteral("mnuVTTool"))->isChecked());
        QCOMPARE(heightOf("wbBro1"), 9360.0);
        QCOMPARE(tops(), placed);  // switching off moves nothing
        QCOMPARE(order.events, kShowOrder);
        QVERIFY(!find("txtH")->isVisible());

        // Showing again finds the contents as they were, and the small browser
        // is neither reloaded nor sent anywhere.
        const QStringList smallCalls = fx->small()->calls;
        trigger(QStringLiteral("mnuVTTool"));
        QCOMPARE(text(QStringLiteral("txtURL2")), QStringLiteral("typed"));
        QCOMPARE(text(QStringLiteral("cboFont")), QStringLiteral("Georgia"));
        QCOMPARE(fx->small()->calls, smallCalls);
    }

    void narrowWindowPauses() {
        startShown();
        resizeTwips(15360, 11235);
        QVERIFY(clockRuns());
        QCOMPARE(w->windowTitle(), QStringLiteral("Vantrel Pro"));

        resizeTwips(3990, 11235);
        QVERIFY(!clockRuns());
        QCOMPARE(w->windowTitle(), QStringLiteral("Vantrel Pro (paused)"));
        // Refused steps keep their old values; the others still apply.
        QCOMPARE(widthOf("wbBro2"), 15360.0 - 7335);
        QCOMPARE(widthOf("wbBro1"), 3990.0 - 1455);
        QCOMPARE(widthOf("swfFive"), 3990.0);

        resizeTwips(4005, 11235);
        QVERIFY(clockRuns());
        QCOMPARE(w->windowTitle(), QStringLiteral("Vantrel Pro"));
    }

    void minimisingPausesTheClock() {
        startShown();
        resizeTwips(15360, 11235);
        trigger(QStringLiteral("mnuVTTool"));
        resizeTwips(15360, 11235 + 15);  // a layout pass with the tool view on
        const double browserHeight = heightOf("wbBro1");
        const double smallWidth = widthOf("wbBro2");
        tick(QStringLiteral("Timer1"), 187);  // 3 minutes 7 seconds
        QCOMPARE(text(QStringLiteral("Label1")), QStringLiteral("7"));
        QCOMPARE(text(QStringLiteral("Label2")), QStringLiteral("3"));

        w->showMinimized();
        QTRY_VERIFY(!clockRuns());
        QCOMPARE(w->windowTitle(), QStringLiteral("Vantrel Pro (paused)"));
        QCOMPARE(heightOf("wbBro1"), browserHeight);
        QCOMPARE(widthOf("wbBro2"), smallWidth);
        // No ticks are counted while minimised: the clock counts Timer1's ticks
        // only, and the timer stands (above); the events already queued change
        // nothing either.
        QCoreApplication::processEvents();
        QCOMPARE(text(QStringLiteral("Label1")), QStringLiteral("7"));
        QCOMPARE(text(QStringLiteral("Label2")), QStringLiteral("3"));

        w->showNormal();
        QTRY_VERIFY(clockRuns());
        QCOMPARE(w->windowTitle(), QStringLiteral("Vantrel Pro"));
        QCOMPARE(heightOf("wbBro1"), outerHeight() - 4995);
        QCOMPARE(widthOf("wbBro2"), outerWidth() - 7335);
        // Counting goes on from where it stood.
        QTRY_COMPARE_WITH_TIMEOUT(text(QStringLiteral("Label1")), QStringLiteral("8"), 3000);
        QCOMPARE(text(QStringLiteral("Label2")), QStringLiteral("3"));
    }

    void startedMinimised() {
        w = fx->make();
        w->showMinimized();
        QTRY_COMPARE(w->windowTitle(), QStringLiteral("Vantrel Pro (paused)"));
        QVERIFY(!clockRuns());
        QCoreApplication::processEvents();
        QCOMPARE(text(QStringLiteral("Label1")), QStringLiteral("0"));
    }

    void clockTicks() {
        // The clock's own captions, one tick a second.
        startShown();
        tick(QStringLiteral("Timer1"), 60);
        QCOMPARE(text(QStringLiteral("Label1")), QStringLiteral("60"));
        QCOMPARE(text(QStringLiteral("Label2")), QStringLiteral("0"));
        tick(QStringLiteral("Timer1"));
        QCOMPARE(text(QStringLiteral("Label1")), QStringLiteral("1"));
        QCOMPARE(text(QStringLiteral("Label2")), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
