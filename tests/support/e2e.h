#pragma once
// The real window with Qt WebEngine browsers, for tests under the X server of
// xvfb-run (tests/run-test starts openbox for the e2e tier). Message boxes are
// scripted so nothing blocks; the settings file is private to the test.
#include <QMap>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "app/vtpro3.h"
#include "controls.h"
#include "fakes.h"

class QWebEnginePage;

class RealWindowFixture {
public:
    explicit RealWindowFixture(const QString &publisherUrl, const QString &homeUrl = QString());
    ~RealWindowFixture();

    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store;
    Inet inet;
    ScriptedBoxes boxes;
    // The pages' own questions in both browsers.
    ScriptedPageDialogs pageDialogs;
    Keystroke keystroke;
    QString programFolder;
    // The movie panels the window makes; address-showing panels when not set.
    std::function<MoviePanel *(const MovieSettings &, QWidget *)> newMoviePanel;
    // The window's controls and menu items by their inventory names.
    template <class T = QWidget>
    T *find(const QString &name) const {
        return findControl<T>(window, name);
    }
    void trigger(const QString &name) const { triggerAction(window, name); }
    VTPro3 *window = nullptr;

    // Builds the window, runs startup, shows and activates it and waits until the
    // main browser has finished its first page and the window is active.
    VTPro3 *start();
    WebEngineBrowser *main() const;
    WebEngineBrowser *small() const;

    // Runs JavaScript in a browser's page, or in any page (a movie panel's),
    // and waits for its result.
    static QVariant runJs(WebEngineBrowser *browser, const QString &script, int timeoutMs = 5000);
    static QVariant runJs(QWebEnginePage *page, const QString &script, int timeoutMs = 5000);
    // Waits for the main browser to finish loading an address that contains `part`.
    bool waitForUrl(const QString &part, int timeoutMs = 10000);

private:
    std::unique_ptr<VTPro3> m_window;
};

// Ruffle's files as the build copies them beside the program.
QString buildRuffleFolder();

// The environment of a program started by a test with a home of its own under
// `root`: HOME and the XDG config, data, cache and state folders made there
// (root/home, root/config, ...). Empty when a folder can't be made.
QProcessEnvironment privateHomeEnvironment(const QString &root);

// Closes a started program's window as a person does (Alt+F4 on it) and waits
// at most 20 s for it to end; true when it ended normally with status 0. A
// program that doesn't end is killed.
bool closeProgram(QProcess &program, const QString &window);

// Whether a look at the screen has found what it waits for; once it has, it
// stays found. QTRY_VERIFY looks once more after its wait has succeeded, and a
// window that the window manager is framing or moving can be missed by that
// one look.
class Sighting {
public:
    explicit Sighting(std::function<bool()> look) : m_look(std::move(look)) {}
    bool operator()() { return m_seen = m_seen || m_look(); }

private:
    std::function<bool()> m_look;
    bool m_seen = false;
};

namespace xdo {
// Runs xdotool with the arguments; true on exit status 0.
bool run(const QStringList &args);
// Moves the real pointer to a point in global (screen) coordinates.
bool moveTo(QPoint global);
bool click(int button = 1);
bool key(const QString &keysym);
// Waits until every click and key sent so far has reached the program and been
// handled: sends a marker key after them and waits for it, at most timeoutMs.
bool handled(int timeoutMs = 5000);
// What xdotool prints for the arguments, a line each.
QStringList lines(const QStringList &args);
// A window's geometry as xdotool's `getwindowgeometry --shell` gives it (X, Y, WIDTH, HEIGHT).
QMap<QString, int> windowGeometry(const QString &window);
// The visible windows of process `pid` titled `title` ("" for any).
QStringList windowsOf(qint64 pid, const QString &title = QString());
// The program's main window, not its splash: the largest visible window
// wider than 400 pixels; empty while there is none.
QString mainWindowOf(qint64 pid);
}  // namespace xdo
