#include "platform/webbrowser.h"

#include "browser/address_rules.h"
#include "core/twips.h"
#include "platform/browserprofile.h"
#include "platform/downloads.h"
#include "platform/pagequestions.h"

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
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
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

// Watches the page's own main-frame requests for the method each address was
// asked with, so that the browser knows a page that a form's POST produced.
class FormPostWatch : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override {
        if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
            m_posted.insert(info.requestUrl(), info.requestMethod() == "POST");
    }
    // Whether `url` was last asked for with a POST; forgets the rest.
    bool takePosted(const QUrl &url) {
        const bool posted = m_posted.value(url, false);
        m_posted.clear();
        return posted;
    }

private:
    QHash<QUrl, bool> m_posted;
};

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
        m_questionClock.start();
        connect(this, &QWebEnginePage::loadStarted, this, [this] {
            // A page that reloads or moves on by itself keeps its count, so an
            // alert on every load can't hold the window either.
            m_questions.loadStarted(m_personActed || m_programAsked);
            m_personActed = m_programAsked = false;
        });
        setUrlRequestInterceptor(&m_formPosts);
        connect(this, &QWebEnginePage::loadFinished, this,
                [this] { m_formResult = m_formPosts.takePosted(url()); });
        // Geolocation, notifications, camera, microphone, screen sharing and
        // the rest are refused at once: the page's promise or callback gets
        // its answer, and nothing is asked.
        connect(this, &QWebEnginePage::featurePermissionRequested, this,
                [this](const QUrl &origin, Feature feature) {
                    setFeaturePermission(origin, feature, PermissionDeniedByUser);
                });
        // The person is never asked to accept a bad certificate.
        connect(this, &QWebEnginePage::certificateError, this,
                [](QWebEngineCertificateError error) { error.rejectCertificate(); });
    }
    bool silent = false;
    // The person pressed a key or a mouse button in the page.
    void personActed() {
        m_personActed = true;
        m_questions.personActed();
    }
    // The program asked for a navigation, a history step or a reload.
    void programAsked() {
        m_programAsked = true;
        m_questions.personActed();
    }
    // The page shown is what a form's POST produced.
    bool formResult() const { return m_formResult; }
    // Whether the page may be loaded again. A page that a form's POST
    // produced would send the form again: the person is asked first, with
    // or without silence, and No leaves the page as it is.
    bool mayReload() {
        if (!m_formResult)
            return true;
        return m_dialogs->resend(m_view, caption(url()));
    }

protected:
    void javaScriptAlert(const QUrl &origin, const QString &msg) override {
        putQuestion([&](bool *stop) {
            m_dialogs->alert(m_view, caption(origin), msg, stop);
            return true;
        });
    }
    bool javaScriptConfirm(const QUrl &origin, const QString &msg) override {
        if (msg == unloadQuestion())
            return silent || m_dialogs->confirm(m_view, caption(origin), msg);
        return putQuestion(
            [&](bool *stop) { return m_dialogs->confirm(m_view, caption(origin), msg, stop); });
    }
    bool javaScriptPrompt(const QUrl &origin, const QString &msg, const QString &def,
                          QString *result) override {
        return putQuestion(
            [&](bool *stop) { return m_dialogs->prompt(m_view, caption(origin), msg, def, result, stop); });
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
    static QString caption(const QUrl &origin) {
        const QString host = origin.host();
        return host.isEmpty() ? QStringLiteral("Web page") : host;
    }
    // Puts one of the page's own boxes through `show(stopAsking)` when the
    // page may ask now (PageQuestions); false when it is answered unseen.
    template <class Show>
    bool putQuestion(Show show) {
        const PageQuestions::Verdict verdict = m_questions.ask(m_questionClock.elapsed());
        if (verdict == PageQuestions::Verdict::Unseen)
            return false;
        bool stop = false;
        const bool answer = show(verdict == PageQuestions::Verdict::ShowWithStop ? &stop : nullptr);
        if (stop)
            m_questions.stopAsking();
        return answer;
    }

    QWidget *m_view;
    PageDialogs *m_dialogs;
    PageQuestions m_questions;
    QElapsedTimer m_questionClock;
    FormPostWatch m_formPosts;
    bool m_formResult = false;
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
    // In-page steps (#fragment, pushState, replaceState) load nothing; they
    // are reported as a finished load, so the address box follows the page.
    connect(m_page, &QWebEnginePage::urlChanged, this, [this] {
        if (!m_page->isLoading())
            emit DownloadComplete();
    });
    connect(m_page, &QWebEnginePage::loadingChanged, this, &WebEngineBrowser::typedLoadEnded);
    // Downloads of this browser's page are kept in the download folder.
    connect(m_page->profile(), &QWebEngineProfile::downloadRequested, this,
            [this](QWebEngineDownloadRequest *download) {
                if (download->page() == m_page)
                    keepDownload(download, this);
            });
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
    m_httpFallback.clear();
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
    m_httpFallback.clear();
    h->goToItem(h->itemAt(to));
    return true;
}

bool WebEngineBrowser::NavigateTyped(const QString &typed) {
    const QString address = completeTypedAddress(typed);
    if (!Navigate(address))
        return false;
    // A host given without a scheme that was tried over https gets one more
    // try over http when nothing answers https there.
    if (!hasTypedScheme(typed) && address.startsWith(QLatin1String("https://"))) {
        m_httpFallback = QUrl(address);
        m_httpFallback.setScheme(QStringLiteral("http"));
    }
    return true;
}

void WebEngineBrowser::typedLoadEnded(const QWebEngineLoadingInfo &info) {
    if (!m_httpFallback.isValid() || info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
        return;
    QUrl tried = m_httpFallback;
    tried.setScheme(QStringLiteral("https"));
    if (info.url() != tried)
        return;
    const QUrl fallback = std::exchange(m_httpFallback, {});
    // Only a connection refused or reset: a certificate error stays refused,
    // and any other failure is the page's own answer.
    constexpr int kConnectionReset = -101, kConnectionRefused = -102;
    if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
        info.errorDomain() == QWebEngineLoadingInfo::ConnectionErrorDomain &&
        (info.errorCode() == kConnectionReset || info.errorCode() == kConnectionRefused))
        m_view->setUrl(fallback);
}

void WebEngineBrowser::Refresh() {
    m_httpFallback.clear();
    if (!static_cast<SilentPage *>(m_page)->mayReload())
        return;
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
    m_httpFallback.clear();
    m_view->stop();
}

QString WebEngineBrowser::LocationURL() const {
    if (!m_heldAddress.isEmpty())
        return QUrl(m_heldAddress).toString();
    return m_view->url().toString();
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
    // A page that a form's POST produced is not loaded again unasked: that
    // would send the form a second time.
    if (again || static_cast<SilentPage *>(m_page)->formResult())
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
