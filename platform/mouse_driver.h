// The mouse service, called with a register record as a DOS mouse driver is:
// AX selects the function (0 reset, 1 show, 2 hide, 3 position and buttons,
// 4 set position from CX, DX, 5 last press of the button BX: answers CX, DX).
// Positions are pixels of the 640x480 screen. Only the left button is ever
// reported. Without a mouse every press reads as (0, 0). Unknown functions
// change nothing; nothing here can fail.
#pragma once

#include <cstdint>

struct MouseRegs {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};

// Answers, per function:
//   0  AX = FFFFh (driver present), BX = 2 (buttons); the recorded press is
//      cleared, the pointer hidden and put at the screen centre (320, 240).
//   1  the pointer is shown, 2 hidden: a counter, as drivers keep it, so two
//      hides need two shows; reset leaves it at one hide.
//   3  BX = buttons held (0: presses are recorded whole), CX, DX = pointer.
//   4  the pointer moves to (CX, DX), clamped to the screen.
//   5  for BX = 0: AX = buttons held, BX = presses since the last call of
//      function 5 (then counted from 0 again), CX, DX = where the most recent
//      press was, (0, 0) when there was none since the reset. For any other
//      button BX = 0 and CX = DX = 0.
void callMouseDriver(MouseRegs& regs);

// Used by the backends and by tests.
void recordLeftPress(int x, int y);  // a press (and release) at a screen pixel
bool mousePointerVisible();
void mousePointerPosition(int& x, int& y);
void setMousePointerPosition(int x, int y);  // the user moved the pointer
void resetMouseDriver();                     // as at program start
