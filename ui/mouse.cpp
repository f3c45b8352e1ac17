// Stub: replaced by the mouse operations.
#include "ui/mouse.h"
MouseRegs mouseRegs;
void mouseReset() {}
void mouseShow() {}
void mouseHide() {}
void mouseSetPos(int, int) {}
void mouseReadPress(int& x, int& y) { x = y = 0; }
