// The main browser's navigation: the Go action, Enter in the address box, Home,
// Search, Back x1 to x4, Forward, Refresh and Stop.
#include <QLineEdit>

#include "app/vtpro3.h"
#include "core/address_rules.h"

void VTPro3::cmdGo_Click() {
    goAction();
}

bool VTPro3::goAction() {
    // The access code reveals the template panel and goes nowhere: the code is
    // never handed to the browser as an address. Only text the person typed is
    // checked: what the program writes into the box is a web address it
    // formed, never the code, and checking the code's slow hash costs tens of
    // milliseconds, too much for each Speed click.
    if (m_txtUrlTyped && isAccessCode(txtUrl->text())) {
        setTemplatePanelVisible(true);
        setFormedAddress(wbBro1->LocationURL());
        return false;
    }
    // Near the code (blanks around it, other letter case) it reveals nothing
    // and still goes nowhere: a host name lookup would carry it off the machine.
    if (readsAsAccessCode(txtUrl->text()))
        return false;
    // Who wrote the box decides how its text is read. An address the program
    // formed (Home, Search, the speed and single-profile actions, the page
    // shown) must be a web address as it stands; text the person typed is
    // completed as an address bar does first. The browser refuses anything
    // that is not an http: or https: address.
    if (m_txtUrlTyped)
        return wbBro1->NavigateTyped(txtUrl->text());
    return wbBro1->Navigate(txtUrl->text());
}

void VTPro3::setFormedAddress(const QString &address) {
    txtUrl->setText(address);
    m_txtUrlTyped = false;
}

bool VTPro3::goToFormedAddress(const QString &address, const QString &refusedNote) {
    const QString before = txtUrl->text();
    const bool typed = m_txtUrlTyped;
    setFormedAddress(address);
    if (goAction())
        return true;
    // Nothing opened: the address box shows what it showed before, and the
    // person is told which address was refused and why (the access code is
    // never an address and says nothing).
    txtUrl->setText(before);
    m_txtUrlTyped = typed;
    if (!isAccessCode(address)) {
        QString text = QStringLiteral(
                           "This address was not opened:\n\n%1\n\n%2 Only http: and https: web "
                           "addresses are opened.")
                           .arg(visibleAddress(address), whyNotWebAddress(address));
        if (!refusedNote.isEmpty())
            text += QStringLiteral("\n\n") + refusedNote;
        m_platform.boxes->show(this, QString::fromLatin1(inventory::kFormName), text,
                               MessageBoxes::Buttons::Ok);
    }
    return false;
}

void VTPro3::enterInAddressBox(int &keyAscii, void (VTPro3::*go)(), WebBrowser *browser) {
    // Enter: a simulated Tab, the key itself discarded, the Go action, and the
    // keyboard focus into the browser. Other keys only edit the box.
    if (keyAscii != 13)
        return;
    m_platform.keystroke->postTab(this);
    keyAscii = 0;
    (this->*go)();
    browser->SetFocus();
}

void VTPro3::txtUrl_KeyPress(int &keyAscii) {
    enterInAddressBox(keyAscii, &VTPro3::cmdGo_Click, wbBro1);
}

void VTPro3::cmdHome_Click() {
    setFormedAddress(homeUrl);
    cmdGo_Click();
}

void VTPro3::cmdGoogle_Click() {
    setFormedAddress(searchUrl);
    cmdGo_Click();
}

void VTPro3::goBack(int steps) {
    // Each step stands alone; one that finds no earlier page is ignored.
    for (int i = 0; i < steps; ++i)
        wbBro1->GoBack();
}

void VTPro3::cmdOne_Click() {
    goBack(1);
}
void VTPro3::cmdTwo_Click() {
    goBack(2);
}
void VTPro3::cmdThree_Click() {
    goBack(3);
}
void VTPro3::cmdFour_Click() {
    goBack(4);
}
void VTPro3::cmdForward_Click() {
    wbBro1->GoForward();
}
void VTPro3::cmdRefresh_Click() {
    wbBro1->Refresh();
}
void VTPro3::cmdStop_Click() {
    wbBro1->Stop();
}
