#include "tools/coordinates.h"

#include <cstdint>

#include "app/state.h"
#include "expr/number_text.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "ui/menu.h"

namespace {

const std::string kEndHint = toCp437("Premere invio per terminare...");
constexpr int kEndHintX = 200;

constexpr std::size_t kNumberCapacity = 5;

// The cross starts on the plot area's centre pixel and moves one pixel at a
// time within columns 4..633 and rows 13..468.
constexpr int kCentreColumn = 321, kCentreRow = 250;
constexpr int kLeftLimit = 4, kRightLimit = 633, kTopLimit = 13, kBottomLimit = 468;

void drawCross(int px, int py) {
  if (cursorImage.bytes.empty()) return;
  putImage(px - 3, py - 3, cursorImage.bytes.data(), PutMode::Xor);
}

// Arrow scan codes and the capitals "H", "K", "M", "P" share their codes,
// so both move the cross; the 0 before a scan code moves nothing.
void moveCross(std::uint8_t key, int& px, int& py) {
  switch (key) {
    case kScanLeft:
      if (px > kLeftLimit) --px;
      break;
    case kScanRight:
      if (px < kRightLimit) ++px;
      break;
    case kScanUp:
      if (py > kTopLimit) --py;
      break;
    case kScanDown:
      if (py < kBottomLimit) ++py;
      break;
    default:
      break;
  }
}

}  // namespace

std::string coordinateText(double value) {
  std::string text = value >= 0 ? formatReal(value, 4, 2) : formatReal(value, 4, 3);
  if (text.size() > kNumberCapacity) text.resize(kNumberCapacity);
  return text;
}

std::string coordinateReadout(double x, double y) {
  return "X(" + coordinateText(x) + "),Y(" + coordinateText(y) + ")";
}

void readCoordinates() {
  showStatus("");
  graphDefaults();
  outTextXY(kEndHintX, 0, kEndHint);
  int px = kCentreColumn, py = kCentreRow;
  drawCross(px, py);
  for (;;) {
    const double x = getCenterX(plotState) + (px - kCentreColumn) / getScaleX(plotState);
    const double y = getCenterY(plotState) + (kCentreRow - py) / getScaleY(plotState);
    const std::string readout = coordinateReadout(x, y);
    setColor(15);
    outTextXY(1, 0, readout);
    const std::uint8_t key = readKey();
    drawCross(px, py);
    moveCross(key, px, py);
    drawCross(px, py);
    // The default font draws only its glyph pixels, so the same text in
    // black removes exactly the old readout.
    setColor(0);
    outTextXY(1, 0, readout);
    if (key == kKeyEnter) break;
  }
  drawCross(px, py);
}
