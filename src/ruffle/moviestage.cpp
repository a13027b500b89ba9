#include "ruffle/moviestage.h"

#include <QContextMenuEvent>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QSet>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// The host page only: no navigation away from it, no windows, no console.
class StagePage : public QWebEnginePage {
public:
    StagePage(QWebEngineProfile *profile, const QUrl &host, QObject *parent)
        : QWebEnginePage(profile, parent), m_host(host) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override {
        return !isMainFrame || url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment) == m_host;
    }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int,
                                  const QString &) override {}

private:
    QUrl m_host;
};

// The player's names for the panel's settings.
QString scaleName(const QString &scale) {
    const QString s = scale.toLower();
    if (s == QLatin1String("exactfit"))
        return QStringLiteral("exactFit");
    if (s == QLatin1String("noborder"))
        return QStringLiteral("noBorder");
    if (s == QLatin1String("noscale"))
        return QStringLiteral("noScale");
    return QStringLiteral("showAll");
}

QString oneOf(const QString &value, std::initializer_list<const char *> known, const char *fallback) {
    const QString v = value.toLower();
    for (const char *k : known)
        if (v == QLatin1String(k))
            return v;
    return QString::fromLatin1(fallback);
}

// Crashes each movie was going in at, for the whole run (the panels of every
// window share the renderer); two make it left out.
QHash<QByteArray, int> &crashesAt() {
    static QHash<QByteArray, int> counts;
    return counts;
}
constexpr int kCrashesToLeaveOut = 2;
// A second crash with no movie going in, within this time of the one before,
// leaves every panel showing its address instead of loading the page again.
constexpr std::chrono::milliseconds kCrashLoopWindow{10000};

QWidget *hostOf(StagePanel *panel) {
    return panel->parentWidget() ? panel->parentWidget() : panel;
}

}  // namespace

MovieStage *MovieStage::of(StagePanel *panel, const QUrl &hostPage, QWebEngineProfile *profile) {
    QWidget *host = hostOf(panel);
    for (MovieStage *s : host->findChildren<MovieStage *>(QString(), Qt::FindDirectChildrenOnly))
        if (s->m_hostPage == hostPage && s->m_view)
            return s;
    return new MovieStage(host, hostPage, profile);
}

MovieStage::MovieStage(QWidget *host, const QUrl &hostPage, QWebEngineProfile *profile)
    : QObject(host), m_host(host), m_hostPage(hostPage), m_crashes(kCrashLoopWindow) {
    m_view = new QWebEngineView(host);
    m_view->setObjectName(QStringLiteral("movieStage"));
    m_view->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_view->setMinimumSize(0, 0);
    // The browser's own menu never shows; with a panel's movie menu on, a
    // right click opens that panel's native menu (Ruffle's would be clipped).
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->installEventFilter(this);
    m_view->setGeometry(host->rect());
    // Shown once a panel is there to be seen.
    m_view->hide();

    m_page = new StagePage(profile, hostPage, m_view);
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
    m_page->setBackgroundColor(host->palette().color(QPalette::Window));
    m_view->setPage(m_page);

    connect(m_page, &QWebEnginePage::loadFinished, this, &MovieStage::pageLoaded);
    connect(m_page, &QWebEnginePage::titleChanged, this, &MovieStage::titleChanged);
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus)
                    renderProcessGone();
            });

    host->installEventFilter(this);
    watchChildren();
    m_page->load(hostPage);
}

MovieStage::~MovieStage() {
    if (m_host)
        m_host->removeEventFilter(this);
    for (const QPointer<QWidget> &w : std::as_const(m_watched))
        if (w)
            w->removeEventFilter(this);
    delete m_view.data();
}

void MovieStage::attach(StagePanel *panel) {
    if (m_ids.contains(panel))
        return;
    m_ids.insert(panel, m_nextId++);
    m_panels.append(panel);
    if (m_ready)
        addSlot(panel);
    scheduleLayout();
}

QByteArray MovieStage::digestOf(const QByteArray &movie) {
    return QCryptographicHash::hash(movie, QCryptographicHash::Sha256);
}

bool MovieStage::isLeftOut(const QByteArray &digest) {
    return crashesAt().value(digest) >= kCrashesToLeaveOut;
}

bool MovieStage::maySend(StagePanel *panel, const QByteArray &digest) const {
    // A panel nobody sees waits while a seen one's movie goes in: the page
    // starts one player at a time, and the movie that shows comes first.
    if (!panel->isSeen())
        for (const QPointer<StagePanel> &p : std::as_const(m_panels))
            if (p && p != panel && p->isSeen() && (p->isBusy() || p->hasWaitingMovie()))
                return false;
    if (!m_oneAtATime)
        return true;
    for (auto it = m_goingIn.cbegin(); it != m_goingIn.cend(); ++it)
        if (it.key() != panel && it.value() != digest)
            return false;
    return true;
}

void MovieStage::movieGoingIn(StagePanel *panel, const QByteArray &digest) {
    m_goingIn.insert(panel, digest);
}

void MovieStage::movieSettled(StagePanel *panel) {
    if (m_goingIn.remove(panel) == 0 || (!m_oneAtATime && !panel->isSeen()))
        return;
    sendWaiting(panel);
}

void MovieStage::sendWaiting(StagePanel *settled) {
    // The next panel waiting for its turn.
    const QList<QPointer<StagePanel>> panels = m_panels;
    for (const QPointer<StagePanel> &p : panels)
        if (p && p != settled)
            p->sendMovie();
}

void MovieStage::detach(StagePanel *panel) {
    const auto it = m_ids.find(panel);
    if (it == m_ids.end())
        return;
    movieSettled(panel);
    if (m_ready)
        run(QStringLiteral("vtStage.remove(%1)").arg(it.value()));
    m_ids.erase(it);
    m_panels.removeAll(panel);
    m_panels.removeAll(nullptr);
    if (m_panels.isEmpty()) {
        m_ready = false;
        deleteLater();
        if (m_view)
            m_view->hide();
        return;
    }
    scheduleLayout();
    updateSuspension();
}

QWebEngineView *MovieStage::view() const {
    return m_view;
}

bool MovieStage::isFrozen() const {
    return m_page && m_page->lifecycleState() == QWebEnginePage::LifecycleState::Frozen;
}

void MovieStage::run(const QString &script, const std::function<void(const QVariant &)> &done) {
    if (!m_page)
        return;
    if (!done) {
        m_page->runJavaScript(script);
        return;
    }
    QPointer<MovieStage> self(this);
    m_page->runJavaScript(script, [self, done](const QVariant &v) {
        if (self && self->m_page)
            done(v);
    });
}

void MovieStage::wake() {
    // A frozen page runs nothing: wake it (still hidden, so it draws nothing)
    // for as long as a movie takes to start.
    if (m_page && m_page->lifecycleState() != QWebEnginePage::LifecycleState::Active)
        m_page->setLifecycleState(QWebEnginePage::LifecycleState::Active);
}

void MovieStage::pageLoaded(bool ok) {
    if (m_ready || !m_page)
        return;
    if (!ok) {
        fallBackAll();
        return;
    }
    run(QStringLiteral("window.vtStage ? vtStage.start() : 'noplayer'"), [this](const QVariant &result) {
        if (m_ready)
            return;
        if (result.toString() != QLatin1String("started")) {
            fallBackAll();
            return;
        }
        m_ready = true;
        watchRenderWidget();
        const QList<QPointer<StagePanel>> panels = m_panels;
        for (const QPointer<StagePanel> &p : panels)
            if (p)
                addSlot(p);
        updateSuspension();
    });
}

void MovieStage::addSlot(StagePanel *panel) {
    const MovieSettings &s = panel->settings();
    const QJsonObject config{
        {QStringLiteral("play"), s.Play},
        {QStringLiteral("quality"), oneOf(s.Quality, {"low", "medium", "high", "best"}, "high")},
        {QStringLiteral("scale"), scaleName(s.Scale)},
        {QStringLiteral("wmode"),
         oneOf(s.WMode, {"window", "opaque", "transparent", "direct", "gpu"}, "window")},
        {QStringLiteral("menu"), s.Menu},
        {QStringLiteral("allowNetworking"), oneOf(s.AllowNetworking, {"all", "internal", "none"}, "all")},
        {QStringLiteral("allowFullscreen"), s.AllowFullScreen},
    };
    run(QStringLiteral("vtStage.add(%1, %2)")
            .arg(m_ids.value(panel))
            .arg(QString::fromUtf8(QJsonDocument(config).toJson(QJsonDocument::Compact))));
    // The slot's box is placed before its first movie goes in.
    m_lastPlaces.clear();
    layoutNow();
    panel->stageReady();
}

void MovieStage::titleChanged(const QString &title) {
    if (!title.startsWith(QLatin1String("events ")))
        return;
    // Several outcomes may come with one title change; take them all.
    run(QStringLiteral("vtStage.take()"), [this](const QVariant &events) {
        for (const QVariant &event : events.toList()) {
            const QVariantList e = event.toList();
            if (e.size() != 3)
                continue;
            const int id = e[0].toInt();
            for (const QPointer<StagePanel> &p : std::as_const(m_panels))
                if (p && m_ids.value(p) == id)
                    p->pageReport(e[1].toString(), e[2].toInt());
        }
    });
}

void MovieStage::renderProcessGone() {
    // The movies that were going in are the suspects: each is counted, and
    // one counted twice is left out. The page is loaded again and takes its
    // movies one at a time from now on, so that a movie that crashes it is
    // alone at the next crash. A crash while no movie was going in is
    // nobody's: the page is loaded again once, and a second such crash soon
    // after leaves the addresses showing.
    QSet<QByteArray> suspects;
    for (const QByteArray &d : std::as_const(m_goingIn))
        suspects.insert(d);
    m_goingIn.clear();
    for (const QByteArray &d : std::as_const(suspects))
        ++crashesAt()[d];
    if (suspects.isEmpty() && m_crashes.crashedAgain()) {
        QMetaObject::invokeMethod(this, &MovieStage::fallBackAll, Qt::QueuedConnection);
        return;
    }
    m_oneAtATime = true;
    m_ready = false;
    m_lastPlaces.clear();
    const QList<QPointer<StagePanel>> panels = m_panels;
    for (const QPointer<StagePanel> &p : panels)
        if (p)
            p->stageLost();
    m_page->setLifecycleState(QWebEnginePage::LifecycleState::Active);
    m_page->triggerAction(QWebEnginePage::Reload);
}

void MovieStage::fallBackAll() {
    m_ready = false;
    const QList<QPointer<StagePanel>> panels = m_panels;
    for (const QPointer<StagePanel> &p : panels)
        if (p)
            p->fallBack();  // each detaches; the last one ends the stage
    // The page is no longer needed; it would only cost memory.
    if (m_view) {
        m_view->hide();
        m_view->deleteLater();
    }
    m_view = nullptr;
    m_page = nullptr;
}

void MovieStage::updateSuspension() {
    if (!m_page || !m_ready)
        return;
    bool seen = false, busy = false;
    for (const QPointer<StagePanel> &p : std::as_const(m_panels)) {
        if (!p)
            continue;
        seen = seen || p->isSeen();
        busy = busy || p->isBusy();
    }
    using State = QWebEnginePage::LifecycleState;
    if (seen) {
        if (m_page->lifecycleState() != State::Active)
            m_page->setLifecycleState(State::Active);
        if (m_view->isVisible())
            m_page->setVisible(true);
        return;
    }
    // Nobody can see a panel: hide the page (the players pause) and, once no
    // movie is on its way in, freeze it so it uses no processor time at all.
    m_page->setVisible(false);
    if (!busy && m_page->lifecycleState() == State::Active)
        m_page->setLifecycleState(State::Frozen);
}

void MovieStage::panelChanged() {
    scheduleLayout();
}

void MovieStage::scheduleLayout() {
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QMetaObject::invokeMethod(this, &MovieStage::layoutNow, Qt::QueuedConnection);
}

// Where a panel shows: its rectangle less the controls stacked above it.
QRegion MovieStage::panelRegion(StagePanel *panel) const {
    if (panel == m_host)
        return QRegion(m_host->rect());
    QRegion region(panel->geometry());
    const QObjectList &children = m_host->children();
    for (qsizetype i = children.indexOf(panel) + 1; i < children.size(); ++i) {
        QObject *o = children.at(i);
        if (!o->isWidgetType() || o == m_view || qobject_cast<StagePanel *>(o))
            continue;
        auto *w = static_cast<QWidget *>(o);
        if (!w->isHidden() && !w->isWindow())
            region -= w->geometry();
    }
    return region;
}

void MovieStage::layoutNow() {
    m_layoutPending = false;
    if (!m_view || !m_host)
        return;

    QRegion mask;
    for (const QPointer<StagePanel> &p : std::as_const(m_panels))
        if (p && (p == m_host || p->isVisibleTo(m_host)))
            mask += panelRegion(p);
    // The view covers only the panels' bounding box: every frame the engine
    // hands over and Qt composes is the view's whole size, so a view over the
    // whole window would cost for the area between the panels too.
    const QRect bounds = mask.boundingRect();
    const QRegion local = mask.translated(-bounds.topLeft());

    QJsonArray places;
    const QObjectList &children = m_host->children();
    for (const QPointer<StagePanel> &p : std::as_const(m_panels)) {
        if (!p)
            continue;
        const bool shown = p == m_host || p->isVisibleTo(m_host);
        const QRect r = (p == m_host ? m_host->rect() : p->geometry()).translated(-bounds.topLeft());
        places.append(QJsonArray{m_ids.value(p), r.x(), r.y(), r.width(), r.height(),
                                 int(children.indexOf(p.data())) + 1, shown && p->isSeen()});
    }
    if (mask.isEmpty()) {
        m_view->hide();
    } else {
        if (m_view->geometry() != bounds)
            m_view->setGeometry(bounds);
        if (local != m_mask || m_view->isHidden()) {
            m_view->setMask(local);
            // The view draws through its render widget, which Qt takes as
            // opaque over its whole area: without the same mask it would
            // keep the controls under the view from ever being drawn again.
            if (m_renderWidget)
                m_renderWidget->setMask(local);
        }
        if (children.last() != m_view)
            m_view->raise();
        m_view->show();
    }
    m_mask = local;

    if (m_ready) {
        const QString text = QString::fromUtf8(QJsonDocument(places).toJson(QJsonDocument::Compact));
        if (text != m_lastPlaces) {
            m_lastPlaces = text;
            run(QStringLiteral("vtStage.place(%1)").arg(text));
        }
    }
    updateSuspension();
}

void MovieStage::watchChildren() {
    for (QObject *o : m_host->children()) {
        if (!o->isWidgetType() || o == m_view)
            continue;
        auto *w = static_cast<QWidget *>(o);
        if (m_watched.contains(w))
            continue;
        m_watched.append(w);
        w->installEventFilter(this);
    }
    m_watched.removeAll(nullptr);
}

void MovieStage::watchRenderWidget() {
    if (!m_view)
        return;
    QWidget *w = m_view->focusProxy();
    if (!w || w == m_renderWidget)
        return;
    m_renderWidget = w;
    w->installEventFilter(this);
    if (!m_mask.isEmpty())
        w->setMask(m_mask);
}

StagePanel *MovieStage::panelAt(const QPoint &posInHost) const {
    // The topmost panel there, as the page stacks them.
    StagePanel *found = nullptr;
    int foundIndex = -1;
    for (const QPointer<StagePanel> &p : m_panels) {
        if (!p || !(p == m_host || p->isVisibleTo(m_host)))
            continue;
        if (!panelRegion(p).contains(posInHost))
            continue;
        const int index = int(m_host->children().indexOf(p.data()));
        if (index >= foundIndex) {
            found = p;
            foundIndex = index;
        }
    }
    return found;
}

bool MovieStage::eventFilter(QObject *watched, QEvent *e) {
    if (watched == m_view) {
        if (e->type() == QEvent::ChildAdded || e->type() == QEvent::ChildPolished)
            watchRenderWidget();
        return false;
    }
    if (watched == m_renderWidget) {
        QPoint at;
        QPoint global;
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick: {
                auto *me = static_cast<QMouseEvent *>(e);
                if (me->button() != Qt::RightButton)
                    return false;
                at = m_renderWidget->mapTo(m_host, me->position().toPoint());
                global = me->globalPosition().toPoint();
                break;
            }
            case QEvent::ContextMenu: {
                auto *ce = static_cast<QContextMenuEvent *>(e);
                at = m_renderWidget->mapTo(m_host, ce->pos());
                global = ce->globalPos();
                break;
            }
            default:
                return false;
        }
        // Right clicks on a panel with its menu on open the native menu and
        // never reach the page.
        StagePanel *panel = panelAt(at);
        if (!panel || !panel->settings().Menu)
            return false;
        if (e->type() == QEvent::MouseButtonPress ||
            (e->type() == QEvent::ContextMenu &&
             static_cast<QContextMenuEvent *>(e)->reason() != QContextMenuEvent::Mouse))
            panel->showMenu(global);
        return true;
    }
    if (watched == m_host) {
        switch (e->type()) {
            case QEvent::ChildAdded:
                watchChildren();
                scheduleLayout();
                break;
            case QEvent::ChildRemoved:
            case QEvent::Resize:
                scheduleLayout();
                break;
            default:
                break;
        }
        return false;
    }
    // One of the host's children: its place or stacking may uncover or cover a panel.
    switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            if (watched->parent() == m_host)
                scheduleLayout();
            break;
        default:
            break;
    }
    return false;
}
