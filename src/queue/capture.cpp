// The status mirror and the F1 capture into the friend queue, with the short
// note that tells the person what F1 did.
#include <QAbstractItemModel>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTimer>

#include "app/vtpro3.h"
#include "core/numbers.h"
#include "platform/queuejournal.h"
#include "platform/webbrowser.h"
#include "queue/friendid.h"

namespace {
constexpr int kNoteMs = 1500;
// The narrowest the count label draws its digits, in percent of their width.
constexpr int kNarrowestStretch = 50;
}  // namespace

void VTPro3::wbBro1_StatusTextChange(const QString &text) {
    txtST->setText(text);
    // A link reached by the pointer comes with the pointer moving over the
    // browser; one reached with the keyboard (Tab) leaves the pointer where it was.
    const QPoint pointer = QCursor::pos();
    const QRect browser(wbBro1->mapToGlobal(QPoint(0, 0)), wbBro1->size());
    m_statusByPointer = pointer != m_statusPointer && browser.contains(pointer);
    m_statusPointer = pointer;
}

// The label's text is itself the stored count, so the result is empty whenever that text is not a
// strict number.
std::optional<double> VTPro3::queueCount() const {
    return strictNumber(lblCount->text());
}

// Measures at full width first, so a count that got shorter regains its normal digits. With room
// 40 and 50 needed the stretch is 80; with 100 needed it would be 40 and is held at 50.
void VTPro3::setQueueCount(double count) {
    lblCount->setText(numberText(count));
    QFont font = lblCount->font();
    font.setStretch(100);
    const int room = lblCount->contentsRect().width();
    const int needed = QFontMetrics(font).horizontalAdvance(lblCount->text());
    if (needed > room && needed > 0)
        font.setStretch(std::max(kNarrowestStretch, room * 100 / needed));
    if (font != lblCount->font())
        lblCount->setFont(font);
}

// Keeps m_waiting (how many rows hold each ID) and the journal in step through the model's
// signals, so code that changes lstOne has neither to update. m_journal must be set before this
// runs, or compaction is never connected.
void VTPro3::watchQueue() {
    QAbstractItemModel *model = lstOne->model();
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this, model](const QModelIndex &, int first, int last) {
                for (int row = first; row <= last; ++row) {
                    const QString id = model->index(row, 0).data().toString();
                    ++m_waiting[id];
                    if (m_journal)
                        m_journal->appended(id);
                }
            });
    // Taken before the removal, because afterwards the rows' texts can no longer be read.
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this, model](const QModelIndex &, int first, int last) {
                for (int row = first; row <= last; ++row) {
                    const auto it = m_waiting.find(model->index(row, 0).data().toString());
                    // An ID queued twice stands at 2; removing one row leaves 1, and it still
                    // counts as waiting.
                    if (it != m_waiting.end() && --*it <= 0)
                        m_waiting.erase(it);
                }
                if (m_journal)
                    m_journal->removed(first, last - first + 1);
            });
    // Clearing the list widget resets the model without row removal signals, so the handler above
    // doesn't see it.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        m_waiting.clear();
        if (m_journal)
            m_journal->cleared();
    });
    if (!m_journal)
        return;
    // A journal grown far beyond the queue is written anew, seldom enough to
    // cost each change next to nothing.
    auto compact = [this, model] {
        m_journal->compactIfLong(model->rowCount(), [model] {
            QStringList ids;
            ids.reserve(model->rowCount());
            for (int row = 0; row < model->rowCount(); ++row)
                ids.append(model->index(row, 0).data().toString());
            return ids;
        });
    };
    // Connected after the recording handlers, and slots run in connection order: the journal has
    // the new rows before it may be compacted.
    connect(model, &QAbstractItemModel::rowsInserted, this, compact);
    connect(model, &QAbstractItemModel::rowsRemoved, this, compact);
}

// A journal that can't be opened is reported, but IDs left by an earlier run are still offered.
void VTPro3::offerQueueBack() {
    if (!m_journal)
        return;
    if (!m_journal->isOpen())
        m_platform.boxes->show(
            this, QStringLiteral("VTPro3"),
            QStringLiteral("The queue can't be kept for after a crash: %1.").arg(m_journal->error()),
            MessageBoxes::Buttons::Ok);
    const QStringList ids = m_journal->orphaned();
    if (ids.isEmpty()) {
        m_journal->dropOrphans();
        return;
    }
    const MessageBoxes::Answer answer = m_platform.boxes->show(
        this, QStringLiteral("VTPro3"),
        QStringLiteral("Vantrel Pro ended unexpectedly with %1 members queued. Put them back in the queue?")
            .arg(ids.size()),
        MessageBoxes::Buttons::YesNo, MessageBoxes::Icon::Question, true);
    if (answer == MessageBoxes::Answer::Yes) {
        const double count = queueCount().value_or(0);
        // Adding fires rowsInserted, so with watchQueue already connected the IDs are journaled
        // again before the old record is dropped below.
        lstOne->addItems(ids);
        setQueueCount(count + ids.size());
    }
    // Put back they are in this instance's own journal.
    m_journal->dropOrphans();
}

// Shows the note beside the pointer when the status text came from hovering, otherwise to the
// right of the count. The label is sized first because the placing uses its height and width.
void VTPro3::showNote(const QString &text) {
    lblNote->setText(text);
    lblNote->adjustSize();
    lblCount->setAccessibleDescription(text);
    QPoint at;
    const QRect browser(wbBro1->mapToGlobal(QPoint(0, 0)), wbBro1->size());
    if (m_statusByPointer && browser.contains(QCursor::pos())) {
        at = QCursor::pos() + QPoint(12, 16);
    } else {
        const QRect count(lblCount->mapToGlobal(QPoint(0, 0)), lblCount->size());
        at = QPoint(count.right() + 6, count.top() + (count.height() - lblNote->height()) / 2);
    }
    // Kept on the screen the note is shown on.
    if (QScreen *s = QGuiApplication::screenAt(at) ? QGuiApplication::screenAt(at) : screen()) {
        const QRect area = s->availableGeometry();
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires; a note wider than the screen starts at its left edge.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - lblNote->width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - lblNote->height())));
    }
    lblNote->move(at);
    lblNote->show();
    lblNote->raise();
    // Starting a running timer begins it anew, so a second note gets its full time.
    m_noteTimer->start(kNoteMs);
}

void VTPro3::mnuNumbers_Click() {
    // The list and the count change together or not at all.
    const std::optional<QString> id = extractFriendId(txtST->text(), idMarker, idOffset);
    if (!id) {
        showNote(QStringLiteral("No friend ID in this link"));
        return;
    }
    const std::optional<double> count = queueCount();
    // An unreadable count ends the capture before the list is touched.
    if (!count)
        return;
    // Must be read before addItem: the insertion handler enters the ID in m_waiting at once, and
    // every capture would then look like a repeat.
    const bool waiting = m_waiting.contains(*id);
    lstOne->addItem(*id);
    // A persistent index follows its row when earlier ones go and turns invalid when its own row
    // is removed, which mnuTakeBack_Click tests.
    m_lastCapture = QPersistentModelIndex(lstOne->model()->index(lstOne->count() - 1, 0));
    setQueueCount(*count + 1);
    if (waiting)
        showNote(QStringLiteral("Already waiting: %1 (queued again, %2 waiting)").arg(*id, lblCount->text()));
    else
        showNote(QStringLiteral("Queued %1 (%2 waiting)").arg(*id, lblCount->text()));
}
