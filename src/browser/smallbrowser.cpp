// The small browser: its address box and Go button. The box holds only what the
// user typed; the browser never writes its address back.
#include <QLineEdit>

#include "app/vtpro3.h"

void VTPro3::cmdGo2_Click() {
    // The text as it stands; the browser ignores an empty or unusable address.
    wbBro2->Navigate(txtURL2->text());
}

void VTPro3::txtURL2_KeyPress(int &keyAscii) {
    enterInAddressBox(keyAscii, &VTPro3::cmdGo2_Click, wbBro2);
}
