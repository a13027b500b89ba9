#pragma once
// The reload-once rule after a renderer crash: a page that crashed is loaded
// again, but a crash that follows the one before within the window is taken
// as a loop, and the caller gives up on the page (a notice, the fallback).
#include <QElapsedTimer>
#include <chrono>

class CrashLimiter {
public:
    explicit CrashLimiter(std::chrono::milliseconds window) : m_window(window) {}

    // Counts a crash now; true when it follows the last one within the window.
    bool crashedAgain() {
        const bool again = m_last.isValid() && std::chrono::milliseconds(m_last.elapsed()) < m_window;
        m_last.start();
        return again;
    }

private:
    std::chrono::milliseconds m_window;
    QElapsedTimer m_last;  // since the last crash; invalid before the first
};
