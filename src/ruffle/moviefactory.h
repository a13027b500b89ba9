#pragma once
// Creates the window's movie panels: Ruffle-backed ones where the program's
// Ruffle folder is found beside it, otherwise panels that show the address.
#include <QString>
#include <functional>

#include "platform/moviepanel.h"

using MoviePanelFactory = std::function<MoviePanel *(const MovieSettings &, QWidget *)>;

// Call in main() before QApplication is created, after the GPU choice is in
// QTWEBENGINE_CHROMIUM_FLAGS: lets every page of one site (all movie panels
// are file: pages of one folder) share one renderer process, so Ruffle's
// module is read and compiled once for all panels; with --disable-gpu it also
// picks Qt Quick's software scene graph for the web views.
void prepareMovieEngine();

// The folder with Ruffle's files and the panel's host page that the program
// uses: share/vantrel-pro/ruffle of the program's prefix, or "ruffle" beside
// the program or one level up in the build tree. Empty when none is complete.
QString findRuffleFolder();
// True when folder holds the host page, Ruffle's loader and its modules.
bool isRuffleFolder(const QString &folder);

// Ruffle panels from the folder found by findRuffleFolder(), else the fallback.
MoviePanelFactory moviePanelFactory();
// The same with a given folder (tests); an empty or incomplete folder gives
// the fallback panel.
MoviePanelFactory moviePanelFactory(const QString &ruffleFolder);

// The movie players of Ruffle panels made after this call wait (their panels
// show nothing yet), so that they don't take the processor from the main
// browser while it loads its first page.
void holdMoviePlayers();
// Starts the held players.
void releaseMoviePlayers();
// How long the window's movie players wait at most for the main browser's
// first page.
inline constexpr int kMovieStartDelayMs = 500;
