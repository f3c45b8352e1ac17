// The graph screen: texts, frame, axes, marks and the trace, checked against
// the mapping and the trace's definition; the error report and its position.
#include "plot/plotter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "model/state.h"
#include "platform/cp437.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "tests/common/scenario.h"

namespace {

PlotState fixture;
bool plotFailed = false;

// Plots fixture on a freshly started screen, then waits so that the script
// can take its shots.
int plotOnly() {
  startGraphics();
  plotState = fixture;
  plotFailed = plotFunction(plotState) == PlotOutcome::Refused;
  readKey();
  return 0;
}

PlotState view(const std::string& expr, double minX = -10, double maxX = 10,
               double precision = 0.01, double scale = 20, double step = 1) {
  PlotState state;
  state.expr = expr;
  setPlotView({.minX = minX,
               .maxX = maxX,
               .precision = precision,
               .scaleX = scale,
               .scaleY = scale,
               .stepX = step,
               .stepY = step},
              state);
  return state;
}

Shot plotShot(const PlotState& state) {
  fixture = state;
  const ScenarioResult result = runScenario("shot graph\nkey Enter\n", plotOnly);
  EXPECT_EQ(result.exitCode, 0) << result.message;
  EXPECT_FALSE(plotFailed);
  return shotNamed(result, "graph");
}

using Pixel = std::pair<int, int>;  // screen x, y

// The one or two integers a value may round to: two when it lies so close
// to a half that the 11-digit number texts of the trace may tip it.
std::vector<long> roundings(double value) {
  const double fraction = value - std::floor(value);
  if (std::abs(fraction - 0.5) < 1e-6)
    return {static_cast<long>(std::floor(value)), static_cast<long>(std::ceil(value))};
  return {std::lround(value)};
}

// Where the trace of f may light pixels, and where it must: x starts half a
// step after minX and grows by the step, each point is drawn when f is
// defined there and its value is within 480, and only inside the plot area.
struct TraceModel {
  std::set<Pixel> allowed, required;
};

TraceModel traceModel(const PlotState& s, const std::function<std::optional<double>(double)>& f) {
  TraceModel model;
  double x = s.minX + s.precision / 2;
  do {
    x += s.precision;
    const std::optional<double> y = f(x);
    if (!y || std::abs(*y) > 480) continue;
    const auto columns = roundings((x - s.centerX) * s.scaleX);
    const auto rows = roundings((*y - s.centerY) * s.scaleY);
    for (long c : columns) {
      for (long r : rows) {
        const long sx = c + 320 + 1, sy = 240 - r + 10;
        if (sx < 1 || sx > 635 || sy < 10 || sy > 470) continue;
        model.allowed.insert({static_cast<int>(sx), static_cast<int>(sy)});
        if (columns.size() == 1 && rows.size() == 1)
          model.required.insert({static_cast<int>(sx), static_cast<int>(sy)});
      }
    }
  } while (x <= s.maxX);
  return model;
}

// Frame, axes and the marks of the base view (scale 20, steps 1, centre 0),
// in screen pixels.
bool baseStructure(int x, int y) {
  if (x == 1 || x == 635 || y == 10 || y == 470) return true;
  if (y == 250 || x == 321) return true;
  if (y >= 248 && y <= 252 && (x - 321) % 20 == 0) return true;
  if (x >= 319 && x <= 323 && (y - 250) % 20 == 0) return true;
  return false;
}

void expectBaseGraph(const Shot& shot, const PlotState& state,
                     const std::function<std::optional<double>(double)>& f) {
  // Frame corners and sides.
  for (const Pixel& p : std::vector<Pixel>{
           {1, 10}, {635, 10}, {1, 470}, {635, 470}, {300, 10}, {1, 300}, {635, 100}, {500, 470}})
    EXPECT_EQ(shotPixel(shot, p.first, p.second), 15) << p.first << "," << p.second;
  // Nothing outside the frame but the two texts' rows.
  for (int y = 11; y <= 469; ++y) {
    EXPECT_EQ(shotPixel(shot, 0, y), 0);
    EXPECT_EQ(shotPixel(shot, 636, y), 0) << y;
  }
  // The axes cross at (321, 250) and end at the frame.
  for (int x = 1; x <= 635; ++x) EXPECT_EQ(shotPixel(shot, x, 250), 15) << x;
  for (int y = 10; y <= 470; ++y) EXPECT_EQ(shotPixel(shot, 321, y), 15) << y;
  EXPECT_EQ(shotPixel(shot, 321, 471), 0);
  // Marks every 20 pixels, five pixels across the axis, as far as the area
  // shows them (33 and 25 marks each way, the outer ones cut off).
  for (int i = 0; i <= 16; ++i) {
    for (int side : {-1, 1}) {
      const int x = 321 + side * 20 * i;
      if (x < 1 || x > 635) continue;
      for (int y = 248; y <= 252; ++y) EXPECT_EQ(shotPixel(shot, x, y), 15) << "x mark " << x;
    }
  }
  for (int j = 0; j <= 12; ++j) {
    for (int side : {-1, 1}) {
      const int y = 250 + side * 20 * j;
      if (y < 10 || y > 470) continue;
      for (int x = 319; x <= 323; ++x) EXPECT_EQ(shotPixel(shot, x, y), 15) << "y mark " << y;
    }
  }
  // The trace, and nothing else inside the frame.
  const TraceModel model = traceModel(state, f);
  EXPECT_GT(model.required.size(), 100u);
  for (const Pixel& p : model.required)
    EXPECT_EQ(shotPixel(shot, p.first, p.second), 15) << p.first << "," << p.second;
  int unexplained = 0;
  for (int y = 11; y <= 469; ++y) {
    for (int x = 2; x <= 634; ++x) {
      if (shotPixel(shot, x, y) == 0 || baseStructure(x, y) || model.allowed.count({x, y}))
        continue;
      if (++unexplained < 10) ADD_FAILURE() << "unexpected pixel " << x << "," << y;
    }
  }
  EXPECT_EQ(unexplained, 0);
}

// Every pixel of the 8x8 cells of text (code page 437) at (x, y) is lit
// where the glyph has a bit, dark elsewhere.
::testing::AssertionResult textAt(const Shot& shot, int x, int y, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t* glyph = glyph8x8(static_cast<std::uint8_t>(text[i]));
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        const bool bit = (glyph[row] >> (7 - column)) & 1;
        const int px = x + static_cast<int>(i) * 8 + column;
        if ((shotPixel(shot, px, y + row) == 15) != bit) {
          return ::testing::AssertionFailure()
                 << "character " << i << " of '" << text << "' at " << px << "," << y + row;
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(Plotter, DiagonalOfX) {
  const PlotState state = view("X");
  const Shot shot = plotShot(state);
  expectBaseGraph(shot, state, [](double x) { return x; });
  // One pixel every 0.2 pixel of x: a continuous line from (-10, -10) to
  // (10, 10), through the origin.
  for (int c = 121; c <= 519; ++c) EXPECT_EQ(shotPixel(shot, c + 1, 250 - (c - 320)), 15) << c;
  EXPECT_TRUE(textAt(shot, 1, 0, toCp437("Attendere il tracciamento...")));
  EXPECT_TRUE(textAt(shot, 1, 472, "Funzione: X"));
}

TEST(Plotter, SineAndReciprocal) {
  {
    const PlotState state = view("SIN(X)");
    const Shot shot = plotShot(state);
    expectBaseGraph(shot, state, [](double x) { return std::sin(x); });
    EXPECT_TRUE(textAt(shot, 1, 472, "Funzione: SIN(X)"));
    // A few points straight from the mapping (viewport (0, 0) is screen
    // pixel (1, 10)).
    EXPECT_EQ(shotPixel(shot, 1 + 320 + 20, 10 + 240 - 17), 15);   // x = 1.005, sin = 0.8447
    EXPECT_EQ(shotPixel(shot, 1 + 320 - 40, 10 + 240 + 18), 15);   // x = -2.005, sin = -0.9071
    EXPECT_EQ(shotPixel(shot, 1 + 320 + 100, 10 + 240 + 19), 15);  // x = 4.995, sin = -0.9606
  }
  {
    const PlotState state = view("1/X");
    const Shot shot = plotShot(state);
    expectBaseGraph(shot, state, [](double x) -> std::optional<double> { return 1 / x; });
    // x = 0.505 (y = 1.98) and x = -2.005 (y = -0.4988).
    EXPECT_EQ(shotPixel(shot, 1 + 320 + 10, 10 + 240 - 40), 15);
    EXPECT_EQ(shotPixel(shot, 1 + 320 - 40, 10 + 240 + 10), 15);
  }
}

TEST(Plotter, NegativeBasesFollowTheExponentReadAsAFraction) {
  struct Case {
    std::string expr;
    std::function<std::optional<double>(double)> f;
  };
  // The real values, worked out by hand: x^(-1) and x^(2/3) have a left
  // branch, x^1.5 and x^(1/2) none, x^(5/3) is odd.
  const std::vector<Case> cases = {
      {"X^-1", [](double x) -> std::optional<double> { return 1 / x; }},
      {"X^(2/3)", [](double x) -> std::optional<double> { return std::cbrt(x * x); }},
      {"X^(5/3)", [](double x) -> std::optional<double> { return x * std::cbrt(x * x); }},
      {"X^1.5",
       [](double x) -> std::optional<double> {
         if (x < 0) return std::nullopt;
         return x * std::sqrt(x);
       }},
      {"X^0", [](double) -> std::optional<double> { return 1; }},
      // 0^x is 0 for x >= 0 and has no value for x < 0.
      {"1+0^X",
       [](double x) -> std::optional<double> {
         if (x < 0) return std::nullopt;
         return 1;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expr);
    const PlotState state = view(c.expr);
    expectBaseGraph(plotShot(state), state, c.f);
  }
}

TEST(Plotter, TraceRunsFromHalfAStepAfterTheStartToTheFirstXBeyondTheEnd) {
  // One pixel per step at scale 100: x = -0.987, -0.977, ..., 1.003.
  const PlotState state = view("0.5", -1.002, 1, 0.01, 100, 1);
  const Shot shot = plotShot(state);
  const int row = 10 + 240 - 50;
  for (int c = 221; c <= 420; ++c) EXPECT_EQ(shotPixel(shot, 1 + c, row), 15) << c;
  EXPECT_EQ(shotPixel(shot, 1 + 220, row), 0);
  EXPECT_EQ(shotPixel(shot, 1 + 421, row), 0);
}

TEST(Plotter, AnXThatLandsOnTheEndIsNotTheLast) {
  // Steps of 0.5 from 0.25: x = 0.75, 1.25, 1.75, 2.25 (the end itself, so
  // on), 2.75; at scale 100 one pixel every 50 columns.
  const Shot shot = plotShot(view("0.5", 0, 2.25, 0.5, 100, 1));
  const int row = 10 + 240 - 50;
  for (int c = 345; c <= 595; c += 50)
    EXPECT_EQ(shotPixel(shot, 1 + c, row), c >= 395 ? 15 : 0) << c;
}

TEST(Plotter, ValuesBeyond480AreLeftOut) {
  // X^3 passes 480 beyond |x| = 7.83: no points there, although a y scale
  // of 0.4 would show them.
  PlotState state;
  state.expr = "X^3";
  setPlotView({.minX = -10,
               .maxX = 10,
               .precision = 0.01,
               .scaleX = 20,
               .scaleY = 0.4,
               .stepX = 1,
               .stepY = 25},
              state);
  const Shot shot = plotShot(state);
  const auto pointLit = [&](double x) {
    const long c = std::lround(x * 20) + 320 + 1;
    const long r = 240 - std::lround(x * x * x * 0.4) + 10;
    return shotPixel(shot, static_cast<int>(c), static_cast<int>(r)) == 15;
  };
  EXPECT_TRUE(pointLit(7.505));
  EXPECT_TRUE(pointLit(-7.505));
  // Columns of |x| from about 7.95 to 10.
  for (const auto& [from, to] : {std::pair{480, 521}, std::pair{121, 162}}) {
    for (int x = from; x <= to; ++x) {
      for (int y = 11; y <= 469; ++y) {
        const bool axisOrMark = y == 250 || ((x - 321) % 20 == 0 && y >= 248 && y <= 252);
        if (!axisOrMark) {
          EXPECT_EQ(shotPixel(shot, x, y), 0) << x << "," << y;
        }
      }
    }
  }
}

TEST(Plotter, PositionsFarOutsideAreSkippedNotWrapped) {
  // Rows: y - centerY = 1 at 65536 pixels per unit is row 240 - 65536, which
  // as a 16-bit value would wrap onto row 240; the x axis (centerY x scaleY
  // = 65536) would wrap there too.
  {
    PlotState state = view("2");
    state.scaleY = 65536;
    state.centerY = 1;
    const Shot shot = plotShot(state);
    for (int x = 2; x <= 634; ++x) {
      if (x == 321) continue;
      for (int y = 11; y <= 469; ++y) EXPECT_EQ(shotPixel(shot, x, y), 0) << x << "," << y;
    }
  }
  // Columns: the same for the y axis (centerX x scaleX = 65536) and for the
  // points of X near 2, which would wrap to columns near the centre.
  {
    PlotState state = view("X", 1.9, 2.1, 0.0001);
    state.scaleX = 65536;
    state.centerX = 1;
    const Shot shot = plotShot(state);
    for (int y = 11; y <= 469; ++y) {
      if (y == 250) continue;
      for (int x = 2; x <= 634; ++x) EXPECT_EQ(shotPixel(shot, x, y), 0) << x << "," << y;
    }
    for (int x = 1; x <= 635; ++x) EXPECT_EQ(shotPixel(shot, x, 250), 15) << x;
  }
}

TEST(Plotter, Mapping) {
  struct Case {
    double value;
    std::optional<int> column, row;
  };
  // Scale 2, centre (0, 0): quarter units are half pixels, rounded away from
  // zero; positions beyond a 16-bit value, and non-numbers, are empty.
  const double inf = INFINITY;
  const std::vector<Case> cases = {
      {0, 320, 240},
      {0.25, 321, 239},
      {-0.25, 319, 241},
      {0.75, 322, 238},
      {10, 340, 220},
      {16223.5, 32767, -32207},
      {16224, std::nullopt, -32208},
      {16504, std::nullopt, -32768},
      {16504.5, std::nullopt, std::nullopt},
      {-16263.5, -32207, 32767},
      {-16264, -32208, std::nullopt},
      {-16544, -32768, std::nullopt},
      {-16544.5, std::nullopt, std::nullopt},
      {1e300, std::nullopt, std::nullopt},
      {inf, std::nullopt, std::nullopt},
      {-inf, std::nullopt, std::nullopt},
      {NAN, std::nullopt, std::nullopt},
  };
  const PlotState state = view("X", -10, 10, 0.01, 2, 1);
  for (const Case& c : cases) {
    EXPECT_EQ(plotColumn(c.value, state), c.column) << c.value;
    EXPECT_EQ(plotRow(c.value, state), c.row) << c.value;
  }
  PlotState moved = state;
  moved.centerX = 5;
  moved.centerY = -5;
  EXPECT_EQ(plotColumn(5, moved), 320);
  EXPECT_EQ(plotRow(-5, moved), 240);
  EXPECT_EQ(plotRow(-4, moved), 238);
}

// The block forms of the mapping, which the trace uses, against the mapping
// of one value: every half pixel and its neighbours (rounded away from zero
// at the half), the edges of the 16-bit positions and of the range the block
// holds values to (2^30), non-numbers, and random values of every size, at two
// scales and centres.
TEST(Plotter, BlockMappingIsTheMapping) {
  std::vector<double> values = {0.0, -0.0, INFINITY, -INFINITY, NAN, 1e300, -1e300};
  for (int half = -100; half <= 100; ++half) {
    const double value = half * 0.25;
    values.push_back(value);
    values.push_back(std::nextafter(value, -1e300));
    values.push_back(std::nextafter(value, 1e300));
  }
  for (const double edge : {16223.5, 16224.0, 16504.0, 16504.5, -16263.5, -16264.0, -16544.0,
                            -16544.5, 0x1p29, 0x1p30, 0x1p31, -0x1p29, -0x1p30, -0x1p31}) {
    double below = edge;
    double above = edge;
    values.push_back(edge);
    for (int ulps = 0; ulps < 3; ++ulps) {
      values.push_back(below = std::nextafter(below, -1e300));
      values.push_back(above = std::nextafter(above, 1e300));
    }
  }
  std::mt19937_64 random(26);
  std::uniform_real_distribution<double> exponent(-3, 12);
  for (int i = 0; i < 20000; ++i)
    values.push_back(std::copysign(std::pow(10.0, exponent(random)), (random() & 1) ? 1.0 : -1.0));
  PlotState moved = view("X", -10, 10, 0.01, 2, 1);
  moved.centerX = 1.5;
  moved.centerY = -0.125;
  moved.scaleY = 20;
  for (const PlotState& state : {view("X", -10, 10, 0.01, 2, 1), moved}) {
    std::vector<int> columns(values.size());
    std::vector<int> rows(values.size());
    plotColumns(values, state, columns);
    plotRows(values, state, rows);
    for (std::size_t i = 0; i < values.size(); ++i) {
      const auto column = inScreenRange(columns[i]) ? std::optional(columns[i]) : std::nullopt;
      const auto row = inScreenRange(rows[i]) ? std::optional(rows[i]) : std::nullopt;
      ASSERT_EQ(column, plotColumn(values[i], state)) << values[i];
      ASSERT_EQ(row, plotRow(values[i], state)) << values[i];
    }
  }
}

namespace {

struct AxesCase {
  double centerX, centerY;
  int markRow, markColumn;  // where the marks cross the fixture's row/column
};
AxesCase axesCase;

// Draws the axes alone on the whole screen, with spacings chosen so that
// the marks of one side span exactly the screen: 639 / 32 pixels across,
// 479 / 24 pixels down.
int axesOnly() {
  startGraphics();
  setViewport(0, 0, 639, 479, true);
  drawAxes(639.0 / 32, 479.0 / 24, 1, 1, axesCase.centerX, axesCase.centerY);
  readKey();
  return 0;
}

}  // namespace

TEST(Plotter, ThirtyThreeAndTwentyFiveMarksEachWay) {
  const double sx = 639.0 / 32, sy = 479.0 / 24;
  // Axes at the top-left corner (marks to the right and downwards), then at
  // the bottom-right corner (marks to the left and upwards).
  struct Corner {
    double centerX, centerY;
    int axisColumn, axisRow, side;
  };
  for (const Corner& corner :
       {Corner{320 / sx, -240 / sy, 0, 0, 1}, Corner{-319 / sx, 239 / sy, 639, 479, -1}}) {
    axesCase.centerX = corner.centerX;
    axesCase.centerY = corner.centerY;
    const ScenarioResult result = runScenario("shot axes\nkey Enter\n", axesOnly);
    const Shot& shot = shotNamed(result, "axes");
    // Row one pixel off the x axis: lit at the y axis and at each x mark.
    std::vector<int> expectedColumns, columns;
    for (int i = 0; i <= 32; ++i)
      expectedColumns.push_back(corner.axisColumn +
                                corner.side * static_cast<int>(std::lround(i * sx)));
    const int row = corner.axisRow + corner.side;
    for (int x = 0; x < 640; ++x)
      if (shotPixel(shot, x, row) == 15) columns.push_back(x);
    if (corner.side < 0) std::reverse(expectedColumns.begin(), expectedColumns.end());
    EXPECT_EQ(columns, expectedColumns);
    std::vector<int> expectedRows, rows;
    for (int j = 0; j <= 24; ++j)
      expectedRows.push_back(corner.axisRow + corner.side * static_cast<int>(std::lround(j * sy)));
    const int column = corner.axisColumn + corner.side;
    for (int y = 0; y < 480; ++y)
      if (shotPixel(shot, column, y) == 15) rows.push_back(y);
    if (corner.side < 0) std::reverse(expectedRows.begin(), expectedRows.end());
    EXPECT_EQ(rows, expectedRows);
  }
}

TEST(Plotter, ErrorReportShowsThePositionInBlinkingRed) {
  struct Case {
    std::string expr;
    int position;
  };
  const std::vector<Case> cases = {
      {"SIN(X)+B", 8},
      {"SINE(X)", 4},
      {"COTAN(X)+B", 10},
      {"2SIN(X)", 2},
      {"SIN(X))", 7},
      {"(X^2-1/(X-2)", 13},
      // An X glued to a number: refused in every view, red from that X.
      {"2X+1", 2},
      {"X2", 1},
      {"SIN(X)*3X^2", 9},
      // A number token that is no number: red from its first character.
      {"X+1E39", 3},
      {"1.2.3*X", 1},
      {"SIN(X)*4E2.5", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expr);
    // A view of positive x only: there "2X+1" would read as "21.0...E+00+1".
    fixture = view(c.expr, 1, 10);
    const ScenarioResult result = runScenario("shot report\nkey Enter\nkey Enter\n", plotOnly);
    EXPECT_EQ(result.exitCode, 0) << result.message;
    EXPECT_TRUE(plotFailed);
    const Shot& shot = shotNamed(result, "report");
    EXPECT_EQ(shotRow(shot, 1), "Errore nel determinare l'espressione nella posizione " +
                                    std::to_string(c.position) + ":");
    EXPECT_EQ(shotRow(shot, 2), c.expr);
    EXPECT_EQ(shotRow(shot, 3), "Premere un tasto...");
    for (int column = 1; column <= static_cast<int>(c.expr.size()); ++column) {
      const int expected = column < c.position ? 0x07 : 0x80 | 12;
      EXPECT_EQ(shotAttr(shot, column, 2), expected) << "column " << column;
    }
    // The colours are back to normal after the expression.
    EXPECT_EQ(shotAttr(shot, 1, 3), 0x07);
  }
}

// The position is where the reading of the function stops: the first
// character that cannot continue it, one past the end where more is due.
TEST(Plotter, ErrorPositionIsWhereReadingStops) {
  struct Case {
    std::string expr;
    int position;
  };
  const std::vector<Case> cases = {
      {"", 1},
      {"X", 2},
      {"^3-3*X", 1},
      {"X+*2", 3},
      {"SIN()", 5},
      {"X^2-1)/(X-2)", 6},
      {"2SIN(X)", 2},
      {"SIN(X))", 7},
      {"COTAN(X)+B", 10},
      {"2X", 2},
      {"(X^2-1/(X-2)", 13},  // a missing ")" at the end
      {"SIN(X", 6},
      {"SIN(X)+B", 8},
      {"SINE(X)", 4},
      {"ARCTAN(X)", 10},
      {"LN(X)+SQRT(X)*ABS(X)", 21},
      {"ESP(X)^2-COS(.5)", 17},
      {"SQR", 4},
      {"SQ", 1},
      {"XQ", 2},
      {"TANX", 5},
      {"X,5", 2},
      {"2*PI*X", 7},
      {"2PI", 2},
      {"PIX", 3},
      {"X*PI2", 5},
      // An X glued to a number where reading would only stop after it.
      {"2X+1", 2},
      {"X.5", 1},
      {"3X^2", 2},
      {"2.5X", 4},
      {"XE2", 1},
      {"SIN(X)+XX", 8},
      {"X*2+X2", 5},
      {"2E5X", 4},
      {"B+2X", 1},
      // The first character of a number token that is no number.
      {"2EX", 1},
      {"1EX2", 1},
      {"2E5+B", 5},
      {"X+1E39", 3},
      {"1.2.3*X", 1},
      {"X*(1..2)", 4},
      {"SIN(2E)", 5},
      {"X^2E+", 3},
      {"4E2.5", 1},
      {"2*1E-39+X", 3},
      {"1.2.3X", 1},
      {"X+.", 3},
      // Texts that read whole: one past the end.
      {".", 2},
      {".E5+X", 6},
      {"1E38+X", 7},
  };
  for (const Case& c : cases) EXPECT_EQ(expressionErrorPosition(c.expr), c.position) << c.expr;
}

TEST(Plotter, StepThatDoesNotMoveXEndsTheTrace) {
  // Zero and negative steps would otherwise trace forever: one point at
  // minX, drawn as any other.
  for (double step : {0.0, -0.01}) {
    SCOPED_TRACE(step);
    const Shot shot = plotShot(view("1", 2, 10, step));
    EXPECT_EQ(shotPixel(shot, 1 + 320 + 40, 10 + 240 - 20), 15);
    EXPECT_EQ(shotPixel(shot, 1 + 320 + 41, 10 + 240 - 20), 0);
  }
}
