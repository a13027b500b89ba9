// The movie panels with the real Qt WebEngine and Ruffle, against a movie
// server on loopback started here. Needs a display (Xvfb).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>
#include <QWindow>

#include <httplib.h>

#include <memory>
#include <thread>

#include "demomovies.h"
#include "moviefactory.h"
#include "rufflepanel.h"

#ifndef VT_RUFFLE_DIR
#error "VT_RUFFLE_DIR must name the build's Ruffle folder"
#endif
#ifndef VT_DEMO_MOVIES_DIR
#error "VT_DEMO_MOVIES_DIR must name the folder of the generated demo movies"
#endif

namespace {

QColor rgb(const swf::Rgb &c) { return QColor(c.r, c.g, c.b); }

bool near(QRgb p, const QColor &c, int tolerance = 24) {
    return qAbs(qRed(p) - c.red()) <= tolerance && qAbs(qGreen(p) - c.green()) <= tolerance &&
           qAbs(qBlue(p) - c.blue()) <= tolerance;
}

// What the panel shows on the screen, read back from the X server.
QImage shot(QWidget *w) {
    QWidget *top = w->window();
    const QPoint at = w->mapTo(top, QPoint(0, 0));
    QScreen *screen = top->windowHandle()->screen();
    return screen->grabWindow(top->winId(), at.x(), at.y(), w->width(), w->height()).toImage();
}

// Share of the panel's pixels in colour c.
double share(QWidget *w, const QColor &c) {
    const QImage img = shot(w);
    if (img.isNull() || img.width() == 0) return 0;
    qint64 hits = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) hits += near(img.pixel(x, y), c);
    return double(hits) / (double(img.width()) * img.height());
}

// A loopback server for the publisher's movies, with a few faults.
class MovieServer {
public:
    MovieServer() {
        m_server.Get(R"(/flashmovs/([A-Za-z0-9_.]+))", [](const httplib::Request &req, httplib::Response &res) {
            const QString name = QString::fromStdString(req.matches[1]);
            if (name == QLatin1String("notamovie.swf")) {
                res.set_content("<html>Not found</html>", "text/html");
                return;
            }
            QFile f(QStringLiteral(VT_DEMO_MOVIES_DIR "/") + name);
            if (!f.open(QIODevice::ReadOnly)) {
                res.status = 404;
                return;
            }
            const QByteArray data = f.readAll();
            res.set_content(std::string(data.constData(), size_t(data.size())), "application/x-shockwave-flash");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~MovieServer() {
        m_server.stop();
        m_thread.join();
    }
    QString url(const QString &name) const {
        return QStringLiteral("http://127.0.0.1:%1/flashmovs/%2").arg(m_port).arg(name);
    }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

}  // namespace

class TstMovies : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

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
    void nativeMenuPausesAndPlays();
    void fallbackWithoutRuffle_data();
    void fallbackWithoutRuffle();

private:
    // A window holding one panel of w x h pixels.
    MoviePanel *panel(const MovieSettings &s, int w, int h, const QString &ruffle = QStringLiteral(VT_RUFFLE_DIR));
    MovieSettings settings(const QString &name, bool play = true, const QString &scale = QStringLiteral("ShowAll"));

    std::unique_ptr<MovieServer> m_server;
    std::unique_ptr<QWidget> m_window;
};

void TstMovies::initTestCase() {
    QVERIFY2(isRuffleFolder(QStringLiteral(VT_RUFFLE_DIR)), "Ruffle's files are not in the build tree");
    m_server = std::make_unique<MovieServer>();
}

void TstMovies::cleanup() { m_window.reset(); }

MovieSettings TstMovies::settings(const QString &name, bool play, const QString &scale) {
    MovieSettings s;
    s.Movie = m_server->url(name);
    s.Play = play;
    s.Scale = scale;
    return s;
}

MoviePanel *TstMovies::panel(const MovieSettings &s, int w, int h, const QString &ruffle) {
    m_window = std::make_unique<QWidget>();
    m_window->resize(w + 40, h + 40);
    MoviePanel *p = moviePanelFactory(ruffle)(s, m_window.get());
    p->setGeometry(20, 20, w, h);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get())) return nullptr;
    return p;
}

// A panel shows movie 1, then movie 2 after a Movie write, which returns at once.
void TstMovies::rotationShowsEachMovie() {
    auto *p = qobject_cast<RufflePanel *>(panel(settings(QStringLiteral("mspace1.swf")), 356, 65));
    QVERIFY(p);
    QTRY_VERIFY_WITH_TIMEOUT(share(p, rgb(demomovies::mspaceColour[0])) > 0.6, 30000);

    QSignalSpy shown(p, &RufflePanel::movieShown);
    const QString second = m_server->url(QStringLiteral("mspace2.swf"));
    p->setMovie(second);
    QCOMPARE(p->Movie(), second);
    QCOMPARE(shown.count(), 0);  // nothing is waited for
    QTRY_VERIFY_WITH_TIMEOUT(share(p, rgb(demomovies::mspaceColour[1])) > 0.6, 15000);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toString(), second);

    // Two writes in a row: the later one wins.
    p->setMovie(m_server->url(QStringLiteral("mspace11.swf")));
    p->setMovie(m_server->url(QStringLiteral("mspace12.swf")));
    QTRY_VERIFY_WITH_TIMEOUT(share(p, rgb(demomovies::mspaceColour[11])) > 0.6, 15000);
    QTest::qWait(500);
    QVERIFY(share(p, rgb(demomovies::mspaceColour[11])) > 0.6);
}

void TstMovies::failingMovieKeepsTheOld_data() {
    QTest::addColumn<QString>("address");
    QTest::newRow("missing on the server") << QStringLiteral("mspace13.swf");
    QTest::newRow("not a movie") << QStringLiteral("notamovie.swf");
    QTest::newRow("server not there") << QStringLiteral("http://127.0.0.1:9/flashmovs/mspace2.swf");
}

// No error text over the panel: the movie it had stays and keeps playing.
void TstMovies::failingMovieKeepsTheOld() {
    QFETCH(QString, address);
    auto *p = qobject_cast<RufflePanel *>(panel(settings(QStringLiteral("mspace3.swf")), 356, 65));
    QVERIFY(p);
    const QColor three = rgb(demomovies::mspaceColour[2]);
    QTRY_VERIFY_WITH_TIMEOUT(share(p, three) > 0.6, 30000);

    QSignalSpy failed(p, &RufflePanel::movieFailed);
    const QString full = address.startsWith(QLatin1String("http")) ? address : m_server->url(address);
    p->setMovie(full);
    QCOMPARE(p->Movie(), full);
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 20000);
    QVERIFY(share(p, three) > 0.6);
    QVERIFY(p->isPlayerShown());

    // The next good movie still comes.
    p->setMovie(m_server->url(QStringLiteral("mspace4.swf")));
    QTRY_VERIFY_WITH_TIMEOUT(share(p, rgb(demomovies::mspaceColour[3])) > 0.6, 15000);
}

void TstMovies::playSetting_data() {
    QTest::addColumn<bool>("play");
    QTest::newRow("not started") << false;
    QTest::newRow("started") << true;
}

// With Play false the first frame shows, nothing over it, and it stays.
void TstMovies::playSetting() {
    QFETCH(bool, play);
    // swfFour's place in the left column: 1185 x 1935 twips.
    auto *p = qobject_cast<RufflePanel *>(panel(settings(QStringLiteral("VTPro2.swf"), play), 79, 129));
    QVERIFY(p);
    QSignalSpy shown(p, &RufflePanel::movieShown);
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 30000);
    const QColor first = rgb(demomovies::vtpro2Frame1), second = rgb(demomovies::vtpro2Frame2);
    if (play) {
        QTRY_VERIFY_WITH_TIMEOUT(share(p, second) > 0.6, 5000);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(share(p, first) > 0.6, 5000);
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

void TstMovies::exactFitStripFillsItsWidth_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("designed width") << 1001;
    QTest::newRow("narrow window") << 450;
}

// The strip, 8 pixels (120 twips) high, is covered by the movie in every row
// and across its whole width.
void TstMovies::exactFitStripFillsItsWidth() {
    QFETCH(int, width);
    auto *p = qobject_cast<RufflePanel *>(
        panel(settings(QStringLiteral("barbergraphic.swf"), true, QStringLiteral("ExactFit")), width, 8));
    QVERIFY(p);
    QSignalSpy shown(p, &RufflePanel::movieShown);
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 30000);
    const QColor stripe = rgb(demomovies::barberStripe), ground = rgb(demomovies::barberGround);
    // A stripe period is 600 of the movie's 15015 twips, so any run of columns
    // a tenth of the width holds both colours in each row.
    const int run = qMax(1, width / 10);
    auto covered = [&] {
        const QImage img = shot(p);
        if (img.height() != 8 || img.width() != width) return false;
        for (int y = 0; y < 8; ++y) {
            for (int x0 = 0; x0 + run <= width; x0 += run) {
                bool red = false, white = false;
                for (int x = x0; x < x0 + run; ++x) {
                    red = red || near(img.pixel(x, y), stripe, 60);
                    white = white || near(img.pixel(x, y), ground, 60);
                }
                if (!red || !white) return false;
            }
            const QRgb last = img.pixel(width - 1, y);
            if (!near(last, stripe, 90) && !near(last, ground, 90)) return false;
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(covered(), 10000);
}

// A hidden panel is frozen, still takes a new movie, and shows it when seen.
void TstMovies::unseenPanelSuspendsAndTakesNewMovies() {
    auto *p = qobject_cast<RufflePanel *>(panel(settings(QStringLiteral("mspace5.swf")), 380, 69));
    QVERIFY(p);
    QTRY_VERIFY_WITH_TIMEOUT(share(p, rgb(demomovies::mspaceColour[4])) > 0.6, 30000);
    QVERIFY(!p->isSuspended());

    p->hide();
    QTRY_VERIFY(p->isSuspended());
    QSignalSpy shown(p, &RufflePanel::movieShown);
    p->setMovie(m_server->url(QStringLiteral("mspace6.swf")));
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 15000);
    QTRY_VERIFY(p->isSuspended());

    p->show();
    QVERIFY(!p->isSuspended());
    QTRY_VERIFY_WITH_TIMEOUT(share(p, rgb(demomovies::mspaceColour[5])) > 0.6, 5000);

    // Minimising the window suspends every panel in it, restoring resumes.
    m_window->showMinimized();
    QTRY_VERIFY(p->isSuspended());
    p->setMovie(m_server->url(QStringLiteral("mspace7.swf")));
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 2, 15000);
    m_window->showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTRY_VERIFY(!p->isSuspended());
    QTRY_VERIFY_WITH_TIMEOUT(share(p, rgb(demomovies::mspaceColour[6])) > 0.6, 5000);
}

void TstMovies::createdUnseen_data() {
    QTest::addColumn<bool>("play");
    QTest::addColumn<bool>("panelHidden");  // else only the window is not shown yet
    QTest::newRow("hidden rotating panel") << true << true;
    QTest::newRow("not started, window shown later") << false << false;
}

// Panels are made before the window shows, and swfTwo stays hidden until the
// tool view comes on: the movie still loads, and shows once the panel is seen.
void TstMovies::createdUnseen() {
    QFETCH(bool, play);
    QFETCH(bool, panelHidden);
    m_window = std::make_unique<QWidget>();
    m_window->resize(200, 200);
    const MovieSettings s = settings(play ? QStringLiteral("mspace1.swf") : QStringLiteral("VTPro2.swf"), play);
    auto *p = qobject_cast<RufflePanel *>(moviePanelFactory(QStringLiteral(VT_RUFFLE_DIR))(s, m_window.get()));
    QVERIFY(p);
    p->setGeometry(10, 10, play ? 180 : 79, play ? 33 : 129);
    QSignalSpy shown(p, &RufflePanel::movieShown);
    if (panelHidden) {
        p->hide();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 30000);
    QTRY_VERIFY(p->isSuspended());
    QColor expected = rgb(demomovies::vtpro2Frame1);
    if (play) {
        p->setMovie(m_server->url(QStringLiteral("mspace2.swf")));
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
    QTRY_VERIFY_WITH_TIMEOUT(share(p, expected) > 0.6, 5000);
    if (!play) {
        QTest::qWait(1000);
        QVERIFY(share(p, expected) > 0.6);
        QVERIFY(share(p, rgb(demomovies::vtpro2Frame2)) < 0.05);
    }
}

// A right click opens the panel's own menu; Pause stops the movie, Play goes on.
void TstMovies::nativeMenuPausesAndPlays() {
    auto *p = qobject_cast<RufflePanel *>(panel(settings(QStringLiteral("VTPro2.swf")), 79, 129));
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
            if (a->text() == caption) action = a;
        QVERIFY2(action, qPrintable(caption));
        action->trigger();
        menu->close();
    };
    choose(QStringLiteral("Pause"));
    if (QTest::currentTestFailed()) return;
    // Paused: the frame on screen stays (running, it would turn every 250 ms).
    QTest::qWait(300);
    const QImage before = shot(p);
    for (int i = 0; i < 7; ++i) {
        QTest::qWait(130);
        QCOMPARE(shot(p), before);
    }

    choose(QStringLiteral("Play"));
    if (QTest::currentTestFailed()) return;
    const QColor first = rgb(demomovies::vtpro2Frame1), second = rgb(demomovies::vtpro2Frame2);
    QTRY_VERIFY_WITH_TIMEOUT(share(p, first) > 0.6, 3000);
    QTRY_VERIFY_WITH_TIMEOUT(share(p, second) > 0.6, 3000);
}

void TstMovies::fallbackWithoutRuffle_data() {
    QTest::addColumn<QStringList>("files");  // copied from the build's Ruffle folder
    QTest::addColumn<bool>("brokenLoader");
    QTest::newRow("no folder") << QStringList() << false;
    QTest::newRow("host page only") << QStringList{QStringLiteral("vtmovie.html"), QStringLiteral("vtmovie.js")} << false;
    QTest::newRow("player cannot start") << QStringList{QStringLiteral("*")} << true;
}

// Without Ruffle the panel shows the movie's address, and follows Movie writes.
void TstMovies::fallbackWithoutRuffle() {
    QFETCH(QStringList, files);
    QFETCH(bool, brokenLoader);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString folder = dir.filePath(QStringLiteral("ruffle"));
    if (!files.isEmpty()) {
        QVERIFY(QDir().mkpath(folder));
        const QDir src(QStringLiteral(VT_RUFFLE_DIR));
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
    if (ruffle) QTRY_VERIFY_WITH_TIMEOUT(!ruffle->isPlayerShown(), 20000);
    QTRY_VERIFY(label->isVisible());
    QCOMPARE(label->text(), s.Movie);
    const QString next = m_server->url(QStringLiteral("mspace9.swf"));
    p->setMovie(next);
    QCOMPARE(label->text(), next);
    QCOMPARE(p->Movie(), next);
    // The address is drawn: the panel is not an empty area.
    const QImage img = shot(p);
    QVERIFY(img.pixel(0, 0) != img.pixel(img.width() / 4, img.height() / 2) ||
            share(p, QColor(img.pixel(0, 0))) < 0.999);
}

int main(int argc, char **argv) {
    prepareMovieEngine();
    QApplication app(argc, argv);
    TstMovies test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_movies.moc"
