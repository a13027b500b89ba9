#pragma once
// The one web page that plays every Ruffle panel of a window. Its view, a
// child of the panels' parent, covers the bounding box of the visible panels
// and is kept above the parent's other children; its mask shows it
// only where a panel is visible and no control above that panel covers it, so
// the window looks and answers the pointer as if each panel held its own
// player. One page for all panels costs one compositor, one document and one
// set of frames instead of one per panel.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QUrl>
#include <functional>

#include "platform/crashlimiter.h"
#include "platform/moviepanel.h"

class QWebEngineProfile;
class QWebEngineView;
class QWebEnginePage;
class QVariant;

// A panel that the stage plays: the stage shows its player at the panel's
// place and tells it how the page is doing through these.
class StagePanel : public MoviePanel {
    Q_OBJECT
public:
    using MoviePanel::MoviePanel;

    virtual void stageReady() = 0;  // the panel's slot is in the page
    virtual void stageLost() = 0;   // the page is being loaded again
    virtual void sendMovie() = 0;   // the page may take the panel's waiting movie now
    virtual void pageReport(const QString &kind, int movie) = 0;  // "shown" or "failed"
    virtual void showMenu(const QPoint &globalPos) = 0;
    virtual bool isSeen() const = 0;           // its player should run
    virtual bool isBusy() const = 0;           // a movie is on its way into the page
    virtual bool hasWaitingMovie() const = 0;  // fetched, not yet sent
    virtual void fallBack() = 0;               // the page is lost for good: show the address
};

class MovieStage : public QObject {
    Q_OBJECT
public:
    // The stage of the panel's parent (the panel itself when it has none) for
    // this host page, made on first use.
    static MovieStage *of(StagePanel *panel, const QUrl &hostPage, QWebEngineProfile *profile);
    ~MovieStage() override;

    // Adds the panel; it is told `stageReady` once its slot exists in the page.
    void attach(StagePanel *panel);
    void detach(StagePanel *panel);

    // The panel's slot in the page.
    int slotOf(StagePanel *panel) const { return m_ids.value(panel); }
    bool isFrozen() const;
    QWebEngineView *view() const;
    // Runs script in the page; the answer goes to `done` unless the stage or
    // the page has gone meanwhile.
    void run(const QString &script, const std::function<void(const QVariant &)> &done = {});

    // A panel's place, visibility or stacking changed: the mask and the
    // page's boxes follow before the next frame is drawn.
    void panelChanged();
    // A panel's seen state or its busy state changed.
    void updateSuspension();
    // Lets a frozen page run while a movie goes in.
    void wake();

    // Movies are known by the digest of their bytes. A movie that was going
    // into the page at two crashes of its renderer is left out for the rest
    // of the run: its panels keep what they showed.
    static QByteArray digestOf(const QByteArray &movie);
    static bool isLeftOut(const QByteArray &digest);
    // Whether the panel may hand the page a movie now. After a crash the
    // page takes one movie at a time, so that the next crash names its movie.
    bool maySend(StagePanel *panel, const QByteArray &digest) const;
    // The panel handed the page a movie, or the page settled the panel's
    // latest one (shown or failed).
    void movieGoingIn(StagePanel *panel, const QByteArray &digest);
    void movieSettled(StagePanel *panel);
    // Offers the page to the panels other than this one that wait to send.
    void sendWaiting(StagePanel *settled);

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    MovieStage(QWidget *host, const QUrl &hostPage, QWebEngineProfile *profile);
    void pageLoaded(bool ok);
    void titleChanged(const QString &title);
    void addSlot(StagePanel *panel);
    void renderProcessGone();
    void fallBackAll();
    void scheduleLayout();
    void layoutNow();
    QRegion panelRegion(StagePanel *panel) const;
    void watchChildren();
    void watchRenderWidget();
    StagePanel *panelAt(const QPoint &posInHost) const;

    QWidget *m_host = nullptr;
    QUrl m_hostPage;
    QPointer<QWebEngineView> m_view;
    QPointer<QWebEnginePage> m_page;
    QPointer<QWidget> m_renderWidget;
    QList<QPointer<StagePanel>> m_panels;
    QHash<StagePanel *, int> m_ids;
    QList<QPointer<QWidget>> m_watched;  // the host's children, whose moves change the mask
    int m_nextId = 1;
    bool m_ready = false;
    bool m_layoutPending = false;
    QRegion m_mask;
    QString m_lastPlaces;
    CrashLimiter m_crashes;                     // crashes with no movie going in
    QHash<StagePanel *, QByteArray> m_goingIn;  // each panel's movie on its way into the page
    bool m_oneAtATime = false;                  // since a crash
};
