#include "ruffle/rufflepanel.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMenu>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStackedLayout>

#include <utility>

#include "platform/holdgate.h"
#include "ruffle/swfcheck.h"

namespace {

// One network access for all panels' movies.
QNetworkAccessManager *movieNetwork() {
    static QNetworkAccessManager *nam = [] {
        auto *n = new QNetworkAccessManager(QCoreApplication::instance());
        n->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        n->setTransferTimeout(30000);
        return n;
    }();
    return nam;
}

QString jsString(const QString &s) {
    // A JSON string is a valid JavaScript string literal.
    const QByteArray doc =
        QJsonDocument(QJsonObject{{QStringLiteral("s"), s}}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(doc.mid(5, doc.size() - 6));
}

// Players held back, and the panels waiting for their release.
HoldGate &heldPlayers() {
    static HoldGate gate;
    return gate;
}

}  // namespace

void RufflePanel::holdPlayers() {
    heldPlayers().hold();
}

void RufflePanel::releasePlayers() {
    heldPlayers().release();
}

RufflePanel::RufflePanel(const MovieSettings &settings, const QUrl &hostPage, QWebEngineProfile *profile,
                         QWidget *parent)
    : StagePanel(settings, parent), m_host(hostPage), m_profile(profile) {
    // The stage draws the movie over the panel; the panel itself is empty, as
    // it is until the player starts and while a movie loads.
    m_blank = new QWidget(this);
    auto *stack = static_cast<QStackedLayout *>(layout());
    stack->addWidget(m_blank);
    stack->setCurrentWidget(m_blank);
    if (heldPlayers().isHeld())
        heldPlayers().wait(this, [this] { start(); });
    else
        start();
}

void RufflePanel::start() {
    if (m_started || m_fallback)
        return;
    m_started = true;
    // Its window's state matters also to a panel that was never shown (swfTwo
    // while the tool view is off): a minimised window takes no new movie.
    watchWindow();
    m_stage = MovieStage::of(this, m_host, m_profile);
    m_stage->attach(this);
    fetchMovie();
}

RufflePanel::~RufflePanel() {
    if (m_window)
        m_window->removeEventFilter(this);
    if (m_reply)
        m_reply->abort();
    if (m_stage)
        m_stage->detach(this);
}

bool RufflePanel::isPlayerShown() const {
    return !m_fallback;
}

bool RufflePanel::isSuspended() const {
    return m_stage && m_pageReady && (m_stage->isFrozen() || (!m_seen && !m_busy));
}

QWebEngineView *RufflePanel::view() const {
    return m_stage ? m_stage->view() : nullptr;
}

void RufflePanel::setMovie(const QString &address) {
    MoviePanel::setMovie(address);
    // A panel that hasn't started fetches the latest movie when it starts.
    if (m_fallback || !m_started)
        return;
    fetchMovie();
}

// The panel fetches the movie and hands the page only a movie that arrived
// whole, so a failing fetch leaves the old one showing.
void RufflePanel::fetchMovie() {
    if (m_reply) {
        QNetworkReply *old = m_reply;
        m_reply = nullptr;
        old->disconnect(this);
        old->abort();
        old->deleteLater();
    }
    const QString address = m_settings.Movie;
    const QUrl url(address);
    if (address.isEmpty())
        return;
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        ++m_failed;
        QMetaObject::invokeMethod(
            this, [this, address] { emit movieFailed(address); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
    QNetworkReply *reply = movieNetwork()->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64 total) {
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
    const QByteArray data =
        reply->error() == QNetworkReply::NoError && status < 400 ? reply->readAll() : QByteArray();
    // The player gets only a movie that is whole, is a SWF, and neither
    // declares nor inflates to more than the cap.
    // Nor one that crashed the movie page.
    if (swfcheck::check(data, maxMovieBytes) != swfcheck::Verdict::Movie ||
        MovieStage::isLeftOut(MovieStage::digestOf(data))) {
        ++m_failed;
        emit movieFailed(address);
        return;
    }
    m_pendingData = data;
    m_pendingAddress = address;
    sendMovie();
}

void RufflePanel::stageReady() {
    if (m_fallback || m_pageReady)
        return;
    m_pageReady = true;
    sendMovie();
}

void RufflePanel::stageLost() {
    // The stage loads its page again after its renderer went. The new page
    // gets the movie that was going in unless that one is now left out (it
    // was going in at two crashes), else the movie that was showing; a movie
    // still being fetched comes in its turn.
    const QByteArray latest = m_sentData.value(m_sent);
    const QString latestAddress = m_sentAddresses.value(m_sent);
    m_pageReady = false;
    m_busy = false;
    m_sentAddresses.clear();
    m_sentData.clear();
    m_sent = 0;
    if (!m_pendingData.isEmpty())
        return;
    if (!latest.isEmpty() && !MovieStage::isLeftOut(MovieStage::digestOf(latest))) {
        m_pendingData = latest;
        m_pendingAddress = latestAddress;
        return;
    }
    if (!latest.isEmpty()) {
        ++m_failed;
        QMetaObject::invokeMethod(
            this, [this, latestAddress] { emit movieFailed(latestAddress); }, Qt::QueuedConnection);
    }
    if (!m_shownData.isEmpty() && !MovieStage::isLeftOut(MovieStage::digestOf(m_shownData))) {
        m_pendingData = m_shownData;
        m_pendingAddress = m_shownAddress;
    } else if (!m_reply) {
        fetchMovie();
    }
}

void RufflePanel::sendMovie() {
    if (!m_pageReady || !m_stage || m_pendingData.isEmpty())
        return;
    const QByteArray digest = MovieStage::digestOf(m_pendingData);
    if (MovieStage::isLeftOut(digest)) {
        ++m_failed;
        m_pendingData.clear();
        emit movieFailed(std::exchange(m_pendingAddress, QString()));
        m_stage->sendWaiting(this);
        return;
    }
    // While the window is minimised nobody can see a new movie: it waits,
    // fetched, and goes in when the window is restored, so that a rotation
    // tick costs the minimised program next to nothing.
    if (window()->isMinimized())
        return;
    // After a crash the page takes one movie at a time; the stage calls
    // again once it is this panel's turn.
    if (!m_stage->maySend(this, digest))
        return;
    m_stage->wake();
    m_busy = true;
    ++m_sent;
    m_sentAddresses.insert(m_sent, m_pendingAddress);
    m_sentData.insert(m_sent, m_pendingData);
    m_stage->movieGoingIn(this, digest);
    m_stage->run(QStringLiteral("vtStage.load(%1, %2, \"%3\", %4)")
                     .arg(m_stage->slotOf(this))
                     .arg(m_sent)
                     .arg(QString::fromLatin1(m_pendingData.toBase64()), jsString(m_pendingAddress)));
    m_pendingData.clear();
    m_pendingAddress.clear();
}

void RufflePanel::pageReport(const QString &kind, int n) {
    if (kind != QLatin1String("shown") && kind != QLatin1String("failed"))
        return;
    const QString address = m_sentAddresses.value(n);
    const QByteArray data = m_sentData.value(n);
    for (auto it = m_sentAddresses.begin(); it != m_sentAddresses.end();)
        it = it.key() <= n ? m_sentAddresses.erase(it) : std::next(it);
    for (auto it = m_sentData.begin(); it != m_sentData.end();)
        it = it.key() <= n ? m_sentData.erase(it) : std::next(it);
    if (n == m_sent) {
        m_busy = false;
        if (m_stage) {
            m_stage->movieSettled(this);
            m_stage->updateSuspension();
        }
    }
    if (kind == QLatin1String("shown")) {
        ++m_shown;
        m_shownData = data;
        m_shownAddress = address;
        emit movieShown(address);
    } else {
        ++m_failed;
        emit movieFailed(address);
    }
}

void RufflePanel::fallBack() {
    if (m_fallback)
        return;
    m_fallback = true;
    m_pageReady = false;
    static_cast<QStackedLayout *>(layout())->setCurrentIndex(0);
    if (m_reply)
        m_reply->abort();
    m_pendingData.clear();
    if (MovieStage *stage = m_stage) {
        m_stage = nullptr;
        stage->detach(this);
    }
}

bool RufflePanel::event(QEvent *e) {
    switch (e->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
        case QEvent::WindowStateChange: {
            const bool r = MoviePanel::event(e);
            watchWindow();
            updateSeen();
            if (m_stage)
                m_stage->panelChanged();
            return r;
        }
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ZOrderChange:
            if (m_stage)
                m_stage->panelChanged();
            return MoviePanel::event(e);
        default:
            return MoviePanel::event(e);
    }
}

void RufflePanel::watchWindow() {
    QWidget *w = window();
    if (w == m_window || w == this)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = w;
    m_window->installEventFilter(this);
}

bool RufflePanel::eventFilter(QObject *watched, QEvent *e) {
    if (watched == m_window &&
        (e->type() == QEvent::WindowStateChange || e->type() == QEvent::Show || e->type() == QEvent::Hide))
        updateSeen();
    return MoviePanel::eventFilter(watched, e);
}

void RufflePanel::showMenu(const QPoint &globalPos) {
    if (!m_pageReady || !m_stage)
        return;
    QPointer<RufflePanel> self(this);
    const int slot = m_stage->slotOf(this);
    m_stage->run(
        QStringLiteral("vtStage.playing(%1)").arg(slot), [self, slot, globalPos](const QVariant &playing) {
            if (!self || !self->m_pageReady)
                return;
            auto *menu = new QMenu(self);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            const bool on = playing.toBool();
            QAction *toggle = menu->addAction(on ? tr("Pause") : tr("Play"));
            QObject::connect(toggle, &QAction::triggered, self, [self, slot, on] {
                if (self && self->m_stage && self->m_pageReady)
                    self->m_stage->run(
                        QStringLiteral("vtStage.setPlaying(%1, %2)").arg(slot).arg(on ? "false" : "true"));
            });
            menu->popup(globalPos);
        });
}

void RufflePanel::updateSeen() {
    const bool seen = isVisible() && m_window && m_window->isVisible() && !m_window->isMinimized();
    if (seen != m_seen) {
        m_seen = seen;
        if (m_stage) {
            m_stage->panelChanged();
            m_stage->updateSuspension();
        }
    }
    // A movie that came while the window was minimised goes in after the
    // stage has placed the panel as seen, so the player knows to draw it
    // before it takes the old movie's place.
    if (!m_pendingData.isEmpty() && !window()->isMinimized())
        QMetaObject::invokeMethod(this, &RufflePanel::sendMovie, Qt::QueuedConnection);
}
