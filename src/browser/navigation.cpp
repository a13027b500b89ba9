#include "../app/vtpro3.h"

void VTPro3::cmdGo_Click()  {}
void VTPro3::txtUrl_KeyPress(int &)  {}
void VTPro3::cmdHome_Click()  {}
void VTPro3::cmdGoogle_Click()  {}
void VTPro3::cmdOne_Click()  {}
void VTPro3::cmdTwo_Click()  {}
void VTPro3::cmdThree_Click()  {}
void VTPro3::cmdFour_Click()  {}
void VTPro3::cmdForward_Click()  {}
void VTPro3::cmdRefresh_Click()  {}
void VTPro3::cmdStop_Click()  {}
