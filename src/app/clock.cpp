#include "../app/vtpro3.h"

void VTPro3::Timer1_Timer()  {}
