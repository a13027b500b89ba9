// The status mirror and the F1 capture into the friend queue.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "app/vtpro3.h"
#include "core/numbers.h"
#include "queue/friendid.h"

void VTPro3::wbBro1_StatusTextChange(const QString &text) {
    txtST->setText(text);
}

std::optional<double> VTPro3::queueCount() const {
    return strictNumber(lblCount->text());
}

void VTPro3::mnuNumbers_Click() {
    // The list and the count change together or not at all.
    const std::optional<QString> id = extractFriendId(txtST->text(), idMarker, idOffset);
    const std::optional<double> count = queueCount();
    if (!id || !count)
        return;
    lstOne->addItem(*id);
    lblCount->setText(numberText(*count + 1));
}
