#include "platform/webbrowser.h"

#include "core/twips.h"
#include "platform/browserprofile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDropEvent>
#include <QMetaMethod>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

bool isRefusedAddress(const QString &address) {
    const QString t = address.trimmed();
    if (t.isEmpty())
        return true;
    if (t.startsWith(QStringLiteral("javascript:"), Qt::CaseInsensitive))
        return true;
    const QUrl url = QUrl::fromUserInput(t);
    return !url.isValid() || url.scheme().compare(QStringLiteral("javascript"), Qt::CaseInsensitive) == 0;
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
    // A link that asks for a new window opens in this one.
    QWebEnginePage *createWindow(WebWindowType) override {
        auto *probe = new QWebEnginePage(profile(), this);
        connect(probe, &QWebEnginePage::urlChanged, this, [this, probe](const QUrl &url) {
            if (url.isEmpty())
                return;
            if (!isRefusedAddress(url.toString()))
                setUrl(url);
            probe->deleteLater();
        });
        return probe;
    }

private:
    static QString caption(const QUrl &origin) {
        const QString host = origin.host();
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

void WebEngineBrowser::Navigate(const QString &address) {
    if (isRefusedAddress(address))
        return;
    static_cast<SilentPage *>(m_page)->programAsked();
    m_view->setUrl(QUrl::fromUserInput(address.trimmed()));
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
    m_view->reload();
}

void WebEngineBrowser::Stop() {
    m_view->stop();
}

QString WebEngineBrowser::LocationURL() const {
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
    // Reload once; a second crash soon after shows a plain page instead of looping.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const bool again = m_lastCrashMs && now - m_lastCrashMs < 5000;
    m_lastCrashMs = now;
    if (again)
        m_view->setHtml(QStringLiteral("<html><body><p>This page stopped working.</p></body></html>"));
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
