/*
 * Prepares the graphics screen and the shared plotState, and repeats text lines.
 */
#include "tests/common/graph_fixture.h"

#include <sstream>

#include "app/startup.h"
#include "model/state.h"
#include "platform/cp437.h"
#include "platform/font.h"
#include "platform/graphics.h"

void startToolScreen() {
  startGraphics();
  // Comes before clearDevice, so nothing drawn for the picture stays on the screen.
  makeCursorImage();
  clearDevice();
  graphDefaults();
}

void setBaseView(const std::string& expr) {
  plotState.expr = expr;
  setPlotView(baseView(baseSettings), plotState);
}

std::string repeated(const std::string& line, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += line;
  return out;
}
