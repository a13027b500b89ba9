// Renderer processes killed under the real program: the main browser's (once,
// and twice within a few seconds), the small browser's and the movie panels'.
// The program stays alive with its queue, count and address box intact.
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <sys/types.h>
#include <csignal>

#include "controls.h"
#include "demoserver.h"
#include "e2e.h"
#include "person.h"
#include "ruffle/moviefactory.h"
#include "ruffle/rufflepanel.h"

#ifndef VT_DEMO_MOVIES_DIR
#error "VT_DEMO_MOVIES_DIR must name the folder of the generated demo movies"
#endif

namespace {

// Kills the page's renderer process as a crash would, and waits until the
// page has noticed.
bool killRenderer(QWebEnginePage *page) {
    QSignalSpy gone(page, &QWebEnginePage::renderProcessTerminated);
    // The engine tells a page its renderer's process id a little after the
    // page has loaded (renderProcessPidChanged), on a busy machine later; until
    // then the page may still name none, or the process it has left.
    const bool killed = QTest::qWaitFor(
        [page] {
            const qint64 pid = page->renderProcessPid();
            return pid > 0 && ::kill(pid_t(pid), SIGKILL) == 0;
        },
        10000);
    return killed && (!gone.isEmpty() || gone.wait(10000));
}

}  // namespace

class TestRendererCrashes : public QObject {
    Q_OBJECT
    DemoServer server{{QStringLiteral("--movies"), QStringLiteral(VT_DEMO_MOVIES_DIR)}};

    QString testPage() const { return server.url(QStringLiteral("/net/members?page=test")); }
    QString profile(const QString &id) const {
        return server.url(QStringLiteral("/net/profile?friendid=")) + id;
    }
    // The queue as two captures left it, and the address box on the test page.
    bool intact(const RealWindowFixture &fx) const {
        return fx.find<QLabel>(QStringLiteral("lblCount"))->text() == QLatin1String("2") &&
               person::queue(fx) == QStringList{QStringLiteral("111"), QStringLiteral("222")} &&
               fx.find<QLineEdit>(QStringLiteral("txtUrl"))->text() == testPage();
    }
    bool started(RealWindowFixture &fx) {
        fx.start();
        return person::arrived(fx, testPage()) &&
               person::capture(fx, QStringLiteral("111"), profile(QStringLiteral("111"))) &&
               person::capture(fx, QStringLiteral("222"), profile(QStringLiteral("222")));
    }

private slots:
    void initTestCase() { QVERIFY(server.start(280)); }

    void mainBrowserTwice() {
        RealWindowFixture fx(server.baseUrl(), testPage());
        QVERIFY(started(fx));
        WebEngineBrowser *b = person::browser(fx);
        QWebEnginePage *page = b->view()->page();

        // Once: the page is loaded again.
        QVERIFY(killRenderer(page));
        QVERIFY(person::arrived(fx, testPage(), 15000));
        QVERIFY(intact(fx));

        // Again soon after: a notice instead of a reload loop, and the address
        // box still names the page that failed.
        QVERIFY(killRenderer(page));
        QTRY_VERIFY_WITH_TIMEOUT(RealWindowFixture::runJs(b, QStringLiteral("document.body.innerText"))
                                     .toString()
                                     .contains(QStringLiteral("stopped working")),
                                 15000);
        QTRY_VERIFY(!page->isLoading());
        QTRY_COMPARE(b->LocationURL(), testPage());
        QVERIFY(intact(fx));
        QCOMPARE(fx.find<QLabel>(QStringLiteral("lblDone"))->text(), QStringLiteral("Done"));

        // Refresh tries the page again; the Speed button goes on with the queue.
        QVERIFY(person::clickOn(fx, QStringLiteral("cmdRefresh")));
        QVERIFY(person::arrived(fx, testPage(), 15000));
        QVERIFY(person::clickOn(fx, QStringLiteral("cmdAddOne")));
        QVERIFY(person::arrived(fx, QStringLiteral("/net/addfriend?friendID=111")));
        QCOMPARE(fx.find<QLabel>(QStringLiteral("lblCount"))->text(), QStringLiteral("1"));
        QCOMPARE(person::queue(fx), QStringList{QStringLiteral("222")});
    }

    void smallBrowser() {
        RealWindowFixture fx(server.baseUrl(), testPage());
        QVERIFY(started(fx));
        fx.trigger(QStringLiteral("mnuVTTool"));
        const QString start = server.url(QStringLiteral("/msqzt.htm"));
        QVERIFY(person::arrived(fx, start, 10000, QStringLiteral("wbBro2")));
        auto *box = fx.find<QLineEdit>(QStringLiteral("txtURL2"));
        const QString typed = box->text();

        QVERIFY(killRenderer(person::browser(fx, QStringLiteral("wbBro2"))->view()->page()));
        QVERIFY(person::arrived(fx, start, 15000, QStringLiteral("wbBro2")));
        // The main browser answers (reloaded too where it shared the process).
        QVERIFY(person::arrived(fx, testPage(), 15000));
        QVERIFY(intact(fx));
        QCOMPARE(box->text(), typed);
    }

    void moviePanels() {
        RealWindowFixture fx(server.baseUrl(), testPage());
        fx.newMoviePanel = moviePanelFactory(buildRuffleFolder());
        QVERIFY(started(fx));
        auto *panel = fx.find<RufflePanel>(QStringLiteral("swfOne"));
        QTRY_VERIFY_WITH_TIMEOUT(panel->shownMovies() >= 1, 30000);
        const int shown = panel->shownMovies();
        const qint64 browserPid = person::browser(fx)->view()->page()->renderProcessPid();
        QVERIFY(panel->view()->page()->renderProcessPid() != browserPid);

        QVERIFY(killRenderer(panel->view()->page()));
        // The panel starts its player again and shows its movie.
        QTRY_VERIFY_WITH_TIMEOUT(panel->shownMovies() > shown, 30000);
        QVERIFY(panel->isPlayerShown());
        QCOMPARE(person::browser(fx)->view()->page()->renderProcessPid(), browserPid);
        QVERIFY(person::arrived(fx, testPage(), 5000));
        QVERIFY(intact(fx));
    }

    // The rotation's second movie crashes the movie page while it goes in:
    // the renderer is killed then, as a crash in the player would end it
    // (the movie is sprites nested five thousand deep, which this player
    // survives; the test makes their load fatal). The movie is left out for
    // the rest of the run: the page comes back without it, every panel shows
    // its movie again, and the rotation goes on; when its turn comes again it
    // crashes nothing.
    void crashingMovieIsLeftOut() {
        const QString bad = QStringLiteral("/flashmovs/mspace2.swf");
        server.setFault(bad, QStringLiteral("movie:nested.swf"));
        RealWindowFixture fx(server.baseUrl(), testPage());
        fx.newMoviePanel = moviePanelFactory(buildRuffleFolder());
        QVERIFY(started(fx));
        // The test gives the ticks: the clock's own come a day apart.
        fx.window->findChild<QTimer *>(QStringLiteral("Timer2"))->setInterval(24 * 3600 * 1000);
        auto *one = fx.find<RufflePanel>(QStringLiteral("swfOne"));
        auto *three = fx.find<RufflePanel>(QStringLiteral("swfThree"));
        QTRY_VERIFY_WITH_TIMEOUT(one->shownMovies() >= 1 && three->shownMovies() >= 1, 30000);
        QTRY_VERIFY(!one->isLoading() && !three->isLoading());
        QWebEnginePage *page = one->view()->page();
        QSignalSpy crashes(page, &QWebEnginePage::renderProcessTerminated);
        QSignalSpy oneFailed(one, &RufflePanel::movieFailed);
        QSignalSpy oneShown(one, &RufflePanel::movieShown);
        const int threeShown = three->shownMovies();

        tickTimer(fx.window, QStringLiteral("Timer2"));
        // Its first load, and its second in the page loaded again, where it
        // goes in alone.
        for (int crash = 0; crash < 2; ++crash) {
            QTRY_VERIFY_WITH_TIMEOUT(one->isLoading(), 20000);
            QVERIFY(killRenderer(page));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!oneFailed.isEmpty(), 20000);
        QCOMPARE(oneFailed.last().at(0).toString(), server.url(bad));
        QCOMPARE(int(crashes.count()), 2);
        // The page is back with the others' movies: swfOne's first one and swfThree's.
        QTRY_VERIFY_WITH_TIMEOUT(!oneShown.isEmpty(), 30000);
        QCOMPARE(oneShown.last().at(0).toString(), server.url(QStringLiteral("/flashmovs/mspace1.swf")));
        QTRY_VERIFY_WITH_TIMEOUT(three->shownMovies() > threeShown, 30000);
        for (const char *name : {"swfOne", "swfTwo", "swfThree", "swfFour", "swfFive"})
            QVERIFY2(fx.find<RufflePanel>(QString::fromLatin1(name))->isPlayerShown(), name);

        // The rotation goes on with the next movie.
        tickTimer(fx.window, QStringLiteral("Timer2"));
        const QString third = server.url(QStringLiteral("/flashmovs/mspace3.swf"));
        QTRY_VERIFY_WITH_TIMEOUT(oneShown.last().at(0).toString() == third, 30000);

        // Its turn again: refused at once, no crash, the third movie stays.
        const int crashed = int(crashes.count());
        oneFailed.clear();
        tickTimer(fx.window, QStringLiteral("Timer2"), 11);
        QTRY_VERIFY_WITH_TIMEOUT(!oneFailed.isEmpty(), 30000);
        QCOMPARE(oneFailed.last().at(0).toString(), server.url(bad));
        QCOMPARE(int(crashes.count()), crashed);
        QVERIFY(one->isPlayerShown());
        QVERIFY(person::arrived(fx, testPage(), 5000));
        QVERIFY(intact(fx));
        server.setFault(bad, QStringLiteral("clear"));
    }
};

QTEST_MAIN(TestRendererCrashes)
#include "tst_renderer_crashes.moc"
