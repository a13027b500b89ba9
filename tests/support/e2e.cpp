#include "e2e.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

RealWindowFixture::RealWindowFixture(const QString &publisherUrl, const QString &homeUrl) {
    store = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("config/Vantrel/registry.ini")));
    programFolder = QDir::toNativeSeparators(dir.filePath(QStringLiteral("program")));
    const QString app = settingkeys::appNameFor(programFolder);
    using settingkeys::HomeUrl, settingkeys::PublisherUrl;
    store->saveSetting(app, PublisherUrl.section, PublisherUrl.name, publisherUrl);
    store->saveSetting(app, HomeUrl.section, HomeUrl.name,
                       homeUrl.isEmpty() ? publisherUrl + QStringLiteral("/net/home") : homeUrl);
    store->sync();
    inet.connectTimeoutMs = 2000;
    inet.totalTimeoutMs = 5000;
}

RealWindowFixture::~RealWindowFixture() {
    m_window.reset();
}

VTPro3 *RealWindowFixture::start() {
    Platform p = basePlatform(store.get(), &inet, &boxes, &keystroke, programFolder);
    p.newBrowser = [this](QWidget *parent) -> WebBrowser * {
        return new WebEngineBrowser(parent, &pageDialogs);
    };
    if (newMoviePanel)
        p.newMoviePanel = newMoviePanel;
    m_window = std::make_unique<VTPro3>(p);
    window = m_window.get();
    QSignalSpy loaded(main(), &WebBrowser::DownloadComplete);
    window->Form_Load();
    window->show();
    window->activateWindow();
    window->raise();
    if (!QTest::qWaitForWindowExposed(window, 10000))
        qWarning("window not exposed");
    if (loaded.isEmpty())
        loaded.wait(15000);
    // Under Xvfb key presses reach only the active window.
    if (!QTest::qWaitFor([this] { return window->isActiveWindow(); }, 10000))
        qWarning("window not active");
    return window;
}

WebEngineBrowser *RealWindowFixture::main() const {
    return find<WebEngineBrowser>(QStringLiteral("wbBro1"));
}
WebEngineBrowser *RealWindowFixture::small() const {
    return find<WebEngineBrowser>(QStringLiteral("wbBro2"));
}

QVariant RealWindowFixture::runJs(WebEngineBrowser *browser, const QString &script, int timeoutMs) {
    return runJs(browser->view()->page(), script, timeoutMs);
}

QVariant RealWindowFixture::runJs(QWebEnginePage *page, const QString &script, int timeoutMs) {
    // A script that doesn't answer in time still answers later (at the latest
    // when the page goes), so the answer must not live on this stack.
    struct Answer {
        QVariant result;
        bool done = false;
    };
    auto answer = std::make_shared<Answer>();
    page->runJavaScript(script, [answer](const QVariant &v) {
        answer->result = v;
        answer->done = true;
    });
    QElapsedTimer t;
    t.start();
    while (!answer->done && t.elapsed() < timeoutMs)
        QTest::qWait(20);
    return answer->result;
}

bool RealWindowFixture::waitForUrl(const QString &part, int timeoutMs) {
    // The view's url() changes before the new document arrives, so the page itself
    // is asked which document it has finished loading.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        if (!main()->view()->page()->isLoading()) {
            const QString href =
                runJs(main(), QStringLiteral("document.readyState === 'complete' ? location.href : ''"), 1000)
                    .toString();
            if (href.contains(part))
                return true;
        }
        QTest::qWait(50);
    }
    return false;
}

QString buildRuffleFolder() {
    return qEnvironmentVariable("VT_BUILD_DIR", QStringLiteral(".")) + QStringLiteral("/ruffle");
}

QProcessEnvironment privateHomeEnvironment(const QString &root) {
    const QDir dir(root);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const std::pair<const char *, const char *> folders[] = {{"HOME", "home"},
                                                             {"XDG_CONFIG_HOME", "config"},
                                                             {"XDG_DATA_HOME", "data"},
                                                             {"XDG_CACHE_HOME", "cache"},
                                                             {"XDG_STATE_HOME", "state"}};
    for (const auto &[name, folder] : folders) {
        if (!dir.mkpath(QString::fromLatin1(folder)))
            return {};
        env.insert(QString::fromLatin1(name), dir.filePath(QString::fromLatin1(folder)));
    }
    return env;
}

bool closeProgram(QProcess &program, const QString &window) {
    xdo::run({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    xdo::key(QStringLiteral("alt+F4"));
    const bool ended = program.waitForFinished(20000);
    if (!ended) {
        program.kill();
        program.waitForFinished(5000);
    }
    const bool clean = ended && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
    if (!clean)
        qWarning("the program %s",
                 !ended ? "did not end within 20 s of Alt+F4" : "did not end cleanly on closing");
    return clean;
}

namespace xdo {
namespace {

// XF86Launch9: a key of the X server's keymap that means nothing to the
// program or the test pages.
constexpr quint32 kMarkerKeysym = 0x1008FF49;

// Counts the releases of the marker key that the X server delivers to the
// program's windows. The window system hands each key event to the QWindow
// first, so every release is counted once.
class MarkerCounter : public QObject {
public:
    MarkerCounter() { qApp->installEventFilter(this); }
    qint64 seen = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched->isWindowType() && event->type() == QEvent::KeyRelease &&
            static_cast<QKeyEvent *>(event)->nativeVirtualKey() == kMarkerKeysym)
            ++seen;
        return false;
    }
};

}  // namespace

bool run(const QStringList &args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
bool moveTo(QPoint global) {
    return run({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}
bool click(int button) {
    return run({QStringLiteral("click"), QString::number(button)});
}
bool key(const QString &keysym) {
    return run({QStringLiteral("key"), keysym});
}
bool handled(int timeoutMs) {
    // The X server delivers input in the order it was sent: once a key sent
    // after everything else comes in, all before it has come in and has been
    // handled.
    static auto *marker = new MarkerCounter;
    const qint64 before = marker->seen;
    if (!key(QStringLiteral("XF86Launch9")))
        return false;
    if (!QTest::qWaitFor([&] { return marker->seen > before; }, timeoutMs))
        return false;
    // The marker was counted on its way in; one more turn of the event loop
    // finishes its delivery.
    QCoreApplication::processEvents();
    return true;
}

QStringList lines(const QStringList &args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(5000);
    return QString::fromLatin1(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

QMap<QString, int> windowGeometry(const QString &window) {
    QMap<QString, int> g;
    for (const QString &line :
         lines({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}))
        if (line.contains(u'='))
            g[line.section(u'=', 0, 0)] = line.section(u'=', 1).toInt();
    return g;
}

QStringList windowsOf(qint64 pid, const QString &title) {
    QStringList args{QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--pid"), QString::number(pid)};
    if (!title.isEmpty())
        args << QStringLiteral("--name") << QStringLiteral("^%1$").arg(title);
    return lines(args);
}

QString mainWindowOf(qint64 pid) {
    QString window;
    int largest = 0;
    for (const QString &w : windowsOf(pid)) {
        const QMap<QString, int> g = windowGeometry(w.trimmed());
        const int area = g.value(QStringLiteral("WIDTH")) * g.value(QStringLiteral("HEIGHT"));
        if (g.value(QStringLiteral("WIDTH")) > 400 && area > largest) {
            largest = area;
            window = w.trimmed();
        }
    }
    return window;
}
}  // namespace xdo
