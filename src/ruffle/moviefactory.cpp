#include "ruffle/moviefactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

#include "platform/installlayout.h"
#include "ruffle/rufflefiles.h"
#include "ruffle/rufflepanel.h"

#include <sys/stat.h>

#include <algorithm>
#include <iterator>

namespace {

const char hostPageName[] = "vtmovie.html";

// The panels are file: pages, and a movie may ask for any address. A file:
// address is let through only when it names, directly inside a folder of the
// player (no subfolder, no "..", no symbolic link out), a file of the list the
// build made of that folder's files, and that file is a regular file with no
// other name: a hard link made inside the folder to one of the user's files
// would otherwise pass for the player's own. So a movie can't read the
// user's files and send them on.
class LocalFileGuard : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void allow(const QString &folder) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (!canonical.isEmpty() && !m_folders.contains(canonical))
            m_folders << canonical;
    }
    void interceptRequest(QWebEngineUrlRequestInfo &info) override {
        const QUrl url = info.requestUrl();
        if (url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0)
            return;
        if (!isPlayerFile(url.toLocalFile()))
            info.block(true);
    }

private:
    bool isPlayerFile(const QString &requested) const {
        // The canonical path resolves "..", links and missing files (empty).
        const QFileInfo file(QFileInfo(requested).canonicalFilePath());
        if (file.filePath().isEmpty() || !m_folders.contains(file.path()))
            return false;
        const QString name = file.fileName();
        if (std::none_of(std::begin(kRuffleFolderFiles), std::end(kRuffleFolderFiles),
                         [&](const char *listed) { return name == QLatin1String(listed); }))
            return false;
        struct stat st {};
        return ::lstat(QFile::encodeName(file.filePath()).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
               st.st_nlink == 1;
    }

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
    for (const QString &candidate : installlayout::ruffleCandidates(installlayout::programFolder())) {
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
