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
#include "demoserver.h"
#include "e2e.h"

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
    QTest::qWait(300);
    return xdotool.state() == QProcess::NotRunning && xdotool.exitCode() == 0;
}

QPoint centreOf(const QWidget *w) {
    return w->mapToGlobal(w->rect().center());
}

}  // namespace

class TestDrag : public QObject {
    Q_OBJECT
    DemoServer server;
    std::unique_ptr<RealWindowFixture> fx;
    QString page() const { return server.url(QStringLiteral("/net/help")); }

private slots:
    void initTestCase() {
        QVERIFY(server.start(240));
        fx = std::make_unique<RealWindowFixture>(QStringLiteral("http://127.0.0.1:9"), page());
        fx->start();
        // The drop point counts from the browser, shifted by its place in the window.
        QCOMPARE(twips::left(fx->window->wbBro1), 1200.0);
    }
    void cleanupTestCase() { fx.reset(); }

    void init() {
        twips::move(fx->window->cmdAddOne, 0, 6120);
        QTest::qWait(100);
    }

    void dragTheSpeedButton_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("moves");
        QTest::newRow("onto the main browser") << "browser" << 1 << true;
        QTest::newRow("onto the main browser, right button") << "browser" << 3 << true;
        QTest::newRow("onto the main browser, middle button") << "browser" << 2 << true;
        QTest::newRow("onto the free surface") << "surface" << 1 << true;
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
        VTPro3 *w = fx->window;
        QWebEngineView *view = fx->main()->view();
        if (target == QLatin1String("small browser")) {
            w->mnuVTTool_Click();
            QTRY_VERIFY(fx->small()->view()->isVisible());
            QTest::qWait(300);
        }
        auto switchBack = qScopeGuard([&] {
            if (w->mnuVTTool->isChecked())
                w->mnuVTTool_Click();
        });
        QPoint to;
        if (target == QLatin1String("small browser"))
            to = centreOf(fx->small()->view());
        else if (target == QLatin1String("browser"))
            to = view->mapToGlobal(QPoint(view->width() * 2 / 5, view->height() / 2 + 7));
        else if (target == QLatin1String("surface"))
            to = w->form->mapToGlobal(QPoint(40, twips::toPixels(w->form, 8000)));
        else if (target == QLatin1String("label"))
            to = centreOf(w->Label3);
        else if (target == QLatin1String("address"))
            to = centreOf(w->txtUrl);
        else if (target == QLatin1String("button"))
            to = centreOf(w->cmdFour);
        else
            to = w->frameGeometry().topLeft() - QPoint(40, 40);
        if (target == QLatin1String("surface"))
            QVERIFY(!w->form->childAt(w->form->mapFromGlobal(to)));
        if (target == QLatin1String("outside"))
            QVERIFY(to.x() >= 0 && to.y() >= 0);

        const QRectF before = twips::rect(w->cmdAddOne);
        QSignalSpy clicked(w->cmdAddOne, &QPushButton::clicked);
        const qsizetype boxes = fx->boxes.shown.size();
        QVERIFY(dragWithPointer(centreOf(w->cmdAddOne), to, button));

        if (moves) {
            const QPoint inForm = w->form->mapFromGlobal(to);
            QCOMPARE(twips::rect(w->cmdAddOne).center(),
                     QPointF(twips::toTwips(w->form, inForm.x()), twips::toTwips(w->form, inForm.y())));
            QCOMPARE(twips::rect(w->cmdAddOne).size(), before.size());
        } else {
            QCOMPARE(twips::rect(w->cmdAddOne), before);
        }
        // A drag is no click: the speed action didn't run.
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(fx->boxes.shown.size(), boxes);
        QVERIFY(!w->cmdAddOne->isDown());
        // The page took no part in a drop on it.
        if (target == QLatin1String("browser"))
            QCOMPARE(fx->main()->LocationURL(), page());
    }

    void plainClickStaysAClick() {
        VTPro3 *w = fx->window;
        const QRectF before = twips::rect(w->cmdAddOne);
        QSignalSpy clicked(w->cmdAddOne, &QPushButton::clicked);
        const qsizetype boxes = fx->boxes.shown.size();
        QVERIFY(xdo::moveTo(centreOf(w->cmdAddOne)));
        QVERIFY(xdo::click(1));
        QTRY_COMPARE_WITH_TIMEOUT(clicked.count(), 1, 5000);
        // The speed action ran: with an empty queue it says so.
        QTRY_COMPARE_WITH_TIMEOUT(fx->boxes.shown.size(), boxes + 1, 5000);
        QVERIFY(fx->boxes.shown.last().text.startsWith(QStringLiteral("No more to add!")));
        QTest::qWait(300);
        QCOMPARE(twips::rect(w->cmdAddOne), before);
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
        VTPro3 *w = fx->window;
        auto *button = w->findChild<QPushButton *>(name);
        QWebEngineView *view = fx->main()->view();
        QVERIFY(dragWithPointer(centreOf(button), view->mapToGlobal(QPoint(300, 200)), 1));
        QVERIFY(twips::left(button) > 1200);
        QCOMPARE(w->childAt(w->mapFromGlobal(centreOf(button))), button);
        QSignalSpy clicked(button, &QPushButton::clicked);
        QVERIFY(xdo::moveTo(centreOf(button)));
        QVERIFY(xdo::click(1));
        QTRY_COMPARE_WITH_TIMEOUT(clicked.count(), 1, 5000);
    }
};

QTEST_MAIN(TestDrag)
#include "tst_drag.moc"
