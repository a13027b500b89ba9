#include "../app/vtpro3.h"

void VTPro3::cmdGo2_Click()  {}
void VTPro3::txtURL2_KeyPress(int &)  {}
