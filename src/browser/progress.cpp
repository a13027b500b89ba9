#include "../app/vtpro3.h"

void VTPro3::wbBro1_DownloadBegin()  {}
void VTPro3::wbBro1_DownloadComplete()  {}
