#pragma once
// The real browser's page. Its own questions (alert, confirm, prompt) go to
// the person, at most a few per load; it can be told to answer the engine's
// own questions itself; it opens web pages only; a new window it asks for
// opens in this page; and it can show a notice of the program's own in place
// of a page.
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QWebEnginePage>

class PageDialogs;
class QTimer;
class WindowProbe;

class SilentPage : public QWebEnginePage {
public:
    SilentPage(QWebEngineProfile *profile, QWidget *view, PageDialogs *dialogs);
    ~SilentPage() override;

    // Answers the engine's "leave this page?" question with "leave", unseen.
    bool silent = false;
    // The person pressed a key or a mouse button in the page.
    void personActed() { m_personActed = true; }
    // The program asked for a navigation, a history step or a reload.
    void programAsked() { m_programAsked = true; }

    // Shows a notice of the program's own in place of a page; the browser
    // reports `shownAs` as its address.
    void showNotice(const QString &html, const QUrl &shownAs);
    bool showingNotice() const { return m_showingNotice; }

protected:
    void javaScriptAlert(const QUrl &origin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &origin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &origin, const QString &msg, const QString &def,
                          QString *result) override;
    QWebEnginePage *createWindow(WebWindowType) override;
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override;

private:
    // Boxes one page load may put up before the rest are answered unseen.
    static constexpr int kBoxesPerLoad = 3;
    static constexpr int kWindowsPerSecond = 3;
    static constexpr int kIdleWindowMs = 5000;

    static QString caption(const QUrl &origin);
    bool mayAsk();
    bool windowAllowed();

    QWidget *m_view;
    PageDialogs *m_dialogs;
    int m_boxes = 0;
    bool m_personActed = false;
    bool m_programAsked = false;

    QPointer<WindowProbe> m_windowProbe;
    QTimer *m_probeTimer = nullptr;
    QElapsedTimer m_windowClock;
    QList<qint64> m_windowTimes;  // when the windows of the last second were allowed
    bool m_noticeDue = false;
    bool m_showingNotice = false;
};
