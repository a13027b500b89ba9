#pragma once
// The base of the window tests: for each test function a demo publisher of its
// own on loopback and a WindowFixture pointed at it (private settings file,
// recording browsers, scripted message boxes), both dropped after the test.
// The window is driven as a person drives it: clicks on buttons that can be
// seen, keys typed into boxes, picks from combo box lists, menu items.
#include <QObject>
#include <memory>

#include "demoserver.h"
#include "fakes.h"

class QLineEdit;

class WindowTest : public QObject {
    Q_OBJECT
protected:
    std::unique_ptr<DemoServer> server;
    std::unique_ptr<WindowFixture> fx;
    VTPro3 *w = nullptr;

    // Builds the window, runs startup (unless told not to) and shows it, as the
    // program does; the window is active and laid out when this returns.
    VTPro3 *start(bool runStartup = true);

    template <class T = QWidget>
    T *find(const QString &name) const {
        return fx->find<T>(name);
    }
    void trigger(const QString &name) const { fx->trigger(name); }

    // A click on a control that can be seen and is enabled.
    void click(const QString &name, Qt::MouseButton button = Qt::LeftButton);
    // A click into a text box or an editable combo box, Ctrl+A, and the text typed over it.
    void type(const QString &name, const QString &text);
    // A click into a text box and one key pressed there.
    void press(const QString &name, Qt::Key key);
    // Opens a combo box's list with a click on its arrow and clicks the entry.
    void pick(const QString &combo, const QString &entry);
    // The template panel, revealed as its user does: the access code typed into
    // the address box and Go clicked.
    void revealTemplatePanel();
    // What a control shows: a box's or combo box's text, a button's or label's
    // caption; empty for the other controls.
    QString text(const QString &name) const;
    // A timer's interval passes `times` times (the test stands in for the clock).
    void tick(const QString &timer, int times = 1) const { tickTimer(w, timer, times); }

private:
    // Clicks into a text box (or a combo box's field) that can be seen; it has
    // the keyboard focus when this returns it.
    QLineEdit *clickInto(const QString &name);

protected slots:
    // A test class with an init or cleanup of its own calls these first.
    void init();
    void cleanup();
};
