// The movie panels with the real Qt WebEngine and Ruffle, against the demo
// publisher on loopback: single panels, and the real window's five.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>

#include <unistd.h>

#include <memory>

#include "app/launch.h"
#include "demomovies.h"
#include "endtoendtest.h"
#include "ruffle/moviefactory.h"
#include "ruffle/rufflepanel.h"

#ifndef VT_DEMO_MOVIES_DIR
#error "VT_DEMO_MOVIES_DIR must name the folder of the generated demo movies"
#endif

namespace {

// Ruffle's files as the build copies them beside the program.
QString ruffleDir() {
    return qEnvironmentVariable("VT_BUILD_DIR", QStringLiteral(".")) + QStringLiteral("/ruffle");
}

QColor rgb(const swf::Rgb &c) {
    return QColor(c.r, c.g, c.b);
}

bool near(QRgb p, const QColor &c, int tolerance = 24) {
    return qAbs(qRed(p) - c.red()) <= tolerance && qAbs(qGreen(p) - c.green()) <= tolerance &&
           qAbs(qBlue(p) - c.blue()) <= tolerance;
}

// What the panel shows on the screen, read back from the X server.
QImage shot(QWidget *w) {
    QWidget *top = w->window();
    const QPoint at = w->mapTo(top, QPoint(0, 0));
    QScreen *screen = top->windowHandle()->screen();
    // Only the part inside the window can be seen (the strip is as wide as the
    // window's outer frame, a few pixels wider than its inside).
    const int width = qMin(w->width(), top->width() - at.x());
    const int height = qMin(w->height(), top->height() - at.y());
    return screen->grabWindow(top->winId(), at.x(), at.y(), width, height).toImage();
}

// Share of the panel's pixels in colour c.
double share(QWidget *w, const QColor &c) {
    const QImage img = shot(w);
    if (img.isNull() || img.width() == 0)
        return 0;
    qint64 hits = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            hits += near(img.pixel(x, y), c);
    return double(hits) / (double(img.width()) * img.height());
}

// The barber strip covers the panel: every row of every tenth of its width
// holds both stripe colours (a stripe period is 600 of the movie's 15015
// twips), and the last column is the movie's too. Only the first `rows` rows
// count (all when -1), where another control covers the rest.
bool stripCovered(QWidget *p, int rows = -1) {
    const QColor stripe = rgb(demomovies::barberStripe), ground = rgb(demomovies::barberGround);
    const QImage img = shot(p);
    const int visible = qMin(p->width(), p->window()->width() - p->mapTo(p->window(), QPoint(0, 0)).x());
    const int width = visible, height = rows < 0 ? p->height() : qMin(rows, p->height());
    if (img.height() != p->height() || img.width() != width || width < 10 || height < 1)
        return false;
    const int run = width / 10;
    for (int y = 0; y < height; ++y) {
        for (int x0 = 0; x0 + run <= width; x0 += run) {
            bool red = false, white = false;
            for (int x = x0; x < x0 + run; ++x) {
                red = red || near(img.pixel(x, y), stripe, 60);
                white = white || near(img.pixel(x, y), ground, 60);
            }
            if (!red || !white)
                return false;
        }
        const QRgb last = img.pixel(width - 1, y);
        if (!near(last, stripe, 90) && !near(last, ground, 90))
            return false;
    }
    return true;
}

// How many players of the page's hidden slots are playing (a panel nobody
// sees must not play on unseen).
int hiddenPlayersRunning(QWebEngineView *view) {
    const QVariant n = RealWindowFixture::runJs(
        view->page(), QStringLiteral("Array.from(document.querySelectorAll('.vt-slot'))"
                                     ".filter(b => getComputedStyle(b).visibility === 'hidden')"
                                     ".flatMap(b => Array.from(b.querySelectorAll('ruffle-player')))"
                                     ".filter(p => p.ruffle().isPlaying).length"));
    return n.isValid() ? n.toInt() : -1;
}

}  // namespace

class TestMovies : public EndToEndTest {
    Q_OBJECT
public:
    TestMovies() : EndToEndTest(QStringLiteral("/net/home"), Window::PerTest) {}

private slots:
    void initTestCase();
    void cleanup();

    void windowStartMovies();
    void windowRotation();
    void windowStripFollowsWidth();
    void windowMinimisedTick();

    void rotationShowsEachMovie();
    void failingMovieKeepsTheOld_data();
    void failingMovieKeepsTheOld();
    void playSetting_data();
    void playSetting();
    void exactFitStripFillsItsWidth_data();
    void exactFitStripFillsItsWidth();
    void unseenPanelSuspendsAndTakesNewMovies();
    void createdUnseen_data();
    void createdUnseen();
    void nativeMenuPausesAndPlays_data();
    void nativeMenuPausesAndPlays();
    void soundOnceClicked();
    void controlsAroundAndAbovePanelsStayReachable();
    void panelPageReadsNoLocalFiles();
    void movieBombIsRefused();
    void fallbackWithoutRuffle_data();
    void fallbackWithoutRuffle();

private:
    // A window holding one panel of w x h pixels.
    MoviePanel *panel(const MovieSettings &s, int width, int height, const QString &ruffle = ruffleDir());
    // The real window, as main() makes it, with Ruffle panels.
    bool startMovieWindow();
    RufflePanel *ruffle(const QString &name) const {
        return qobject_cast<RufflePanel *>(find<MoviePanel>(name));
    }
    // Rows of the strip that the main browser (1080 twips down) leaves uncovered.
    int stripRows() const { return find(QStringLiteral("swfFive"))->height(); }
    MovieSettings settings(const QString &name, bool play = true,
                           const QString &scale = QStringLiteral("ShowAll"));

    std::unique_ptr<QWidget> m_window;
};

void TestMovies::initTestCase() {
    QVERIFY2(isRuffleFolder(ruffleDir()), "Ruffle's files are not in the build tree");
    EndToEndTest::initTestCase();  // the demo server serves the generated movies
}

void TestMovies::cleanup() {
    m_window.reset();
    fx.reset();
    server.setFault(QStringLiteral("/flashmovs/mspace2.swf"), QStringLiteral("clear"));
}

bool TestMovies::startMovieWindow() {
    return startWindow(moviePanelFactory(ruffleDir())) && QTest::qWaitForWindowExposed(w);
}

// After startup the panels show their start movies; swfTwo, hidden with the
// tool view off, is suspended.
void TestMovies::windowStartMovies() {
    QVERIFY(startMovieWindow());
    for (const char *name : {"swfOne", "swfTwo", "swfThree", "swfFour", "swfFive"})
        QVERIFY2(ruffle(QString::fromLatin1(name)), name);
    QWidget *one = find(QStringLiteral("swfOne")), *three = find(QStringLiteral("swfThree")),
            *four = find(QStringLiteral("swfFour")), *five = find(QStringLiteral("swfFive"));
    QTRY_VERIFY_WITH_TIMEOUT(share(one, rgb(demomovies::mspaceColour[0])) > 0.6, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(share(four, rgb(demomovies::vtpro2Frame1)) > 0.6, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(share(three, rgb(demomovies::vtpro1Colour)) > 0.4, 10000);
    QVERIFY(stripRows() >= 7);
    QTRY_VERIFY_WITH_TIMEOUT(stripCovered(five, stripRows()), 10000);
    QVERIFY(!find(QStringLiteral("swfTwo"))->isVisible());
    QTRY_VERIFY(ruffle(QStringLiteral("swfTwo"))->isSuspended());
    QTest::qWait(500);
    QCOMPARE(hiddenPlayersRunning(ruffle(QStringLiteral("swfTwo"))->view()), 0);
    // swfFour stays on its first frame.
    QTest::qWait(1000);
    QVERIFY(share(four, rgb(demomovies::vtpro2Frame1)) > 0.6);
    QVERIFY(share(four, rgb(demomovies::vtpro2Frame2)) < 0.05);
}

// A rotation tick brings movie 2 to both rotating panels, also to the hidden
// swfTwo, which the tool view then shows with it.
void TestMovies::windowRotation() {
    QVERIFY(startMovieWindow());
    RufflePanel *one = ruffle(QStringLiteral("swfOne")), *two = ruffle(QStringLiteral("swfTwo"));
    QVERIFY(one && two);
    QTRY_VERIFY_WITH_TIMEOUT(share(one, rgb(demomovies::mspaceColour[0])) > 0.6, 30000);

    QSignalSpy twoShown(two, &RufflePanel::movieShown);
    tick(QStringLiteral("Timer2"));
    const QString second = server.url(QStringLiteral("/flashmovs/mspace2.swf"));
    QCOMPARE(one->Movie(), second);
    QCOMPARE(two->Movie(), second);
    QTRY_VERIFY_WITH_TIMEOUT(share(one, rgb(demomovies::mspaceColour[1])) > 0.6, 15000);
    // The start movie's own outcome may still arrive first on a busy machine.
    QTRY_VERIFY(!twoShown.isEmpty() && twoShown.last().at(0).toString() == second);
    QTRY_VERIFY(two->isSuspended());

    trigger(QStringLiteral("mnuVTTool"));
    QVERIFY(two->isVisible());
    QTRY_VERIFY(!two->isSuspended());
    QTRY_VERIFY_WITH_TIMEOUT(share(two, rgb(demomovies::mspaceColour[1])) > 0.6, 15000);
}

// The layout pass gives the strip the window's width when the window manager
// makes the window narrower; the strip stays covered.
// While the window is minimised a rotation tick only fetches: the movie page
// stays asleep, also for swfTwo, hidden with the tool view off, and both
// rotating panels take the new movie once the window is restored.
void TestMovies::windowMinimisedTick() {
    QVERIFY(startMovieWindow());
    RufflePanel *one = ruffle(QStringLiteral("swfOne")), *two = ruffle(QStringLiteral("swfTwo"));
    QVERIFY(one && two);
    // Every panel's start movie is in.
    auto settled = [this] {
        for (const char *name : {"swfOne", "swfTwo", "swfThree", "swfFour", "swfFive"}) {
            const RufflePanel *p = ruffle(QString::fromLatin1(name));
            if (p->shownMovies() < 1 || p->isLoading())
                return false;
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(settled(), 30000);
    QWebEnginePage *page = one->view()->page();
    w->showMinimized();
    QTRY_VERIFY(w->isMinimized());
    QTRY_COMPARE(page->lifecycleState(), QWebEnginePage::LifecycleState::Frozen);

    // The panels' fetches end on an access manager of the application's.
    int fetchesEnded = 0;
    QObject watching;
    for (QNetworkAccessManager *nam : qApp->findChildren<QNetworkAccessManager *>())
        connect(nam, &QNetworkAccessManager::finished, &watching, [&] { ++fetchesEnded; });
    QSignalSpy oneShown(one, &RufflePanel::movieShown), twoShown(two, &RufflePanel::movieShown);
    tick(QStringLiteral("Timer2"));
    QTRY_COMPARE(fetchesEnded, 2);
    QCOMPARE(page->lifecycleState(), QWebEnginePage::LifecycleState::Frozen);
    QVERIFY(!one->isLoading() && !two->isLoading());
    QCOMPARE(oneShown.count() + twoShown.count(), 0);

    const QString second = server.url(QStringLiteral("/flashmovs/mspace2.swf"));
    w->showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTRY_VERIFY_WITH_TIMEOUT(!oneShown.isEmpty() && !twoShown.isEmpty(), 10000);
    QCOMPARE(oneShown.last().at(0).toString(), second);
    QCOMPARE(twoShown.last().at(0).toString(), second);
    QTRY_VERIFY_WITH_TIMEOUT(share(one, rgb(demomovies::mspaceColour[1])) > 0.6, 15000);
}

void TestMovies::windowStripFollowsWidth() {
    QVERIFY(startMovieWindow());
    QWidget *five = find(QStringLiteral("swfFive"));
    QTRY_VERIFY_WITH_TIMEOUT(stripCovered(five, stripRows()), 30000);
    const int before = five->width();
    QVERIFY(xdo::run({QStringLiteral("windowsize"), QString::number(w->winId()),
                      QString::number(w->width() - 300), QString::number(w->height())}));
    QTRY_VERIFY_WITH_TIMEOUT(five->width() < before, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(stripCovered(five, stripRows()), 10000);
}

MovieSettings TestMovies::settings(const QString &name, bool play, const QString &scale) {
    MovieSettings s;
    s.Movie = server.url(QStringLiteral("/flashmovs/") + name);
    s.Play = play;
    s.Scale = scale;
    return s;
}

MoviePanel *TestMovies::panel(const MovieSettings &s, int width, int height, const QString &ruffle) {
    m_window = std::make_unique<QWidget>();
    m_window->resize(width + 40, height + 40);
    MoviePanel *p = moviePanelFactory(ruffle)(s, m_window.get());
    p->setGeometry(20, 20, width, height);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return nullptr;
    return p;
}

// A panel shows movie 1, then movie 2 after a Movie write, which returns at once.
void TestMovies::rotationShowsEachMovie() {
    auto *p = qobject_cast<RufflePanel *>(panel(settings(QStringLiteral("mspace1.swf")), 356, 65));
    QVERIFY(p);
    QTRY_VERIFY_WITH_TIMEOUT(share(p, rgb(demomovies::mspaceColour[0])) > 0.6, 30000);

    QSignalSpy shown(p, &RufflePanel::movieShown);
    const QString second = server.url(QStringLiteral("/flashmovs/mspace2.swf"));
    p->setMovie(second);
    QCOMPARE(p->Movie(), second);
    QCOMPARE(shown.count(), 0);  // nothing is waited for
    QTRY_VERIFY_WITH_TIMEOUT(share(p, rgb(demomovies::mspaceColour[1])) > 0.6, 15000);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toString(), second);

    // Two writes in a row: the later one wins.
    p->setMovie(server.url(QStringLiteral("/flashmovs/mspace11.swf")));
    p->setMovie(server.url(QStringLiteral("/flashmovs/mspace12.swf")));
    QTRY_VERIFY_WITH_TIMEOUT(share(p, rgb(demomovies::mspaceColour[11])) > 0.6, 15000);
    QTest::qWait(500);
    QVERIFY(share(p, rgb(demomovies::mspaceColour[11])) > 0.6);
}

void TestMovies::failingMovieKeepsTheOld_data() {
    QTest::addColumn<QString>("fault");  // on mspace2.swf; none: a name the server lacks
    QTest::newRow("missing on the server") << QString();
    QTest::newRow("server error") << QStringLiteral("status500");
    QTest::newRow("not a movie") << QStringLiteral("notnumber");
    QTest::newRow("connection dropped") << QStringLiteral("drop");
    QTest::newRow("server not there") << QStringLiteral("refused");
}

// No error text over the panel: the movie it had stays and keeps playing.
void TestMovies::failingMovieKeepsTheOld() {
    QFETCH(QString, fault);
    auto *p = qobject_cast<RufflePanel *>(panel(settings(QStringLiteral("mspace3.swf")), 356, 65));
    QVERIFY(p);
    const QColor three = rgb(demomovies::mspaceColour[2]);
    QTRY_VERIFY_WITH_TIMEOUT(share(p, three) > 0.6, 30000);

    QString address = server.url(QStringLiteral("/flashmovs/mspace2.swf"));
    if (fault.isEmpty())
        address = server.url(QStringLiteral("/flashmovs/mspace13.swf"));
    else if (fault == QLatin1String("refused"))
        address = QStringLiteral("http://127.0.0.1:%1/flashmovs/mspace2.swf").arg(DemoServer::closedPort());
    else
        server.setFault(QStringLiteral("/flashmovs/mspace2.swf"), fault);
    QSignalSpy failed(p, &RufflePanel::movieFailed);
    p->setMovie(address);
    QCOMPARE(p->Movie(), address);
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 20000);
    QVERIFY(share(p, three) > 0.6);
    QVERIFY(p->isPlayerShown());

    // The next good movie still comes.
    p->setMovie(server.url(QStringLiteral("/flashmovs/mspace4.swf")));
    QTRY_VERIFY_WITH_TIMEOUT(share(p, rgb(demomovies::mspaceColour[3])) > 0.6, 15000);
}

void TestMovies::playSetting_data() {
    QTest::addColumn<bool>("play");
    QTest::newRow("not started") << false;
    QTest::newRow("started") << true;
}

// With Play false the first frame shows, nothing over it, and it stays.
void TestMovies::playSetting() {
    QFETCH(bool, play);
    // swfFour's place in the left column: 1185 x 1935 twips.
    auto *p = qobject_cast<RufflePanel *>(panel(settings(QStringLiteral("VTPro2.swf"), play), 79, 129));
    QVERIFY(p);
    QSignalSpy shown(p, &RufflePanel::movieShown);
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 30000);
    const QColor first = rgb(demomovies::vtpro2Frame1), second = rgb(demomovies::vtpro2Frame2);
    if (play) {
        QTRY_VERIFY_WITH_TIMEOUT(share(p, second) > 0.6, 15000);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(share(p, first) > 0.6, 15000);
    // At four frames a second a running movie would have turned by now.
    for (int i = 0; i < 8; ++i) {
        QTest::qWait(250);
        QVERIFY(share(p, second) < 0.05);
    }
    // The whole stage, centre included, is the movie's own frame: no play button.
    const QImage img = shot(p);
    QVERIFY(near(img.pixel(img.width() / 2, img.height() / 2), first));
    QVERIFY(share(p, first) > 0.75);
}

void TestMovies::exactFitStripFillsItsWidth_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("designed width") << 1001;
    QTest::newRow("narrow window") << 450;
}

// The strip, 8 pixels (120 twips) high, is covered by the movie in every row
// and across its whole width.
void TestMovies::exactFitStripFillsItsWidth() {
    QFETCH(int, width);
    auto *p = qobject_cast<RufflePanel *>(
        panel(settings(QStringLiteral("barbergraphic.swf"), true, QStringLiteral("ExactFit")), width, 8));
    QVERIFY(p);
    QSignalSpy shown(p, &RufflePanel::movieShown);
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(stripCovered(p), 10000);
}

// A hidden panel is frozen, still takes a new movie, and shows it when seen.
void TestMovies::unseenPanelSuspendsAndTakesNewMovies() {
    auto *p = qobject_cast<RufflePanel *>(panel(settings(QStringLiteral("mspace5.swf")), 380, 69));
    QVERIFY(p);
    QTRY_VERIFY_WITH_TIMEOUT(share(p, rgb(demomovies::mspaceColour[4])) > 0.6, 30000);
    QVERIFY(!p->isSuspended());

    p->hide();
    QTRY_VERIFY(p->isSuspended());
    QSignalSpy shown(p, &RufflePanel::movieShown);
    p->setMovie(server.url(QStringLiteral("/flashmovs/mspace6.swf")));
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 15000);
    QTRY_VERIFY(p->isSuspended());
    QTest::qWait(300);
    QCOMPARE(hiddenPlayersRunning(p->view()), 0);

    p->show();
    QVERIFY(!p->isSuspended());
    QTRY_VERIFY_WITH_TIMEOUT(share(p, rgb(demomovies::mspaceColour[5])) > 0.6, 15000);

    // Minimising the window suspends every panel in it. A new movie is
    // fetched but the page stays asleep: the movie goes in on restoring.
    m_window->showMinimized();
    QTRY_VERIFY(p->isSuspended());
    QTRY_VERIFY(p->view()->page()->lifecycleState() == QWebEnginePage::LifecycleState::Frozen);
    // The panels' fetches end on an access manager of the application's;
    // once one has ended, the panel has had the movie.
    int fetchesEnded = 0;
    QObject watching;
    for (QNetworkAccessManager *nam : qApp->findChildren<QNetworkAccessManager *>())
        connect(nam, &QNetworkAccessManager::finished, &watching, [&] { ++fetchesEnded; });
    p->setMovie(server.url(QStringLiteral("/flashmovs/mspace7.swf")));
    QTRY_COMPARE(fetchesEnded, 1);
    QCOMPARE(p->view()->page()->lifecycleState(), QWebEnginePage::LifecycleState::Frozen);
    QCOMPARE(shown.count(), 1);
    m_window->showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTRY_VERIFY(!p->isSuspended());
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 2, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(share(p, rgb(demomovies::mspaceColour[6])) > 0.6, 15000);
}

void TestMovies::createdUnseen_data() {
    QTest::addColumn<bool>("play");
    QTest::addColumn<bool>("panelHidden");  // else only the window is not shown yet
    QTest::newRow("hidden rotating panel") << true << true;
    QTest::newRow("not started, window shown later") << false << false;
}

// Panels are made before the window shows, and swfTwo stays hidden until the
// tool view comes on: a playing movie still loads, and shows once the panel is
// seen; one that is to stay on its first frame loads once it is seen.
void TestMovies::createdUnseen() {
    QFETCH(bool, play);
    QFETCH(bool, panelHidden);
    m_window = std::make_unique<QWidget>();
    m_window->resize(200, 200);
    const MovieSettings s =
        settings(play ? QStringLiteral("mspace1.swf") : QStringLiteral("VTPro2.swf"), play);
    auto *p = qobject_cast<RufflePanel *>(moviePanelFactory(ruffleDir())(s, m_window.get()));
    QVERIFY(p);
    p->setGeometry(10, 10, play ? 180 : 79, play ? 33 : 129);
    QSignalSpy shown(p, &RufflePanel::movieShown);
    if (panelHidden) {
        p->hide();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    // A movie that is to stay on its first frame waits to be seen.
    if (play) {
        QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 30000);
        QTRY_VERIFY(p->isSuspended());
    }
    if (panelHidden) {  // in a window not shown yet the whole page is frozen
        QTest::qWait(300);
        QCOMPARE(hiddenPlayersRunning(p->view()), 0);
    }
    QColor expected = rgb(demomovies::vtpro2Frame1);
    if (play) {
        p->setMovie(server.url(QStringLiteral("/flashmovs/mspace2.swf")));
        QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 2, 15000);
        expected = rgb(demomovies::mspaceColour[1]);
    }
    if (panelHidden) {
        p->show();
    } else {
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    QTRY_VERIFY(!p->isSuspended());
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), play ? 2 : 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(share(p, expected) > 0.6, 15000);
    if (!play) {
        QTest::qWait(1000);
        QVERIFY(share(p, expected) > 0.6);
        QVERIFY(share(p, rgb(demomovies::vtpro2Frame2)) < 0.05);
    }
}

// What a movie asks for from inside a panel: the user's files stay out of
// reach, also through a hard link made inside the player's own folder, while
// the folder's own files (Ruffle and the host page) still load. The panel
// plays from a copy of the build's folder, so that links can be made in it.
void TestMovies::panelPageReadsNoLocalFiles() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString secret = dir.filePath(QStringLiteral("secret.txt"));
    QFile f(secret);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("secret");
    f.close();
    const QString folder = dir.filePath(QStringLiteral("ruffle"));
    QVERIFY(QDir().mkpath(folder));
    const QDir src(ruffleDir());
    for (const QString &name : src.entryList(QDir::Files))
        QVERIFY(QFile::copy(src.filePath(name), folder + u'/' + name));
    auto inFolder = [&](const char *name) { return folder + u'/' + QLatin1String(name); };
    // A new name for the secret, and one of the folder's listed files made
    // another name of it; a file the build didn't put there.
    QCOMPARE(
        ::link(QFile::encodeName(secret).constData(), QFile::encodeName(inFolder("notes.txt")).constData()),
        0);
    QVERIFY(QFile::remove(inFolder("package.json")));
    QCOMPARE(::link(QFile::encodeName(secret).constData(),
                    QFile::encodeName(inFolder("package.json")).constData()),
             0);
    QVERIFY(QFile::copy(inFolder("vtmovie.js"), inFolder("extra.js")));
    QVERIFY(QFile::link(secret, inFolder("LICENSE_MIT.lnk")));

    auto *p = qobject_cast<RufflePanel *>(panel(settings(QStringLiteral("mspace1.swf")), 356, 65, folder));
    QVERIFY(p);
    QSignalSpy shown(p, &RufflePanel::movieShown);
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 30000);

    auto read = [p](const QString &url) -> QString {
        const QString script =
            QStringLiteral(
                "window.vtProbe = 'pending';"
                "fetch('%1').then(r => r.text()).then(t => window.vtProbe = 'read ' + t.length,"
                "                                      () => window.vtProbe = 'refused');")
                .arg(url);
        RealWindowFixture::runJs(p->view()->page(), script);
        QString result;
        for (int i = 0; i < 100; ++i) {
            result = RealWindowFixture::runJs(p->view()->page(), QStringLiteral("window.vtProbe")).toString();
            if (result != QLatin1String("pending"))
                break;
            QTest::qWait(50);
        }
        return result;
    };
    const QString refused = QStringLiteral("refused");
    QCOMPARE(read(QUrl::fromLocalFile(secret).toString()), refused);
    QCOMPARE(read(QStringLiteral("file:///etc/hostname")), refused);
    QCOMPARE(read(QStringLiteral("notes.txt")), refused);        // hard link, a name not listed
    QCOMPARE(read(QStringLiteral("package.json")), refused);     // hard link under a listed name
    QCOMPARE(read(QStringLiteral("extra.js")), refused);         // not the build's
    QCOMPARE(read(QStringLiteral("LICENSE_MIT.lnk")), refused);  // symbolic link out
    QVERIFY(read(QStringLiteral("vtmovie.js")).startsWith(QStringLiteral("read ")));
    QVERIFY(read(QStringLiteral("LICENSE_MIT")).startsWith(QStringLiteral("read ")));
}

// A small compressed movie whose header declares 1 GB never reaches the
// player: the panel refuses it at once and its old movie stays.
void TestMovies::movieBombIsRefused() {
    auto *p = qobject_cast<RufflePanel *>(panel(settings(QStringLiteral("mspace3.swf")), 356, 65));
    QVERIFY(p);
    const QColor three = rgb(demomovies::mspaceColour[2]);
    QTRY_VERIFY_WITH_TIMEOUT(share(p, three) > 0.6, 30000);
    QSignalSpy failed(p, &RufflePanel::movieFailed), shown(p, &RufflePanel::movieShown);
    p->setMovie(server.url(QStringLiteral("/flashmovs/bomb.swf")));
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 10000);
    QCOMPARE(failed.at(0).at(0).toString(), server.url(QStringLiteral("/flashmovs/bomb.swf")));
    // The page holds only the old movie's player: none was made for the bomb.
    QCOMPARE(RealWindowFixture::runJs(p->view()->page(),
                                      QStringLiteral("document.querySelectorAll('ruffle-player').length"))
                 .toInt(),
             1);
    QVERIFY(share(p, three) > 0.6);
    QVERIFY(share(p, rgb(demomovies::bombColour)) < 0.05);
    QCOMPARE(shown.count(), 0);
    QVERIFY(p->isPlayerShown());
}

void TestMovies::nativeMenuPausesAndPlays_data() {
    QTest::addColumn<bool>("play");
    QTest::newRow("playing") << true;
    QTest::newRow("not started") << false;
}

// A right click opens the panel's own menu; Pause stops the movie, Play goes
// on. A movie not started stays on its first frame until Play starts it.
void TestMovies::nativeMenuPausesAndPlays() {
    QFETCH(bool, play);
    auto *p = qobject_cast<RufflePanel *>(panel(settings(QStringLiteral("VTPro2.swf"), play), 79, 129));
    QVERIFY(p);
    QSignalSpy shown(p, &RufflePanel::movieShown);
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 30000);
    QWidget *target = p->view()->focusProxy();
    QVERIFY(target);

    auto choose = [&](const QString &caption) {
        QTest::mouseClick(target, Qt::RightButton, {}, QPoint(40, 60));
        QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QAction *action = nullptr;
        for (QAction *a : menu->actions())
            if (a->text() == caption)
                action = a;
        QVERIFY2(action, qPrintable(caption));
        action->trigger();
        menu->close();
    };
    const QColor first = rgb(demomovies::vtpro2Frame1), second = rgb(demomovies::vtpro2Frame2);
    if (play) {
        choose(QStringLiteral("Pause"));
        if (QTest::currentTestFailed())
            return;
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(share(p, first) > 0.6, 5000);
    }
    // Paused: the frame on screen stays (running, it would turn every 250 ms).
    QTest::qWait(300);
    const QImage before = shot(p);
    for (int i = 0; i < 7; ++i) {
        QTest::qWait(130);
        QCOMPARE(shot(p), before);
    }

    choose(QStringLiteral("Play"));
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(share(p, first) > 0.6, 3000);
    QTRY_VERIFY_WITH_TIMEOUT(share(p, second) > 0.6, 3000);
}

// Until the person clicks a movie the players get no audio (a player that
// can't start its audio waits before it shows its movie); after a click the
// next movie gets its audio and plays with sound.
void TestMovies::soundOnceClicked() {
    auto *p = qobject_cast<RufflePanel *>(panel(settings(QStringLiteral("mspace1.swf")), 356, 65));
    QVERIFY(p);
    QSignalSpy shown(p, &RufflePanel::movieShown);
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 30000);
    const QString audio = QStringLiteral(
        "(() => { try { new AudioContext().close(); return 'audio'; }"
        " catch (e) { return 'none'; } })()");
    QCOMPARE(RealWindowFixture::runJs(p->view()->page(), audio).toString(), QStringLiteral("none"));

    QWidget *target = p->view()->focusProxy();
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(40, 30));
    QTRY_COMPARE(RealWindowFixture::runJs(p->view()->page(), audio).toString(), QStringLiteral("audio"));
    p->setMovie(server.url(QStringLiteral("/flashmovs/mspace2.swf")));
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 2, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(share(p, rgb(demomovies::mspaceColour[1])) > 0.6, 15000);
}

// The panels' movies play in one page laid over the window; the window's
// other controls still show and take real clicks: beside a panel, over one
// (stacked above it), and once moved onto one. The movie still shows where
// nothing covers it, and a panel's right click still opens its menu.
void TestMovies::controlsAroundAndAbovePanelsStayReachable() {
    m_window = std::make_unique<QWidget>();
    m_window->resize(500, 200);
    MoviePanel *p = moviePanelFactory(ruffleDir())(settings(QStringLiteral("mspace1.swf")), m_window.get());
    p->setGeometry(20, 20, 356, 65);
    auto *beside = new QPushButton(QStringLiteral("Beside"), m_window.get());
    beside->setGeometry(20, 120, 100, 30);
    auto *above = new QPushButton(QStringLiteral("Above"), m_window.get());
    above->setGeometry(260, 30, 100, 30);
    auto *mover = new QPushButton(QStringLiteral("Mover"), m_window.get());
    mover->setGeometry(380, 120, 100, 30);
    int besideClicks = 0, aboveClicks = 0, moverClicks = 0;
    connect(beside, &QPushButton::clicked, [&] { ++besideClicks; });
    connect(above, &QPushButton::clicked, [&] { ++aboveClicks; });
    connect(mover, &QPushButton::clicked, [&] { ++moverClicks; });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto *ruffle = qobject_cast<RufflePanel *>(p);
    QVERIFY(ruffle);
    QSignalSpy shown(ruffle, &RufflePanel::movieShown);
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 30000);

    // The movie fills the panel but for the button stacked above it.
    const QColor movie = rgb(demomovies::mspaceColour[0]);
    QTRY_VERIFY_WITH_TIMEOUT(share(p, movie) > 0.6, 10000);
    QCOMPARE(share(above, movie), 0.0);

    auto realClick = [](QWidget *w) {
        QVERIFY(xdo::moveTo(w->mapToGlobal(w->rect().center())));
        QVERIFY(xdo::click());
    };
    realClick(beside);
    QTRY_COMPARE(besideClicks, 1);
    realClick(above);
    QTRY_COMPARE(aboveClicks, 1);

    // Moved onto the panel, a control shows and answers there too.
    mover->move(60, 40);
    QTRY_COMPARE(share(mover, movie), 0.0);
    realClick(mover);
    QTRY_COMPARE(moverClicks, 1);
    QTRY_VERIFY(share(p, movie) > 0.4);

    // The panel still has its own menu where the movie shows.
    QVERIFY(xdo::moveTo(p->mapToGlobal(QPoint(10, 10))));
    QVERIFY(xdo::click(3));
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    QApplication::activePopupWidget()->close();
}

void TestMovies::fallbackWithoutRuffle_data() {
    QTest::addColumn<QStringList>("files");  // copied from the build's Ruffle folder
    QTest::addColumn<bool>("brokenLoader");
    QTest::newRow("no folder") << QStringList() << false;
    QTest::newRow("host page only") << QStringList{QStringLiteral("vtmovie.html"),
                                                   QStringLiteral("vtmovie.js")}
                                    << false;
    QTest::newRow("player cannot start") << QStringList{QStringLiteral("*")} << true;
}

// Without Ruffle the panel shows the movie's address, and follows Movie writes.
void TestMovies::fallbackWithoutRuffle() {
    QFETCH(QStringList, files);
    QFETCH(bool, brokenLoader);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString folder = dir.filePath(QStringLiteral("ruffle"));
    if (!files.isEmpty()) {
        QVERIFY(QDir().mkpath(folder));
        const QDir src(ruffleDir());
        for (const QString &f : src.entryList(files, QDir::Files))
            QVERIFY(QFile::copy(src.filePath(f), folder + QLatin1Char('/') + f));
        if (brokenLoader) {
            QFile loader(folder + QStringLiteral("/ruffle.js"));
            QVERIFY(loader.open(QIODevice::WriteOnly | QIODevice::Truncate));
            loader.write("throw new Error('no player');\n");
        }
    }
    const MovieSettings s = settings(QStringLiteral("mspace8.swf"));
    MoviePanel *p = panel(s, 356, 65, folder);
    QVERIFY(p);
    auto *label = p->findChild<QLabel *>();
    QVERIFY(label);
    auto *ruffle = qobject_cast<RufflePanel *>(p);
    QCOMPARE(ruffle != nullptr, brokenLoader);
    if (ruffle)
        QTRY_VERIFY_WITH_TIMEOUT(!ruffle->isPlayerShown(), 20000);
    QTRY_VERIFY(label->isVisible());
    QCOMPARE(label->text(), s.Movie);
    const QString next = server.url(QStringLiteral("/flashmovs/mspace9.swf"));
    p->setMovie(next);
    QCOMPARE(label->text(), next);
    QCOMPARE(p->Movie(), next);
    // The address is drawn (once the screen has caught up): the panel is not an empty area.
    auto drawn = [&] {
        const QImage img = shot(p);
        return img.pixel(0, 0) != img.pixel(img.width() / 4, img.height() / 2) ||
               share(p, QColor(img.pixel(0, 0))) < 0.999;
    };
    QTRY_VERIFY_WITH_TIMEOUT(drawn(), 5000);
}

int main(int argc, char **argv) {
    prepareWebEngine();  // as the program's main() does
    QApplication app(argc, argv);
    TestMovies test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_movies.moc"
