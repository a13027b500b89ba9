#include "platform/keystroke.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

void Keystroke::postTab(QWidget *window) {
    // Like a keystroke typed by the user, the Tab goes to whatever has the
    // keyboard focus when it is processed, not when it was sent: a caller that
    // moves the focus right after sending it (Enter in the address box puts it
    // into the browser) has the Tab land there.
    QPointer<QWidget> win = window;
    QMetaObject::invokeMethod(
        qApp,
        [win] {
            QWidget *target = QApplication::focusWidget();
            if (!target || (win && target->window() != win->window()))
                target = win;
            if (!target)
                return;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
            QCoreApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
            if (QPointer<QWidget> still = target)
                QCoreApplication::sendEvent(still, &release);
        },
        Qt::QueuedConnection);
}
