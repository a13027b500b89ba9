#include "platform/webbrowser.h"

#include "browser/address_rules.h"
#include "core/twips.h"

#include <QDateTime>
#include <QDropEvent>
#include <QMetaMethod>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

bool WebBrowser::NavigateTyped(const QString &typed) {
    return Navigate(completeTypedAddress(typed));
}

namespace {

// A page that can be told to put up no dialogs of its own.
class SilentPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    bool silent = false;

protected:
    void javaScriptAlert(const QUrl &origin, const QString &msg) override {
        if (!silent)
            QWebEnginePage::javaScriptAlert(origin, msg);
    }
    bool javaScriptConfirm(const QUrl &origin, const QString &msg) override {
        return silent ? false : QWebEnginePage::javaScriptConfirm(origin, msg);
    }
    bool javaScriptPrompt(const QUrl &origin, const QString &msg, const QString &def,
                          QString *result) override {
        return silent ? false : QWebEnginePage::javaScriptPrompt(origin, msg, def, result);
    }
    QStringList chooseFiles(FileSelectionMode mode, const QStringList &old,
                            const QStringList &types) override {
        return silent ? QStringList() : QWebEnginePage::chooseFiles(mode, old, types);
    }
    // A link that asks for a new window opens in this one.
    QWebEnginePage *createWindow(WebWindowType) override {
        auto *probe = new QWebEnginePage(profile(), this);
        connect(probe, &QWebEnginePage::urlChanged, this, [this, probe](const QUrl &url) {
            if (url.isEmpty())
                return;
            if (isWebUrl(url))
                setUrl(url);
            probe->deleteLater();
        });
        return probe;
    }
};

}  // namespace

WebEngineBrowser::WebEngineBrowser(QWidget *parent) : WebBrowser(parent) {
    m_view = new QWebEngineView(this);
    m_page = new SilentPage(QWebEngineProfile::defaultProfile(), m_view);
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
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool) {
        m_pendingIndex = -1;
        emit DownloadComplete();
    });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus)
                    renderProcessGone();
            });
}

WebEngineBrowser::~WebEngineBrowser() = default;

bool WebEngineBrowser::Navigate(const QString &address) {
    if (!isWebAddress(address))
        return false;
    m_pendingIndex = -1;
    m_view->setUrl(QUrl(address));
    return true;
}

bool WebEngineBrowser::GoBack() {
    QWebEngineHistory *h = m_page->history();
    const int from = m_pendingIndex >= 0 ? m_pendingIndex : h->currentItemIndex();
    if (from - 1 < 0 || from - 1 >= h->count())
        return false;
    m_pendingIndex = from - 1;
    h->goToItem(h->itemAt(m_pendingIndex));
    return true;
}

bool WebEngineBrowser::GoForward() {
    QWebEngineHistory *h = m_page->history();
    const int from = m_pendingIndex >= 0 ? m_pendingIndex : h->currentItemIndex();
    if (from + 1 >= h->count())
        return false;
    m_pendingIndex = from + 1;
    h->goToItem(h->itemAt(m_pendingIndex));
    return true;
}

void WebEngineBrowser::Refresh() {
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
