#include "../app/vtpro3.h"

void VTPro3::wbBro1_StatusTextChange(const QString &)  {}
void VTPro3::mnuNumbers_Click()  {}
