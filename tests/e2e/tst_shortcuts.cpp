// F1 to F4 and F8 reach their menu items while the keyboard focus is inside the
// real main browser, with real key presses through the X server.
#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include "demoserver.h"
#include "e2e.h"

class TestShortcuts : public QObject {
    Q_OBJECT
    DemoServer server;
    std::unique_ptr<RealWindowFixture> fx;

private slots:
    void initTestCase() {
        // No publisher: startup reports it and goes on; the page is the demo
        // network's search page, which has a text field.
        QVERIFY(server.start(240));
        fx = std::make_unique<RealWindowFixture>(QStringLiteral("http://127.0.0.1:9"),
                                                 server.url(QStringLiteral("/net/search")));
        fx->start();
    }
    void cleanupTestCase() { fx.reset(); }

    void keysReachTheirItemsFromInsideThePage_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("item");
        QTest::newRow("F1") << "F1"
                            << "mnuNumbers";
        QTest::newRow("F2") << "F2"
                            << "mnuAddFriend";
        QTest::newRow("F3") << "F3"
                            << "mnuComment";
        QTest::newRow("F4") << "F4"
                            << "mnuMessage";
        QTest::newRow("F8") << "F8"
                            << "mnuVTTool";
    }
    void keysReachTheirItemsFromInsideThePage() {
        QFETCH(QString, key);
        QFETCH(QString, item);
        // A real click into the page puts the keyboard focus inside it.
        QWebEngineView *view = fx->main()->view();
        QVERIFY(xdo::moveTo(view->mapToGlobal(QPoint(view->width() / 2, view->height() / 2))));
        QVERIFY(xdo::click(1));
        QTRY_VERIFY_WITH_TIMEOUT(
            RealWindowFixture::runJs(fx->main(), QStringLiteral("document.hasFocus()")).toBool(), 10000);
        QVERIFY(view->focusProxy()->hasFocus() || view->hasFocus());

        auto *action = fx->window->findChild<QAction *>(item);
        QVERIFY(action);
        QSignalSpy triggered(action, &QAction::triggered);
        QVERIFY(xdo::key(key));
        QTRY_COMPARE_WITH_TIMEOUT(triggered.size(), 1, 5000);
    }
};

QTEST_MAIN(TestShortcuts)
#include "tst_shortcuts.moc"
