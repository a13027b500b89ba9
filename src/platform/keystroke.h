#pragma once
// The simulated keystroke: one Tab press posted to the window without waiting.
class QWidget;

class Keystroke {
public:
    virtual ~Keystroke() = default;
    // Posted to the widget that has the keyboard focus in window (or window itself).
    virtual void postTab(QWidget *window);
};
