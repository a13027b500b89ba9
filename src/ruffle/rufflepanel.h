#pragma once
// A movie panel that plays its movie with Ruffle. The players of all panels of
// a window live in one web page, the window's movie stage, which shows each
// movie at its panel's place; the host page and Ruffle's files are read from
// a folder of the program's own. When they are missing or the player cannot
// start, the panel shows the address instead.
#include <QHash>
#include <QPointer>
#include <QString>
#include <QUrl>

#include "ruffle/moviestage.h"

class QNetworkReply;
class QWebEngineProfile;
class QWebEngineView;

class RufflePanel : public StagePanel {
    Q_OBJECT
public:
    // hostPage: the file: address of the stage's host page beside Ruffle's
    // files; profile: shared by every panel, so they share one renderer.
    RufflePanel(const MovieSettings &settings, const QUrl &hostPage, QWebEngineProfile *profile,
                QWidget *parent = nullptr);
    ~RufflePanel() override;

    void setMovie(const QString &address) override;

    // Players of panels made while they are held don't load their page or
    // movie until they are released, so that they leave the processor to the
    // main browser's first page. Panels made after the release start at once.
    static void holdPlayers();
    static void releasePlayers();
    bool isStarted() const { return m_started; }

    // Largest movie a panel takes, as fetched and as its header declares it
    // uncompressed (and as its body inflates). The publisher's movies are
    // small; the player needs about ten times a movie's size, so a larger one
    // would cost the movie renderer hundreds of megabytes.
    static constexpr qint64 maxMovieBytes = 16 * 1024 * 1024;

    // For tests and the native menu.
    bool isPlayerShown() const;                    // false while the fallback shows
    bool isSuspended() const;                      // held because nobody can see it
    int shownMovies() const { return m_shown; }    // movies that reached the screen
    int failedMovies() const { return m_failed; }  // movie writes that left the old one
    bool isLoading() const { return m_busy; }      // a movie is on its way into the page
    QWebEngineView *view() const;                  // the stage's view, shared by the window's panels

signals:
    // A movie reached the screen, or a write failed and the old one stayed.
    void movieShown(const QString &address);
    void movieFailed(const QString &address);

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    // What the stage tells its panels.
    void stageReady() override;
    void stageLost() override;
    void sendMovie() override;
    void pageReport(const QString &kind, int movie) override;
    void showMenu(const QPoint &globalPos) override;
    bool isSeen() const override { return m_seen && !m_fallback; }
    bool isBusy() const override { return m_busy; }
    bool hasWaitingMovie() const override { return !m_pendingData.isEmpty(); }
    void fallBack() override;

    void start();
    void fetchMovie();
    void fetched(QNetworkReply *reply, const QString &address);
    void updateSeen();
    void watchWindow();

    QPointer<MovieStage> m_stage;
    QPointer<QWidget> m_window;

    QUrl m_host;
    QWebEngineProfile *m_profile = nullptr;
    QWidget *m_blank = nullptr;  // the panel itself shows nothing; the stage draws over it
    bool m_started = false;      // attached to the stage
    bool m_pageReady = false;    // the panel's slot is in the stage's page
    bool m_fallback = false;
    bool m_seen = false;
    bool m_busy = false;              // a movie is on its way into the page
    QPointer<QNetworkReply> m_reply;  // the movie being fetched
    QByteArray m_pendingData;         // a fetched movie waiting for the page
    QString m_pendingAddress;
    int m_sent = 0;  // movies handed to the page, which numbers them alike
    QHash<int, QString> m_sentAddresses;
    QHash<int, QByteArray> m_sentData;  // kept until the page settles them, for a page loaded again
    QByteArray m_shownData;             // the movie on screen, likewise
    QString m_shownAddress;
    int m_shown = 0;
    int m_failed = 0;
};
