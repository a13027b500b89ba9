#include "app/launch.h"

#include <QDir>

#include "app/vtpro3.h"
#include "movies/moviefactory.h"

void prepareWebEngine() {
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--disable-gpu") &&
        QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System).isEmpty())
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --disable-gpu").trimmed());
    prepareMovieEngine();
}

std::unique_ptr<VTPro3> openMainWindow(const Platform &platform) {
    holdMoviePlayers();
    auto window = std::make_unique<VTPro3>(platform);
    window->Form_Load();
    window->show();
    releaseMoviePlayersAfterFirstPage(window->findChild<WebBrowser *>(QStringLiteral("wbBro1")));
    return window;
}
