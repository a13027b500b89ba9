#include "ruffle/moviefactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

#include "ruffle/rufflepanel.h"

namespace {

const char hostPageName[] = "vtmovie.html";

// The panels are file: pages, and a movie may ask for any address; file:
// addresses outside the folders that hold Ruffle and the host page are
// refused, so a movie can't read the user's files and send them on.
class LocalFileGuard : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void allow(const QString &folder) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (!canonical.isEmpty() && !m_folders.contains(canonical + u'/'))
            m_folders << canonical + u'/';
    }
    void interceptRequest(QWebEngineUrlRequestInfo &info) override {
        const QUrl url = info.requestUrl();
        if (url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0)
            return;
        // The canonical path resolves "..", links and missing files (empty).
        const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
        for (const QString &folder : m_folders)
            if (!path.isEmpty() && path.startsWith(folder))
                return;
        info.block(true);
    }

private:
    QStringList m_folders;
};

LocalFileGuard *localFileGuard() {
    static LocalFileGuard *guard = new LocalFileGuard(QCoreApplication::instance());
    return guard;
}

// One profile for every panel: one renderer process for them, one memory
// cache for the movies they fetch again at each turn of the rotation.
QWebEngineProfile *movieProfile() {
    static QWebEngineProfile *profile = [] {
        auto *p = new QWebEngineProfile(QCoreApplication::instance());  // off the record
        p->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        p->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        p->setSpellCheckEnabled(false);
        p->setUrlRequestInterceptor(localFileGuard());
        return p;
    }();
    return profile;
}

}  // namespace

void prepareMovieEngine() {
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const QList<QByteArray> words = flags.split(' ');
    if (!words.contains("--process-per-site")) {
        if (!flags.isEmpty())
            flags += ' ';
        flags += "--process-per-site";
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
    // Without the GPU the engine draws each view's frames in software; Qt
    // Quick's OpenGL path would then upload them and read them back for every
    // view at every movie frame. The software scene graph only copies them.
    if (words.contains("--disable-gpu") && !qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
}

bool isRuffleFolder(const QString &folder) {
    if (folder.isEmpty())
        return false;
    const QDir dir(folder);
    return dir.exists(QLatin1String(hostPageName)) && dir.exists(QStringLiteral("vtmovie.js")) &&
           dir.exists(QStringLiteral("ruffle.js")) &&
           !dir.entryList({QStringLiteral("core.ruffle.*.js")}, QDir::Files).isEmpty() &&
           !dir.entryList({QStringLiteral("*.wasm")}, QDir::Files).isEmpty();
}

QString findRuffleFolder() {
    const QString app = QCoreApplication::applicationDirPath();
    for (const QString &candidate : {app + QStringLiteral("/ruffle"), app + QStringLiteral("/../ruffle"),
                                     app + QStringLiteral("/../share/vantrel-pro/ruffle")}) {
        if (isRuffleFolder(candidate))
            return QFileInfo(candidate).canonicalFilePath();
    }
    return {};
}

MoviePanelFactory moviePanelFactory() {
    return moviePanelFactory(findRuffleFolder());
}

MoviePanelFactory moviePanelFactory(const QString &ruffleFolder) {
    if (!isRuffleFolder(ruffleFolder)) {
        return
            [](const MovieSettings &s, QWidget *parent) -> MoviePanel * { return new MoviePanel(s, parent); };
    }
    localFileGuard()->allow(ruffleFolder);
    const QUrl host = QUrl::fromLocalFile(QFileInfo(ruffleFolder).canonicalFilePath() + QLatin1Char('/') +
                                          QLatin1String(hostPageName));
    return [host](const MovieSettings &s, QWidget *parent) -> MoviePanel * {
        return new RufflePanel(s, host, movieProfile(), parent);
    };
}

void holdMoviePlayers() {
    RufflePanel::holdPlayers();
}

void releaseMoviePlayers() {
    RufflePanel::releasePlayers();
}
