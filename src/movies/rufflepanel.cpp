/*
 * Plays one movie in a web page that hosts the Ruffle player, and returns to the base class's own
 * page when the player can't run. The panel loads the host page and downloads the movie side by
 * side; whichever finishes last lets the movie's bytes go to the page by script. The page answers
 * through its title, with a word and the movie's number, such as "shown 3". That number, the busy
 * flag and whether anyone can see the panel together decide when the page is frozen and woken.
 * Panels made while players are held wait in a shared list until the release.
 */
#include "movies/rufflepanel.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMenu>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStackedLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <utility>

namespace {

// The host page only: no navigation away from it, no windows, no console.
class PanelPage : public QWebEnginePage {
public:
    PanelPage(QWebEngineProfile *profile, const QUrl &host, QObject *parent)
        : QWebEnginePage(profile, parent), m_host(host) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override {
        // Only the requested address loses its query and fragment, so m_host has to come without
        // either to match. Frames inside the page aren't limited here.
        return !isMainFrame || url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment) == m_host;
    }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int,
                                  const QString &) override {}

private:
    QUrl m_host;
};

// One network access for all panels' movies.
QNetworkAccessManager *movieNetwork() {
    // Made at the first call, which has to come after the application object exists, since that
    // becomes its owner.
    static QNetworkAccessManager *nam = [] {
        auto *n = new QNetworkAccessManager(QCoreApplication::instance());
        n->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        // Thirty seconds without data end the transfer; it then finishes with an error, and
        // fetched reports the movie as failed.
        n->setTransferTimeout(30000);
        return n;
    }();
    return nam;
}

// The three signatures mark plain, zlib and LZMA movies. Empty data fails here too, which fetched
// relies on for failed downloads.
bool looksLikeSwf(const QByteArray &data) {
    return data.size() >= 8 && (data.startsWith("FWS") || data.startsWith("CWS") || data.startsWith("ZWS"));
}

// The player's names for the panel's settings.
QString scaleName(const QString &scale) {
    // Case doesn't matter: "EXACTFIT" gives "exactFit". An empty or unknown value gives "showAll".
    const QString s = scale.toLower();
    if (s == QLatin1String("exactfit"))
        return QStringLiteral("exactFit");
    if (s == QLatin1String("noborder"))
        return QStringLiteral("noBorder");
    if (s == QLatin1String("noscale"))
        return QStringLiteral("noScale");
    return QStringLiteral("showAll");
}

// Returns the known name in lower case, so "Best" becomes "best"; anything else, such as
// "autohigh", becomes "high".
QString qualityName(const QString &quality) {
    const QString q = quality.toLower();
    for (const char *known : {"low", "medium", "high", "best"})
        if (q == QLatin1String(known))
            return q;
    return QStringLiteral("high");
}

// Matches like qualityName, with "window" for an empty or unknown mode.
QString wmodeName(const QString &wmode) {
    const QString w = wmode.toLower();
    for (const char *known : {"window", "opaque", "transparent", "direct", "gpu"})
        if (w == QLatin1String(known))
            return w;
    return QStringLiteral("window");
}

// Matches like qualityName; an empty or unknown value means "all", so it restricts nothing.
QString networkingName(const QString &networking) {
    const QString n = networking.toLower();
    for (const char *known : {"all", "internal", "none"})
        if (n == QLatin1String(known))
            return n;
    return QStringLiteral("all");
}

QString jsString(const QString &s) {
    // A JSON string is a valid JavaScript string literal.
    const QByteArray doc =
        QJsonDocument(QJsonObject{{QStringLiteral("s"), s}}).toJson(QJsonDocument::Compact);
    // Cuts the string out of its wrapping object, quotes included: {"s":"abc"} is 11 bytes, and 5
    // bytes from position 5 are "abc" with its quotes. Callers therefore add no quotes of their
    // own.
    return QString::fromUtf8(doc.mid(5, doc.size() - 6));
}

// Players held back, and the panels waiting for their release.
bool playersHeld = false;
// A waiting panel can be destroyed before the release; its QPointer then turns null and
// releasePlayers skips it.
QList<QPointer<RufflePanel>> &waitingPanels() {
    static QList<QPointer<RufflePanel>> waiting;
    return waiting;
}

}  // namespace

// Holds back only panels constructed from now on; players already started go on.
void RufflePanel::holdPlayers() {
    playersHeld = true;
}

void RufflePanel::releasePlayers() {
    playersHeld = false;
    // The list is emptied before the loop, so the loop runs over its own copy and a second release
    // starts nothing twice. The flag is already down, so a panel made meanwhile starts at once.
    const QList<QPointer<RufflePanel>> waiting = std::exchange(waitingPanels(), {});
    for (const QPointer<RufflePanel> &p : waiting)
        if (p)
            p->start();
}

// Needs the base class to have installed a QStackedLayout, because the casts to it here and below
// are unchecked.
RufflePanel::RufflePanel(const MovieSettings &settings, const QUrl &hostPage, QWebEngineProfile *profile,
                         QWidget *parent)
    : MoviePanel(settings, parent), m_host(hostPage), m_profile(profile) {
    if (!playersHeld) {
        start();
        return;
    }
    // Until the player starts the panel is empty, as it is while a movie loads.
    m_blank = new QWidget(this);
    auto *stack = static_cast<QStackedLayout *>(layout());
    stack->addWidget(m_blank);
    stack->setCurrentWidget(m_blank);
    waitingPanels().append(this);
}

// Runs its body once per panel, called from the constructor or from releasePlayers.
void RufflePanel::start() {
    if (m_started)
        return;
    m_started = true;
    m_view = new QWebEngineView(this);
    // The view takes whatever size the panel has; its own size hint and minimum must not influence
    // the layout.
    m_view->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_view->setMinimumSize(0, 0);
    // The browser's own menu never shows; with the movie menu on, a right
    // click opens the panel's native menu (Ruffle's would be clipped).
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->installEventFilter(this);

    // The page is the view's child and goes when the view is deleted, which fallBack relies on.
    // The profile has to outlive it.
    m_page = new PanelPage(m_profile, m_host, m_view);
    QWebEngineSettings *s = m_page->settings();
    // A file: page fetching the movie from the publisher's server.
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    s->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    m_page->setBackgroundColor(palette().color(QPalette::Window));
    m_view->setPage(m_page);

    connect(m_page, &QWebEnginePage::loadFinished, this, &RufflePanel::pageLoaded);
    connect(m_page, &QWebEnginePage::titleChanged, this, &RufflePanel::titleChanged);
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus)
                    renderProcessGone();
            });

    auto *stack = static_cast<QStackedLayout *>(layout());
    stack->addWidget(m_view);
    // The view becomes current before the blank is deleted; otherwise the stack would choose
    // another page by itself.
    stack->setCurrentWidget(m_view);
    delete m_blank;
    m_blank = nullptr;

    m_page->load(m_host);
    fetchMovie();
}

RufflePanel::~RufflePanel() {
    if (m_window)
        m_window->removeEventFilter(this);
    // The reply belongs to the shared network access, not to the panel, and would otherwise go on
    // downloading without it.
    if (m_reply)
        m_reply->abort();
}

// Turns false in fallBack and stays so. A panel still waiting for its release counts as shown.
bool RufflePanel::isPlayerShown() const {
    return !m_fallback;
}

// A panel without a page, not yet started or fallen back, isn't suspended.
bool RufflePanel::isSuspended() const {
    return m_page && m_page->lifecycleState() == QWebEnginePage::LifecycleState::Frozen;
}

void RufflePanel::setMovie(const QString &address) {
    // The base goes first, because fetchMovie reads the address from m_settings.Movie and not from
    // an argument.
    MoviePanel::setMovie(address);
    // A panel that hasn't started fetches the latest movie when it starts.
    if (m_fallback || !m_started)
        return;
    fetchMovie();
}

// The panel fetches the movie and hands the page only a movie that arrived
// whole, so a failing fetch leaves the old one showing.
void RufflePanel::fetchMovie() {
    // abort emits finished at once. With m_reply cleared and the connections cut first, the
    // replaced movie isn't reported as failed; fetched won't run for it, so the reply is disposed
    // of here.
    if (m_reply) {
        QNetworkReply *old = m_reply;
        m_reply = nullptr;
        old->disconnect(this);
        old->abort();
        old->deleteLater();
    }
    const QString address = m_settings.Movie;
    const QUrl url(address);
    // An empty address only stops the running download: the page keeps its movie and no signal is
    // sent.
    if (address.isEmpty())
        return;
    // A relative address has no scheme and fails here as well.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        ++m_failed;
        // Queued because the constructor can lead here through start, before anyone has had a
        // chance to connect to movieFailed.
        QMetaObject::invokeMethod(
            this, [this, address] { emit movieFailed(address); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
    QNetworkReply *reply = movieNetwork()->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64 total) {
        // The total is -1 when the server gives no length, so the received bytes are checked too.
        // The abort ends in fetched as an ordinary failure.
        if (received > maxMovieBytes || total > maxMovieBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, address] { fetched(reply, address); });
}

void RufflePanel::fetched(QNetworkReply *reply, const QString &address) {
    reply->deleteLater();
    if (reply != m_reply)
        return;
    m_reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An error or a status such as 404 leaves the data empty, so every kind of failure takes the
    // one path below. An error page sent with status 200 is caught by its missing signature.
    const QByteArray data =
        reply->error() == QNetworkReply::NoError && status < 400 ? reply->readAll() : QByteArray();
    if (!looksLikeSwf(data) || data.size() > maxMovieBytes) {
        ++m_failed;
        emit movieFailed(address);
        return;
    }
    // A movie still waiting for the page is overwritten, so the page gets only the latest.
    m_pendingData = data;
    m_pendingAddress = address;
    sendMovie();
}

void RufflePanel::pageLoaded(bool ok) {
    // A repeated loadFinished must not start the player twice; renderProcessGone clears
    // m_pageReady so that its reload passes through here again.
    if (m_fallback || m_pageReady)
        return;
    if (!ok) {
        fallBack();
        return;
    }
    QJsonObject config{
        {QStringLiteral("play"), m_settings.Play},
        {QStringLiteral("loop"), m_settings.Loop},
        {QStringLiteral("quality"), qualityName(m_settings.Quality)},
        {QStringLiteral("scale"), scaleName(m_settings.Scale)},
        {QStringLiteral("wmode"), wmodeName(m_settings.WMode)},
        {QStringLiteral("menu"), m_settings.Menu},
        {QStringLiteral("allowNetworking"), networkingName(m_settings.AllowNetworking)},
        {QStringLiteral("allowFullscreen"), m_settings.AllowFullScreen},
    };
    // A host page without vtPanel answers 'noplayer' instead of raising a script error. In the
    // callback anything but "started" means falling back, including the empty result of a failed
    // script.
    const QString call = QStringLiteral("window.vtPanel ? vtPanel.start(%1) : 'noplayer'")
                             .arg(QString::fromUtf8(QJsonDocument(config).toJson(QJsonDocument::Compact)));
    QPointer<RufflePanel> self(this);
    m_page->runJavaScript(call, [self](const QVariant &result) {
        if (!self || self->m_fallback)
            return;
        if (result.toString() != QLatin1String("started")) {
            self->fallBack();
            return;
        }
        // The order matters: the calls below do nothing until m_pageReady is set, and sendMovie
        // has to mark the panel busy before applySuspension, or an unseen page would be frozen
        // with its movie still on the way.
        self->m_pageReady = true;
        self->watchRenderWidget();
        self->sendMovie();
        self->applySuspension();
    });
}

void RufflePanel::sendMovie() {
    // Called both when the download ends and when the player is ready; the earlier call finds one
    // half missing and returns.
    if (!m_pageReady || m_pendingData.isEmpty())
        return;
    // A frozen page runs nothing: wake it (still hidden, so it draws nothing)
    // for as long as the movie takes to start.
    if (m_page->lifecycleState() != QWebEnginePage::LifecycleState::Active)
        m_page->setLifecycleState(QWebEnginePage::LifecycleState::Active);
    // Stays set until titleChanged sees an answer for this movie's number, and keeps the page from
    // being frozen until then.
    m_busy = true;
    ++m_sent;
    m_sentAddresses.insert(m_sent, m_pendingAddress);
    m_page->runJavaScript(
        QStringLiteral("vtPanel.load(%1, \"%2\", %3)")
            .arg(m_sent)
            .arg(QString::fromLatin1(m_pendingData.toBase64()), jsString(m_pendingAddress)));
    // Empty data means nothing is waiting, so no movie is sent twice.
    m_pendingData.clear();
    m_pendingAddress.clear();
}

void RufflePanel::titleChanged(const QString &title) {
    const QStringList parts = title.split(QLatin1Char(' '));
    // An ordinary page title isn't a message: only two words, the second a number, count.
    if (parts.size() != 2)
        return;
    bool ok = false;
    const int n = parts[1].toInt(&ok);
    if (!ok)
        return;
    // Read before the loop below erases it. An answer settles the older numbers too: with 3 and 4
    // sent, "shown 4" drops both.
    const QString address = m_sentAddresses.value(n);
    for (auto it = m_sentAddresses.begin(); it != m_sentAddresses.end();)
        it = it.key() <= n ? m_sentAddresses.erase(it) : std::next(it);
    if (parts[0] == QLatin1String("shown")) {
        ++m_shown;
        emit movieShown(address);
    } else if (parts[0] == QLatin1String("failed")) {
        ++m_failed;
        emit movieFailed(address);
    } else {
        return;
    }
    // An answer for movie 3 while 4 is on its way leaves the panel busy.
    if (n == m_sent) {
        m_busy = false;
        applySuspension();
    }
}

void RufflePanel::fallBack() {
    if (m_fallback)
        return;
    m_fallback = true;
    m_pageReady = false;
    // Index 0 is the base class's page, added before the blank or the view.
    static_cast<QStackedLayout *>(layout())->setCurrentIndex(0);
    // The view is no longer needed; its page would only cost memory.
    m_view->hide();
    // Deleted later, because this can run inside one of the page's own signals or script
    // callbacks.
    m_view->deleteLater();
    m_view = nullptr;
    m_page = nullptr;
    m_renderWidget = nullptr;
    // Here the reply is still current and connected, so aborting it runs fetched, which reports
    // the movie as failed.
    if (m_reply)
        m_reply->abort();
    m_pendingData.clear();
}

void RufflePanel::renderProcessGone() {
    // Reload once; a second crash soon after leaves the address showing.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Zero means no crash so far. A crash 8 seconds after the last one falls back; one 12 seconds
    // after reloads again.
    if (m_lastCrashMs && now - m_lastCrashMs < 10000) {
        QMetaObject::invokeMethod(this, &RufflePanel::fallBack, Qt::QueuedConnection);
        return;
    }
    m_lastCrashMs = now;
    m_pageReady = false;
    m_busy = false;
    m_sentAddresses.clear();
    // The reloaded page knows none of the earlier movies, so the numbering starts over.
    m_sent = 0;
    // A page frozen while out of sight has to be active to reload; applySuspension freezes it
    // again once the movie has started.
    m_page->setLifecycleState(QWebEnginePage::LifecycleState::Active);
    m_page->triggerAction(QWebEnginePage::Reload);
    // The bytes were let go when they were sent, so the movie is downloaded again.
    fetchMovie();
}

bool RufflePanel::event(QEvent *e) {
    switch (e->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
        case QEvent::WindowStateChange: {
            // The base handles the event first, then the window is looked up, because updateSeen
            // reads m_window.
            const bool r = MoviePanel::event(e);
            watchWindow();
            updateSeen();
            return r;
        }
        default:
            return MoviePanel::event(e);
    }
}

void RufflePanel::watchWindow() {
    // A new parent can put the panel in another window; the filter moves along with it.
    QWidget *w = window();
    if (w == m_window || w == this)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = w;
    m_window->installEventFilter(this);
}

void RufflePanel::watchRenderWidget() {
    if (!m_view)
        return;
    // Mouse input goes to this inner widget, not to the view. It can appear or change after the
    // view is made, so the lookup is repeated whenever the view gains a child and once the player
    // is ready.
    QWidget *w = m_view->focusProxy();
    if (!w || w == m_renderWidget)
        return;
    m_renderWidget = w;
    w->installEventFilter(this);
}

bool RufflePanel::eventFilter(QObject *watched, QEvent *e) {
    if (watched == m_window) {
        if (e->type() == QEvent::WindowStateChange || e->type() == QEvent::Show || e->type() == QEvent::Hide)
            updateSeen();
    } else if (watched == m_view) {
        if (e->type() == QEvent::ChildAdded || e->type() == QEvent::ChildPolished)
            watchRenderWidget();
    } else if (watched == m_renderWidget && m_settings.Menu) {
        // Right clicks open the native menu and never reach the page.
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
            e->type() == QEvent::MouseButtonDblClick) {
            auto *me = static_cast<QMouseEvent *>(e);
            // The release and the double click are swallowed with the press, so the page never
            // sees half a click.
            if (me->button() == Qt::RightButton) {
                if (e->type() == QEvent::MouseButtonPress)
                    showMenu(me->globalPosition().toPoint());
                return true;
            }
        } else if (e->type() == QEvent::ContextMenu) {
            auto *ce = static_cast<QContextMenuEvent *>(e);
            // A right click has already opened the menu on its press; only a request from
            // elsewhere, such as the keyboard, opens it here.
            if (ce->reason() != QContextMenuEvent::Mouse)
                showMenu(ce->globalPos());
            return true;
        }
    }
    return MoviePanel::eventFilter(watched, e);
}

void RufflePanel::showMenu(const QPoint &globalPos) {
    if (!m_pageReady)
        return;
    QPointer<RufflePanel> self(this);
    // The page answers later, so the menu opens in the callback, by which time the panel may be
    // gone or fallen back.
    m_page->runJavaScript(QStringLiteral("vtPanel.playing()"), [self, globalPos](const QVariant &playing) {
        if (!self || !self->m_pageReady)
            return;
        auto *menu = new QMenu(self);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        const bool on = playing.toBool();
        QAction *toggle = menu->addAction(on ? tr("Pause") : tr("Play"));
        // Acts on the state the menu was opened with, so the action matches its label even if the
        // movie has stopped or started since.
        QObject::connect(toggle, &QAction::triggered, self, [self, on] {
            if (self && self->m_page && self->m_pageReady)
                self->m_page->runJavaScript(
                    QStringLiteral("vtPanel.setPlaying(%1)").arg(on ? "false" : "true"));
        });
        // popup returns at once; exec would run a nested event loop inside the page's callback.
        menu->popup(globalPos);
    });
}

void RufflePanel::updateSeen() {
    // A minimised window still counts as visible in Qt, hence the separate test.
    const bool seen = isVisible() && m_window && m_window->isVisible() && !m_window->isMinimized();
    if (seen == m_seen)
        return;
    m_seen = seen;
    applySuspension();
}

void RufflePanel::applySuspension() {
    if (!m_page || !m_pageReady)
        return;
    using State = QWebEnginePage::LifecycleState;
    if (m_seen) {
        if (m_page->lifecycleState() != State::Active)
            m_page->setLifecycleState(State::Active);
        if (m_view->isVisible())
            m_page->setVisible(true);
        return;
    }
    // Nobody can see the panel: hide the page (the player pauses) and, once no
    // movie is on its way in, freeze it so it uses no processor time at all.
    m_page->setVisible(false);
    // A page must be hidden before it can be frozen. While busy it stays active, and titleChanged
    // calls here again when the answer comes.
    if (!m_busy && m_page->lifecycleState() == State::Active)
        m_page->setLifecycleState(State::Frozen);
}
