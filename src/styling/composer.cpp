#include "../app/vtpro3.h"

void VTPro3::composerPass()  {}
void VTPro3::cboFont_Click()  {}
void VTPro3::cboColor_Click()  {}
void VTPro3::cboSize_Click()  {}
void VTPro3::cmdCopy_Click()  {}
