/*
 * Sets up plot states and a graphics screen for the tool tests and checks drawn pixels. A test
 * takes one screen copy before a tool runs and one after, then counts the pixels that differ in a
 * rectangle.
 */
#include "tests/tools/tools_fixture.h"

#include "platform/cp437.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "tests/common/scenario.h"

PlotState baseViewOf(const std::string& expr) {
  PlotState state;
  state.expr = expr;
  setPlotView(baseView(BaseSettings{}), state);
  return state;
}

void startPlainScreen() {
  initGraph("");
  graphDefaults();
}

::testing::AssertionResult statusRowShows(const Shot& shot, const std::string& text) {
  // The row is cut at x = 630: 78 whole cells from x = 1, then column 625..630.
  std::string padded = text;
  // Counts bytes: shorter text gains blanks, so the rest of the row is compared too, and longer
  // text is cut at 78.
  padded.resize(78, ' ');
  auto cells = textDrawn(shot, 1, 0, padded, 15, 0);
  if (!cells) return cells;
  for (int y = 0; y <= 9; ++y) {
    for (int x = 625; x <= 630; ++x) {
      if (shotPixel(shot, x, y) != 0)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is lit";
    }
    if (shotPixel(shot, 0, y) != 0)
      return ::testing::AssertionFailure() << "pixel (0, " << y << ") is lit";
  }
  // Text cells are 8 pixels high, from y = 0 to 7, so these two rows lie below them.
  for (int x = 0; x <= 630; ++x) {
    if (shotPixel(shot, x, 8) != 0 || shotPixel(shot, x, 9) != 0)
      return ::testing::AssertionFailure() << "row 8 or 9 lit at x = " << x;
  }
  return ::testing::AssertionSuccess();
}

// Both corners belong to the rectangle, so equal corners compare one pixel.
int differingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int x1,
                    int y1, int x2, int y2) {
  int count = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * kScreenWidth + x;
      // An empty or short copy makes at() throw rather than read past its end.
      if (a.at(i) != b.at(i)) ++count;
    }
  }
  return count;
}

std::vector<std::uint8_t> screenCopy() {
  const std::uint8_t* fb = framebuffer();
  // The pixels are copied, row by row, so later drawing leaves an earlier result unchanged.
  return std::vector<std::uint8_t>(fb, fb + kScreenWidth * kScreenHeight);
}
