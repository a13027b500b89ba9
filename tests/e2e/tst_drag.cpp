// Drag-to-move with the real pointer through the X server and the real main
// browser: a drop on the browser or on the window's free surface centres the
// button on the drop point, a drop anywhere else moves nothing, and a plain
// click stays the button's click.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include "core/twips.h"
#include "endtoendtest.h"

namespace {

// Press, move in small steps and release, as one xdotool run that goes on by
// itself while the window's drag loop runs.
bool dragWithPointer(QPoint from, QPoint to, int button) {
    QStringList args{QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                     QStringLiteral("sleep"),     QStringLiteral("0.3"),     QStringLiteral("mousedown"),
                     QString::number(button),     QStringLiteral("sleep"),   QStringLiteral("0.3")};
    const int steps = 12;
    for (int i = 1; i <= steps; ++i) {
        const QPoint p = from + (to - from) * i / steps;
        args << QStringLiteral("mousemove") << QString::number(p.x()) << QString::number(p.y())
             << QStringLiteral("sleep") << QStringLiteral("0.05");
    }
    args << QStringLiteral("sleep") << QStringLiteral("0.4") << QStringLiteral("mouseup")
         << QString::number(button);
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), args);
    if (!xdotool.waitForStarted(5000))
        return false;
    // The events the window needs arrive while this loop (and the drag's own) runs.
    QElapsedTimer t;
    t.start();
    while (xdotool.state() != QProcess::NotRunning && t.elapsed() < 20000)
        QTest::qWait(20);
    return xdotool.state() == QProcess::NotRunning && xdotool.exitCode() == 0 && xdo::handled();
}

QPoint centreOf(const QWidget *w) {
    return w->mapToGlobal(w->rect().center());
}

}  // namespace

class TestDrag : public EndToEndTest {
    Q_OBJECT
public:
    // A plain page of the demo network to drop on.
    TestDrag() : EndToEndTest(QStringLiteral("/net/help")) {}

private slots:
    void initTestCase() {
        EndToEndTest::initTestCase();
        // The drop point counts from the browser, shifted by its place in the window.
        QCOMPARE(twips::left(find("wbBro1")), 1200.0);
    }

    // Each test begins with the Speed button at its place; it goes back there at the next start.
    void init() {
        if (twips::rect(find("cmdAddOne")) != QRectF(0, 6120, 1215, 375))
            QVERIFY(startWindow());
    }

    void dragTheSpeedButton_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("moves");
        QTest::newRow("onto the main browser") << "browser" << 1 << true;
        QTest::newRow("onto the main browser, right button") << "browser" << 3 << true;
        QTest::newRow("onto the main browser, middle button") << "browser" << 2 << true;
        QTest::newRow("onto the free surface") << "surface" << 1 << true;
        QTest::newRow("onto the free surface by the left edge") << "surface edge" << 1 << true;
        QTest::newRow("onto a label in the frame") << "label" << 1 << false;
        QTest::newRow("onto the address box") << "address" << 1 << false;
        QTest::newRow("onto another button") << "button" << 1 << false;
        QTest::newRow("onto the small browser") << "small browser" << 1 << false;
        QTest::newRow("outside the window") << "outside" << 1 << false;
    }
    void dragTheSpeedButton() {
        QFETCH(QString, target);
        QFETCH(int, button);
        QFETCH(bool, moves);
        QWidget *form = find(QStringLiteral("form"));
        QWidget *speed = find(QStringLiteral("cmdAddOne"));
        QWebEngineView *view = fx->main()->view();
        if (target == QLatin1String("small browser")) {
            trigger(QStringLiteral("mnuVTTool"));
            QTRY_VERIFY(fx->small()->view()->isVisible());
        }
        auto switchBack = qScopeGuard([&] {
            if (find<QAction>(QStringLiteral("mnuVTTool"))->isChecked())
                trigger(QStringLiteral("mnuVTTool"));
        });
        QPoint to;
        if (target == QLatin1String("small browser"))
            to = centreOf(fx->small()->view());
        else if (target == QLatin1String("browser"))
            to = view->mapToGlobal(QPoint(view->width() * 2 / 5, view->height() / 2 + 7));
        else if (target == QLatin1String("surface"))
            to = form->mapToGlobal(QPoint(40, twips::toPixels(form, 8000)));
        else if (target == QLatin1String("surface edge"))
            to = form->mapToGlobal(QPoint(3, twips::toPixels(form, 8000)));
        else if (target == QLatin1String("label"))
            to = centreOf(find(QStringLiteral("Label3")));
        else if (target == QLatin1String("address"))
            to = centreOf(find(QStringLiteral("txtUrl")));
        else if (target == QLatin1String("button"))
            to = centreOf(find(QStringLiteral("cmdFour")));
        else
            to = w->frameGeometry().topLeft() - QPoint(40, 40);
        if (target.startsWith(QLatin1String("surface")))
            QVERIFY(!form->childAt(form->mapFromGlobal(to)));
        if (target == QLatin1String("outside"))
            QVERIFY(to.x() >= 0 && to.y() >= 0);

        const QRectF before = twips::rect(speed);
        QSignalSpy clicked(find<QPushButton>(QStringLiteral("cmdAddOne")), &QPushButton::clicked);
        const qsizetype boxes = fx->boxes.shown.size();
        QVERIFY(dragWithPointer(centreOf(speed), to, button));

        if (moves) {
            // Centred on the drop point, exact halves kept, not held inside the window.
            const QPoint inForm = form->mapFromGlobal(to);
            QCOMPARE(twips::rect(speed).center(),
                     QPointF(twips::toTwips(form, inForm.x()), twips::toTwips(form, inForm.y())));
            QCOMPARE(twips::rect(speed).size(), before.size());
        } else {
            QCOMPARE(twips::rect(speed), before);
        }
        // A drag is no click: the speed action didn't run.
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(fx->boxes.shown.size(), boxes);
        QVERIFY(!find<QPushButton>(QStringLiteral("cmdAddOne"))->isDown());
        // The page took no part in a drop on it.
        if (target == QLatin1String("browser"))
            QCOMPARE(fx->main()->LocationURL(), server.url(QStringLiteral("/net/help")));
    }

    void plainClickStaysAClick() {
        QWidget *speed = find(QStringLiteral("cmdAddOne"));
        const QRectF before = twips::rect(speed);
        QSignalSpy clicked(find<QPushButton>(QStringLiteral("cmdAddOne")), &QPushButton::clicked);
        const qsizetype boxes = fx->boxes.shown.size();
        QVERIFY(clickOn(speed));
        QTRY_COMPARE_WITH_TIMEOUT(clicked.count(), 1, 5000);
        // The speed action ran: with an empty queue it says so.
        QTRY_COMPARE_WITH_TIMEOUT(fx->boxes.shown.size(), boxes + 1, 5000);
        QVERIFY(fx->boxes.shown.last().text.startsWith(QStringLiteral("No more to add!")));
        QVERIFY(xdo::handled());
        QCOMPARE(twips::rect(speed), before);
    }

    void movedButtonStillClicks_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("Speed button") << "cmdAddOne";
        // Back x1 is made before the main browser; dropped on it, it must still be on top.
        QTest::newRow("Back x1") << "cmdOne";
    }
    void movedButtonStillClicks() {
        // After a drop on the browser, the button is visible and works at its new place.
        QFETCH(QString, name);
        auto *button = find<QPushButton>(name);
        QWebEngineView *view = fx->main()->view();
        QVERIFY(dragWithPointer(centreOf(button), view->mapToGlobal(QPoint(300, 200)), 1));
        QVERIFY(twips::left(button) > 1200);
        QCOMPARE(w->childAt(w->mapFromGlobal(centreOf(button))), button);
        QSignalSpy clicked(button, &QPushButton::clicked);
        QVERIFY(clickOn(button));
        QTRY_COMPARE_WITH_TIMEOUT(clicked.count(), 1, 5000);
    }
};

QTEST_MAIN(TestDrag)
#include "tst_drag.moc"
