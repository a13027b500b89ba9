#include "app/splash.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QScreen>
#include <QUrl>
#include <QWindow>

// The icon is in the static library's resources, registered explicitly (the
// window does the same; a second registration is harmless).
static void initSplashResources() {
    Q_INIT_RESOURCE(app);
}

namespace {

constexpr int kWidth = 360, kHeight = 120;  // small: it is no main window
constexpr int kIconSize = 48;
constexpr int kMargin = 16;
// The longest showNow() waits for the window system to show it.
constexpr int kExposeWaitMs = 300;

QPixmap background() {
    initSplashResources();
    const qreal dpr = qApp->devicePixelRatio();
    QPixmap pixmap(QSize(kWidth, kHeight) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(QColor(0xf4, 0xf4, 0xf4));
    QPainter p(&pixmap);
    p.setPen(QColor(0xa0, 0xa0, 0xa0));
    p.drawRect(0, 0, kWidth - 1, kHeight - 1);
    const QIcon icon(QStringLiteral(":/vtpro/vtpro.png"));
    icon.paint(&p, QRect(kMargin, kMargin, kIconSize, kIconSize));
    QFont name = p.font();
    name.setPointSizeF(16);
    name.setBold(true);
    p.setFont(name);
    p.setPen(Qt::black);
    p.drawText(QRect(kMargin * 2 + kIconSize, kMargin, kWidth - kMargin * 3 - kIconSize, kIconSize),
               Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Vantrel Pro"));
    return pixmap;
}

}  // namespace

StartupSplash::StartupSplash(const QString &publisherUrl)
    : QSplashScreen(background()), m_host(QUrl(publisherUrl).host()) {
    setObjectName(QStringLiteral("startupSplash"));
    setWindowTitle(QStringLiteral("Vantrel Pro"));
    setAccessibleName(QStringLiteral("Vantrel Pro"));
    // A person who clicks it doesn't make it go before the window is there.
    setEnabled(false);
    fetched(0, 7);
}

QString StartupSplash::progressText(const QString &host, int done, int total) {
    return QStringLiteral("Fetching settings from %1\u2026 %2 of %3").arg(host).arg(done).arg(total);
}

void StartupSplash::fetched(int done, int total) {
    // Drawn at once (showMessage repaints): the event loop doesn't run while
    // the settings are fetched.
    const QString text = progressText(m_host, done, total);
    setAccessibleDescription(text);
    showMessage(text, Qt::AlignBottom | Qt::AlignLeft, Qt::black);
}

void StartupSplash::drawContents(QPainter *painter) {
    painter->setPen(Qt::black);
    painter->drawText(rect().adjusted(kMargin, 0, -kMargin, -kMargin / 2 - 2), Qt::AlignBottom | Qt::AlignLeft,
                      message());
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
