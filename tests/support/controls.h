#pragma once
// Finds the window's controls and menu items by their object names (the names
// of the control inventory), as a person finds them by their captions: tests
// drive and read the window through these, never through its members.
#include <QAction>
#include <QTest>
#include <QTimer>
#include <QWidget>

template <class T = QWidget>
T *findControl(const QObject *window, const QString &name) {
    T *found = window ? window->findChild<T *>(name) : nullptr;
    if (!found)
        qFatal("no control named %s of the asked kind", qPrintable(name));
    return found;
}

// Chooses the menu item named `name`, as a click on it or its shortcut key does.
inline void triggerAction(const QObject *window, const QString &name) {
    QAction *a = findControl<QAction>(window, name);
    QVERIFY2(a->isEnabled(), qPrintable(name + QStringLiteral(" is disabled")));
    a->trigger();
}

// The running timer named `name` reaches its interval `times` times, as if
// that much time had passed: tests need not wait for the clock.
inline void tickTimer(const QObject *window, const QString &name, int times = 1) {
    QTimer *timer = findControl<QTimer>(window, name);
    QVERIFY2(timer->isActive(), qPrintable(name + QStringLiteral(" is stopped")));
    for (int i = 0; i < times; ++i)
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}
