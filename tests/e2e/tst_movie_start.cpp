// The window as the program opens it: the movie players and the small browser
// (hidden while the tool view is off) wait while the main browser loads its
// first page, and start once it has loaded or a short delay has passed,
// whichever comes first; then the movies play and the small browser has its
// page as always.
#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "app/launch.h"
#include "app/vtpro3.h"
#include "demoserver.h"
#include "e2e.h"
#include "ruffle/moviefactory.h"
#include "ruffle/rufflepanel.h"

namespace {

QString ruffleDir() {
    return qEnvironmentVariable("VT_BUILD_DIR", QStringLiteral(".")) + QStringLiteral("/ruffle");
}

const QStringList kPanels{QStringLiteral("swfOne"), QStringLiteral("swfTwo"), QStringLiteral("swfThree"),
                          QStringLiteral("swfFour"), QStringLiteral("swfFive")};

}  // namespace

class TstMovieStart : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void playersWaitForTheFirstPage_data();
    void playersWaitForTheFirstPage();

private:
    QList<RufflePanel *> panels() const;
    int started() const;

    std::unique_ptr<DemoServer> m_server;
    std::unique_ptr<RealWindowFixture> m_fx;
    std::unique_ptr<VTPro3> m_window;
};

void TstMovieStart::initTestCase() {
    QVERIFY2(isRuffleFolder(ruffleDir()), "Ruffle's files are not in the build tree");
    m_server = std::make_unique<DemoServer>(
        QStringList{QStringLiteral("--movies"), QStringLiteral(VT_DEMO_MOVIES_DIR)});
    QVERIFY(m_server->start(600));
}

void TstMovieStart::cleanup() {
    m_window.reset();
    m_fx.reset();
    m_server->setFault(QStringLiteral("/net/home"), QStringLiteral("clear"));
}

QList<RufflePanel *> TstMovieStart::panels() const {
    QList<RufflePanel *> out;
    for (const QString &name : kPanels)
        out << qobject_cast<RufflePanel *>(findControl<MoviePanel>(m_window.get(), name));
    return out;
}

int TstMovieStart::started() const {
    int n = 0;
    for (RufflePanel *p : panels())
        n += p && p->isStarted();
    return n;
}

void TstMovieStart::playersWaitForTheFirstPage_data() {
    QTest::addColumn<bool>("pageHangs");
    QTest::newRow("page loads") << false;
    QTest::newRow("page never finishes") << true;
}

// Until the main page has loaded (or the delay has passed) no player has
// started and the small browser has asked for nothing; then all five start,
// the movies reach the screen and the small browser loads its page.
void TstMovieStart::playersWaitForTheFirstPage() {
    QFETCH(bool, pageHangs);
    if (pageHangs)
        m_server->setFault(QStringLiteral("/net/home"), QStringLiteral("hang"));
    m_fx = std::make_unique<RealWindowFixture>(m_server->baseUrl());
    Platform platform =
        basePlatform(m_fx->store.get(), &m_fx->inet, &m_fx->boxes, &m_fx->keystroke, m_fx->programFolder);
    platform.newBrowser = [](QWidget *parent) -> WebBrowser * { return new WebEngineBrowser(parent); };
    platform.newMoviePanel = moviePanelFactory(ruffleDir());

    QElapsedTimer since;
    since.start();
    m_window = openMainWindow(platform);
    QVERIFY(m_window->isVisible());
    QCOMPARE(panels().count(nullptr), 0);
    QCOMPARE(started(), 0);

    // What the players find when the main page has loaded.
    auto *main = findControl<WebBrowser>(m_window.get(), QStringLiteral("wbBro1"));
    auto *small = findControl<WebBrowser>(m_window.get(), QStringLiteral("wbBro2"));
    QSignalSpy smallBegun(small, &WebBrowser::DownloadBegin);
    QSignalSpy smallDone(small, &WebBrowser::DownloadComplete);
    QCOMPARE(small->LocationURL(), m_server->baseUrl() + QStringLiteral("/msqzt.htm"));
    int startedAtFirstPage = -1;
    int smallBegunAtFirstPage = -1;
    qint64 firstPageMs = -1;
    QObject watching;
    connect(main, &WebBrowser::DownloadComplete, &watching, [&] {
        if (firstPageMs < 0) {
            firstPageMs = since.elapsed();
            startedAtFirstPage = started();
            smallBegunAtFirstPage = int(smallBegun.count());
        }
    });
    QSignalSpy shown(panels().first(), &RufflePanel::movieShown);

    if (pageHangs) {
        // Nothing starts them but the delay.
        QTest::qWait(kMovieStartDelayMs / 2);
        if (since.elapsed() < kMovieStartDelayMs) {
            QCOMPARE(started(), 0);
            QCOMPARE(smallBegun.count(), 0);
        }
        QTRY_COMPARE_WITH_TIMEOUT(started(), kPanels.size(), 5000);
        QVERIFY(since.elapsed() >= kMovieStartDelayMs);
        QCOMPARE(firstPageMs, -1);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(firstPageMs >= 0, 15000);
        QCOMPARE(startedAtFirstPage, kPanels.size());
        QCOMPARE(smallBegunAtFirstPage, 0);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!smallDone.isEmpty(), 15000);
    QCOMPARE(small->LocationURL(), m_server->baseUrl() + QStringLiteral("/msqzt.htm"));
    QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 30000);
}

int main(int argc, char **argv) {
    prepareWebEngine();  // as the program's main() does
    QApplication app(argc, argv);
    TstMovieStart test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_movie_start.moc"
