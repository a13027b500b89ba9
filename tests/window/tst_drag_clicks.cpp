// The eight movable buttons offscreen: a press and release stays a click, and a
// drop that the main browser reports centres the button on the drop point.
// Real drags with the pointer run under X in the e2e tier.
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>

#include "core/twips.h"
#include "windowtest.h"

class TestDragClicks : public WindowTest {
    Q_OBJECT
    QRectF rectOf(const QString &name) const { return twips::rect(find(name)); }

private slots:
    void plainClickStaysAClick_data() {
        QTest::addColumn<QString>("name");
        for (const char *n :
             {"cmdOne", "cmdTwo", "cmdThree", "cmdFour", "cmdForward", "cmdRefresh", "cmdStop", "cmdAddOne"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void plainClickStaysAClick() {
        QFETCH(QString, name);
        start();
        auto *b = find<QPushButton>(name);
        const QRectF before = twips::rect(b);
        QSignalSpy clicked(b, &QPushButton::clicked);

        click(name);
        QCOMPARE(clicked.count(), 1);

        // A move shorter than the drag distance is still a click.
        const QPoint c = b->rect().center();
        QTest::mousePress(b, Qt::LeftButton, {}, c);
        QTest::mouseMove(b, c + QPoint(QApplication::startDragDistance() / 2, 0));
        QTest::mouseRelease(b, Qt::LeftButton, {}, c + QPoint(QApplication::startDragDistance() / 2, 0));
        QCOMPARE(clicked.count(), 2);

        // Other buttons never click.
        click(name, Qt::RightButton);
        click(name, Qt::MiddleButton);
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(twips::rect(b), before);
    }

    void browserDropsCentreTheButton() {
        start();
        QCOMPARE(rectOf("cmdAddOne"), QRectF(0, 6120, 1215, 375));
        // The browser reports the point from its own corner (1200, 1080): exact
        // halves, size unchanged.
        emit fx->main()->DragDrop(find("cmdAddOne"), 3800, 1921);
        QCOMPARE(rectOf("cmdAddOne"), QRectF(4392.5, 2813.5, 1215, 375));
        emit fx->main()->DragDrop(find("cmdFour"), 600, 300);
        QCOMPARE(rectOf("cmdFour").center(), QPointF(1800, 1380));
        QCOMPARE(rectOf("cmdFour").size(), QSizeF(1215, 600));

        // The small browser's drops move nothing.
        const QRectF before = rectOf("cmdTwo");
        emit fx->small()->DragDrop(find("cmdTwo"), 600, 300);
        QCOMPARE(rectOf("cmdTwo"), before);

        // Layout passes and the tool view leave moved buttons where they were dropped.
        w->resize(w->width() + 30, w->height() + 30);
        trigger(QStringLiteral("mnuVTTool"));
        w->resize(w->width() - 30, w->height() - 30);
        trigger(QStringLiteral("mnuVTTool"));
        QCOMPARE(rectOf("cmdAddOne"), QRectF(4392.5, 2813.5, 1215, 375));
        QCOMPARE(rectOf("cmdFour").center(), QPointF(1800, 1380));
    }
};

QTEST_MAIN(TestDragClicks)
#include "tst_drag_clicks.moc"
