#include "platform/silentpage.h"

#include <QCoreApplication>
#include <QTimer>
#include <QUrl>
#include <QWebEngineCertificateError>
#include <QWebEngineUrlRequestInterceptor>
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

// Watches the page's own main-frame requests for the method each address was
// asked with, so that the page knows when what it shows is what a form's
// POST produced.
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

SilentPage::SilentPage(QWebEngineProfile *profile, QWidget *view, PageDialogs *dialogs)
    : QWebEnginePage(profile, view),
      m_view(view),
      m_dialogs(dialogs),
      m_formPosts(std::make_unique<FormPostWatch>()) {
    m_questionClock.start();
    connect(this, &QWebEnginePage::loadStarted, this, [this] {
        // A page that reloads or moves on by itself keeps its count and its
        // stop, so an alert on every load can't hold the window either.
        m_questions.loadStarted(m_personActed || m_programAsked);
        m_personActed = m_programAsked = false;
    });
    setUrlRequestInterceptor(m_formPosts.get());
    connect(this, &QWebEnginePage::loadFinished, this,
            [this] { m_formResult = m_formPosts->takePosted(url()); });
    // Geolocation, notifications, camera, microphone, screen sharing and the
    // rest are refused at once: the page's promise or callback gets its
    // answer, and nothing is asked.
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl &origin, Feature feature) {
                setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
    // The person is never asked to accept a bad certificate.
    connect(this, &QWebEnginePage::certificateError, this,
            [](QWebEngineCertificateError error) { error.rejectCertificate(); });
}

SilentPage::~SilentPage() {
    setUrlRequestInterceptor(nullptr);
}

bool SilentPage::mayReload() {
    return !m_formResult || m_dialogs->resend(m_view, caption(url()));
}

template <class Show>
bool SilentPage::putQuestion(Show show) {
    const PageQuestions::Verdict verdict = m_questions.ask(m_questionClock.elapsed());
    if (verdict == PageQuestions::Verdict::Unseen)
        return false;
    bool stop = false;
    const bool answer = show(verdict == PageQuestions::Verdict::ShowWithStop ? &stop : nullptr);
    if (stop)
        m_questions.stopAsking();
    return answer;
}

void SilentPage::javaScriptAlert(const QUrl &origin, const QString &msg) {
    putQuestion([&](bool *stop) {
        m_dialogs->alert(m_view, caption(origin), msg, stop);
        return true;
    });
}

bool SilentPage::javaScriptConfirm(const QUrl &origin, const QString &msg) {
    if (msg == unloadQuestion())
        return silent || m_dialogs->confirm(m_view, caption(origin), msg);
    return putQuestion([&](bool *stop) { return m_dialogs->confirm(m_view, caption(origin), msg, stop); });
}

bool SilentPage::javaScriptPrompt(const QUrl &origin, const QString &msg, const QString &def,
                                  QString *result) {
    return putQuestion(
        [&](bool *stop) { return m_dialogs->prompt(m_view, caption(origin), msg, def, result, stop); });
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
