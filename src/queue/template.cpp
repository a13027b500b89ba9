#include "../app/vtpro3.h"

void VTPro3::cmdCls_Click()  {}
void VTPro3::cmdExp2_Click()  {}
