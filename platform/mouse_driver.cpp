/*
 * Keeps one mouse state that the backend writes and the program reads. recordLeftPress and
 * setMousePointerPosition put input in, and callMouseDriver answers from it in the caller's
 * registers. Positions are clamped on the way in, so readers get screen pixels.
 */
#include "platform/mouse_driver.h"

#include <algorithm>

namespace {

constexpr int kCentreX = 320, kCentreY = 240;

struct MouseState {
  int pointerX = kCentreX, pointerY = kCentreY;
  int showCount = -1;  // the pointer shows at 0
  int pressX = 0, pressY = 0;
  std::uint16_t presses = 0;
};

MouseState m;

int clampX(int x) {
  return std::clamp(x, 0, 639);
}
int clampY(int y) {
  return std::clamp(y, 0, 479);
}

}  // namespace

void callMouseDriver(MouseRegs& regs) {
  switch (regs.ax) {
    case 0:
      m = MouseState{};
      regs.ax = 0xFFFF;
      regs.bx = 2;
      break;
    case 1:
      // Stops at 0, so extra shows are not saved up: after a reset, three shows and one hide leave
      // -1, hidden.
      if (m.showCount < 0) ++m.showCount;
      break;
    case 2:
      --m.showCount;
      break;
    case 3:
      regs.bx = 0;
      regs.cx = static_cast<std::uint16_t>(m.pointerX);
      regs.dx = static_cast<std::uint16_t>(m.pointerY);
      break;
    case 4:
      // Read as signed, so 0xFFFF is -1 and goes to the left edge, not the right.
      m.pointerX = clampX(static_cast<std::int16_t>(regs.cx));
      m.pointerY = clampY(static_cast<std::int16_t>(regs.dx));
      break;
    case 5:
      regs.ax = 0;
      if (regs.bx == 0) {
        regs.bx = m.presses;
        regs.cx = static_cast<std::uint16_t>(m.pressX);
        regs.dx = static_cast<std::uint16_t>(m.pressY);
        m.presses = 0;
      } else {
        regs.bx = regs.cx = regs.dx = 0;
      }
      break;
    default:
      break;
  }
}

void recordLeftPress(int x, int y) {
  m.pointerX = m.pressX = clampX(x);
  m.pointerY = m.pressY = clampY(y);
  // Stays at the top value, since wrapping to 0 would read as no press.
  if (m.presses < 0xFFFF) ++m.presses;
}

bool mousePointerVisible() {
  return m.showCount == 0;
}

void mousePointerPosition(int& x, int& y) {
  x = m.pointerX;
  y = m.pointerY;
}

void setMousePointerPosition(int x, int y) {
  m.pointerX = clampX(x);
  m.pointerY = clampY(y);
}

void resetMouseDriver() {
  m = MouseState{};
}
