#include "platform/silentpage.h"

#include <QCoreApplication>
#include <QTimer>
#include <QUrl>
#include <QWebEngineCertificateError>
#include <QWidget>

#include "core/address_rules.h"
#include "core/host_display.h"
#include "platform/pagedialogs.h"

namespace {

// The engine asks "leave this page?" through javaScriptConfirm with this text.
QString unloadQuestion() {
    return QCoreApplication::translate(
        "QWebEnginePage",
        "Are you sure you want to leave this page? Changes that you made may not be saved.");
}

}  // namespace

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

SilentPage::SilentPage(QWebEngineProfile *profile, QWidget *view, PageDialogs *dialogs)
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

SilentPage::~SilentPage() = default;

void SilentPage::javaScriptAlert(const QUrl &origin, const QString &msg) {
    if (mayAsk())
        m_dialogs->alert(m_view, caption(origin), msg);
}

bool SilentPage::javaScriptConfirm(const QUrl &origin, const QString &msg) {
    if (msg == unloadQuestion())
        return silent || m_dialogs->confirm(m_view, caption(origin), msg);
    return mayAsk() && m_dialogs->confirm(m_view, caption(origin), msg);
}

bool SilentPage::javaScriptPrompt(const QUrl &origin, const QString &msg, const QString &def,
                                  QString *result) {
    return mayAsk() && m_dialogs->prompt(m_view, caption(origin), msg, def, result);
}

// A link or script that asks for a new window opens in this one. One stand-in
// page takes every such window (each new one replaces the last), so no hidden
// pages pile up, and a page gets only a few per second: a page that asks in a
// loop has the rest refused.
QWebEnginePage *SilentPage::createWindow(WebWindowType) {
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
// engine's error pages come without a request. Frames inside a web page may
// also hold blank and inline documents.
bool SilentPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) {
    if (!isMainFrame)
        return mayOpenInFrame(url, false);
    const bool ownNotice = m_noticeDue && url.scheme() == QLatin1String("data");
    m_noticeDue = false;
    const bool accepted = ownNotice || mayOpenInFrame(url, true);
    if (accepted)
        m_showingNotice = ownNotice;
    return accepted;
}

void SilentPage::showNotice(const QString &html, const QUrl &shownAs) {
    m_noticeDue = true;
    setHtml(html, shownAs);
}

QString SilentPage::caption(const QUrl &origin) {
    // The asking page's host as the person should read it: a look-alike host
    // in its xn-- form.
    const QString host = shownHost(origin.host(QUrl::FullyEncoded));
    return host.isEmpty() ? QStringLiteral("Web page") : host;
}

bool SilentPage::mayAsk() {
    if (m_boxes >= kBoxesPerLoad)
        return false;
    ++m_boxes;
    return true;
}

bool SilentPage::windowAllowed() {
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
