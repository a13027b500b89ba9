// The Speed button: one queued friend ID per click, to the add-friend, comment
// or message page as the speed mode says.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/inventory.h"
#include "app/vtpro3.h"
#include "core/numbers.h"

// The mode picks both the box with the address prefix and the text shown for an empty queue. The
// ID leaves the list only after its page was opened, so a refused address loses nothing.
void VTPro3::cmdAddOne_Click() {
    QLineEdit *prefixBox = txt3rd;
    QString emptyMessage;
    switch (m_speedMode) {
        case inventory::SpeedMode::Add:
            prefixBox = txt1st;
            emptyMessage = QStringLiteral(
                "No more to add!  Mouse over potential friend then use the keyboard <F1> key to add them to "
                "database.  Add as many as you'd like, then click the [Speed Add] button to quickly convert "
                "the database of potential friends.");
            break;
        case inventory::SpeedMode::Comment:
            prefixBox = txt2nd;
            emptyMessage = QStringLiteral(
                "No more to Comment!  Mouse over friend then use the keyboard <F1> key to add them to "
                "database.  Add as many as you'd like, then click the [Speed Com] button to quickly convert "
                "the database of friends Comments.");
            break;
        case inventory::SpeedMode::Message:
            prefixBox = txt3rd;
            emptyMessage = QStringLiteral(
                "No more to Message!  Mouse over friend then use the keyboard <F1> key to add them to "
                "database.  Add as many as you'd like, then click the [Speed Msg] button to quickly convert "
                "the database of friends Messages.");
            break;
    }

    const double count = queueCount().value_or(0);
    // Both the count and the list must hold something. An unreadable count was taken as 0 above
    // and ends here too, and the negated comparison would also catch a NaN.
    if (!(count > 0) || lstOne->count() == 0) {
        m_platform.boxes->show(this, QString::fromLatin1(inventory::kFormName), emptyMessage,
                               MessageBoxes::Buttons::Ok);
        return;
    }

    // F1 appends at the end, so row 0 is the ID that has waited longest. The lines below read the
    // current row and rely on this selection.
    lstOne->setCurrentRow(0);
    // A Go action that opened nothing (an unusable prefix, the access code)
    // ends the command: the ID stays first in the queue and the count as it was.
    if (!goToFormedAddress(prefixBox->text() + lstOne->currentItem()->text(),
                           QStringLiteral("The ID stays first in the queue.")))
        return;
    // takeItem hands the item over to the caller, who must delete it; the removal also fires the
    // model signals that update m_waiting and the journal.
    delete lstOne->takeItem(lstOne->currentRow());
    setQueueCount(count - 1);
}

// Checks the one menu item whose object name equals the mode's menuName in the inventory and
// unchecks the others, so the two names must stay the same. The button takes its caption from the
// same entry.
void VTPro3::selectSpeedMode(inventory::SpeedMode mode) {
    m_speedMode = mode;
    for (QAction *item : {mnuSAdd, mnuSCom, mnuSMsg})
        item->setChecked(item->objectName() == QLatin1String(inventory::speedMode(mode).menuName));
    cmdAddOne->setText(QString::fromUtf8(inventory::speedMode(mode).button));
}

void VTPro3::mnuSAdd_Click() {
    selectSpeedMode(inventory::SpeedMode::Add);
}
void VTPro3::mnuSCom_Click() {
    selectSpeedMode(inventory::SpeedMode::Comment);
}
void VTPro3::mnuSMsg_Click() {
    selectSpeedMode(inventory::SpeedMode::Message);
}
