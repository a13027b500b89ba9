// The Speed button: one queued friend ID per click, to the add-friend, comment
// or message page as the speed mode says.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/vtpro3.h"
#include "core/numbers.h"

namespace {
const QString kSpeedAdd = QStringLiteral("Speed Add");
const QString kSpeedCom = QStringLiteral("Speed Com");
const QString kSpeedMsg = QStringLiteral("Speed Msg");
}  // namespace

void VTPro3::cmdAddOne_Click() {
    // The mode lives in the button's caption; anything but Add and Com is Msg.
    const QString mode = cmdAddOne->text();
    QLineEdit *prefixBox = txt3rd;
    QString emptyMessage = QStringLiteral(
        "No more to Message!  Mouse over friend then use the keyboard <F1> key to add them to database.  "
        "Add as many as you'd like, then click the [Speed Msg] button to quickly convert the database of "
        "friends Messages.");
    if (mode == kSpeedAdd) {
        prefixBox = txt1st;
        emptyMessage = QStringLiteral(
            "No more to add!  Mouse over potential friend then use the keyboard <F1> key to add them to "
            "database.  Add as many as you'd like, then click the [Speed Add] button to quickly convert the "
            "database of potential friends.");
    } else if (mode == kSpeedCom) {
        prefixBox = txt2nd;
        emptyMessage = QStringLiteral(
            "No more to Comment!  Mouse over friend then use the keyboard <F1> key to add them to database.  "
            "Add as many as you'd like, then click the [Speed Com] button to quickly convert the database of "
            "friends Comments.");
    }

    const double count = queueCount().value_or(0);
    if (!(count > 0) || lstOne->count() == 0) {
        m_platform.boxes->show(this, QStringLiteral("VTPro3"), emptyMessage, MessageBoxes::Buttons::Ok);
        return;
    }

    lstOne->setCurrentRow(0);
    // A Go action that opened nothing (an unusable prefix, the access code)
    // ends the command: the ID stays first in the queue and the count as it was.
    if (!goToFormedAddress(prefixBox->text() + lstOne->currentItem()->text(),
                           QStringLiteral("The ID stays first in the queue.")))
        return;
    delete lstOne->takeItem(lstOne->currentRow());
    setQueueCount(count - 1);
}

void VTPro3::selectSpeedMode(QAction *chosen, const QString &caption) {
    for (QAction *item : {mnuSAdd, mnuSCom, mnuSMsg})
        item->setChecked(item == chosen);
    cmdAddOne->setText(caption);
}

void VTPro3::mnuSAdd_Click() {
    selectSpeedMode(mnuSAdd, kSpeedAdd);
}
void VTPro3::mnuSCom_Click() {
    selectSpeedMode(mnuSCom, kSpeedCom);
}
void VTPro3::mnuSMsg_Click() {
    selectSpeedMode(mnuSMsg, kSpeedMsg);
}
