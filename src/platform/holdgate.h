#pragma once
// Work held back while the window's first page loads: while the gate is held,
// what asks to start waits at the gate, and the release starts it, in the
// order it came. Each owner waits once; an owner gone by the release is
// skipped.
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <utility>

class HoldGate {
public:
    bool isHeld() const { return m_held; }
    void hold() { m_held = true; }

    // Opens the gate and runs what waited at it.
    void release() {
        m_held = false;
        const QList<Waiting> waiting = std::exchange(m_waiting, {});
        for (const Waiting &w : waiting)
            if (w.owner)
                w.then();
    }

    // Runs `then` at the release unless `owner` is gone by then; an owner
    // that already waits keeps its first place and its first `then`.
    void wait(QObject *owner, std::function<void()> then) {
        for (const Waiting &w : std::as_const(m_waiting))
            if (w.owner == owner)
                return;
        m_waiting.append({owner, std::move(then)});
    }

private:
    struct Waiting {
        QPointer<QObject> owner;
        std::function<void()> then;
    };
    bool m_held = false;
    QList<Waiting> m_waiting;
};
