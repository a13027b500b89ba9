// The main browser's navigation and progress label in the real window with a
// recording browser.
#include <QLineEdit>
#include <QSignalSpy>

#include "windowtest.h"

// Works the address box and the navigation buttons, then compares the calls recorded by the main
// browser, the text left in the box and the message boxes shown. startWindow() has to run first in
// a test: b is null before it, and it empties the call list so that later comparisons hold only
// what the test caused. The progress test goes the other way, emitting the browser's signals by
// hand and looking at the window.
class TestNavigation : public WindowTest {
    Q_OBJECT
    RecordingBrowser *b = nullptr;

    void startWindow() {
        start();
        b = fx->main();
        b->calls.clear();
    }

private slots:
    // The box keeps the typed text; the browser completes it as an address bar does.
    void goHandsTextUnchanged_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("asked");
        QTest::newRow("full address") << "http://net.test/net/home"
                                      << "http://net.test/net/home";
        QTest::newRow("no scheme") << "net.test/net/home"
                                   << "https://net.test/net/home";
        QTest::newRow("blanks kept") << "  net.test/a b  "
                                     << "https://net.test/a b";
        QTest::newRow("empty") << ""
                               << "";
    }
    void goHandsTextUnchanged() {
        QFETCH(QString, typed);
        QFETCH(QString, asked);
        startWindow();
        type(QStringLiteral("txtUrl"), typed);
        click(QStringLiteral("cmdGo"));
        // For the empty row this is a list with one empty string, so Go must still reach the
        // browser once; an empty list would fail.
        QCOMPARE(b->navigations(), QStringList{asked});
        QCOMPARE(text(QStringLiteral("txtUrl")), typed);
    }

    void enterNavigates() {
        startWindow();
        QSignalSpy returns(find<QLineEdit>(QStringLiteral("txtUrl")), &QLineEdit::returnPressed);
        type(QStringLiteral("txtUrl"), QStringLiteral("net.test/x"));

        press(QStringLiteral("txtUrl"), Qt::Key_Return);

        QCOMPARE(fx->keystroke.tabs, 1);
        QCOMPARE(b->calls, (QStringList{"Navigate https://net.test/x", "SetFocus"}));
        QCOMPARE(returns.count(), 0);  // the Enter itself is discarded
        QCOMPARE(text(QStringLiteral("txtUrl")), QStringLiteral("net.test/x"));
    }

    void otherKeysOnlyEdit() {
        startWindow();
        type(QStringLiteral("txtUrl"), QStringLiteral("net.test/"));
        QTest::keyClicks(find<QLineEdit>(QStringLiteral("txtUrl")), QStringLiteral("ab"));
        QCOMPARE(text(QStringLiteral("txtUrl")), QStringLiteral("net.test/ab"));
        QVERIFY(b->calls.isEmpty());
        QCOMPARE(fx->keystroke.tabs, 0);
    }

    void homeAndSearch() {
        const QString home = QStringLiteral("http://net.test/net/home");
        const QString search = QStringLiteral("http://net.test/net/search");
        // The texts have to be on the server before startWindow(), since the window gets them
        // while starting.
        server->setText(QStringLiteral("vttxthom.txt"), home);
        server->setText(QStringLiteral("VTTXTgoogle.txt"), search);
        // The search address, the last remote setting, doesn't arrive.
        server->setFault(QStringLiteral("/texts/VTTXTgoogle.txt"), QStringLiteral("status500"));
        startWindow();
        click(QStringLiteral("cmdHome"));
        QCOMPARE(text(QStringLiteral("txtUrl")), home);
        // Not loaded from the publisher: the box empties and Go runs on empty text.
        click(QStringLiteral("cmdGoogle"));
        QCOMPARE(text(QStringLiteral("txtUrl")), QString());
        // The call list was not cleared between the clicks, so both navigations are here: the
        // stored home address, then the empty one.
        QCOMPARE(b->navigations(), (QStringList{home, ""}));

        // The next start gets it.
        server->setFault(QStringLiteral("/texts/VTTXTgoogle.txt"), QStringLiteral("clear"));
        startWindow();
        click(QStringLiteral("cmdGoogle"));
        QCOMPARE(text(QStringLiteral("txtUrl")), search);
        QCOMPARE(b->navigations(), QStringList{search});
    }

    void back_data() {
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("landsOn");
        QTest::addColumn<int>("calls");
        QTest::newRow("x1") << 5 << "cmdOne" << 3 << 1;
        QTest::newRow("x2") << 5 << "cmdTwo" << 2 << 2;
        QTest::newRow("x3") << 5 << "cmdThree" << 1 << 3;
        QTest::newRow("x4") << 5 << "cmdFour" << 0 << 4;
        // Two pages put the browser on index 1. The button still makes its three GoBack calls; the
        // first lands on 0 and the other two leave it there.
        QTest::newRow("x3 with one earlier page") << 2 << "cmdThree" << 0 << 3;
        QTest::newRow("x4 on the first page") << 1 << "cmdFour" << 0 << 4;
    }
    void back() {
        QFETCH(int, pages);
        QFETCH(QString, button);
        QFETCH(int, landsOn);
        QFETCH(int, calls);
        startWindow();
        // Pages visited by following links in the page.
        b->pages.clear();
        // With the earlier pages dropped, index i is the page whose address ends in i; five pages
        // leave the browser on 4, from where x2 lands on 2.
        for (int i = 0; i < pages; ++i)
            b->Navigate(QStringLiteral("http://net.test/%1").arg(i));
        b->calls.clear();

        click(button);

        QCOMPARE(b->current, landsOn);
        QCOMPARE(b->calls, QStringList(calls, QStringLiteral("GoBack")));
        QVERIFY(fx->boxes.shown.isEmpty());
    }

    void forwardRefreshStop() {
        startWindow();
        b->pages.clear();
        b->Navigate(QStringLiteral("http://net.test/a"));
        b->Navigate(QStringLiteral("http://net.test/b"));
        click(QStringLiteral("cmdForward"));  // no later page: stays, no message
        QCOMPARE(b->current, 1);
        click(QStringLiteral("cmdOne"));
        click(QStringLiteral("cmdForward"));
        QCOMPARE(b->current, 1);
        click(QStringLiteral("cmdRefresh"));
        click(QStringLiteral("cmdStop"));
        // Skips the two Navigate records that set up the pages. The first GoForward is listed
        // although it went nowhere.
        QCOMPARE(b->calls.mid(2), (QStringList{"GoForward", "GoBack", "GoForward", "Refresh", "Stop"}));
        QVERIFY(fx->boxes.shown.isEmpty());
    }

    void progress() {
        startWindow();
        QCOMPARE(text(QStringLiteral("lblDone")), QString());

        type(QStringLiteral("txtUrl"), QStringLiteral("net.test/typed"));
        b->Navigate(QStringLiteral("http://net.test/reported"));
        emit b->DownloadBegin();
        QCOMPARE(text(QStringLiteral("lblDone")), QStringLiteral("Working"));
        QCOMPARE(text(QStringLiteral("txtUrl")), QStringLiteral("net.test/typed"));

        // Set to false so that the check below proves the completion sets it; a value left from
        // startup could pass otherwise.
        b->isSilent = false;
        emit b->DownloadComplete();
        QCOMPARE(text(QStringLiteral("lblDone")), QStringLiteral("Done"));
        QCOMPARE(text(QStringLiteral("txtUrl")), QStringLiteral("http://net.test/reported"));
        QVERIFY(b->isSilent);  // set again at every completion

        // The small browser has no indicator.
        type(QStringLiteral("txtUrl"), QStringLiteral("typed again"));
        // The label already says Done, so the box is the telling check: a completion of the main
        // browser would replace the typed text with an address.
        fx->small()->Navigate(QStringLiteral("http://publisher.test/msqzt.htm"));
        fx->small()->finishLoad();
        QCOMPARE(text(QStringLiteral("lblDone")), QStringLiteral("Done"));
        QCOMPARE(text(QStringLiteral("txtUrl")), QStringLiteral("typed again"));
    }
};

// The class with Q_OBJECT is declared in this .cpp, so moc's output has to be included after it;
// without it the test would not link.
QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
