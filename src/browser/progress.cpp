// The progress label and the address box following the page shown.
#include <QLabel>
#include <QLineEdit>

#include "app/vtpro3.h"

void VTPro3::wbBro1_DownloadBegin() {
    lblDone->setText(QStringLiteral("Working"));
}

void VTPro3::wbBro1_DownloadComplete() {
    setFormedAddress(wbBro1->LocationURL());
    lblDone->setText(QStringLiteral("Done"));
    wbBro1->setSilent(true);
}
