/*
 * Watches the X server for a program's new windows and notes when its main window is mapped and
 * drawn and when its splash is drawn. A window is chosen by its size when it is created, and the
 * map and damage events that follow fill in the times. These are taken as events are read, so
 * after reset() the caller must keep calling pump() at short intervals. pixels() stands apart from
 * this and reads a window's present contents.
 */
#include "xwatch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <sys/select.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace bench {

namespace {

// Windows come and go while they are looked at; their errors mean nothing here.
int ignoreErrors(Display *, XErrorEvent *) {
    // Xlib's default handler would end the process when a window vanishes between its event and a
    // request about it.
    return 0;
}

// A program's main window, not the 1x1 helper windows that toolkits create.
bool isMainSized(int width, int height) {
    return width >= 300 && height >= 200;
}

// A splash: smaller than a main window, larger than a helper window or a tooltip.
bool isSplashSized(int width, int height) {
    // A 400x150 window counts as a splash, because it is too low for a main window; 300x200 is
    // already a main window.
    return width >= 200 && height >= 60 && !isMainSized(width, height);
}

}  // namespace

XWatch::XWatch() {
    m_display = XOpenDisplay(nullptr);
    if (!m_display)
        return;
    XSetErrorHandler(ignoreErrors);
    int error = 0;
    m_damage = XDamageQueryExtension(m_display, &m_damageEvent, &error);
    XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
    // The server has handled the event selection when this returns, so a program started
    // afterwards can't create its window unnoticed.
    XSync(m_display, False);
}

XWatch::~XWatch() {
    if (m_display)
        XCloseDisplay(m_display);
}

void XWatch::reset() {
    if (m_damageHandle)
        XDamageDestroy(m_display, m_damageHandle);
    if (m_splashDamage)
        XDamageDestroy(m_display, m_splashDamage);
    // The round trip brings in the events the server has already sent, so that the loop below can
    // drop them.
    XSync(m_display, False);
    // Drop what is queued from the program before.
    while (XPending(m_display)) {
        XEvent e;
        XNextEvent(m_display, &e);
    }
    m_client = m_frame = m_damageHandle = 0;
    m_splash = m_splashDamage = 0;
    m_splashMapped = false;
    splashVisible.reset();
    m_clientMapped.reset();
    m_frameMapped.reset();
    visible.reset();
    painted.reset();
}

// The later of the two maps counts: client at 120 ms and frame at 125 ms give 125. Without a frame
// the client's own map is enough. Once set, the time stays until reset().
void XWatch::note() {
    if (visible || !m_clientMapped || (m_frame && !m_frameMapped))
        return;
    visible = m_frame ? std::max(*m_clientMapped, *m_frameMapped) : *m_clientMapped;
}

void XWatch::pump(std::chrono::milliseconds wait) {
    const int fd = ConnectionNumber(m_display);
    XFlush(m_display);
    // Events already in Xlib's queue don't make the socket readable, so select() would wait in
    // spite of them.
    if (!XPending(m_display)) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        timeval tv{0, long(wait.count()) * 1000};
        select(fd + 1, &set, nullptr, nullptr, &tv);
    }
    while (XPending(m_display)) {
        XEvent e;
        XNextEvent(m_display, &e);
        const Clock::time_point now = Clock::now();
        const Window root = DefaultRootWindow(m_display);
        switch (e.type) {
            case CreateNotify:
                if (!m_client && e.xcreatewindow.parent == root && !e.xcreatewindow.override_redirect &&
                    isMainSized(e.xcreatewindow.width, e.xcreatewindow.height)) {
                    m_client = e.xcreatewindow.window;
                    // Once a window manager has put the window into a frame, the root's selection
                    // no longer reports its map; this one does.
                    XSelectInput(m_display, m_client, StructureNotifyMask);
                    m_damageHandle = XDamageCreate(m_display, m_client, XDamageReportNonEmpty);
                    XFlush(m_display);
                } else if (!m_splash && !m_client && e.xcreatewindow.parent == root &&
                           !e.xcreatewindow.override_redirect &&
                           isSplashSized(e.xcreatewindow.width, e.xcreatewindow.height)) {
                    // Considered only until a main window is found, so a later dialog of this size
                    // is not taken for the splash.
                    m_splash = e.xcreatewindow.window;
                    XSelectInput(m_display, m_splash, StructureNotifyMask);
                    m_splashDamage = XDamageCreate(m_display, m_splash, XDamageReportNonEmpty);
                    XFlush(m_display);
                }
                break;
            case ReparentNotify:
                if (m_client && e.xreparent.window == m_client)
                    m_frame = e.xreparent.parent == root ? 0 : e.xreparent.parent;
                break;
            case MapNotify:
                if (m_splash && e.xmap.window == m_splash)
                    m_splashMapped = true;
                if (m_client && e.xmap.window == m_client && !m_clientMapped)
                    m_clientMapped = now;
                else if (m_frame && e.xmap.window == m_frame && !m_frameMapped)
                    m_frameMapped = now;
                note();
                break;
            default:
                // The server assigns the extension's event numbers at run time, so they can't be
                // case labels.
                if (m_damage && e.type == m_damageEvent + XDamageNotify) {
                    const auto *d = reinterpret_cast<XDamageNotifyEvent *>(&e);
                    if (d->damage == m_damageHandle && !painted && m_clientMapped)
                        painted = now;
                    else if (d->damage == m_splashDamage && !splashVisible && m_splashMapped)
                        splashVisible = now;
                    // Damage is reported only when it goes from empty to non-empty. Unless it is
                    // emptied here, a drawing before the map, which is not counted, would use up
                    // the one report and painted would stay unset.
                    XDamageSubtract(m_display, d->damage, None, None);
                }
                break;
        }
    }
}

// Gives the pixels row by row from the top, or an empty vector if the window can't be read or is
// not viewable.
std::vector<unsigned> XWatch::pixels(unsigned long window) {
    std::vector<unsigned> out;
    XWindowAttributes a;
    if (!m_display || !XGetWindowAttributes(m_display, window, &a) || a.map_state != IsViewable)
        return out;
    XImage *image =
        XGetImage(m_display, window, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!image)
        return out;
    out.reserve(size_t(a.width) * size_t(a.height));
    // The restore benchmark reads the whole window every few milliseconds:
    // 32-bit pixels in the host's order are read as words, not one call each.
    const bool words = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                       __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
    for (int y = 0; y < a.height; ++y) {
        if (words) {
            // Rows may be padded, so each starts at a multiple of bytes_per_line, not of the
            // width.
            const char *row = image->data + size_t(y) * size_t(image->bytes_per_line);
            for (int x = 0; x < a.width; ++x) {
                std::uint32_t word;
                std::memcpy(&word, row + size_t(x) * 4, 4);
                // Drops the byte above the 24 colour bits: 0xff102030 and 0x00102030 both become
                // 0x102030 and compare equal.
                out.push_back(word & 0xffffffu);
            }
        } else {
            for (int x = 0; x < a.width; ++x)
                out.push_back(unsigned(XGetPixel(image, x, y)) & 0xffffffu);
        }
    }
    XDestroyImage(image);
    return out;
}

}  // namespace bench
