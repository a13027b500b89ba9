#include "app/splash.h"

#include <QtGui/qguiapplication_platform.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QUrl>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

#include "app/bundledimage.h"

// The picture is in the static library's resources, registered explicitly.
static void initSplashResources() {
    Q_INIT_RESOURCE(vtsplash);
}

namespace {

constexpr int kMargin = 16;
// The longest showNow() waits for the window system to show it.
constexpr int kExposeWaitMs = 300;
// The least time between two drawings of the progress line.
constexpr qint64 kRedrawMs = 50;

// The icon and the name, drawn once ahead of time (splash.png): drawing the
// name here would load the fonts before the splash can show, which costs tens
// of milliseconds. The progress line is drawn with the fonts once it shows.
QPixmap background() {
    initSplashResources();
    return bundledPng(QStringLiteral(":/vtpro/splash.png"));
}

// The X connection when the program runs on X11, else null.
xcb_connection_t *xcbConnection() {
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Makes `picture` the background of the X window `window`, so that the X
// server itself draws it wherever the window is exposed, at once, without a
// turn of the program's event loop. False when the window's pixel format is
// not one this writes (then nothing is changed).
bool setBackground(xcb_connection_t *c, xcb_window_t window, const QImage &picture) {
    using Reply = std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)>;
    const Reply geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
    if (!geometry || (geometry->depth != 24 && geometry->depth != 32))
        return false;
    const xcb_setup_t *setup = xcb_get_setup(c);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        return false;
    bool fourBytes = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == geometry->depth)
            fourBytes = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    if (!fourBytes)
        return false;
    // 0xAARRGGBB words in the host's byte order, as the server reads them.
    const QImage image = picture.convertToFormat(geometry->depth == 32 ? QImage::Format_ARGB32_Premultiplied
                                                                       : QImage::Format_RGB32);
    const auto width = quint16(image.width()), height = quint16(image.height());
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, geometry->depth, pixmap, window, width, height);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);
    // In strips that each fit in one request.
    const qsizetype line = image.bytesPerLine();
    const qsizetype room = qsizetype(xcb_get_maximum_request_length(c)) * 4 - 64;
    const int rows = int(std::max<qsizetype>(1, room / line));
    for (int y = 0; y < height; y += rows) {
        const int n = std::min(rows, height - y);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, width, quint16(n), 0, qint16(y), 0,
                      geometry->depth, quint32(n * line), image.constScanLine(y));
    }
    xcb_change_window_attributes(c, window, XCB_CW_BACK_PIXMAP, &pixmap);
    xcb_free_gc(c, gc);
    xcb_free_pixmap(c, pixmap);  // the window keeps it while it is its background
    return true;
}

}  // namespace

StartupSplash::StartupSplash(const QString &publisherUrl)
    : QSplashScreen(background()), m_host(QUrl(publisherUrl).host()) {
    setObjectName(QStringLiteral("startupSplash"));
    setWindowTitle(QStringLiteral("Vantrel Pro"));
    setAccessibleName(QStringLiteral("Vantrel Pro"));
    // A person who clicks it doesn't make it go before the window is there.
    setEnabled(false);
}

QString StartupSplash::progressText(const QString &host, int done, int total) {
    return QStringLiteral("Fetching settings from %1\u2026 %2 of %3").arg(host).arg(done).arg(total);
}

void StartupSplash::fetched(int done, int total) {
    // Drawn at once (showMessage repaints), as the event loop doesn't run
    // while the settings are fetched; after the first count at most every
    // kRedrawMs, so that a near publisher's seven answers, which come within a
    // few milliseconds, don't cost startup a drawing each. A reader hears
    // every count.
    const QString text = progressText(m_host, done, total);
    setAccessibleDescription(text);
    const bool draw = !m_drawn.isValid() || m_drawn.elapsed() >= kRedrawMs;
    if (!draw)
        setUpdatesEnabled(false);
    showMessage(text, Qt::AlignBottom | Qt::AlignLeft, Qt::black);
    if (draw)
        m_drawn.start();
    else
        setUpdatesEnabled(true);  // drawn once the event loop runs again
}

void StartupSplash::drawContents(QPainter *painter) {
    if (message().isEmpty())
        return;  // the first drawing: the picture alone, no fonts needed yet
    painter->setPen(Qt::black);
    painter->drawText(rect().adjusted(kMargin, 0, -kMargin, -kMargin / 2 - 2),
                      Qt::AlignBottom | Qt::AlignLeft, message());
}

void StartupSplash::showNow() {
    // On X11 the splash's picture is its window's background: the X server
    // draws it as soon as the window manager has put the window on the
    // screen, while the program goes on making its window.
    xcb_connection_t *x = xcbConnection();
    if (x && setBackground(x, xcb_window_t(winId()), grab().toImage())) {
        show();
        xcb_flush(x);
        return;
    }
    show();
    // The window system shows it once it has had the window's events; the
    // window that follows takes a while to make, so this waits for them here.
    QElapsedTimer waited;
    waited.start();
    while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < kExposeWaitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents,
                                        10);
    repaint();
}
