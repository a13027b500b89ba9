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
};
