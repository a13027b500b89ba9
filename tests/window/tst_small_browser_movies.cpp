// The small browser's address box and Go button, the movie rotation and the
// Candy Cane item in the real window (offscreen).
#include <QAction>
#include <QMenu>
#include <QTimer>

#include "windowtest.h"

class TestSmallBrowserMovies : public WindowTest {
    Q_OBJECT

    // The window after startup with the tool view on, so the small browser shows.
    void startToolView() {
        start();
        trigger(QStringLiteral("mnuVTTool"));
    }
    QString movie(const QString &panel) const { return find<MoviePanel>(panel)->Movie(); }
    QString demoMovie(const QString &file) const { return server->url(QStringLiteral("/flashmovs/") + file); }

private slots:
    void enterInSmallAddressBox_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("asked");  // as an address bar completes it; empty: nothing opened
        QTest::addColumn<bool>("opens");     // else refused: the focus stays in the box
        QTest::newRow("address") << "http://127.0.0.1:1/other.htm"
                                 << "http://127.0.0.1:1/other.htm" << true;
        // The access code and the texts that read as it go nowhere, and nothing is revealed.
        QTest::newRow("access code") << "806.qkz"
                                     << "" << true;
        QTest::newRow("code in other case, blanks around") << " 806.QkZ  "
                                                           << "" << true;
        QTest::newRow("near the code but not it") << "806.qkz.x"
                                                  << "https://806.qkz.x" << true;
        QTest::newRow("text kept as it is") << "  not an address "
                                            << "http://not an address" << false;
    }
    void enterInSmallAddressBox() {
        QFETCH(QString, text);
        QFETCH(QString, asked);
        QFETCH(bool, opens);
        startToolView();
        type(QStringLiteral("txtURL2"), text);
        const int mainCalls = fx->main()->calls.size();
        fx->small()->calls.clear();

        press(QStringLiteral("txtURL2"), Qt::Key_Return);
        QCOMPARE(fx->keystroke.tabs, 1);
        QStringList calls;
        if (!asked.isEmpty())
            calls << QStringLiteral("Navigate ") + asked;
        if (opens)
            calls << QStringLiteral("SetFocus");
        QCOMPARE(fx->small()->calls, calls);
        QCOMPARE(this->text(QStringLiteral("txtURL2")), text);
        QCOMPARE(fx->main()->calls.size(), mainCalls);
        QVERIFY(!find("txtNmbr")->isVisible());
        QVERIFY(!find("txt1st")->isVisible());
    }

    void otherKeysOnlyEdit() {
        startToolView();
        fx->small()->calls.clear();
        type(QStringLiteral("txtURL2"), QStringLiteral("abc/1"));
        QCOMPARE(text(QStringLiteral("txtURL2")), QStringLiteral("abc/1"));
        QVERIFY(fx->small()->calls.isEmpty());
        QCOMPARE(fx->keystroke.tabs, 0);
    }

    void addressBoxNeverFollowsTheBrowser() {
        startToolView();
        const QString start = text(QStringLiteral("txtURL2"));
        QCOMPARE(start, server->url(QStringLiteral("/msqzt.htm")));
        QCOMPARE(fx->small()->navigations(), QStringList{start});
        // A link followed inside the small browser.
        fx->small()->Navigate(server->url(QStringLiteral("/elsewhere.htm")));
        emit fx->small()->DownloadComplete();
        QCOMPARE(text(QStringLiteral("txtURL2")), start);
        click(QStringLiteral("cmdGo2"));
        QCOMPARE(fx->small()->navigations().last(), start);
        QCOMPARE(fx->small()->LocationURL(), start);
    }

    void rotation() {
        start();
        QVERIFY(!find("swfTwo")->isVisible());
        auto rotating = [this](int n) { return demoMovie(QStringLiteral("mspace%1.swf").arg(n)); };
        QCOMPARE(movie("swfOne"), rotating(1));

        tick(QStringLiteral("Timer2"), 8);
        QCOMPARE(movie("swfOne"), rotating(9));
        tick(QStringLiteral("Timer2"));
        QCOMPARE(movie("swfOne"), rotating(10));
        QCOMPARE(movie("swfTwo"), rotating(10));  // hidden, yet given every movie
        tick(QStringLiteral("Timer2"), 2);
        QCOMPARE(movie("swfTwo"), rotating(12));
        tick(QStringLiteral("Timer2"));
        QCOMPARE(movie("swfOne"), rotating(1));
        QCOMPARE(movie("swfTwo"), rotating(1));
        // The other panels keep their movies.
        QCOMPARE(movie("swfThree"), demoMovie(QStringLiteral("vtpro1.swf")));
        QCOMPARE(movie("swfFive"), demoMovie(QStringLiteral("barbergraphic.swf")));
        QVERIFY(find<QTimer>(QStringLiteral("Timer2"))->isActive());
        QCOMPARE(find<QTimer>(QStringLiteral("Timer2"))->interval(), 30000);
    }

    void rotationWithoutStartup() {
        // A window whose startup has not run begins the rotation at the first movie.
        w = fx->make(false);
        tick(QStringLiteral("Timer2"));
        QCOMPARE(movie("swfOne"), demoMovie(QStringLiteral("mspace1.swf")));
        QCOMPARE(movie("swfTwo"), movie("swfOne"));
    }

    void candyCane() {
        start();
        auto *item = find<QAction>(QStringLiteral("mnuCC"));
        QVERIFY(item->isChecked());
        QVERIFY(!item->isEnabled());
        // A click on the greyed item in the open Tools menu does nothing.
        auto *tools = find<QMenu>(QStringLiteral("mnuTools"));
        tools->popup(w->mapToGlobal(QPoint(0, 0)));
        QTRY_VERIFY(tools->isVisible());
        QTest::mouseClick(tools, Qt::LeftButton, {}, tools->actionGeometry(item).center());
        tools->close();
        QVERIFY(item->isChecked());
        QVERIFY(!find("swfFive")->isHidden());
    }
};

QTEST_MAIN(TestSmallBrowserMovies)
#include "tst_small_browser_movies.moc"
