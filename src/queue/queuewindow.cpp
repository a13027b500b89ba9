// The queue window (Tools, "Queue..."): the waiting friend IDs in order, the
// next one first, following every change of the queue as it happens; Delete
// removes the selected IDs and Clear empties the queue after a question. Take
// Back (Shift+F1) removes the ID that the last F1 added while it still waits.
//
// The window's view shows the template panel's list's own model, so both show
// the one queue. It is a table view with fixed row heights and a row header of
// its own: a change of a long queue costs it no pass over every row (a list
// view lays out all rows again, and Qt's row header walks all its sections).
#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "app/vtpro3.h"

namespace {
const QString kCaption = QString::fromLatin1(inventory::kFormName);

// The hidden row header of the queue window's view. Every row has the same
// height and none is ever hidden or moved, so the header only needs as many
// sections as the queue has IDs: it adds or trims sections at its end as the
// queue grows or shrinks, wherever the change was, which costs the same at
// any length. (Qt's own header looks at every section on each insertion and
// removal, which made each Speed click with 100 000 queued cost half as much
// again as with 1 000.)
class UniformRowHeader : public QHeaderView {
public:
    explicit UniformRowHeader(QWidget *parent) : QHeaderView(Qt::Vertical, parent) {}

    void setModel(QAbstractItemModel *model) override {
        if (model == this->model())
            return;
        for (const QMetaObject::Connection &c : std::as_const(m_following))
            disconnect(c);
        m_following.clear();
        // The item view's own bookkeeping, without the header's per-section one.
        QAbstractItemView::setModel(model);
        if (model)
            for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
                m_following << connect(model, signal, this, [this](const QModelIndex &parent) {
                    if (parent == rootIndex())
                        followLength();
                });
        initializeSections();
    }

private:
    void followLength() {
        const int rows = model()->rowCount(rootIndex());
        if (rows <= 0)
            initializeSections();  // no rows: no sections
        else
            initializeSections(std::min(count(), rows - 1), rows - 1);
    }

    QList<QMetaObject::Connection> m_following;
};
}  // namespace

void VTPro3::createQueueWindow() {
    frmQueue = new QDialog(this);
    frmQueue->setObjectName(QStringLiteral("frmQueue"));
    frmQueue->setWindowTitle(QStringLiteral("Queue"));
    frmQueue->setModal(false);

    lblQueue = new QLabel(frmQueue);
    lblQueue->setObjectName(QStringLiteral("lblQueue"));

    lstQueue = new QTableView(frmQueue);
    lstQueue->setObjectName(QStringLiteral("lstQueue"));
    lstQueue->setVerticalHeader(new UniformRowHeader(lstQueue));
    lstQueue->setModel(lstOne->model());
    lstQueue->setAccessibleName(QStringLiteral("Waiting friend IDs, the next one first"));
    lstQueue->horizontalHeader()->hide();
    lstQueue->horizontalHeader()->setStretchLastSection(true);
    lstQueue->verticalHeader()->hide();
    lstQueue->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lstQueue->verticalHeader()->setDefaultSectionSize(lstQueue->fontMetrics().height() + 4);
    lstQueue->setShowGrid(false);
    lstQueue->setWordWrap(false);
    lstQueue->setTextElideMode(Qt::ElideRight);
    lstQueue->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstQueue->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstQueue->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstQueue->setTabKeyNavigation(false);
    lstQueue->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Home and End go to the first and last ID, as in a list.
    lstQueue->installEventFilter(this);

    cmdQDelete = new QPushButton(QStringLiteral("Delete"), frmQueue);
    cmdQDelete->setObjectName(QStringLiteral("cmdQDelete"));
    cmdQDelete->setToolTip(QStringLiteral("Remove the selected IDs from the queue (Del)"));
    cmdQClear = new QPushButton(QStringLiteral("Clear"), frmQueue);
    cmdQClear->setObjectName(QStringLiteral("cmdQClear"));
    cmdQClear->setToolTip(QStringLiteral("Remove every ID from the queue"));
    auto *close = new QPushButton(QStringLiteral("Close"), frmQueue);
    close->setObjectName(QStringLiteral("cmdQClose"));
    for (QPushButton *b : {cmdQDelete, cmdQClear, close})
        b->setAutoDefault(false);

    // Del in the list (or anywhere in the window) removes the selection.
    auto *remove = new QAction(frmQueue);
    remove->setShortcut(QKeySequence::Delete);
    remove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    frmQueue->addAction(remove);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdQDelete);
    buttons->addWidget(cmdQClear);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(frmQueue);
    layout->addWidget(lblQueue);
    layout->addWidget(lstQueue, 1);
    layout->addLayout(buttons);
    lblQueue->setBuddy(lstQueue);
    frmQueue->resize(260, 360);

    connect(cmdQDelete, &QPushButton::clicked, this, &VTPro3::cmdQDelete_Click);
    connect(remove, &QAction::triggered, this, &VTPro3::cmdQDelete_Click);
    connect(cmdQClear, &QPushButton::clicked, this, &VTPro3::cmdQClear_Click);
    connect(close, &QPushButton::clicked, frmQueue, &QDialog::close);

    // The heading and the buttons follow the queue.
    QAbstractItemModel *model = lstOne->model();
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, frmQueue, [this] { showQueueState(); });
    connect(model, &QAbstractItemModel::modelReset, frmQueue, [this] { showQueueState(); });
    connect(lstQueue->selectionModel(), &QItemSelectionModel::selectionChanged, frmQueue,
            [this] { cmdQDelete->setEnabled(lstQueue->selectionModel()->hasSelection()); });
    showQueueState();
}

void VTPro3::showQueueState() {
    const int n = lstOne->count();
    lblQueue->setText(n == 0 ? QStringLiteral("No IDs waiting.")
                             : QStringLiteral("%1 waiting, the next one first:").arg(n));
    cmdQClear->setEnabled(n > 0);
    cmdQDelete->setEnabled(lstQueue->selectionModel()->hasSelection());
}

void VTPro3::mnuQueue_Click() {
    if (!frmQueue)
        createQueueWindow();
    if (frmQueue->isHidden() && lstOne->count() > 0 && !lstQueue->currentIndex().isValid())
        lstQueue->setCurrentIndex(lstOne->model()->index(0, 0));
    frmQueue->show();
    frmQueue->raise();
    frmQueue->activateWindow();
    lstQueue->setFocus();
}

void VTPro3::removeQueuedRows(QList<int> rows) {
    if (rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // From the last row up, a run of neighbouring rows at a time.
    QAbstractItemModel *model = lstOne->model();
    int end = int(rows.size());
    while (end > 0) {
        int begin = end - 1;
        while (begin > 0 && rows[begin - 1] == rows[begin] - 1)
            --begin;
        model->removeRows(rows[begin], end - begin);
        end = begin;
    }
    if (const std::optional<double> count = queueCount())
        setQueueCount(std::max(0.0, *count - double(rows.size())));
}

void VTPro3::cmdQDelete_Click() {
    QList<int> rows;
    for (const QItemSelectionRange &range : lstQueue->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    if (rows.isEmpty())
        return;
    const int next = *std::min_element(rows.begin(), rows.end());
    removeQueuedRows(rows);
    // The row that took the place of the first removed one is the current one,
    // so Del can go on.
    if (lstOne->count() > 0) {
        const QModelIndex at = lstOne->model()->index(std::min(next, lstOne->count() - 1), 0);
        lstQueue->selectionModel()->setCurrentIndex(
            at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

void VTPro3::cmdQClear_Click() {
    const int n = lstOne->count();
    if (n == 0)
        return;
    const QString question = n == 1 ? QStringLiteral("Remove the 1 waiting ID from the queue?")
                                    : QStringLiteral("Remove all %1 waiting IDs from the queue?").arg(n);
    if (m_platform.boxes->show(frmQueue, kCaption, question, MessageBoxes::Buttons::YesNo,
                               MessageBoxes::Icon::Question, false) != MessageBoxes::Answer::Yes)
        return;
    lstOne->clear();
    setQueueCount(0);
}

void VTPro3::mnuTakeBack_Click() {
    if (!m_lastCapture.isValid()) {
        showNote(QStringLiteral("Nothing to take back"));
        return;
    }
    const QString id = m_lastCapture.data().toString();
    removeQueuedRows({m_lastCapture.row()});
    m_lastCapture = QPersistentModelIndex();
    showNote(QStringLiteral("Taken back: %1 (%2 waiting)").arg(id, lblCount->text()));
}
