#include "e2e.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

RealWindowFixture::RealWindowFixture(const QString &publisherUrl, const QString &homeUrl) {
    store = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("config/Vantrel/registry.ini")));
    programFolder = QDir::toNativeSeparators(dir.filePath(QStringLiteral("program")));
    const QString app = programFolder + QStringLiteral("\\RegistrySettings");
    store->saveSetting(app, QStringLiteral("Config"), QStringLiteral("PublisherUrl"), publisherUrl);
    store->saveSetting(app, QStringLiteral("Config"), QStringLiteral("HomeUrl"),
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
    p.newBrowser = [](QWidget *parent) -> WebBrowser * { return new WebEngineBrowser(parent); };
    if (newMoviePanel)
        p.newMoviePanel = newMoviePanel;
    m_window = std::make_unique<VTPro3>(p);
    window = m_window.get();
    QSignalSpy loaded(window->wbBro1, &WebBrowser::DownloadComplete);
    window->Form_Load();
    window->show();
    window->activateWindow();
    window->raise();
    if (!QTest::qWaitForWindowExposed(window, 10000))
        qWarning("window not exposed");
    if (loaded.isEmpty())
        loaded.wait(15000);
    // Under Xvfb key presses reach only the active window.
    QElapsedTimer active;
    active.start();
    while (!window->isActiveWindow() && active.elapsed() < 10000)
        QTest::qWait(20);
    if (!window->isActiveWindow())
        qWarning("window not active");
    QTest::qWait(200);
    return window;
}

WebEngineBrowser *RealWindowFixture::main() const {
    return static_cast<WebEngineBrowser *>(window->wbBro1);
}
WebEngineBrowser *RealWindowFixture::small() const {
    return static_cast<WebEngineBrowser *>(window->wbBro2);
}

QVariant RealWindowFixture::runJs(WebEngineBrowser *browser, const QString &script, int timeoutMs) {
    QVariant result;
    bool done = false;
    browser->view()->page()->runJavaScript(script, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    QElapsedTimer t;
    t.start();
    while (!done && t.elapsed() < timeoutMs)
        QTest::qWait(20);
    return result;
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

namespace xdo {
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
}  // namespace xdo
