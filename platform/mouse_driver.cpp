// Stub: replaced by the real mouse service.
#include "platform/mouse_driver.h"
void callMouseDriver(MouseRegs&) {}
void recordLeftPress(int, int) {}
bool mousePointerVisible() { return false; }
void mousePointerPosition(int& x, int& y) { x = y = 0; }
void setMousePointerPosition(int, int) {}
void resetMouseDriver() {}
