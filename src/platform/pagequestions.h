#pragma once
// When a page's own boxes (alert, confirm, prompt) are shown, as browsers
// decide it: every box a page asks for is shown, and from the second box of
// one page load on it carries a check box that stops the page's boxes until
// the person or the program opens a page. Boxes that come in a burst, more
// than three within two seconds without a key or click of the person between
// them, are answered unseen, so a page that asks in a loop can't hold the
// window. Times are in milliseconds on any steady clock.
#include <QtGlobal>

#include <array>

class PageQuestions {
public:
    enum class Verdict {
        Show,          // show the box
        ShowWithStop,  // show the box with the check box "Don't let this page ask again"
        Unseen,        // answer without showing (alert returns, confirm No, prompt nothing)
    };
    static constexpr int kBurstBoxes = 3;
    static constexpr qint64 kBurstMs = 2000;

    // The page asks for a box at `nowMs`.
    Verdict ask(qint64 nowMs);
    // The person ticked the check box of a box shown.
    void stopAsking() { m_stopped = true; }
    // A key or click of the person in the page, or a page, history step or
    // reload the person or the program asked for.
    void personActed() { m_burstCount = 0; }
    // A page load began; `asked` when the person or the program started it.
    // A page that reloads or moves on by itself keeps its count and its stop.
    void loadStarted(bool asked);

private:
    int m_boxesThisLoad = 0;
    bool m_stopped = false;
    // The times of the last boxes asked for since the person last acted,
    // oldest first (only as many as a burst needs).
    std::array<qint64, kBurstBoxes> m_burst{};
    int m_burstCount = 0;
};
