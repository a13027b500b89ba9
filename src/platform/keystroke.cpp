#include "keystroke.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

void Keystroke::postTab(QWidget *window) {
    QWidget *target = QApplication::focusWidget();
    if (!target || (window && target->window() != window->window()))
        target = window;
    if (!target)
        return;
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier,
                                                      QStringLiteral("\t")));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Tab,
                                                      Qt::NoModifier, QStringLiteral("\t")));
}
