#include "../app/vtpro3.h"

void VTPro3::mnuVTTool_Click()  {}
