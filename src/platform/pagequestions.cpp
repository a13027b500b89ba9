/*
 * Picks the verdict for each box from a count per page load and the times of the latest requests.
 */
#include "platform/pagequestions.h"

#include <algorithm>

PageQuestions::Verdict PageQuestions::ask(qint64 nowMs) {
    // A burst: this box and the kBurstBoxes before it all within kBurstMs.
    const bool burst = m_burstCount == kBurstBoxes && nowMs - m_burst[0] < kBurstMs;
    if (m_burstCount == kBurstBoxes)
        std::rotate(m_burst.begin(), m_burst.begin() + 1, m_burst.end());
    else
        ++m_burstCount;
    // Unseen boxes are recorded too: after 0, 500 and 1000 ms, one at 1500 is unseen; one at 2600
    // is measured from 500, so it's no burst.
    m_burst[m_burstCount - 1] = nowMs;
    if (m_stopped || burst)
        return Verdict::Unseen;
    ++m_boxesThisLoad;
    return m_boxesThisLoad >= 2 ? Verdict::ShowWithStop : Verdict::Show;
}

void PageQuestions::loadStarted(bool asked) {
    if (!asked)
        return;
    m_boxesThisLoad = 0;
    m_stopped = false;
}
