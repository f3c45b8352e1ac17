#include "tools/coordinates.h"

#include <cstdint>

#include "expr/number_text.h"
#include "model/state.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "plot/plotter.h"
#include "tools/cross_hair.h"
#include "ui/menu.h"

namespace {

const std::string kEndHint = toCp437("Premere invio per terminare...");
constexpr int kEndHintX = 200;

constexpr std::size_t kNumberCapacity = 5;

// The cross starts on the plot area's centre pixel and moves one pixel at a
// time within columns 4..633 and rows 13..468.
constexpr CrossHairLimits kLimits = {4, 633, 13, 468};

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
  int px = kPlotCentreColumn, py = kPlotCentreRow;
  drawCrossHair(px, py);
  for (;;) {
    const double x = plotX(px, plotState);
    const double y = plotY(py, plotState);
    const std::string readout = coordinateReadout(x, y);
    setColor(15);
    outTextXY(1, 0, readout);
    const std::uint8_t key = readKey();
    drawCrossHair(px, py);
    moveCrossHair(key, px, py, 1, kLimits);
    drawCrossHair(px, py);
    // The default font draws only its glyph pixels, so the same text in
    // black removes exactly the old readout.
    setColor(0);
    outTextXY(1, 0, readout);
    if (key == kKeyEnter) break;
  }
  drawCrossHair(px, py);
}
