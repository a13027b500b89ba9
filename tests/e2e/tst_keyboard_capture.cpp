// Capture without a pointer: Tab moves the keyboard focus onto a member's
// profile link in the real browser, the engine reports the focused link's
// address as the status text, and F1 to F4 work on that member. The pointer
// rests away from every link the whole time.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWebEngineView>

#include "demoserver.h"
#include "e2e.h"

class TestKeyboardCapture : public QObject {
    Q_OBJECT
    DemoServer server;
    std::unique_ptr<RealWindowFixture> fx;

    QString testPage() const { return server.url(QStringLiteral("/net/members?page=test")); }
    QString profile(const QString &id) const {
        return server.url(QStringLiteral("/net/profile?friendid=") + id);
    }
    QString focusedElement() const {
        return RealWindowFixture::runJs(fx->main(),
                                        QStringLiteral("document.hasFocus() && document.activeElement ? "
                                                       "document.activeElement.id : ''"))
            .toString();
    }
    // Presses Tab, as a person without a pointer does, until the page's element
    // with the id has the keyboard focus; the window's own controls come first.
    bool tabTo(const QString &elementId) {
        for (int i = 0; i < 80; ++i) {
            if (!xdo::key(QStringLiteral("Tab")))
                return false;
            if (QTest::qWaitFor([&] { return focusedElement() == elementId; }, 150))
                return true;
        }
        return false;
    }
    // The page as it is when it has just been loaded, the focus on the window.
    bool loadTestPage() {
        fx->find<QLineEdit>(QStringLiteral("txtUrl"))->setText(testPage());
        QPushButton *go = fx->find<QPushButton>(QStringLiteral("cmdGo"));
        if (!xdo::moveTo(go->mapToGlobal(go->rect().center())) || !xdo::click(1))
            return false;
        return fx->waitForUrl(QStringLiteral("page=test"));
    }
    // The pointer on the window's counter, far from the page and its links.
    bool pointerAway() {
        QWidget *count = fx->find(QStringLiteral("lblCount"));
        return xdo::moveTo(count->mapToGlobal(count->rect().center()));
    }

private slots:
    void initTestCase() {
        QVERIFY(server.start(240));
        fx = std::make_unique<RealWindowFixture>(server.baseUrl(), testPage());
        fx->start();
        QVERIFY(fx->boxes.shown.isEmpty());  // the publisher's settings arrived
        QVERIFY(fx->waitForUrl(QStringLiteral("page=test")));
    }
    void cleanupTestCase() { fx.reset(); }
    void init() { server.reset(); }

    void f1ThenSpeedOnTheFocusedLink() {
        QVERIFY(pointerAway());
        auto *status = fx->find<QLineEdit>(QStringLiteral("txtST"));
        auto *count = fx->find<QLabel>(QStringLiteral("lblCount"));
        QTRY_COMPARE(status->text(), QString());

        QVERIFY(tabTo(QStringLiteral("m111")));
        QVERIFY(tabTo(QStringLiteral("m222")));
        QTRY_COMPARE_WITH_TIMEOUT(status->text(), profile(QStringLiteral("222")), 5000);
        QVERIFY(xdo::key(QStringLiteral("F1")));
        QTRY_COMPARE_WITH_TIMEOUT(count->text(), QStringLiteral("1"), 5000);

        // The Speed button opens that member's add-friend page.
        QPushButton *speed = fx->find<QPushButton>(QStringLiteral("cmdAddOne"));
        QVERIFY(xdo::moveTo(speed->mapToGlobal(speed->rect().center())));
        QVERIFY(xdo::click(1));
        QVERIFY(fx->waitForUrl(QStringLiteral("/net/addfriend?friendID=222")));
        QCOMPARE(server.actions(), QStringList{"addfriend 222"});
        QCOMPARE(count->text(), QStringLiteral("0"));
    }

    void singleProfileKeysOnTheFocusedLink_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("action");
        QTest::newRow("F2") << "F2"
                            << "m111"
                            << "addfriend 111";
        QTest::newRow("F3") << "F3"
                            << "m333"
                            << "comment 333";
        QTest::newRow("F4") << "F4"
                            << "m222"
                            << "message 222";
    }
    void singleProfileKeysOnTheFocusedLink() {
        QFETCH(QString, key);
        QFETCH(QString, link);
        QFETCH(QString, action);
        QVERIFY(loadTestPage());
        QVERIFY(pointerAway());
        QVERIFY(tabTo(link));
        QTRY_COMPARE_WITH_TIMEOUT(fx->find<QLineEdit>(QStringLiteral("txtST"))->text(), profile(link.mid(1)),
                                  5000);
        QVERIFY(xdo::key(key));
        QTRY_COMPARE_WITH_TIMEOUT(server.actions(), QStringList{action}, 10000);
        QCOMPARE(fx->find<QLabel>(QStringLiteral("lblCount"))->text(), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestKeyboardCapture)
#include "tst_keyboard_capture.moc"
