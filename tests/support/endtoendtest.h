#pragma once
// The base of the end-to-end tests: one demo publisher and network on loopback
// for the test case, and the real window (Qt WebEngine browsers, a private
// settings file, scripted message boxes) under the X server of xvfb-run with
// its window manager. People's actions go through the X server (xdotool).
#include <QObject>
#include <memory>

#include "demoserver.h"
#include "e2e.h"

class EndToEndTest : public QObject {
    Q_OBJECT
public:
    enum class Window { Shared, PerTest };

protected:
    // `home` is the main browser's start page, a path on the demo server or a
    // whole address. A Shared window is started before the first test and
    // closed after the last; PerTest ones are started by the tests.
    explicit EndToEndTest(QString home = QStringLiteral("/net/home"), Window window = Window::Shared);

    DemoServer server;
    std::unique_ptr<RealWindowFixture> fx;
    VTPro3 *w = nullptr;

    // A fresh window, started as the program starts it and active; the one
    // before is dropped without its close handler.
    VTPro3 *startWindow(std::function<MoviePanel *(const MovieSettings &, QWidget *)> moviePanels = {});

    template <class T = QWidget>
    T *find(const QString &name) const {
        return fx->find<T>(name);
    }
    void trigger(const QString &name) const { fx->trigger(name); }
    void tick(const QString &timer, int times = 1) const { tickTimer(w, timer, times); }

    // A real click at the middle of a control.
    static bool clickOn(const QWidget *control, int button = 1);
    // A real click into the main browser's page, near its lower right corner;
    // true once the page has the keyboard focus.
    bool clickIntoPage();

protected slots:
    // A test class with an initTestCase or cleanupTestCase of its own calls these first.
    void initTestCase();
    void cleanupTestCase();

private:
    QString m_home;
    Window m_window;
};
