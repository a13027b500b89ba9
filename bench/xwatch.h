#pragma once
// Watches the X server from outside a program: when its main window is mapped
// (with its window manager frame, when there is one) and when the first
// drawing reaches it (the DAMAGE extension). Only one program runs at a time;
// the first top-level window of a window's size that appears is taken as its
// main window.
#include <optional>
#include <vector>

#include "benchlib.h"

using Display = struct _XDisplay;

namespace bench {

class XWatch {
public:
    XWatch();
    ~XWatch();
    XWatch(const XWatch &) = delete;
    XWatch &operator=(const XWatch &) = delete;

    bool ok() const { return m_display != nullptr && m_damage; }
    // Forgets the window watched so far; call before starting the next program.
    void reset();
    // Handles the server's events for up to `wait`.
    void pump(std::chrono::milliseconds wait);

    std::optional<Clock::time_point> visible;  // window and frame mapped
    std::optional<Clock::time_point> painted;  // first drawing into the window
    // A splash: the first smaller top-level window, at its first drawing
    // after it was mapped (a person sees it drawn, not mapped).
    std::optional<Clock::time_point> splashVisible;

    unsigned long window() const { return m_client; }
    // The window's pixels as 0xRRGGBB, row by row; empty when it can't be read
    // (not mapped, or partly off the screen).
    std::vector<unsigned> pixels(unsigned long window);
    unsigned long frame() const { return m_frame; }

private:
    void note();

    Display *m_display = nullptr;
    bool m_damage = false;
    int m_damageEvent = 0;
    unsigned long m_client = 0;
    unsigned long m_frame = 0;
    unsigned long m_damageHandle = 0;
    unsigned long m_splash = 0;
    unsigned long m_splashDamage = 0;
    bool m_splashMapped = false;
    std::optional<Clock::time_point> m_clientMapped, m_frameMapped;
};

}  // namespace bench
