#include "app/splash.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QUrl>
#include <QWindow>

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
