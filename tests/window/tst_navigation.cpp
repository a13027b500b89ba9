// The main browser's navigation and progress label in the real window with a
// recording browser.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "fakes.h"

class TestNavigation : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void goHandsTextUnchanged_data();
    void goHandsTextUnchanged();
    void enterNavigates();
    void otherKeysOnlyEdit();
    void homeAndSearch();
    void back_data();
    void back();
    void forwardRefreshStop();
    void progress();

private:
    std::unique_ptr<WindowFixture> fx;
    VTPro3 *w = nullptr;
    RecordingBrowser *b = nullptr;
};

void TestNavigation::init() {
    fx = std::make_unique<WindowFixture>();
    w = fx->make(false);
    b = fx->main();
}

void TestNavigation::cleanup() {
    fx.reset();
}

void TestNavigation::goHandsTextUnchanged_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("full address") << "http://net.test/net/home";
    QTest::newRow("no scheme") << "net.test/net/home";
    QTest::newRow("blanks kept") << "  net.test/a b  ";
    QTest::newRow("empty") << "";
}

void TestNavigation::goHandsTextUnchanged() {
    QFETCH(QString, typed);
    w->txtUrl->setText(typed);
    w->cmdGo->click();
    QCOMPARE(b->navigations(), QStringList{typed});
    QCOMPARE(w->txtUrl->text(), typed);
}

void TestNavigation::enterNavigates() {
    QSignalSpy returns(w->txtUrl, &QLineEdit::returnPressed);
    w->txtUrl->setText(QStringLiteral("net.test/x"));

    QTest::keyClick(w->txtUrl, Qt::Key_Return);

    QCOMPARE(fx->keystroke.tabs, 1);
    QCOMPARE(b->calls, (QStringList{"Navigate net.test/x", "SetFocus"}));
    QCOMPARE(returns.count(), 0);  // the Enter itself is discarded
    QCOMPARE(w->txtUrl->text(), QStringLiteral("net.test/x"));
}

void TestNavigation::otherKeysOnlyEdit() {
    w->txtUrl->setText(QStringLiteral("net.test/"));
    w->txtUrl->setCursorPosition(w->txtUrl->text().size());
    QTest::keyClicks(w->txtUrl, QStringLiteral("ab"));
    QCOMPARE(w->txtUrl->text(), QStringLiteral("net.test/ab"));
    QVERIFY(b->calls.isEmpty());
    QCOMPARE(fx->keystroke.tabs, 0);
}

void TestNavigation::homeAndSearch() {
    w->homeUrl = QStringLiteral("http://net.test/net/home");
    w->cmdHome->click();
    QCOMPARE(w->txtUrl->text(), w->homeUrl);
    // Not loaded from the publisher: the box empties and Go runs on empty text.
    w->cmdGoogle->click();
    QCOMPARE(w->txtUrl->text(), QString());
    QCOMPARE(b->navigations(), (QStringList{"http://net.test/net/home", ""}));

    w->searchUrl = QStringLiteral("http://net.test/net/search");
    w->cmdGoogle->click();
    QCOMPARE(b->navigations().last(), w->searchUrl);
}

void TestNavigation::back_data() {
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("landsOn");
    QTest::addColumn<int>("calls");
    QTest::newRow("x1") << 5 << "cmdOne" << 3 << 1;
    QTest::newRow("x2") << 5 << "cmdTwo" << 2 << 2;
    QTest::newRow("x3") << 5 << "cmdThree" << 1 << 3;
    QTest::newRow("x4") << 5 << "cmdFour" << 0 << 4;
    QTest::newRow("x3 with one earlier page") << 2 << "cmdThree" << 0 << 3;
    QTest::newRow("x4 on the first page") << 1 << "cmdFour" << 0 << 4;
}

void TestNavigation::back() {
    QFETCH(int, pages);
    QFETCH(QString, button);
    QFETCH(int, landsOn);
    QFETCH(int, calls);
    for (int i = 0; i < pages; ++i)
        b->Navigate(QStringLiteral("http://net.test/%1").arg(i));
    b->calls.clear();

    w->findChild<QPushButton *>(button)->click();

    QCOMPARE(b->current, landsOn);
    QCOMPARE(b->calls, QStringList(calls, QStringLiteral("GoBack")));
    QVERIFY(fx->boxes.shown.isEmpty());
}

void TestNavigation::forwardRefreshStop() {
    b->Navigate(QStringLiteral("http://net.test/a"));
    b->Navigate(QStringLiteral("http://net.test/b"));
    w->cmdForward->click();  // no later page: stays, no message
    QCOMPARE(b->current, 1);
    w->cmdOne->click();
    w->cmdForward->click();
    QCOMPARE(b->current, 1);
    w->cmdRefresh->click();
    w->cmdStop->click();
    QCOMPARE(b->calls.mid(2), (QStringList{"GoForward", "GoBack", "GoForward", "Refresh", "Stop"}));
    QVERIFY(fx->boxes.shown.isEmpty());
}

void TestNavigation::progress() {
    QCOMPARE(w->lblDone->text(), QString());

    w->txtUrl->setText(QStringLiteral("net.test/typed"));
    b->Navigate(QStringLiteral("http://net.test/reported"));
    emit b->DownloadBegin();
    QCOMPARE(w->lblDone->text(), QStringLiteral("Working"));
    QCOMPARE(w->txtUrl->text(), QStringLiteral("net.test/typed"));

    b->isSilent = false;
    emit b->DownloadComplete();
    QCOMPARE(w->lblDone->text(), QStringLiteral("Done"));
    QCOMPARE(w->txtUrl->text(), QStringLiteral("http://net.test/reported"));
    QVERIFY(b->isSilent);  // set again at every completion

    // The small browser has no indicator.
    w->txtUrl->setText(QStringLiteral("typed again"));
    fx->small()->Navigate(QStringLiteral("http://publisher.test/msqzt.htm"));
    fx->small()->finishLoad();
    QCOMPARE(w->lblDone->text(), QStringLiteral("Done"));
    QCOMPARE(w->txtUrl->text(), QStringLiteral("typed again"));
}

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
