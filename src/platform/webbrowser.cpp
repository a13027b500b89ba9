#include "platform/webbrowser.h"

#include "browser/address_rules.h"
#include "browser/host_display.h"
#include "core/twips.h"
#include "platform/browserprofile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMetaMethod>
#include <QMimeData>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <utility>

bool WebBrowser::NavigateTyped(const QString &typed) {
    return Navigate(completeTypedAddress(typed));
}

namespace {

// The engine asks "leave this page?" through javaScriptConfirm with this text.
QString unloadQuestion() {
    return QCoreApplication::translate(
        "QWebEnginePage",
        "Are you sure you want to leave this page? Changes that you made may not be saved.");
}

// Boxes one page load may put up before the rest are answered unseen.
constexpr int kBoxesPerLoad = 3;

// Stands in for a window that a page asked for. It never loads anything and
// is never shown: the first web address asked for in it opens in the page
// that asked for the window, and the stand-in is gone.
class WindowProbe : public QWebEnginePage {
public:
    WindowProbe(QWebEngineProfile *profile, QWebEnginePage *opener)
        : QWebEnginePage(profile, opener), m_opener(opener) {}
    // Its address is on its way to the opener and it is about to go.
    bool handedOver() const { return m_handedOver; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override {
        if (isMainFrame && isWebUrl(url) && !m_handedOver) {
            m_handedOver = true;
            if (m_opener) {
                QWebEnginePage *opener = m_opener;
                QMetaObject::invokeMethod(
                    opener, [opener, url] { opener->setUrl(url); }, Qt::QueuedConnection);
            }
            deleteLater();
        }
        return false;
    }
    // Nobody can see this page, so it asks nothing.
    void javaScriptAlert(const QUrl &, const QString &) override {}
    bool javaScriptConfirm(const QUrl &, const QString &) override { return false; }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override {
        return false;
    }
    QStringList chooseFiles(FileSelectionMode, const QStringList &, const QStringList &) override {
        return {};
    }

private:
    QPointer<QWebEnginePage> m_opener;
    bool m_handedOver = false;
};

// A page whose own questions go to the person, at most a few per load, and
// that can be told to answer the engine's own questions itself.
class SilentPage : public QWebEnginePage {
public:
    SilentPage(QWebEngineProfile *profile, QWidget *view, PageDialogs *dialogs)
        : QWebEnginePage(profile, view), m_view(view), m_dialogs(dialogs) {
        connect(this, &QWebEnginePage::loadStarted, this, [this] {
            // A page that reloads or moves on by itself keeps its count, so an
            // alert on every load can't hold the window either.
            if (m_personActed || m_programAsked)
                m_boxes = 0;
            m_personActed = m_programAsked = false;
        });
        // The person is never asked to accept a bad certificate.
        connect(this, &QWebEnginePage::certificateError, this,
                [](QWebEngineCertificateError error) { error.rejectCertificate(); });
    }
    bool silent = false;
    // The person pressed a key or a mouse button in the page.
    void personActed() { m_personActed = true; }
    // The program asked for a navigation, a history step or a reload.
    void programAsked() { m_programAsked = true; }

protected:
    void javaScriptAlert(const QUrl &origin, const QString &msg) override {
        if (mayAsk())
            m_dialogs->alert(m_view, caption(origin), msg);
    }
    bool javaScriptConfirm(const QUrl &origin, const QString &msg) override {
        if (msg == unloadQuestion())
            return silent || m_dialogs->confirm(m_view, caption(origin), msg);
        return mayAsk() && m_dialogs->confirm(m_view, caption(origin), msg);
    }
    bool javaScriptPrompt(const QUrl &origin, const QString &msg, const QString &def,
                          QString *result) override {
        return mayAsk() && m_dialogs->prompt(m_view, caption(origin), msg, def, result);
    }
    // A link or script that asks for a new window opens in this one. One
    // stand-in page takes every such window (each new one replaces the last),
    // so no hidden pages pile up, and a page gets only a few per second: a
    // page that asks in a loop has the rest refused.
    QWebEnginePage *createWindow(WebWindowType) override {
        if (!windowAllowed())
            return nullptr;
        if (!m_windowProbe || m_windowProbe->handedOver())
            m_windowProbe = new WindowProbe(profile(), this);
        // A window that never names a web address is dropped after a while.
        if (!m_probeTimer) {
            m_probeTimer = new QTimer(this);
            m_probeTimer->setSingleShot(true);
            connect(m_probeTimer, &QTimer::timeout, this, [this] { delete m_windowProbe; });
        }
        m_probeTimer->start(kIdleWindowMs);
        return m_windowProbe;
    }
    // The page shows web pages only (and its own notice after a crash); the
    // engine's error pages come without a request. Frames inside a web page
    // may also hold blank and inline documents.
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override {
        if (!isMainFrame)
            return mayOpenInFrame(url, false);
        const bool ownNotice = m_noticeDue && url.scheme() == QLatin1String("data");
        m_noticeDue = false;
        const bool accepted = ownNotice || mayOpenInFrame(url, true);
        if (accepted)
            m_showingNotice = ownNotice;
        return accepted;
    }

public:
    // Shows a notice of the program's own in place of a page; the browser
    // reports `shownAs` as its address.
    void showNotice(const QString &html, const QUrl &shownAs) {
        m_noticeDue = true;
        setHtml(html, shownAs);
    }
    bool showingNotice() const { return m_showingNotice; }

private:
    static constexpr int kWindowsPerSecond = 3;
    static constexpr int kIdleWindowMs = 5000;

    bool windowAllowed() {
        if (!m_windowClock.isValid())
            m_windowClock.start();
        const qint64 now = m_windowClock.elapsed();
        while (!m_windowTimes.isEmpty() && now - m_windowTimes.first() >= 1000)
            m_windowTimes.removeFirst();
        if (m_windowTimes.size() >= kWindowsPerSecond)
            return false;
        m_windowTimes.append(now);
        return true;
    }

    QPointer<WindowProbe> m_windowProbe;
    QTimer *m_probeTimer = nullptr;
    QElapsedTimer m_windowClock;
    QList<qint64> m_windowTimes;  // when the windows of the last second were allowed
    bool m_noticeDue = false;
    bool m_showingNotice = false;

private:
    // The asking page's host as the person should read it: a look-alike host
    // in its xn-- form.
    static QString caption(const QUrl &origin) {
        const QString host = shownHost(origin.host(QUrl::FullyEncoded));
        return host.isEmpty() ? QStringLiteral("Web page") : host;
    }
    bool mayAsk() {
        if (m_boxes >= kBoxesPerLoad)
            return false;
        ++m_boxes;
        return true;
    }

    QWidget *m_view;
    PageDialogs *m_dialogs;
    int m_boxes = 0;
    bool m_personActed = false;
    bool m_programAsked = false;
};

// Loads of hidden browsers held back, and the browsers waiting for the release.
bool hiddenLoadsHeld = false;
QList<QPointer<WebEngineBrowser>> &browsersWaiting() {
    static QList<QPointer<WebEngineBrowser>> waiting;
    return waiting;
}

PageDialogs *realPageDialogs() {
    static PageDialogs dialogs;
    return &dialogs;
}

}  // namespace

WebEngineBrowser::WebEngineBrowser(QWidget *parent, PageDialogs *dialogs, QWebEngineProfile *profile)
    : WebBrowser(parent) {
    m_view = new QWebEngineView(this);
    m_page =
        new SilentPage(profile ? profile : browserProfile(), m_view, dialogs ? dialogs : realPageDialogs());
    m_view->setPage(m_page);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFocusProxy(m_view);

    // The view hands drag events to the page through a child widget that it
    // creates (and may recreate) itself; a control dragged inside the window
    // is taken here before the page sees it.
    m_view->installEventFilter(this);
    for (QObject *child : m_view->children())
        if (child->isWidgetType())
            child->installEventFilter(this);

    connect(m_page, &QWebEnginePage::linkHovered, this, &WebBrowser::StatusTextChange);
    connect(m_page, &QWebEnginePage::loadStarted, this, &WebBrowser::DownloadBegin);
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool) { emit DownloadComplete(); });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus)
                    renderProcessGone();
            });
}

WebEngineBrowser::~WebEngineBrowser() = default;

void WebEngineBrowser::holdHiddenLoads() {
    hiddenLoadsHeld = true;
}

void WebEngineBrowser::releaseHiddenLoads() {
    hiddenLoadsHeld = false;
    const QList<QPointer<WebEngineBrowser>> waiting = std::exchange(browsersWaiting(), {});
    for (const QPointer<WebEngineBrowser> &b : waiting)
        if (b)
            b->openHeldAddress();
}

bool WebEngineBrowser::Navigate(const QString &address) {
    if (!isWebAddress(address))
        return false;
    static_cast<SilentPage *>(m_page)->programAsked();
    if (hiddenLoadsHeld && !isVisibleTo(window())) {
        if (!browsersWaiting().contains(this))
            browsersWaiting().append(this);
        m_heldAddress = address;
        return true;
    }
    m_heldAddress.clear();
    m_view->setUrl(QUrl(address));
    return true;
}

void WebEngineBrowser::openHeldAddress() {
    if (m_heldAddress.isEmpty())
        return;
    m_view->setUrl(QUrl(std::exchange(m_heldAddress, {})));
}

void WebEngineBrowser::showEvent(QShowEvent *event) {
    WebBrowser::showEvent(event);
    openHeldAddress();
}

bool WebEngineBrowser::GoBack() {
    return goToOffset(-1);
}

bool WebEngineBrowser::GoForward() {
    return goToOffset(1);
}

bool WebEngineBrowser::goToOffset(int offset) {
    // The engine's current index already counts a step that hasn't landed yet
    // (so Back x4 adds up) and follows in-page steps (#fragment, pushState).
    QWebEngineHistory *h = m_page->history();
    const int to = h->currentItemIndex() + offset;
    if (to < 0 || to >= h->count())
        return false;
    static_cast<SilentPage *>(m_page)->programAsked();
    h->goToItem(h->itemAt(to));
    return true;
}

void WebEngineBrowser::Refresh() {
    static_cast<SilentPage *>(m_page)->programAsked();
    if (!m_heldAddress.isEmpty()) {
        openHeldAddress();
        return;
    }
    // In place of the notice after a crash, the page that failed is loaded again.
    if (static_cast<SilentPage *>(m_page)->showingNotice())
        m_view->setUrl(m_view->url());
    else
        m_view->reload();
}

void WebEngineBrowser::Stop() {
    m_heldAddress.clear();
    m_view->stop();
}

QString WebEngineBrowser::LocationURL() const {
    // The address goes into the address box: its host as it should be read.
    if (!m_heldAddress.isEmpty())
        return shownAddress(QUrl(m_heldAddress));
    return shownAddress(m_view->url());
}

void WebEngineBrowser::setSilent(bool silent) {
    static_cast<SilentPage *>(m_page)->silent = silent;
}

bool WebEngineBrowser::silent() const {
    return static_cast<SilentPage *>(m_page)->silent;
}

void WebEngineBrowser::SetFocus() {
    m_view->setFocus(Qt::OtherFocusReason);
}

void WebEngineBrowser::renderProcessGone() {
    // Reload once; a second crash soon after shows a plain notice instead of
    // looping. The notice keeps the failed page's address, so the address box
    // still shows that page and Refresh tries it again.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const bool again = m_lastCrashMs && now - m_lastCrashMs < 5000;
    m_lastCrashMs = now;
    if (again)
        static_cast<SilentPage *>(m_page)->showNotice(
            QStringLiteral("<html><body><p>This page stopped working.</p></body></html>"), m_view->url());
    else
        m_view->reload();
}

bool WebEngineBrowser::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_view && event->type() == QEvent::ChildAdded) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType())
            child->installEventFilter(this);
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
        static_cast<SilentPage *>(m_page)->personActed();
    if (watched->isWidgetType())
        return controlDragEvent(static_cast<QWidget *>(watched), event);
    return false;
}

bool WebEngineBrowser::controlDragEvent(QWidget *target, QEvent *event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            auto *e = static_cast<QDropEvent *>(event);
            if (!e->mimeData()->hasFormat(QLatin1String(kControlDragFormat)))
                return false;
            // Only a browser whose drops are handled accepts the control.
            const bool handled = isSignalConnected(QMetaMethod::fromSignal(&WebBrowser::DragDrop));
            m_controlDragInside = event->type() != QEvent::Drop;
            if (!handled) {
                e->ignore();
                return true;
            }
            e->setDropAction(Qt::MoveAction);
            e->accept();
            if (event->type() == QEvent::Drop) {
                const QPointF at = target->mapTo(this, e->position());
                emit DragDrop(qobject_cast<QWidget *>(e->source()), twips::toTwips(this, at.x()),
                              twips::toTwips(this, at.y()));
            }
            return true;
        }
        case QEvent::DragLeave:
            if (!m_controlDragInside)
                return false;
            m_controlDragInside = false;
            return true;
        default:
            return false;
    }
}
