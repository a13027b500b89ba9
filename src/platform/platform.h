#pragma once
// Everything the window gets from the platform, handed over at construction so
// tests can pass doubles.
#include <QString>
#include <functional>

#include "platform/inet.h"
#include "platform/keystroke.h"
#include "platform/messageboxes.h"
#include "platform/moviepanel.h"
#include "platform/settingsstore.h"
#include "platform/webbrowser.h"

// What startup shows while the publisher's settings come in; optional.
class StartupProgress {
public:
    virtual ~StartupProgress() = default;
    // `done` of the `total` settings have arrived and been taken.
    virtual void fetched(int done, int total) = 0;
    // Gone from the screen, before a box or the window shows.
    virtual void close() = 0;
};

struct Platform {
    std::function<WebBrowser *(QWidget *parent)> newBrowser;
    std::function<MoviePanel *(const MovieSettings &, QWidget *parent)> newMoviePanel;
    SettingsStore *store = nullptr;
    Inet *inet = nullptr;
    MessageBoxes *boxes = nullptr;
    Keystroke *keystroke = nullptr;
    // The folder that holds the program file; names the stored settings.
    QString programFolder;
    // Where the queue's journal is kept (QueueJournal::defaultFolder()); empty:
    // the queue is not journaled.
    QString stateFolder;
    // Startup's progress on the screen; none in tests that don't look at it.
    StartupProgress *progress = nullptr;
};
