// F2, F3 and F4: the add-friend, comment or message page of the member whose
// profile link is under the pointer, without the queue.
#include <QLineEdit>

#include "app/vtpro3.h"
#include "queue/friendid.h"

void VTPro3::openForHoveredMember(const QLineEdit *prefixBox) {
    // No ID under the pointer: nothing opens, and the note says why.
    const std::optional<QString> id = extractFriendId(txtST->text(), idMarker, idOffset);
    if (!id) {
        showNote(QStringLiteral("No friend ID in this link"));
        return;
    }
    goToFormedAddress(prefixBox->text() + *id);
}

void VTPro3::mnuAddFriend_Click() {
    openForHoveredMember(txt1st);
}
void VTPro3::mnuComment_Click() {
    openForHoveredMember(txt2nd);
}
void VTPro3::mnuMessage_Click() {
    openForHoveredMember(txt3rd);
}
