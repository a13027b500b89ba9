#pragma once
// The real browser's page. Its own questions (alert, confirm, prompt) go to
// the person as browsers put them (PageQuestions); it can be told to answer
// the engine's own questions itself, except the one before a form is sent
// again; it refuses permission requests at once; it opens web pages only; a
// new window it asks for opens in this page; and it can show a notice of the
// program's own in place of a page.
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QWebEnginePage>
#include <memory>

#include "platform/pagequestions.h"

class PageDialogs;
class QTimer;
class WindowProbe;
class FormPostWatch;

class SilentPage : public QWebEnginePage {
public:
    SilentPage(QWebEngineProfile *profile, QWidget *view, PageDialogs *dialogs);
    ~SilentPage() override;

    // Answers the engine's "leave this page?" question with "leave", unseen.
    bool silent = false;
    // The person pressed a key or a mouse button in the page.
    void personActed() {
        m_personActed = true;
        m_questions.personActed();
    }
    // The program asked for a navigation, a history step or a reload.
    void programAsked() {
        m_programAsked = true;
        m_questions.personActed();
    }
    // The page shown is what a form's POST produced.
    bool formResult() const { return m_formResult; }
    // Whether the page may be loaded again. A page that a form's POST
    // produced would send the form again: the person is asked first, with or
    // without silence, and No leaves the page as it is.
    bool mayReload();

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
    static constexpr int kWindowsPerSecond = 3;
    static constexpr int kIdleWindowMs = 5000;

    static QString caption(const QUrl &origin);
    // Puts one of the page's own boxes through `show(stopAsking)` when the
    // page may ask now; false when it is answered unseen.
    template <class Show>
    bool putQuestion(Show show);
    bool windowAllowed();

    QWidget *m_view;
    PageDialogs *m_dialogs;
    PageQuestions m_questions;
    QElapsedTimer m_questionClock;
    std::unique_ptr<FormPostWatch> m_formPosts;
    bool m_formResult = false;
    bool m_personActed = false;
    bool m_programAsked = false;

    QPointer<WindowProbe> m_windowProbe;
    QTimer *m_probeTimer = nullptr;
    QElapsedTimer m_windowClock;
    QList<qint64> m_windowTimes;  // when the windows of the last second were allowed
    bool m_noticeDue = false;
    bool m_showingNotice = false;
};
