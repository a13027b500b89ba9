#include "../app/vtpro3.h"

void VTPro3::cmdAddOne_Click()  {}
void VTPro3::mnuSAdd_Click()  {}
void VTPro3::mnuSCom_Click()  {}
void VTPro3::mnuSMsg_Click()  {}
