#pragma once
// The main window as the program opens it.
#include <memory>

#include "platform/platform.h"

class StartupSplash;
class VTPro3;

// Call in main() before QApplication is created: machines without a GPU
// render the web views in software, and the movie panels share one renderer.
void prepareWebEngine();

// Makes the window, runs its startup and only then shows it. The movie players
// and the pages of hidden browsers wait until the main browser has its first
// page (or kMovieStartDelayMs has passed), so that the page has the processor
// to itself meanwhile. A `splash` (also the platform's progress) goes once the
// window is on the screen.
std::unique_ptr<VTPro3> openMainWindow(const Platform &platform, StartupSplash *splash = nullptr);
