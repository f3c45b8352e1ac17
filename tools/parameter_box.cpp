/*
 * Shows seven values of a plot state in a box drawn over the graph, then puts the graph back. A
 * table pairs each label with a getter, a number format and a length limit, and both the drawing
 * and the value text read from it. The order is fixed: save the lit pixels, draw, wait, blank the
 * rectangle, relight the pixels. The pixel list is the sole record of what lay under the box.
 */
#include "tools/parameter_box.h"

#include <array>

#include "expr/number_text.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/menu.h"
#include "ui/mouse.h"

namespace {

const char* const kTop = "╔═════════════════════╗";
const char* const kBottom = "╚═════════════════════╝";
const char* const kRightBorder = "║";

struct BoxRow {
  const char* label;  // 15 characters, so every value starts at x = 125
  double (*value)(const PlotState&);
  int width, decimals;
  // Characters kept of the formatted value. The largest, 7, fills x = 125 to 180 at 8 pixels each
  // and stops just short of the border at 181.
  std::size_t capacity;
};

const std::array<BoxRow, 7> kRows = {{
    {"║ Scalax:      ", getScaleX, 3, 0, 3},
    {"║ Scalay;      ", getScaleY, 3, 0, 3},
    {"║ Campo Min X: ", getMinX, 4, 1, 5},
    {"║ Campo Max X: ", getMaxX, 4, 1, 5},
    {"║ Precisione:  ", getPrecision, 7, 6, 7},
    {"║ Passo X:     ", getStepX, 2, 2, 4},
    {"║ Passo Y:     ", getStepY, 2, 2, 4},
}};

// The box, corners included, in screen pixels.
constexpr int kLeft = 5;
constexpr int kTopRow = 20;
constexpr int kRight = 189;
constexpr int kBottomRow = 92;

constexpr int kLineHeight = 8;
constexpr int kFirstValueRow = kTopRow + kLineHeight;
constexpr int kRightBorderX = 181;

constexpr int kTextColor = 15;
constexpr int kLitColor = 15;

// A press closes the box only strictly inside its outermost rows and columns.
bool insideBox(int x, int y) {
  return kLeft < x && x < kRight && kTopRow < y && y < kBottomRow;
}

void drawBox(const PlotState& state) {
  setFillStyleSolid(kFaceColor);
  bar(kLeft, kTopRow, kRight, kBottomRow);
  outTextXY(kLeft, kTopRow, toCp437(kTop));
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    const int y = kFirstValueRow + kLineHeight * static_cast<int>(i);
    outTextXY(kLeft, y, toCp437(kRows[i].label) + parameterBoxValue(static_cast<int>(i), state));
  }
  outTextXY(kLeft, kFirstValueRow + kLineHeight * static_cast<int>(kRows.size()), toCp437(kBottom));
  // The right border gets its own pass at a fixed x, because value texts may differ in length and
  // cannot push it into place.
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    outTextXY(kRightBorderX, kFirstValueRow + kLineHeight * static_cast<int>(i),
              toCp437(kRightBorder));
  }
}

void waitUntilClosed() {
  for (;;) {
    // The key is left waiting: the next menu throws it away.
    if (keyPressed()) break;
    // Starting at (0, 0), outside the box, means coordinates left untouched do not close it.
    int x = 0, y = 0;
    mouseReadPress(x, y);
    if (insideBox(x, y)) break;
  }
  // The pointer must be gone before the caller blanks and relights the pixels under it.
  mouseHide();
}

}  // namespace

std::string parameterBoxValue(int row, const PlotState& state) {
  // A row outside 0 to 6, negative ones included, makes at() throw std::out_of_range.
  const BoxRow& r = kRows.at(static_cast<std::size_t>(row));
  std::string text = formatReal(r.value(state), r.width, r.decimals);
  if (text.size() > r.capacity) text.resize(r.capacity);
  return text;
}

void showParameterBox(PlotState state) {
  // The box's place is a screen position, whatever viewport the last tool left.
  const ViewportSaver viewport;
  setViewport(0, 0, kScreenWidth - 1, kScreenHeight - 1, true);

  setColor(kTextColor);
  BoxPixelList saved;
  // Must come before drawBox, or the box's own pixels would be saved as graph.
  saveLitPixels(kLeft, kTopRow, kRight, kBottomRow, saved);
  drawBox(state);

  mouseReset();
  mouseShow();
  waitUntilClosed();

  clearBox(kLeft, kTopRow, kRight, kBottomRow);
  restoreLitPixels(saved);
  mouseReset();
  mouseShow();
}

void saveLitPixels(int x1, int y1, int x2, int y2, BoxPixelList& list) {
  list.clear();
  for (int x = x1; x <= x2; ++x) {
    for (int y = y1; y <= y2; ++y) {
      // Colour 0 needs no entry, since clearBox supplies it before the list is relit.
      if (getPixel(x, y) != 0)
        list.push_front({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
    }
  }
}

void clearBox(int x1, int y1, int x2, int y2) {
  const int color = getColor();
  setColor(0);
  setFillStyleSolid(0);
  bar(x1, y1, x2, y2);
  setColor(color);
}

void restoreLitPixels(BoxPixelList& list) {
  while (!list.empty()) {
    const BoxPixel pixel = list.front();
    putPixel(pixel.x, pixel.y, kLitColor);
    list.pop_front();
  }
}
