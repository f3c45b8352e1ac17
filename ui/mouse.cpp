#include "ui/mouse.h"

// Every operation talks to the driver through this one record; words an
// operation does not set keep what the previous call left in them, as the
// driver's register interface does.
MouseRegs mouseRegs;

namespace {

enum : std::uint16_t {
  kDriverReset = 0,
  kDriverShow = 1,
  kDriverHide = 2,
  kDriverSetPosition = 4,
  kDriverPressInfo = 5,
};

constexpr std::uint16_t kLeftButton = 0;

// Where a bar puts the mouse when it is drawn: the screen centre.
constexpr int kMouseHomeX = 320, kMouseHomeY = 240;

}  // namespace

void mouseReset() {
  mouseRegs.ax = kDriverReset;
  callMouseDriver(mouseRegs);
}

void mouseShow() {
  mouseRegs.ax = kDriverShow;
  callMouseDriver(mouseRegs);
}

void mouseHide() {
  mouseRegs.ax = kDriverHide;
  callMouseDriver(mouseRegs);
}

void mouseSetPos(int x, int y) {
  mouseRegs.ax = kDriverSetPosition;
  mouseRegs.cx = static_cast<std::uint16_t>(x);
  mouseRegs.dx = static_cast<std::uint16_t>(y);
  callMouseDriver(mouseRegs);
}

// The press count in BX and the button state in AX are left unread: callers
// tell a fresh press from an old one only by where it lies.
void mouseReadPress(int& x, int& y) {
  mouseRegs.ax = kDriverPressInfo;
  mouseRegs.bx = kLeftButton;
  callMouseDriver(mouseRegs);
  x = mouseRegs.cx;
  y = mouseRegs.dx;
}

void mouseResetAtHome() {
  mouseReset();
  mouseSetPos(kMouseHomeX, kMouseHomeY);
  mouseShow();
}

bool mousePressedSinceLastLook() {
  mouseRegs.ax = kDriverPressInfo;
  mouseRegs.bx = kLeftButton;
  callMouseDriver(mouseRegs);
  return mouseRegs.bx != 0;
}
