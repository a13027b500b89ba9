#include "../app/vtpro3.h"

void VTPro3::setUpDragAndDrop()  {}
void VTPro3::beginDrag(QPushButton *, int)  {}
void VTPro3::Form_DragDrop(QWidget *, double, double)  {}
void VTPro3::wbBro1_DragDrop(QWidget *, double, double)  {}
void VTPro3::cmdOne_MouseDown(int, int, double, double)  {}
void VTPro3::cmdTwo_MouseDown(int, int, double, double)  {}
void VTPro3::cmdThree_MouseDown(int, int, double, double)  {}
void VTPro3::cmdFour_MouseDown(int, int, double, double)  {}
void VTPro3::cmdForward_MouseDown(int, int, double, double)  {}
void VTPro3::cmdRefresh_MouseDown(int, int, double, double)  {}
void VTPro3::cmdStop_MouseDown(int, int, double, double)  {}
void VTPro3::cmdAddOne_MouseDown(int, int, double, double)  {}
