/*
 * Builds plot states and screens for the tool tests and checks the pixels that come out.
 * cellsDrawn turns the text into CP437 bytes and compares every pixel of each 8x8 cell, unlit ones
 * included; statusRowShows uses it for the text of the top row and then checks the border around
 * it. These checks read a Shot, while screenCopy and differingPixels work on framebuffer bytes,
 * one per pixel.
 */
#include "tests/app/tools_fixture.h"

#include "platform/cp437.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "tests/app/scenario.h"

PlotState baseViewOf(const std::string& expr) {
  // A fresh BaseSettings keeps the view independent of the shared settings a scenario may have
  // changed.
  const BaseSettings base;
  PlotState state;
  state.expr = expr;
  setPlotView(base.minX, base.maxX, base.precision, base.scale, base.scale, 0, 0, base.stepX,
              base.stepY, state);
  return state;
}

void startPlainScreen() {
  initGraph("");
  graphDefaults();
}

std::string programStart(const std::string& function) {
  return "key Enter\ntype " + function + "\nkey Enter\ntype n\n";
}

::testing::AssertionResult cellsDrawn(const Shot& shot, int x, int y, std::string_view text,
                                      int color, int background) {
  const std::string cp437 = toCp437(text);
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    const std::uint8_t* glyph = glyph8x8(static_cast<std::uint8_t>(cp437[i]));
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        const int px = x + static_cast<int>(i) * 8 + column;
        const int py = y + row;
        // Bit 7 is the leftmost pixel: a glyph row of 0x81 wants color in columns 0 and 7 and
        // background between.
        const int want = ((glyph[row] >> (7 - column)) & 1) ? color : background;
        const int got = shotPixel(shot, px, py);
        if (got != want) {
          return ::testing::AssertionFailure()
                 << "\"" << text << "\" at (" << x << ", " << y << "): pixel (" << px << ", " << py
                 << ") in character " << i << " is " << got << ", expected " << want;
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult statusRowShows(const Shot& shot, const std::string& text) {
  // The row is cut at x = 630: 78 whole cells from x = 1, then column 625..630.
  std::string padded = text;
  // The padding spaces make leftovers of a longer, earlier text fail the check.
  padded.resize(78, ' ');
  auto cells = cellsDrawn(shot, 1, 0, padded, 15, 0);
  if (!cells) return cells;
  for (int y = 0; y <= 9; ++y) {
    for (int x = 625; x <= 630; ++x) {
      if (shotPixel(shot, x, y) != 0)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is lit";
    }
    if (shotPixel(shot, 0, y) != 0)
      return ::testing::AssertionFailure() << "pixel (0, " << y << ") is lit";
  }
  for (int x = 0; x <= 630; ++x) {
    if (shotPixel(shot, x, 8) != 0 || shotPixel(shot, x, 9) != 0)
      return ::testing::AssertionFailure() << "row 8 or 9 lit at x = " << x;
  }
  return ::testing::AssertionSuccess();
}

int differingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int x1,
                    int y1, int x2, int y2) {
  int count = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      // Both corners count as inside. at() throws when the index runs past either copy.
      const std::size_t i = static_cast<std::size_t>(y) * kScreenWidth + x;
      if (a.at(i) != b.at(i)) ++count;
    }
  }
  return count;
}

std::vector<std::uint8_t> screenCopy() {
  const std::uint8_t* fb = framebuffer();
  // A copy, so later drawing leaves it unchanged and it can serve as the "before" picture.
  return std::vector<std::uint8_t>(fb, fb + kScreenWidth * kScreenHeight);
}
