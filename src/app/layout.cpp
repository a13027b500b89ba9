#include "../app/vtpro3.h"

void VTPro3::Form_Resize()  {}
