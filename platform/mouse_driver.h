// The mouse service, called with a register record as a DOS mouse driver is:
// AX selects the function (0 reset, 1 show, 2 hide, 4 set position from CX,
// DX, 5 last press of the button BX: answers CX, DX). Positions are pixels of
// the 640x480 screen. Only the left button is ever reported. Without a mouse
// every press reads as (0, 0).
#pragma once

#include <cstdint>

struct MouseRegs {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};

void callMouseDriver(MouseRegs& regs);

// Used by the backends and by tests.
void recordLeftPress(int x, int y);
bool mousePointerVisible();
void mousePointerPosition(int& x, int& y);
void setMousePointerPosition(int x, int y);   // the user moved the pointer
void resetMouseDriver();                     // as at program start
