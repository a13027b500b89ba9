// The layout pass, the pause caption with the usage clock, and the tool view in
// the real window (offscreen).
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/twips.h"
#include "fakes.h"

namespace {

const QString kUnreachable = QStringLiteral("http://127.0.0.1:1");

// Gives the window an outer size in twips and lets the platform deliver it.
void resizeTwips(VTPro3 *w, double width, double height) {
    const QSize frame = w->frameGeometry().size() - w->size();
    w->resize(twips::toPixels(w, width) - frame.width(), twips::toPixels(w, height) - frame.height());
    QTRY_COMPARE(w->windowHeightTwips(), height);
    QCOMPARE(w->windowWidthTwips(), width);
}

// swfTwo, lblFF, cboFont, cboColor, cboSize, cmdCopy, lblText, cmdGo2, txtURL2, wbBro2.
QList<QWidget *> band(const VTPro3 *w) {
    return {w->swfTwo,  w->lblFF,   w->cboFont, w->cboColor, w->cboSize,
            w->cmdCopy, w->lblText, w->cmdGo2,  w->txtURL2,  w->wbBro2};
}

QList<double> tops(const VTPro3 *w) {
    QList<double> out;
    for (QWidget *c : band(w))
        out << twips::top(c);
    return out;
}

QList<double> plus(const QList<double> &base, double d) {
    QList<double> out;
    for (double v : base)
        out << v + d;
    return out;
}

// The tops of the band in the window's design, where the tool view at 11235 brings them.
const QList<double> kDesignedTops{7440, 8520, 8520, 8520, 8520, 8520, 8880, 9720, 10080, 7320};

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

struct Shown {
    WindowFixture fx{kUnreachable};
    VTPro3 *w = nullptr;
    Shown() {
        w = fx.make();
        QTest::qWait(0);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The twips figures below are whole pixels at 96 DPI.
        QCOMPARE(twips::perPixel(w), 15.0);
    }
};

}  // namespace

class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void toolViewOffAndOn() {
        Shown s;
        VTPro3 *w = s.w;
        resizeTwips(w, 15360, 11235);
        QCOMPARE(twips::height(w->wbBro1), 9360.0);
        QCOMPARE(twips::width(w->wbBro1), 15360.0 - 1455);
        QCOMPARE(twips::width(w->wbBro2), 15360.0 - 7335);
        QCOMPARE(twips::width(w->swfFive), 15360.0);
        QCOMPARE(tops(w), plus(kDesignedTops, 3120));
        for (QWidget *c : band(w))
            QVERIFY2(!c->isVisible(), qPrintable(c->objectName()));
        // Lefts stay as designed.
        QCOMPARE(twips::left(w->wbBro1), 1200.0);
        QCOMPARE(twips::left(w->wbBro2), 7080.0);
        QCOMPARE(twips::left(w->lblText), 1320.0);

        // The tool view's own arithmetic, worked for this height.
        w->mnuVTTool->trigger();
        QVERIFY(w->mnuVTTool->isChecked());
        QCOMPARE(twips::height(w->wbBro1), 6260.0);
        QCOMPARE(tops(w), (QList<double>{7460, 8540, 8540, 8540, 8540, 8540, 8900, 9740, 10100, 7340}));
        for (QWidget *c : band(w))
            QVERIFY2(c->isVisible(), qPrintable(c->objectName()));
        QVERIFY(!w->txtH->isVisible());

        // The next layout pass at the same size: the designed height and tops.
        w->Form_Resize();
        QCOMPARE(twips::height(w->wbBro1), 6240.0);
        QCOMPARE(tops(w), kDesignedTops);

        // Taller by 66 pixels (990 twips): the band moves as far as the browser grows.
        resizeTwips(w, 15360, 11235 + 990);
        QCOMPARE(twips::height(w->wbBro1), 6240.0 + 990);
        QCOMPARE(tops(w), plus(kDesignedTops, 990));
    }

    void toolViewOnThenOff() {
        Shown s;
        VTPro3 *w = s.w;
        resizeTwips(w, 15360, 11235);
        w->txtURL2->setText(QStringLiteral("typed"));
        w->cboFont->setEditText(QStringLiteral("Georgia"));
        ShowOrder order;
        for (QWidget *c : band(w))
            c->installEventFilter(&order);

        w->mnuVTTool_Click();
        const QList<double> placed = tops(w);
        QCOMPARE(order.events, (QStringList{"wbBro2", "txtURL2", "cmdGo2", "lblFF", "lblText", "cboFont",
                                            "cboColor", "cboSize", "cmdCopy", "swfTwo"}));
        order.events.clear();

        w->mnuVTTool_Click();
        QVERIFY(!w->mnuVTTool->isChecked());
        QCOMPARE(twips::height(w->wbBro1), 9360.0);
        QCOMPARE(tops(w), placed);  // switching off moves nothing
        QCOMPARE(order.events, (QStringList{"wbBro2", "txtURL2", "cmdGo2", "lblFF", "lblText", "cboFont",
                                            "cboColor", "cboSize", "cmdCopy", "swfTwo"}));
        QVERIFY(!w->txtH->isVisible());

        // Showing again finds the contents as they were, and the small browser
        // is neither reloaded nor sent anywhere.
        const QStringList smallCalls = s.fx.small()->calls;
        w->mnuVTTool_Click();
        QCOMPARE(w->txtURL2->text(), QStringLiteral("typed"));
        QCOMPARE(w->cboFont->currentText(), QStringLiteral("Georgia"));
        QCOMPARE(s.fx.small()->calls, smallCalls);
    }

    void narrowWindowPauses() {
        Shown s;
        VTPro3 *w = s.w;
        resizeTwips(w, 15360, 11235);
        QVERIFY(w->Timer1->isActive());
        QCOMPARE(w->windowTitle(), QStringLiteral("Vantrel Pro"));

        resizeTwips(w, 3990, 11235);
        QVERIFY(!w->Timer1->isActive());
        QCOMPARE(w->windowTitle(), QStringLiteral("Vantrel Pro (paused)"));
        // Refused steps keep their old values; the others still apply.
        QCOMPARE(twips::width(w->wbBro2), 15360.0 - 7335);
        QCOMPARE(twips::width(w->wbBro1), 3990.0 - 1455);
        QCOMPARE(twips::width(w->swfFive), 3990.0);

        resizeTwips(w, 4005, 11235);
        QVERIFY(w->Timer1->isActive());
        QCOMPARE(w->windowTitle(), QStringLiteral("Vantrel Pro"));
    }

    void minimisingPausesTheClock() {
        Shown s;
        VTPro3 *w = s.w;
        resizeTwips(w, 15360, 11235);
        w->mnuVTTool_Click();
        w->Form_Resize();
        const double browserHeight = twips::height(w->wbBro1);
        const double smallWidth = twips::width(w->wbBro2);
        w->Label1->setText(QStringLiteral("7"));
        w->Label2->setText(QStringLiteral("3"));

        w->showMinimized();
        QTRY_VERIFY(!w->Timer1->isActive());
        QVERIFY(w->windowWidthTwips() < 4000);
        QCOMPARE(w->windowTitle(), QStringLiteral("Vantrel Pro (paused)"));
        QCOMPARE(twips::height(w->wbBro1), browserHeight);
        QCOMPARE(twips::width(w->wbBro2), smallWidth);
        // No ticks are counted while minimised.
        QTest::qWait(2300);
        QCOMPARE(w->Label1->text(), QStringLiteral("7"));
        QCOMPARE(w->Label2->text(), QStringLiteral("3"));

        w->showNormal();
        QTRY_VERIFY(w->Timer1->isActive());
        QCOMPARE(w->windowTitle(), QStringLiteral("Vantrel Pro"));
        QCOMPARE(twips::height(w->wbBro1), w->windowHeightTwips() - 4995);
        QCOMPARE(twips::width(w->wbBro2), w->windowWidthTwips() - 7335);
        // Counting goes on from where it stood.
        QTRY_COMPARE_WITH_TIMEOUT(w->Label1->text(), QStringLiteral("8"), 3000);
        QCOMPARE(w->Label2->text(), QStringLiteral("3"));
    }

    void startedMinimised() {
        WindowFixture fx(kUnreachable);
        VTPro3 *w = fx.make();
        w->showMinimized();
        QTRY_COMPARE(w->windowTitle(), QStringLiteral("Vantrel Pro (paused)"));
        QVERIFY(!w->Timer1->isActive());
        QTest::qWait(1300);
        QCOMPARE(w->Label1->text(), QStringLiteral("0"));
    }

    void clockTicks() {
        // The clock's own captions, ticked by hand.
        Shown s;
        VTPro3 *w = s.w;
        for (int i = 0; i < 60; ++i)
            w->Timer1_Timer();
        QCOMPARE(w->Label1->text(), QStringLiteral("60"));
        QCOMPARE(w->Label2->text(), QStringLiteral("0"));
        w->Timer1_Timer();
        QCOMPARE(w->Label1->text(), QStringLiteral("1"));
        QCOMPARE(w->Label2->text(), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
