#include "../app/vtpro3.h"

void VTPro3::Timer2_Timer()  {}
