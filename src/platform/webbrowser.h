#pragma once
// The embedded web browser as the window uses it: navigation, history steps,
// the current address, silence, and four events. WebBrowser is the interface
// the window holds (tests hand it a recording double); WebEngineBrowser is the
// real one over QWebEngineView.
#include <QString>
#include <QUrl>
#include <QWidget>

#include "platform/crashlimiter.h"
#include "platform/pagedialogs.h"

class QLabel;
class QWebEngineView;
class SilentPage;
class QWebEngineProfile;

// The drag data format of a control dragged inside the window; a browser that
// has a DragDrop receiver takes such a drop itself instead of the page.
inline constexpr char kControlDragFormat[] = "application/x-vantrel-control";

class WebBrowser : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    ~WebBrowser() override = default;

    // Starts loading `address` exactly as it stands and returns at once; true
    // when a navigation started. Only an absolute http: or https: address is
    // opened (isWebAddress in core/address_rules.h): anything else is
    // refused, nothing happens, and the result is false.
    virtual bool Navigate(const QString &address) = 0;
    // The same for text a person typed into an address box: completed first as
    // a browser's address bar completes it (completeTypedAddress: "example.org"
    // is https://example.org, "localhost:8080" http://localhost:8080), then
    // held to the same rule. A completed https address whose connection is
    // refused or reset is opened once more over http (never after a
    // certificate error); addresses given to Navigate never are.
    virtual bool NavigateTyped(const QString &typed);
    // One step in the browser's own history; false where there is no page to go to.
    virtual bool GoBack() = 0;
    virtual bool GoForward() = 0;
    virtual void Refresh() = 0;
    virtual void Stop() = 0;
    virtual QString LocationURL() const = 0;
    // Silent: the browser puts up no questions of its own. The engine's "leave
    // this page?" question is answered "leave" without being shown, so no page
    // can hold a navigation, a history step, a reload or the closing of the
    // window. The page's own alert, confirm and prompt are shown either way.
    virtual void setSilent(bool silent) = 0;
    virtual bool silent() const = 0;
    // Moves the keyboard focus into the page.
    virtual void SetFocus() { setFocus(Qt::OtherFocusReason); }

signals:
    void StatusTextChange(const QString &text);
    void DownloadBegin();
    void DownloadComplete();
    // A control dragged inside the window was dropped on the browser; x and y in
    // twips from the browser's top-left corner.
    void DragDrop(QWidget *source, double x, double y);
};

// The real browser. Certificate errors are never offered to accept: the
// engine shows its error page. The page's own alert, confirm and prompt go to
// `dialogs` (real modal boxes when none is given) with the page's host as the
// caption; after the third box from one page load that page's further boxes
// are answered without showing (alert returns, confirm is Cancel, prompt gives
// nothing) until the next page load that the person or the program started.
// File choosers are shown. Without a profile the program's own persistent
// one is used.
class WebEngineBrowser : public WebBrowser {
    Q_OBJECT
public:
    explicit WebEngineBrowser(QWidget *parent = nullptr, PageDialogs *dialogs = nullptr,
                              QWebEngineProfile *profile = nullptr);
    ~WebEngineBrowser() override;

    bool Navigate(const QString &address) override;
    bool NavigateTyped(const QString &typed) override;
    bool GoBack() override;
    bool GoForward() override;
    void Refresh() override;
    void Stop() override;
    QString LocationURL() const override;
    void setSilent(bool silent) override;
    bool silent() const override;
    void SetFocus() override;

    QWebEngineView *view() const { return m_view; }

    // While held, a browser that is hidden within its window (explicitly, or
    // under a hidden parent) keeps the address it is told to open and opens it
    // when loads are released or it is shown, whichever comes first; until
    // then LocationURL gives that address, a further Navigate replaces it and
    // Stop drops it. Browsers that will be seen load at once, so that the
    // first page a person sees doesn't share the processor with pages that
    // nobody sees yet.
    static void holdHiddenLoads();
    static void releaseHiddenLoads();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void openHeldAddress();
    void typedLoadChanged(const QUrl &url, bool started, bool connectionFailed);
    void renderProcessGone();
    // A page that stopped answering while loading: its renderer is ended, and
    // the address it was opening loads again in a fresh one, with a note.
    void endHungPage();
    void reopenAfterHungPage();
    void showNote(const QString &text);
    bool goToOffset(int offset);
    bool controlDragEvent(QWidget *target, QEvent *event);

    QWebEngineView *m_view = nullptr;
    SilentPage *m_page = nullptr;
    CrashLimiter m_crashes;  // reload once, then the notice
    bool m_controlDragInside = false;
    QString m_heldAddress;                // waiting for the release; empty when none
    QUrl m_typedHttps;                    // a typed address completed to https, until its load ends
    QUrl m_hungPageAddress;               // to open once the hung page's renderer has gone; empty when none
    static constexpr int kNoteMs = 6000;  // how long a note stays
    QLabel *m_note = nullptr;
    QTimer *m_noteTimer = nullptr;
};
