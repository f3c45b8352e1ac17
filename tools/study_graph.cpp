#include "tools/study_graph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "expr/expression_tree.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "plot/plotter.h"
#include "study/study_function.h"
#include "ui/menu.h"

namespace {

// The x range spans kViewWidth of the plot area's 635 columns, the y range
// all its rows with a margin of kMargin of the range on both sides; the
// curve is traced every kTracePixels columns.
constexpr double kViewWidth = 620;
constexpr double kMargin = 0.08;
constexpr double kTracePixels = 0.2;
// Where the function has no bound (a vertical asymptote), y reaches this
// many times the features' spread beyond them, and no further.
constexpr double kClipSpreads = 2;
constexpr int kSamples = 635;
// Numbers at the marks: x marks at least one blank character apart, y marks
// kRowMarkPixels apart.
constexpr int kCharPixels = 8;
constexpr double kRowMarkPixels = 20;
constexpr int kTick = 2;

constexpr int kNumberColor = 7;       // light grey
constexpr int kZeroColor = 10;        // light green
constexpr int kExtremumColor = 12;    // light red
constexpr int kInflectionColor = 14;  // yellow
constexpr int kAsymptoteColor = 11;   // light cyan: vertical asymptotes
constexpr int kSlantColor = 13;       // light magenta: horizontal and oblique
constexpr int kMarkerHalf = 3;        // markers are 7 x 7 pixels
constexpr int kDash = 4;              // asymptotes: 4 pixels drawn, 4 left out

struct LegendItem {
  const char* text;
  int color;
};
constexpr LegendItem kLegend[] = {{"■ zeri", kZeroColor},
                                  {"■ massimi e minimi", kExtremumColor},
                                  {"■ flessi", kInflectionColor},
                                  {"│ asintoti verticali", kAsymptoteColor},
                                  {"─ orizzontali/obliqui", kSlantColor}};

constexpr int kViewRight = kPlotRight - kPlotLeft;
constexpr int kViewBottom = kPlotBottom - kPlotTop;

struct Range {
  double low = INFINITY, high = -INFINITY;
  void add(double v) {
    if (!std::isfinite(v)) return;
    low = std::min(low, v);
    high = std::max(high, v);
  }
  bool empty() const { return !(low <= high); }
};

// x over the part of the interval where the function has values, widened
// to every listed point and asymptote.
Range xRange(const StudyResult& s) {
  Range x;
  for (const StudyInterval& d : s.domain) {
    x.add(std::max(d.from, s.from));
    x.add(std::min(d.to, s.to));
  }
  for (double z : s.zeros) x.add(z);
  for (const Extremum& e : s.extrema) x.add(e.x);
  for (const StudyPoint& p : s.inflections) x.add(p.x);
  for (double v : s.verticalAsymptotes) x.add(v);
  if (x.empty() || !(x.high - x.low > (s.to - s.from) * 1e-6)) return {s.from, s.to};
  return {std::max(x.low, s.from), std::min(x.high, s.to)};
}

double quantile(std::vector<double> values, double q) {
  const auto at = values.begin() + static_cast<long>(q * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), at, values.end());
  return *at;
}

// y over every feature and, where the function is bounded, every value;
// beside a vertical asymptote no further than kClipSpreads spreads out.
Range yRange(const std::string& expr, const StudyResult& s, const Range& x) {
  Range features;
  if (!s.zeros.empty()) features.add(0);
  for (const Extremum& e : s.extrema) features.add(e.y);
  for (const StudyPoint& p : s.inflections) features.add(p.y);
  for (const StudyPoint& p : s.stationaryNeither) features.add(p.y);
  if (s.yIntercept && x.low <= 0 && 0 <= x.high) features.add(*s.yIntercept);
  if (s.horizontalLeft) features.add(*s.horizontalLeft);
  if (s.horizontalRight) features.add(*s.horizontalRight);
  const TreeReading reading = readExpressionTree(expr);
  std::vector<double> values;
  if (!reading.syntaxError) {
    const StudyFunction f = studyFunction(reading.tree);
    for (int i = 0; i <= kSamples; ++i) {
      const double at = x.low + (x.high - x.low) * i / kSamples;
      if (const std::optional<double> v = definedValue(f, at)) values.push_back(*v);
    }
  }
  Range all = features;
  for (double v : values) all.add(v);
  if (all.empty()) return {-1, 1};
  Range y = all;
  if (!s.verticalAsymptotes.empty()) {
    Range core = features;
    if (core.empty() || core.high - core.low == 0) {
      if (!values.empty()) {
        core.add(quantile(values, 0.25));
        core.add(quantile(values, 0.75));
      }
    }
    double spread = core.high - core.low;
    if (!(spread > 0)) spread = std::max(1.0, std::fabs(core.low));
    y.low = std::max(all.low, core.low - kClipSpreads * spread);
    y.high = std::min(all.high, core.high + kClipSpreads * spread);
  }
  if (!(y.high - y.low > 1e-9 * std::max(1.0, std::fabs(y.low)))) {
    const double pad = std::max(1.0, std::fabs(y.low) * 0.1);
    y.low -= pad;
    y.high += pad;
  }
  const double margin = (y.high - y.low) * kMargin;
  return {y.low - margin, y.high + margin};
}

int decimalsOf(double step) {
  return std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
}

// The number at a mark, with the decimals of the step.
std::string markText(double value, double step) {
  char text[40];
  const int decimals = decimalsOf(step);
  if (value == 0) value = 0;  // no "-0"
  if (std::fabs(value) >= 1e6 || decimals > 6)
    std::snprintf(text, sizeof text, "%.3g", value);
  else
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Marks k * step between low and high.
std::vector<double> marksIn(double low, double high, double step) {
  std::vector<double> marks;
  const double first = std::ceil(low / step), last = std::floor(high / step);
  for (double k = first; k <= last && marks.size() < 1000; ++k) marks.push_back(k * step);
  return marks;
}

// The smallest step 1, 2 or 5 times a power of ten whose marks lie at least
// pixels(step) apart.
template <class Pixels>
double markStep(double range, double scale, Pixels pixels) {
  double power = std::pow(10.0, std::floor(std::log10(range / 1000)));
  for (int i = 0; i < 40; ++i, power *= 10)
    for (double factor : {1.0, 2.0, 5.0})
      if (factor * power * scale >= pixels(factor * power)) return factor * power;
  return range;
}

double xStep(double low, double high, double scale) {
  return markStep(high - low, scale, [&](double step) {
    std::size_t longest = 0;
    for (double v : marksIn(low, high, step)) longest = std::max(longest, markText(v, step).size());
    return static_cast<double>((longest + 1) * kCharPixels);
  });
}

void marker(const PlotState& view, double x, double y, int color) {
  const auto column = plotColumn(x, view);
  const auto row = plotRow(y, view);
  if (!column || !row) return;
  setFillStyleSolid(color);
  bar(*column - kMarkerHalf, *row - kMarkerHalf, *column + kMarkerHalf, *row + kMarkerHalf);
}

// The line y = slope * x + intercept, dashed along its length.
void dashedSlant(const PlotState& view, double slope, double intercept) {
  setColor(kSlantColor);
  double length = 0;
  const auto rowAt = [&](int column) {
    return kPlotOriginRow -
           (slope * plotX(column + kPlotLeft, view) + intercept - view.centerY) * view.scaleY;
  };
  for (int column = 0; column < kViewRight; ++column) {
    const double r1 = rowAt(column), r2 = rowAt(column + 1);
    const bool drawn = static_cast<long>(length / kDash) % 2 == 0;
    length += std::hypot(1.0, r2 - r1);
    if (!drawn) continue;
    if (std::max(r1, r2) < -kViewBottom || std::min(r1, r2) > 2 * kViewBottom) continue;
    line(column, static_cast<int>(std::lround(r1)), column + 1, static_cast<int>(std::lround(r2)));
  }
}

void drawAsymptotes(const PlotState& view, const StudyResult& s) {
  setColor(kAsymptoteColor);
  for (double v : s.verticalAsymptotes) {
    const auto column = plotColumn(v, view);
    if (!column) continue;
    for (int row = 0; row <= kViewBottom; row += 2 * kDash)
      line(*column, row, *column, row + kDash - 1);
  }
  std::vector<Asymptote> slants;
  if (s.horizontalLeft) slants.push_back({0, *s.horizontalLeft});
  if (s.horizontalRight) slants.push_back({0, *s.horizontalRight});
  if (s.obliqueLeft) slants.push_back(*s.obliqueLeft);
  if (s.obliqueRight) slants.push_back(*s.obliqueRight);
  for (std::size_t i = 0; i < slants.size(); ++i) {
    const bool seen =
        std::any_of(slants.begin(), slants.begin() + static_cast<long>(i), [&](const Asymptote& a) {
          return a.slope == slants[i].slope && a.intercept == slants[i].intercept;
        });
    if (!seen) dashedSlant(view, slants[i].slope, slants[i].intercept);
  }
}

// Numbers at the marks: under the x axis and left of the y axis, or along
// the plot area's bottom and left edges where an axis is out of view.
void drawNumbers(const PlotState& view) {
  setColor(kNumberColor);
  setTextStyle(TextFont::Default, TextDirection::Horizontal, 0);
  const auto axisRow = plotRow(0, view);
  const auto axisColumn = plotColumn(0, view);
  const int textRow = axisRow && *axisRow >= 0 && *axisRow <= kViewBottom - 12
                          ? *axisRow + kTick + 2
                          : kViewBottom - kCharPixels - 1;
  const int tickRow = axisRow && *axisRow >= 0 && *axisRow <= kViewBottom ? *axisRow : kViewBottom;
  const bool yAxisShown = axisColumn && *axisColumn >= 0 && *axisColumn <= kViewRight;
  for (double v : marksIn(plotX(kPlotLeft, view), plotX(kPlotRight, view), view.stepX)) {
    const auto column = plotColumn(v, view);
    if (!column) continue;
    line(*column, tickRow - kTick, *column, tickRow + kTick);
    if (v == 0 && yAxisShown) continue;
    const std::string text = markText(v, view.stepX);
    const int left = *column - static_cast<int>(text.size()) * kCharPixels / 2;
    if (left < 1 || left + static_cast<int>(text.size()) * kCharPixels > kViewRight) continue;
    outTextXY(left, textRow, text);
  }
  const int tickColumn = yAxisShown ? *axisColumn : 0;
  for (double v : marksIn(plotY(kPlotBottom, view), plotY(kPlotTop, view), view.stepY)) {
    const auto row = plotRow(v, view);
    if (!row) continue;
    line(tickColumn - kTick, *row, tickColumn + kTick, *row);
    if (v == 0) continue;
    const std::string text = markText(v, view.stepY);
    const int width = static_cast<int>(text.size()) * kCharPixels;
    int left = tickColumn - kTick - 2 - width;
    if (left < 1) left = tickColumn + kTick + 2;
    if (*row - 4 < 1 || *row + 4 > kViewBottom - 1) continue;
    outTextXY(left, *row - 3, text);
  }
}

void drawLegend() {
  graphDefaults();
  setFillStyleSolid(0);
  bar(0, 0, kStatusRight, kStatusBottom);
  int x = 1;
  for (const LegendItem& item : kLegend) {
    setColor(item.color);
    const std::string text = toCp437(item.text);
    outTextXY(x, 1, text);
    x += textWidth(text) + kCharPixels;
  }
}

}  // namespace

PlotState studyView(const std::string& expr, const StudyResult& s) {
  const Range x = xRange(s);
  const Range y = yRange(expr, s, x);
  // The mapping's origin is not the plot area's middle: x.low goes to the
  // column kViewWidth leaves free on the left, half of what it leaves, and
  // y.high to the plot area's top row.
  const double scaleX = kViewWidth / (x.high - x.low);
  const double scaleY = kViewBottom / (y.high - y.low);
  const double centerX = x.low + (kPlotOriginColumn - (kViewRight - kViewWidth) / 2) / scaleX;
  const double centerY = y.high - kPlotOriginRow / scaleY;
  const double stepX = xStep(centerX - kPlotOriginColumn / scaleX,
                             centerX + (kViewRight - kPlotOriginColumn) / scaleX, scaleX);
  const double stepY = markStep(y.high - y.low, scaleY, [](double) { return kRowMarkPixels; });
  PlotState view;
  view.expr = expr;
  setPlotView({.minX = x.low,
               .maxX = x.high,
               .precision = kTracePixels / scaleX,
               .scaleX = scaleX,
               .scaleY = scaleY,
               .centerX = centerX,
               .centerY = centerY,
               .stepX = stepX,
               .stepY = stepY},
              view);
  return view;
}

bool drawStudyGraph(const std::string& expr, const StudyResult& s) {
  const PlotState view = studyView(expr, s);
  if (plotFunction(view) == PlotOutcome::Refused) return false;
  drawAsymptotes(view, s);
  drawNumbers(view);
  for (double z : s.zeros) marker(view, z, 0, kZeroColor);
  for (const Extremum& e : s.extrema) marker(view, e.x, e.y, kExtremumColor);
  for (const StudyPoint& p : s.inflections) marker(view, p.x, p.y, kInflectionColor);
  drawLegend();
  return true;
}
