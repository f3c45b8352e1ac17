#include "plot/plotter.h"

#include <array>
#include <cmath>
#include <cstddef>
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

// origin + sign * roundHalfAway((value - centre) * scale) over a block, as
// plotColumn and plotRow compute it where that fits 16 bits; elsewhere (and
// for a NaN) any number outside that range. The scaled value is held to
// +-2^30 first, where nothing fits anyway, so that its truncation to an int
// and the fraction left, which is exact, round it half away from zero
// without a call.
void screenPositions(std::span<const double> values, double centre, double scale, int origin,
                     int sign, std::span<int> positions) {
  const double* in = values.data();
  int* out = positions.data();
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double scaled = (in[i] - centre) * scale;
    double held = scaled < 0x1p30 ? scaled : 0x1p30;
    held = held > -0x1p30 ? held : -0x1p30;  // a NaN too
    const int whole = static_cast<int>(held);
    const double fraction = held - whole;
    // 2 * fraction is exact, and its truncation is 1 from a half up, -1
    // from a half down, 0 between.
    out[i] = origin + sign * (whole + static_cast<int>(fraction + fraction));
  }
}

}  // namespace

bool inScreenRange(int position) {
  return position >= INT16_MIN && position <= INT16_MAX;
}

void plotColumns(std::span<const double> xs, const PlotState& state, std::span<int> positions) {
  screenPositions(xs, state.centerX, state.scaleX, kPlotOriginColumn, 1, positions);
}

void plotRows(std::span<const double> ys, const PlotState& state, std::span<int> positions) {
  screenPositions(ys, state.centerY, state.scaleY, kPlotOriginRow, -1, positions);
}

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

namespace {

// The points of a trace a block at a time: their x, their values, and the
// pixel positions of both.
struct TraceBlock {
  std::array<double, kTraceBlock> xs;
  std::array<PointValue, kTraceBlock> points;
  std::array<double, kTraceBlock> ys;
  std::array<int, kTraceBlock> columns;
  std::array<int, kTraceBlock> rows;
};

// The drawing heartbeat comes once every this many points: a few times a
// block, often enough through long stretches of undefined points.
constexpr std::size_t kHeartbeatStride = 64;

// The next x of the trace into xs, each one step on from the one before:
// up to a block of them, or up to the last, the first x beyond maxX or one
// that no longer moves x on (a step of zero, negative or lost in rounding,
// which would trace forever). Their count.
std::size_t nextTraceXs(const PlotState& state, double& x, std::array<double, kTraceBlock>& xs,
                        bool& last) {
  for (std::size_t i = 0; i < kTraceBlock; ++i) {
    const double previous = x;
    x += state.precision;
    xs[i] = x;
    if (!(x <= state.maxX) || !(x > previous)) {
      last = true;
      return i + 1;
    }
  }
  return kTraceBlock;
}

// The values of the block's points and where each would go on the screen.
void computeTraceBlock(const CompiledExpression& compiled, const PlotState& state,
                       TraceBlock& block, std::size_t count) {
  const std::span<const double> xs = std::span(block.xs).first(count);
  const std::span<PointValue> points = std::span(block.points).first(count);
  evaluateCompiledBlock(compiled, xs, points);
  for (std::size_t i = 0; i < count; ++i) block.ys[i] = points[i].value;
  plotColumns(xs, state, std::span(block.columns).first(count));
  plotRows(std::span(block.ys).first(count), state, std::span(block.rows).first(count));
}

// Lights the block's defined points, in order, up to the first that cannot
// be read: then the error report, and true.
bool drawTraceBlock(const PlotState& state, const TraceBlock& block, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const PointValue& point = block.points[i];
    if (point.syntaxError) {
      reportExpressionError(state.expr);
      return true;
    }
    if (point.defined && inScreenRange(block.columns[i]) && inScreenRange(block.rows[i]))
      putPixel(block.columns[i], block.rows[i], kPointColor);
    // Long stretches of undefined points draw nothing; the window must
    // stay alive through them too.
    if ((i + 1) % kHeartbeatStride == 0) drawingHeartbeat();
  }
  return false;
}

}  // namespace

PlotOutcome plotFunction(const PlotState& state) {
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
    return PlotOutcome::Refused;
  }
  // Read once: each point is the value of the text with the number text of
  // x put in for every X, without writing that text. The points go in
  // blocks, computed together, then drawn one by one.
  const CompiledExpression compiled = compileExpression(state.expr);
  TraceBlock block;
  double x = state.minX + state.precision / 2;
  bool last = false;
  bool failed = false;
  while (!last && !failed) {
    const std::size_t count = nextTraceXs(state, x, block.xs, last);
    computeTraceBlock(compiled, state, block, count);
    failed = drawTraceBlock(state, block, count);
  }
  return failed ? PlotOutcome::Refused : PlotOutcome::Plotted;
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
