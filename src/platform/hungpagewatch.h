#pragma once
// Watches a page while it loads: a page whose renderer answers no script ping
// for a while during a load has stopped answering (a script in an endless
// loop holds the renderer, and the navigation can't be committed there). A
// page that is only slow to arrive keeps answering and is never reported.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWebEnginePage;

class HungPageWatch : public QObject {
    Q_OBJECT
public:
    explicit HungPageWatch(QWebEnginePage *page, int limitMs = kLimitMs);

    static constexpr int kLimitMs = 5000;

signals:
    // No ping was answered for limitMs while a load was in progress; the
    // watch rests until the next load starts.
    void hung();

private:
    void loadStarted();
    void loadStopped();
    void check();
    void ping();

    QWebEnginePage *m_page;
    int m_limitMs;
    QTimer m_checks;
    bool m_loading = false;
    quint64 m_sent = 0;      // the number of the last ping sent
    quint64 m_answered = 0;  // the number of the last ping answered
    QElapsedTimer m_since;   // since the oldest ping still unanswered was sent
    qint64 m_pingPid = 0;    // the renderer the ping went to
    int m_pingProgress = 0;  // the load's progress when it went
    int m_progress = 0;
};
