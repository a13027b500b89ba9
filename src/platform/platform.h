#pragma once
// Everything the window gets from the platform, handed over at construction so
// tests can pass doubles.
#include <QString>
#include <functional>

#include "inet.h"
#include "keystroke.h"
#include "messageboxes.h"
#include "moviepanel.h"
#include "settingsstore.h"
#include "webbrowser.h"

struct Platform {
    std::function<WebBrowser *(QWidget *parent)> newBrowser;
    std::function<MoviePanel *(const MovieSettings &, QWidget *parent)> newMoviePanel;
    SettingsStore *store = nullptr;
    Inet *inet = nullptr;
    MessageBoxes *boxes = nullptr;
    Keystroke *keystroke = nullptr;
    // The folder that holds the program file; names the stored settings.
    QString programFolder;
};
