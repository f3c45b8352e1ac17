#include "tools/integral.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "expr/evaluator.h"
#include "expr/number_text.h"
#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "plot/plotter.h"
#include "ui/menu.h"

namespace {

const char* const kPromptFirst = "Introduci il primo estremo di integrazione: ";
const char* const kPromptSecond = "Introduci il secondo estremo di integrazione: ";
const char* const kComputing = "Attendere calcolo...";
const char* const kResultStart = "L'integrale tra ";
const char* const kResultAnd = " e ";
const char* const kResultIs = " vale: ";
const char* const kResultEnd = "  Premere un tasto...";
const char* const kIndeterminate = "L'integrale e' indeterminato. Premere un tasto...";

// The first typed character stands right of the longer prompt.
constexpr int kEchoOrigin = 370;

constexpr double kStep = 0.001;

const char* const kOrderXText = "10";
constexpr double kOrderFactor = 1.2589254;  // 10^0.1
constexpr double kStrongOrder = 1;  // a division by zero of this order or more is indeterminate
// Values below 10^-40 all count as order 40: the outcome is the same, and the
// factor cannot raise the smallest subnormal numbers at all.
constexpr int kOrderMaxTenths = 400;

constexpr double kBoundLimit = 640;

constexpr std::size_t kValueCapacity = 8;
constexpr std::size_t kBoundCapacity = 5;

bool keptInBound(char ch) {
  return ch == '-' || ch == '.' || (ch >= '0' && ch <= '9');
}

double readBound(const char* prompt) {
  for (;;) {
    showStatus(toCp437(prompt));
    graphDefaults();
    double bound = 0;
    if (!textToReal(readStatusField(kEchoOrigin, keptInBound), bound)) continue;
    if (!boundInView(bound, plotState)) continue;
    return bound + 0.0;  // "-0" is shown and summed as 0
  }
}

// A row that does not fit a screen position lies far beyond the plot area;
// the shading line then runs to the edge on that side instead of being left
// out, since the part of it inside the plot is the same.
int shadingRow(double y, const PlotState& state) {
  if (const auto row = plotRow(y, state)) return *row;
  return (y - state.centerY) * state.scaleY > 0 ? INT16_MIN : INT16_MAX;
}

std::string cut(std::string text, std::size_t capacity) {
  if (text.size() > capacity) text.resize(capacity);
  return text;
}

}  // namespace

bool boundInView(double bound, const PlotState& state) {
  return std::fabs((bound - getCenterX(state)) * getScaleX(state)) + kPlotOriginColumn <
         kBoundLimit;
}

double estimateOrder(const std::string& expr) {
  bool syntaxError = false, defined = true, divisionByZero = false;
  double value = evaluate(substituteX(expr, kOrderXText), syntaxError, defined, divisionByZero);
  // Zero, a negative or an undefined value would never reach 1: such a
  // function is taken to grow too fast for its division by zero.
  if (!defined || !std::isfinite(value) || !(value > 0)) return kStrongOrder;
  // Tenths are counted whole: ten additions of 0.1 stay below 1.
  int tenths = 0;
  while (value < 1 && tenths < kOrderMaxTenths) {
    value *= kOrderFactor;
    ++tenths;
  }
  return tenths / 10.0;
}

double computeIntegral(double a, double b, bool& indeterminate, const PlotState& state) {
  setViewport(kPlotLeft, kPlotTop, kPlotRight, kPlotBottom, true);
  indeterminate = false;
  bool divisionByZero = false;
  // Once divisionByZero is set the test would be repeated at every point;
  // it depends on the expression alone, so its first answer is kept.
  std::optional<bool> orderTooStrong;
  const int axisRow = shadingRow(0, state);

  double sum = 0;
  double x = a;
  while (x <= b && !indeterminate) {
    bool syntaxError = false, defined = true;
    const double value = evaluate(substituteX(state.expr, formatReal(x, 7, 6)), syntaxError,
                                  defined, divisionByZero);
    if (divisionByZero) {
      if (!orderTooStrong) orderTooStrong = estimateOrder(state.expr) >= kStrongOrder;
      indeterminate = *orderTooStrong;
    }
    if (!indeterminate && defined) {
      sum += value * kStep;
      if (const auto column = plotColumn(x, state))
        line(*column, axisRow, *column, shadingRow(value, state));
    }
    drawingHeartbeat();
    const double next = x + kStep;
    if (next == x) break;  // too far out for the step to move x
    x = next;
  }
  return sum;
}

std::string integralResultText(double a, double b, double value, bool indeterminate) {
  if (indeterminate) return kIndeterminate;
  return std::string(kResultStart) + cut(formatReal(a, 5, 1), kBoundCapacity) + kResultAnd +
         cut(formatReal(b, 5, 1), kBoundCapacity) + kResultIs +
         cut(formatReal(value, 5, 2), kValueCapacity) + kResultEnd;
}

void integrate() {
  double a = readBound(kPromptFirst);
  double b = readBound(kPromptSecond);
  if (a > b) std::swap(a, b);
  showStatus(toCp437(kComputing));
  bool indeterminate = false;
  const double value = computeIntegral(a, b, indeterminate, plotState);
  showStatus(toCp437(integralResultText(a, b, value, indeterminate)));
  // Keys typed while the sum ran are not an answer to the result.
  flushKeys();
  readKey();
}
