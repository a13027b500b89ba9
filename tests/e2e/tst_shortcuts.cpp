// F1 to F4 and F8 reach their menu items while the keyboard focus is inside the
// real main browser, with real key presses through the X server.
#include <QAction>
#include <QSignalSpy>
#include <QWebEngineView>

#include "endtoendtest.h"

class TestShortcuts : public EndToEndTest {
    Q_OBJECT
public:
    // The demo network's search page, which has a text field.
    TestShortcuts() : EndToEndTest(QStringLiteral("/net/search")) {}

private slots:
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
        QTest::newRow("Shift+F1") << "shift+F1"
                                  << "mnuTakeBack";
    }
    void keysReachTheirItemsFromInsideThePage() {
        QFETCH(QString, key);
        QFETCH(QString, item);
        // A real click into the page puts the keyboard focus inside it.
        QVERIFY(clickIntoPage());
        QWebEngineView *view = fx->main()->view();
        QVERIFY(view->focusProxy()->hasFocus() || view->hasFocus());

        QSignalSpy triggered(find<QAction>(item), &QAction::triggered);
        QVERIFY(xdo::key(key));
        QTRY_COMPARE_WITH_TIMEOUT(triggered.size(), 1, 5000);
    }
};

QTEST_MAIN(TestShortcuts)
#include "tst_shortcuts.moc"
