#include "../app/vtpro3.h"

void VTPro3::mnuAddFriend_Click()  {}
void VTPro3::mnuComment_Click()  {}
void VTPro3::mnuMessage_Click()  {}
