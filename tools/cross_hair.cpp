/*
 * XORs the cursor image around a point and moves that point by key; callers erase at the old
 * position before moving, then redraw.
 */
#include "tools/cross_hair.h"

#include "model/state.h"
#include "platform/graphics.h"
#include "platform/keys.h"

void drawCrossHair(int px, int py) {
  if (cursorImage.bytes.empty()) return;
  // Minus 3 centres the 7x7 image: px = 4 covers columns 1 to 7.
  putImage(px - 3, py - 3, cursorImage.bytes.data(), PutMode::Xor);
}

void moveCrossHair(std::uint8_t key, int& px, int& py, int step, const CrossHairLimits& limits) {
  switch (key) {
    case kScanLeft:
      // Tested before the step, so a step above 1 can pass the limit by up to step - 1.
      if (px > limits.left) px -= step;
      break;
    case kScanRight:
      if (px < limits.right) px += step;
      break;
    case kScanUp:
      if (py > limits.top) py -= step;
      break;
    case kScanDown:
      if (py < limits.bottom) py += step;
      break;
    default:
      break;
  }
}
