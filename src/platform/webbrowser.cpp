#include "platform/webbrowser.h"

#include "core/address_rules.h"
#include "core/host_display.h"
#include "core/twips.h"
#include "platform/browserprofile.h"
#include "platform/downloads.h"
#include "platform/holdgate.h"
#include "platform/hungpagewatch.h"
#include "platform/silentpage.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMetaMethod>
#include <QMimeData>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <csignal>
#include <utility>

bool WebBrowser::NavigateTyped(const QString &typed) {
    return Navigate(completeTypedAddress(typed));
}

namespace {

// Loads of hidden browsers held back, and the browsers waiting for the release.
HoldGate &hiddenLoads() {
    static HoldGate gate;
    return gate;
}

// A second renderer crash within this time of the one before shows the
// notice instead of reloading again.
constexpr std::chrono::milliseconds kCrashLoopWindow{5000};

PageDialogs *realPageDialogs() {
    static PageDialogs dialogs;
    return &dialogs;
}

}  // namespace

WebEngineBrowser::WebEngineBrowser(QWidget *parent, PageDialogs *dialogs, QWebEngineProfile *profile)
    : WebBrowser(parent), m_crashes(kCrashLoopWindow) {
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
    // The engine's network error codes for a connection the host refused or
    // reset. Certificate errors are other codes: they never fall back.
    constexpr int kConnectionReset = -101, kConnectionRefused = -102;
    connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        const bool connectionFailed =
            info.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
            info.errorDomain() == QWebEngineLoadingInfo::ConnectionErrorDomain &&
            (info.errorCode() == kConnectionReset || info.errorCode() == kConnectionRefused);
        typedLoadChanged(info.url(), info.status() == QWebEngineLoadingInfo::LoadStartedStatus,
                         connectionFailed);
    });
    // In-page steps (#fragment, pushState, replaceState) load nothing; they
    // are reported as a finished load, so the address box follows the page.
    connect(m_page, &QWebEnginePage::urlChanged, this, [this] {
        if (!m_page->isLoading())
            emit DownloadComplete();
    });
    // Downloads of this browser's page are kept in the download folder.
    connect(m_page->profile(), &QWebEngineProfile::downloadRequested, this,
            [this](QWebEngineDownloadRequest *download) {
                if (download->page() == m_page)
                    keepDownload(download, this);
            });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (!m_hungPageAddress.isEmpty())
                    reopenAfterHungPage();
                else if (status != QWebEnginePage::NormalTerminationStatus)
                    renderProcessGone();
            });
    connect(new HungPageWatch(m_page), &HungPageWatch::hung, this, &WebEngineBrowser::endHungPage);
}

WebEngineBrowser::~WebEngineBrowser() = default;

void WebEngineBrowser::holdHiddenLoads() {
    hiddenLoads().hold();
}

void WebEngineBrowser::releaseHiddenLoads() {
    hiddenLoads().release();
}

bool WebEngineBrowser::Navigate(const QString &address) {
    if (!isWebAddress(address))
        return false;
    m_typedHttps.clear();
    m_page->programAsked();
    if (hiddenLoads().isHeld() && !isVisibleTo(window())) {
        hiddenLoads().wait(this, [this] { openHeldAddress(); });
        m_heldAddress = address;
        return true;
    }
    m_heldAddress.clear();
    m_view->setUrl(QUrl(address));
    return true;
}

bool WebEngineBrowser::NavigateTyped(const QString &typed) {
    const QString address = completeTypedAddress(typed);
    if (!Navigate(address))
        return false;
    // Only https that the completion chose may fall back; a scheme the
    // person typed is kept.
    if (!hasTypedScheme(typed.trimmed()) && address.startsWith(QLatin1String("https:")))
        m_typedHttps = QUrl(address);
    return true;
}

// A typed https address whose host refused or reset the connection is opened
// over http, once: the http load is an address of the program's own, so it
// doesn't fall back again. Its load ending any other way, or another address
// starting to load (a redirect, a link, a history step), drops the fallback.
void WebEngineBrowser::typedLoadChanged(const QUrl &url, bool started, bool connectionFailed) {
    if (m_typedHttps.isEmpty())
        return;
    const bool same =
        url.adjusted(QUrl::StripTrailingSlash) == m_typedHttps.adjusted(QUrl::StripTrailingSlash);
    if (started != same)  // another address starts, or this one's load ended
        m_typedHttps.clear();
    if (started || !same || !connectionFailed)
        return;
    QUrl http = url;
    http.setScheme(QStringLiteral("http"));
    Navigate(http.toString());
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
    m_page->programAsked();
    h->goToItem(h->itemAt(to));
    return true;
}

void WebEngineBrowser::Refresh() {
    // What a form's POST produced is loaded again only when the person says so.
    if (!m_page->mayReload())
        return;
    m_page->programAsked();
    if (!m_heldAddress.isEmpty()) {
        openHeldAddress();
        return;
    }
    // In place of the notice after a crash, the page that failed is loaded again.
    if (m_page->showingNotice())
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
    m_page->silent = silent;
}

bool WebEngineBrowser::silent() const {
    return m_page->silent;
}

void WebEngineBrowser::SetFocus() {
    m_view->setFocus(Qt::OtherFocusReason);
}

void WebEngineBrowser::renderProcessGone() {
    // Reload once; a second crash soon after shows a plain notice instead of
    // looping. The notice keeps the failed page's address, so the address box
    // still shows that page and Refresh tries it again.
    // A page that a form's POST produced is not loaded again unasked: that
    // would send the form a second time.
    if (m_crashes.crashedAgain() || m_page->formResult())
        m_page->showNotice(QStringLiteral("<html><body><p>This page stopped working.</p></body></html>"),
                           m_view->url());
    else
        m_view->reload();
}

void WebEngineBrowser::endHungPage() {
    // The view already names the address being opened (a navigation's, a
    // history step's, or the page's own for a reload).
    m_hungPageAddress = m_view->url();
    if (m_hungPageAddress.isEmpty())
        m_hungPageAddress = QUrl(QStringLiteral("about:blank"));
    const qint64 pid = m_page->renderProcessPid();
    if (pid > 0 && ::kill(pid_t(pid), SIGKILL) == 0)
        return;  // the address opens once the engine reports the renderer gone
    reopenAfterHungPage();
}

void WebEngineBrowser::reopenAfterHungPage() {
    const QUrl address = std::exchange(m_hungPageAddress, QUrl());
    m_page->programAsked();
    m_view->setUrl(address);
    showNote(QStringLiteral("The page stopped answering and was closed; %1 is opening again.")
                 .arg(address.host().isEmpty() ? QStringLiteral("the page") : address.host()));
}

void WebEngineBrowser::showNote(const QString &text) {
    if (!m_note) {
        m_note = new QLabel(this);
        m_note->setObjectName(QStringLiteral("browserNote"));
        // Over the page's top edge, for reading only: the pointer and clicks go to the page.
        m_note->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_note->setWordWrap(true);
        m_note->setMargin(4);
        m_note->setAutoFillBackground(true);
        m_note->setStyleSheet(
            QStringLiteral("background: #ffffe1; color: black; border: 1px solid #a0a0a0;"));
        m_noteTimer = new QTimer(this);
        m_noteTimer->setSingleShot(true);
        connect(m_noteTimer, &QTimer::timeout, m_note, &QWidget::hide);
    }
    m_note->setText(text);
    m_note->setAccessibleName(text);
    m_note->setGeometry(0, 0, width(), m_note->heightForWidth(width()));
    m_note->show();
    m_note->raise();
    m_noteTimer->start(kNoteMs);
}

bool WebEngineBrowser::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_view && event->type() == QEvent::ChildAdded) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType())
            child->installEventFilter(this);
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
        m_page->personActed();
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
