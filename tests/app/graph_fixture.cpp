/*
 * Builds the state and scripts that graph tests start from, and judges their shots by comparing
 * text cell by cell with the font's own glyphs. The screen and view helpers change global state,
 * so a test calls them before the code it exercises.
 */
#include "tests/app/graph_fixture.h"

#include <sstream>

#include "app/startup.h"
#include "app/state.h"
#include "platform/cp437.h"
#include "platform/font.h"
#include "platform/graphics.h"

void startToolScreen() {
  startGraphics();
  makeCursorImage();
  // Clearing comes after the picture is made, so whatever the earlier steps drew is gone.
  clearDevice();
  graphDefaults();
}

void setBaseView(const std::string& expr) {
  plotState.expr = expr;
  setPlotView(baseSettings.minX, baseSettings.maxX, baseSettings.precision, baseSettings.scale,
              baseSettings.scale, 0, 0, baseSettings.stepX, baseSettings.stepY, plotState);
}

::testing::AssertionResult textDrawn(const Shot& shot, int x, int y, std::string_view text,
                                     int color, int background) {
  // One byte per character after conversion, so i counts cells; a multi-byte UTF-8 letter would
  // otherwise shift the rest.
  const std::string cp437 = toCp437(text);
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    const std::uint8_t* glyph = glyph8x8(static_cast<std::uint8_t>(cp437[i]));
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        const int px = x + static_cast<int>(i) * 8 + column;
        const int py = y + row;
        // Bit 7 is the leftmost pixel: column 0 shifts by 7, column 7 by 0.
        const bool set = (glyph[row] >> (7 - column)) & 1;
        const int want = set ? color : background;
        const int got = shotPixel(shot, px, py);
        if (got != want) {
          return ::testing::AssertionFailure()
                 << "\"" << text << "\" at (" << x << ", " << y << "): pixel (" << px << ", " << py
                 << ") of character " << i << " is " << got << ", expected " << want;
        }
      }
    }
  }
  // Empty text also ends here, with no pixel compared.
  return ::testing::AssertionSuccess();
}

std::string repeated(const std::string& line, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += line;
  return out;
}

std::string startScript(const std::string& function) {
  std::ostringstream script;
  script << "key Enter\n"
         << "type " << function << "\n"
         << "key Enter\n"
         << "type n\n";
  return script.str();
}
