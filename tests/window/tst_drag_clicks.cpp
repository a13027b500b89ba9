// The eight movable buttons offscreen: a press and release stays a click, and
// the drop handlers centre the button on the drop point. Real drags run under
// X in the e2e tier.
#include <QAction>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/twips.h"
#include "fakes.h"

namespace {
const QString kPublisher = QStringLiteral("http://127.0.0.1:1");

QPushButton *buttonNamed(VTPro3 *w, const QString &name) {
    return w->findChild<QPushButton *>(name);
}
}  // namespace

class TestDragClicks : public QObject {
    Q_OBJECT
private slots:
    void plainClickStaysAClick_data() {
        QTest::addColumn<QString>("name");
        for (const char *n :
             {"cmdOne", "cmdTwo", "cmdThree", "cmdFour", "cmdForward", "cmdRefresh", "cmdStop", "cmdAddOne"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void plainClickStaysAClick() {
        QFETCH(QString, name);
        WindowFixture fx(kPublisher);
        VTPro3 *w = fx.make();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QPushButton *b = buttonNamed(w, name);
        QVERIFY(b);
        const QRectF before = twips::rect(b);
        QSignalSpy clicked(b, &QPushButton::clicked);

        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);

        // A move shorter than the drag distance is still a click.
        const QPoint c = b->rect().center();
        QTest::mousePress(b, Qt::LeftButton, {}, c);
        QTest::mouseMove(b, c + QPoint(QApplication::startDragDistance() / 2, 0));
        QTest::mouseRelease(b, Qt::LeftButton, {}, c + QPoint(QApplication::startDragDistance() / 2, 0));
        QCOMPARE(clicked.count(), 2);

        // Other buttons never click.
        QTest::mouseClick(b, Qt::RightButton);
        QTest::mouseClick(b, Qt::MiddleButton);
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(twips::rect(b), before);
    }

    void dropsCentreTheButton() {
        WindowFixture fx(kPublisher);
        VTPro3 *w = fx.make();
        QCOMPARE(twips::rect(w->cmdAddOne), QRectF(0, 6120, 1215, 375));

        // On the surface: exact halves, size unchanged.
        w->Form_DragDrop(w->cmdAddOne, 5000, 3001);
        QCOMPARE(twips::rect(w->cmdAddOne), QRectF(4392.5, 2813.5, 1215, 375));

        // On the main browser: the point counts from the browser's corner.
        w->wbBro1_DragDrop(w->cmdAddOne, 100, 200);
        QCOMPARE(twips::rect(w->cmdAddOne).center(), QPointF(1300, 1280));
        twips::move(w->wbBro1, 2000, 1500);
        w->wbBro1_DragDrop(w->cmdStop, 100, 200);
        QCOMPARE(twips::rect(w->cmdStop).center(), QPointF(2100, 1700));
        QCOMPARE(twips::rect(w->cmdStop).size(), QSizeF(720, 420));

        // Near an edge: not clamped.
        w->Form_DragDrop(w->cmdOne, 10, 10);
        QCOMPARE(twips::rect(w->cmdOne).topLeft(), QPointF(-590, -200));

        // Layout and tool view leave moved buttons where they were dropped.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->resize(w->width() + 30, w->height() + 30);
        w->mnuVTTool_Click();
        w->Form_Resize();
        w->mnuVTTool_Click();
        QCOMPARE(twips::rect(w->cmdAddOne).center(), QPointF(1300, 1280));
        QCOMPARE(twips::rect(w->cmdStop).center(), QPointF(2100, 1700));
        QCOMPARE(twips::rect(w->cmdOne).topLeft(), QPointF(-590, -200));
    }

    void browserDropReachesTheWindow() {
        // The browser's DragDrop event is the window's wbBro1_DragDrop.
        WindowFixture fx(kPublisher);
        VTPro3 *w = fx.make();
        emit fx.main()->DragDrop(w->cmdFour, 600, 300);
        QCOMPARE(twips::rect(w->cmdFour).center(), QPointF(1800, 1380));
        // The small browser's drops move nothing.
        const QRectF before = twips::rect(w->cmdTwo);
        emit fx.small()->DragDrop(w->cmdTwo, 600, 300);
        QCOMPARE(twips::rect(w->cmdTwo), before);
    }
};

QTEST_MAIN(TestDragClicks)
#include "tst_drag_clicks.moc"
