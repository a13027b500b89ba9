/*
 * Tells a stuck renderer from a slow load by timing the answers to a trivial script. A load start
 * sends a numbered ping and starts the timer; each check then sends a new ping, goes on waiting
 * or, past the limit, stops the watch and emits hung().
 */
#include "platform/hungpagewatch.h"

#include <QPointer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <algorithm>

HungPageWatch::HungPageWatch(QWebEnginePage *page, int limitMs)
    : QObject(page), m_page(page), m_limitMs(limitMs) {
    // A limit of 5000 is checked every 500 ms; a limit of 100 gets the floor of 50 ms, not 10.
    m_checks.setInterval(std::max(50, limitMs / 10));
    connect(&m_checks, &QTimer::timeout, this, &HungPageWatch::check);
    connect(page, &QWebEnginePage::loadStarted, this, &HungPageWatch::loadStarted);
    connect(page, &QWebEnginePage::loadFinished, this, &HungPageWatch::loadStopped);
    connect(page, &QWebEnginePage::loadProgress, this, [this](int progress) { m_progress = progress; });
    connect(page, &QWebEnginePage::renderProcessTerminated, this, &HungPageWatch::loadStopped);
}

void HungPageWatch::loadStarted() {
    m_loading = true;
    m_answered = m_sent;  // a ping of an earlier load counts for nothing
    ping();
    m_checks.start();
}

void HungPageWatch::loadStopped() {
    m_loading = false;
    m_checks.stop();
}

void HungPageWatch::ping() {
    ++m_sent;
    m_since.start();
    m_pingPid = m_page->renderProcessPid();
    m_pingProgress = m_progress;
    QPointer<HungPageWatch> self(this);
    const quint64 number = m_sent;
    m_page->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                          [self, number](const QVariant &) {
                              // The answer may come after the watch is gone; max() keeps a late
                              // answer to an older ping from lowering the count.
                              if (self)
                                  self->m_answered = std::max(self->m_answered, number);
                          });
}

void HungPageWatch::check() {
    if (!m_loading) {
        m_checks.stop();
        return;
    }
    // Answered, or the page moved on (another renderer took the load, or
    // the load went forward) and the ping may have gone with the old document.
    if (m_answered >= m_sent || m_page->renderProcessPid() != m_pingPid || m_progress != m_pingProgress) {
        ping();
        return;
    }
    if (m_since.elapsed() < m_limitMs)
        return;
    // Stopped before the signal: a slot may start a new load at once, and stopping afterwards
    // would end the watch on that one.
    loadStopped();
    emit hung();
}
