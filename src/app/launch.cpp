#include "app/launch.h"

#include "app/vtpro3.h"
#include "movies/moviefactory.h"

std::unique_ptr<VTPro3> openMainWindow(const Platform &platform) {
    holdMoviePlayers();
    auto window = std::make_unique<VTPro3>(platform);
    window->Form_Load();
    window->show();
    releaseMoviePlayersAfterFirstPage(window->findChild<WebBrowser *>(QStringLiteral("wbBro1")));
    return window;
}
