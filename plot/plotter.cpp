#include "plot/plotter.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "expr/compiled_expression.h"
#include "expr/expression_tree.h"
#include "expr/grammar.h"
#include "expr/number_text.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace {

const char* const kWaitMessage = "Attendere il tracciamento...";
const char* const kFunctionLabel = "Funzione: ";
const char* const kErrorHeading = "Errore nel determinare l'espressione nella posizione ";
const char* const kPressKey = "Premere un tasto...";

constexpr int kErrorColor = 12 + kBlink;
constexpr int kPointColor = 15;

// Screen positions are 16-bit values; anything outside that range (or not a
// number at all) lies far outside the plot area and is left out rather than
// wrapped around onto it.
std::optional<int> screenPosition(double value) {
  if (!(value >= INT16_MIN && value <= INT16_MAX)) return std::nullopt;
  return static_cast<int>(value);
}

void drawLine(double x1, double y1, double x2, double y2) {
  const auto sx1 = screenPosition(x1), sy1 = screenPosition(y1);
  const auto sx2 = screenPosition(x2), sy2 = screenPosition(y2);
  if (sx1 && sy1 && sx2 && sy2) line(*sx1, *sy1, *sx2, *sy2);
}

// Marks on one side of the origin, i = 0..count. The counters are bytes; the
// views the program sets keep them far below 255. -1: no marks at all.
int markCount(double extent, double step, double scale) {
  const double n = roundHalfAway(extent / step / scale);
  if (!(n >= 0)) return -1;
  return n > 255 ? 255 : static_cast<int>(n);
}

}  // namespace

std::optional<int> plotColumn(double x, const PlotState& state) {
  return screenPosition(roundHalfAway((x - state.centerX) * state.scaleX) + kPlotOriginColumn);
}

std::optional<int> plotRow(double y, const PlotState& state) {
  return screenPosition(kPlotOriginRow - roundHalfAway((y - state.centerY) * state.scaleY));
}

double plotX(double column, const PlotState& state) {
  return state.centerX + (column - kPlotCentreColumn) / state.scaleX;
}

double plotY(double row, const PlotState& state) {
  return state.centerY + (kPlotCentreRow - row) / state.scaleY;
}

bool plotFunction(const PlotState& state) {
  clearDevice();
  graphDefaults();
  outTextXY(1, 0, toCp437(kWaitMessage));
  outTextXY(1, 472, toCp437(kFunctionLabel) + state.expr);
  rectangle(kPlotLeft, kPlotTop, kPlotRight, kPlotBottom);
  setViewport(kPlotLeft, kPlotTop, kPlotRight, kPlotBottom, true);
  drawAxes(state.scaleX, state.scaleY, state.stepX, state.stepY, state.centerX, state.centerY);

  // An X glued to a number would join the number text put in its place, so
  // the text is refused before any point, whatever the view.
  if (firstGluedX(state.expr) != std::string_view::npos) {
    reportExpressionError(state.expr);
    return true;
  }
  bool failed = false;
  double x = state.minX + state.precision / 2;
  // Read once: each point is the value of the text with the number text of
  // x put in for every X, without writing that text. The points go in
  // blocks, computed together, then drawn one by one.
  const CompiledExpression compiled = compileExpression(state.expr);
  std::vector<double> xs;
  std::vector<PointValue> points(kTraceBlock);
  bool last = false;
  while (!last && !failed) {
    xs.clear();
    while (!last && xs.size() < kTraceBlock) {
      const double previous = x;
      x += state.precision;
      xs.push_back(x);
      // A step that no longer moves x (zero, negative or lost in rounding)
      // would trace forever.
      last = !(x <= state.maxX) || !(x > previous);
    }
    const std::span<PointValue> block = std::span(points).first(xs.size());
    evaluateCompiledBlock(compiled, xs, block);
    for (std::size_t i = 0; i < xs.size(); ++i) {
      if (block[i].syntaxError) {
        failed = true;
        reportExpressionError(state.expr);
      } else if (block[i].defined) {
        const auto column = plotColumn(xs[i], state);
        const auto row = plotRow(block[i].value, state);
        if (column && row) putPixel(*column, *row, kPointColor);
      }
      // Long stretches of undefined points draw nothing; the window must
      // stay alive through them too.
      drawingHeartbeat();
      if (failed) break;
    }
  }
  return failed;
}

void drawAxes(double scaleX, double scaleY, double stepX, double stepY, double centerX,
              double centerY) {
  const auto cX = screenPosition(roundHalfAway(centerX * scaleX));
  const auto cY = screenPosition(roundHalfAway(centerY * scaleY));
  const double axisRow = cY ? kPlotOriginRow + *cY : NAN;
  const double axisColumn = cX ? kPlotOriginColumn - *cX : NAN;

  drawLine(0, axisRow, 635, axisRow);
  drawLine(axisColumn, 0, axisColumn, 475);

  const int nX = markCount(getMaxX(), stepX, scaleX);
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i <= nX; ++i) {
      const auto d = screenPosition(roundHalfAway(i * stepX * scaleX));
      if (!d) continue;
      const double column = axisColumn + side * *d;
      drawLine(column, axisRow - 2, column, axisRow + 2);
    }
  }
  const int nY = markCount(getMaxY(), stepY, scaleY);
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i <= nY; ++i) {
      const auto d = screenPosition(roundHalfAway(i * stepY * scaleY));
      if (!d) continue;
      const double row = axisRow + side * *d;
      drawLine(axisColumn + 2, row, axisColumn - 2, row);
    }
  }
}

void reportExpressionError(const std::string& expr) {
  closeGraph();
  const int position = expressionErrorPosition(expr);
  writeText(toCp437(kErrorHeading));
  writeInt(position);
  writeText(":");
  writeLn();
  const std::uint8_t normal = textAttr();
  for (std::size_t i = 0; i < expr.size(); ++i) {
    if (static_cast<int>(i) + 1 == position) textColor(kErrorColor);
    writeChar(expr[i]);
  }
  setTextAttr(normal);
  writeLn();
  writeText(toCp437(kPressKey));
  readKey();
}

int expressionErrorPosition(const std::string& expr) {
  const TreeReading reading = readExpressionTree(expr);
  if (reading.syntaxError) return static_cast<int>(reading.errorPosition);
  return static_cast<int>(expr.size()) + 1;
}
