// The small browser: its address box and Go button. The box holds only what the
// user typed; the browser never writes its address back.
#include <QLineEdit>

#include "app/vtpro3.h"

void VTPro3::cmdGo2_Click() {
    // The start page's address as it stands, or what the person typed,
    // completed as an address bar does; the browser refuses anything that is
    // not an http: or https: address. Text that reads as the access code is
    // never opened, so no host name lookup carries it off the machine.
    if (readsAsAccessCode(txtURL2->text()))
        return;
    if (!m_txtURL2Typed)
        wbBro2->Navigate(txtURL2->text());
    else if (!wbBro2->NavigateTyped(txtURL2->text()))
        refuseTypedAddress(txtURL2);
}

void VTPro3::txtURL2_KeyPress(int &keyAscii) {
    enterInAddressBox(keyAscii, &VTPro3::cmdGo2_Click, wbBro2);
}
