#include "app/launch.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <functional>

#include "app/splash.h"
#include "app/vtpro3.h"
#include "platform/browserprofile.h"
#include "platform/messageboxes.h"
#include "platform/webbrowser.h"
#include "ruffle/moviefactory.h"

namespace {

// Calls `release` once: when `mainBrowser` has finished its first page, after
// `delayMs`, or when the browser goes, whichever comes first. Whichever comes
// first takes the others away with the timer, so nothing held after that is
// released by them. When the browser goes, its window is being torn down with
// its movie panels and browsers still in it: the release waits for the next
// turn of the event loop, when they are gone, so that it starts nothing inside
// a window half destroyed (closing the window within the first half second
// crashed the program).
void releaseAfterFirstPage(WebBrowser *mainBrowser, int delayMs, const std::function<void()> &release) {
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setSingleShot(true);
    auto once = [timer, release] {
        if (timer->property("released").toBool())
            return;
        timer->setProperty("released", true);
        timer->stop();
        timer->deleteLater();
        release();
    };
    QObject::connect(timer, &QTimer::timeout, timer, once);
    if (mainBrowser) {
        QObject::connect(mainBrowser, &WebBrowser::DownloadComplete, timer, once);
        QObject::connect(mainBrowser, &QObject::destroyed, timer,
                         [timer, once] { QTimer::singleShot(0, timer, once); });
    }
    timer->start(delayMs);
}

// Once the window shows: why this run's browsers keep nothing, when they don't.
void tellProfileProblem(QWidget *window, MessageBoxes *boxes) {
    const QString why = browserProfileProblem();
    if (why.isEmpty())
        return;
    qWarning("%s", qPrintable(why));
    QTimer::singleShot(0, window, [window, boxes, why] {
        boxes->show(window, QStringLiteral("Private profile"), why, MessageBoxes::Buttons::Ok);
    });
}

// Without the window system's OpenGL integration, Qt and the engine each say
// once on stderr that there is no OpenGL (they look for it although nothing
// will draw with it). Those two lines are expected then, and would only alarm
// whoever started the program from a terminal; every other message passes.
QtMessageHandler g_previousHandler = nullptr;

void withoutOpenGLNotices(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if ((type == QtWarningMsg || type == QtCriticalMsg) &&
        (message.startsWith(QLatin1String("QXcbIntegration: Cannot create platform OpenGL context")) ||
         message.trimmed() == QLatin1String("No suitable graphics backend found")))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

void quietOpenGLNotices() {
    g_previousHandler = qInstallMessageHandler(withoutOpenGLNotices);
}

}  // namespace

void prepareWebEngine() {
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--disable-gpu") &&
        QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System).isEmpty())
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --disable-gpu").trimmed());
    // On Linux the web engine leaves the pages out of the accessibility tree
    // unless asked: a screen reader would find the browsers empty. The engine
    // still builds a page's tree only while an assistive tool is listening.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
    prepareMovieEngine();
    // Drawn in software, no view needs OpenGL (the engine's own OpenGL is off
    // without the GPU either way). Without a GPU, the window system's OpenGL
    // integration and the context that the engine has Qt share between views
    // load and start Mesa's software rasteriser inside QApplication: about a
    // tenth of a second before anything, even the splash, can show.
    if (qgetenv("QT_QUICK_BACKEND") == "software") {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, false);
        if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) {
            qputenv("QT_XCB_GL_INTEGRATION", "none");
            quietOpenGLNotices();
        }
    }
}

std::unique_ptr<VTPro3> openMainWindow(const Platform &platform, StartupSplash *splash) {
    // The movie players and the pages of hidden browsers (the small browser
    // while the tool view is off) wait while the main browser loads its first
    // page, so that the page has the processor to itself meanwhile.
    holdMoviePlayers();
    WebEngineBrowser::holdHiddenLoads();
    auto window = std::make_unique<VTPro3>(platform);
    window->Form_Load();
    window->show();
    // The splash goes once the window is on the screen.
    if (splash)
        splash->finish(window.get());
    releaseAfterFirstPage(window->findChild<WebBrowser *>(QStringLiteral("wbBro1")), kMovieStartDelayMs, [] {
        releaseMoviePlayers();
        WebEngineBrowser::releaseHiddenLoads();
    });
    tellProfileProblem(window.get(), platform.boxes);
    return window;
}
