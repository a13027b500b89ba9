// The main browser's navigation: the Go action, Enter in the address box, Home,
// Search, Back x1 to x4, Forward, Refresh and Stop.
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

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
    // Again only typed text: the program's own addresses are never the code.
    if (m_txtUrlTyped && readsAsAccessCode(txtUrl->text()))
        return false;
    // Who wrote the box decides how its text is read. An address the program
    // formed (Home, Search, the speed and single-profile actions, the page
    // shown) must be a web address as it stands; text the person typed is
    // completed as an address bar does first. The browser refuses anything
    // that is not an http: or https: address.
    if (!m_txtUrlTyped)
        return wbBro1->Navigate(txtUrl->text());
    if (wbBro1->NavigateTyped(txtUrl->text()))
        return true;
    refuseTypedAddress(txtUrl);
    return false;
}

void VTPro3::refuseTypedAddress(QLineEdit *box) {
    m_refusedBox = box;
    if (!m_addressNote) {
        m_addressNote = new QLabel(this);
        m_addressNote->setObjectName(QStringLiteral("addressNote"));
        m_addressNote->setTextFormat(Qt::PlainText);
        m_addressNote->setForegroundRole(QPalette::ToolTipText);
        m_addressNote->setBackgroundRole(QPalette::ToolTipBase);
        m_addressNote->setAutoFillBackground(true);
        m_addressNote->setFrameShape(QFrame::Box);
        m_addressNote->setMargin(2);
        auto *hide = new QTimer(m_addressNote);
        hide->setObjectName(QStringLiteral("addressNoteTimer"));
        hide->setSingleShot(true);
        hide->setInterval(10000);
        connect(hide, &QTimer::timeout, m_addressNote, &QWidget::hide);
        // The note goes once the person edits the text it is about.
        for (QLineEdit *b : {txtUrl, txtURL2})
            connect(b, &QLineEdit::textEdited, m_addressNote, &QWidget::hide);
    }
    m_addressNote->setText(whyNotWebAddress(completeTypedAddress(box->text())));
    m_addressNote->adjustSize();
    m_addressNote->move(box->mapTo(this, QPoint(0, box->height() + 1)));
    m_addressNote->show();
    m_addressNote->raise();
    m_addressNote->findChild<QTimer *>(QStringLiteral("addressNoteTimer"))->start();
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
    m_refusedBox = nullptr;
    (this->*go)();
    if (QLineEdit *box = std::exchange(m_refusedBox, nullptr)) {
        // Refused typed text: the focus stays in the box to mend it, also
        // once the Tab sent before the Go action has arrived.
        QMetaObject::invokeMethod(
            this, [box] { box->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
        return;
    }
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
