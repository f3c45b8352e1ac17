// The integral tool: bound entry on the status row, the sum and its shading,
// the order test and the result texts, run headless as a user would.
#include "tools/integral.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/state.h"
#include "platform/graphics.h"
#include "platform/headless_backend.h"
#include "platform/keyboard.h"
#include "tests/app/scenario.h"
#include "tests/app/tools_fixture.h"

namespace {

const std::string kFirstPrompt = "Introduci il primo estremo di integrazione: ";
const std::string kSecondPrompt = "Introduci il secondo estremo di integrazione: ";
const std::string kIndeterminate = "L'integrale e' indeterminato. Premere un tasto...";
const std::string kXFromZeroToOne =
    "L'integrale tra   0.0 e   1.0 vale:  0.50  Premere un tasto...";

// What the tool programs below work on and leave behind.
PlotState toolView;
bool keysLeftAfterTool = false;

int integralTool() {
  plotState = toolView;
  startPlainScreen();
  integrate();
  keysLeftAfterTool = !keyQueueEmpty();
  return 0;
}

ScenarioResult runIntegral(const std::string& expr, const std::string& script) {
  toolView = baseViewOf(expr);
  keysLeftAfterTool = false;
  return runScenario(script, integralTool);
}

TEST(Integral, BoundEntryOfXFromZeroToOne) {
  struct Case {
    const char* what;
    const char* typing;
    std::string expected;
  };
  const Case cases[] = {
      {"in order", "type 0\nkey Enter\ntype 1\nkey Enter\n", kXFromZeroToOne},
      {"typed the other way round", "type 1\nkey Enter\ntype 0\nkey Enter\n", kXFromZeroToOne},
      // "0.00000" is seven characters: the "1" after it is the second bound.
      {"seventh character ends the entry", "type 0.000001\nkey Enter\n", kXFromZeroToOne},
      {"other keys are neither echoed nor kept",
       "type a0 \nkey Backspace\nkey F3\nkey Enter\ntype x1y\nkey Left\nkey Enter\n",
       kXFromZeroToOne},
      {"empty, a sign alone and bad numbers are asked again",
       "key Enter\ntype -\nkey Enter\ntype 1.2.3\nkey Enter\ntype 1-2\nkey Enter\n"
       "type 0\nkey Enter\ntype .\nkey Enter\ntype 1\nkey Enter\n",
       kXFromZeroToOne},
      // With scale 20 a bound of 16 lies 320 pixels from the centre column.
      {"bounds 320 pixels or more from the centre are asked again",
       "type 16\nkey Enter\ntype -16\nkey Enter\ntype 0\nkey Enter\ntype 16.0\nkey Enter\n"
       "type -20\nkey Enter\ntype 1\nkey Enter\n",
       kXFromZeroToOne},
      {"minus zero is zero", "type -0\nkey Enter\ntype 1\nkey Enter\n", kXFromZeroToOne},
      {"bounds just inside the view", "type -15.99\nkey Enter\ntype 15.99\nkey Enter\n",
       "L'integrale tra -16.0 e  16.0 vale: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScenarioResult result =
        runIntegral("X", std::string(c.typing) + "shot result\nkey Enter\n");
    EXPECT_EQ(result.exitCode, 0) << result.message;
    if (c.expected.size() < kXFromZeroToOne.size()) {
      EXPECT_TRUE(textDrawn(shotNamed(result, "result"), 1, 0, c.expected, 15, 0));
    } else {
      EXPECT_TRUE(statusRowShows(shotNamed(result, "result"), c.expected));
    }
  }
}

TEST(Integral, PromptsAndEcho) {
  const ScenarioResult result =
      runIntegral("1",
                  "shot first\ntype -1.5\nshot echo\nkey Enter\nshot second\n"
                  "type 1234567\nshot refused\ntype 2\nkey Enter\nshot result\nkey Enter\n");
  ASSERT_EQ(result.exitCode, 0) << result.message;
  EXPECT_TRUE(statusRowShows(shotNamed(result, "first"), kFirstPrompt));
  // The n-th typed character stands at x = 8 n + 370.
  const Shot& echo = shotNamed(result, "echo");
  EXPECT_TRUE(textDrawn(echo, 1, 0, kFirstPrompt + "   ", 15, 0));
  EXPECT_TRUE(textDrawn(echo, 378, 0, "-1.5", 15, 0));
  EXPECT_TRUE(textDrawn(echo, 410, 0, std::string(27, ' '), 15, 0));
  for (int y = 0; y < 10; ++y) EXPECT_EQ(shotPixel(echo, 377, y), 0);
  EXPECT_TRUE(statusRowShows(shotNamed(result, "second"), kSecondPrompt));
  // Seven characters end the entry; the bound lies far outside the view.
  EXPECT_TRUE(statusRowShows(shotNamed(result, "refused"), kSecondPrompt));
  // 3500 or 3501 points of value 1, whichever way the last addition rounds.
  EXPECT_TRUE(statusRowShows(shotNamed(result, "result"),
                             "L'integrale tra  -1.5 e   2.0 vale:  3.50  Premere un tasto..."));
}

TEST(Integral, KeysTypedDuringTheComputationAreDiscarded) {
  // The widest bounds the base view takes: 31981 points of value 1 give
  // 31.98 whether or not the last addition reaches 15.99 again.
  const ScenarioResult result = runIntegral(
      "1",
      "type -15.99\nkey Enter\ntype 15.99\nkey Enter\nahead 12\nahead-key Enter\nahead-key F7\n"
      "shot result\ntype q\n");
  ASSERT_EQ(result.exitCode, 0) << result.message;
  EXPECT_TRUE(statusRowShows(shotNamed(result, "result"),
                             "L'integrale tra -16.0 e  16.0 vale: 31.98  Premere un tasto..."));
  EXPECT_FALSE(keysLeftAfterTool);
}

TEST(Integral, DivisionByZeroAndTheOrderTest) {
  struct Case {
    const char* expr;
    const char* typing;
    std::string expected;  // whole row, or the start of the row for a value
  };
  const Case cases[] = {
      {"1/SQR(X)", "type -1\nkey Enter\ntype 1\nkey Enter\n", kIndeterminate},
      {"1/SQRT(X)", "type 0\nkey Enter\ntype 1\nkey Enter\n",
       "L'integrale tra   0.0 e   1.0 vale: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expr);
    const ScenarioResult result =
        runIntegral(c.expr, std::string(c.typing) + "shot result\nkey Enter\n");
    ASSERT_EQ(result.exitCode, 0) << result.message;
    const Shot& shot = shotNamed(result, "result");
    if (c.expected == kIndeterminate) {
      EXPECT_TRUE(statusRowShows(shot, c.expected));
    } else {
      EXPECT_TRUE(textDrawn(shot, 1, 0, c.expected, 15, 0));
    }
  }
}

// computeIntegral on its own, with a screen to shade.
struct SumCase {
  std::string expr;
  double a, b;
  bool indeterminate;
  double value;  // checked when not indeterminate
  double tolerance;
};
std::vector<SumCase> sumCases;
std::vector<std::pair<bool, double>> sumResults;

int sumTool() {
  startPlainScreen();
  for (const SumCase& c : sumCases) {
    bool indeterminate = false;
    const double value = computeIntegral(c.a, c.b, indeterminate, baseViewOf(c.expr));
    sumResults.emplace_back(indeterminate, value);
  }
  return 0;
}

double leftSumOfInverseRoot() {
  // The point 0 divides by zero and keeps the dividend 1.
  double sum = 0.001;
  for (int k = 1; k < 1000; ++k) sum += 0.001 / std::sqrt(k / 1000.0);
  return sum;
}

TEST(Integral, SumsAndIndeterminateResults) {
  const double cubeLimit = std::cbrt(480.0);
  sumCases = {
      {"1/SQR(X)", -1, 1, true, 0, 0},
      {"1/X", -1, 1, true, 0, 0},
      // 1.1/X is 0.11 at X = 10: exactly ten tenths of a decade below 1.
      {"1.1/X", -1, 1, true, 0, 0},
      // The point X = 1 may or may not be reached, adding 0.001.
      {"1/SQRT(X)", 0, 1, false, leftSumOfInverseRoot() + 0.0005, 0.0006},
      // 0/0 at X = 0 keeps 0; the order at X = 10 is 0.
      {"X/X", -1, 1, false, 1.9995, 0.0016},
      // Values above 480 count as undefined: only X up to 480^(1/3) adds up;
      // left sum error at most 0.001 * 480 + 7.83 * 0.0005 * 184.
      {"X^3", 0, 10, false, std::pow(cubeLimit, 4) / 4, 1.25},
      // Undefined everywhere: nothing adds up, nothing is indeterminate.
      {"LN(-1-SQR(X))", -2, 2, false, 0, 0},
  };
  sumResults.clear();
  const ScenarioResult result = runScenario("", sumTool);
  ASSERT_EQ(result.exitCode, 0) << result.message;
  ASSERT_EQ(sumResults.size(), sumCases.size());
  for (std::size_t i = 0; i < sumCases.size(); ++i) {
    const SumCase& c = sumCases[i];
    SCOPED_TRACE(c.expr);
    EXPECT_EQ(sumResults[i].first, c.indeterminate);
    if (!c.indeterminate) {
      EXPECT_NEAR(sumResults[i].second, c.value, c.tolerance);
    }
  }
}

struct ShadingFixture {
  PlotState view;
  double a, b;
};
ShadingFixture shading;
std::vector<std::uint8_t> shadedScreen;
ViewportSettings viewportAfterSum;

int shadingTool() {
  startPlainScreen();
  bool indeterminate = false;
  computeIntegral(shading.a, shading.b, indeterminate, shading.view);
  viewportAfterSum = getViewSettings();
  shadedScreen = screenCopy();
  return 0;
}

int pixelAt(int x, int y) {
  return shadedScreen.at(static_cast<std::size_t>(y) * kScreenWidth + x);
}

// Screen column x is lit exactly on the rows first..last.
void expectColumnLit(int x, int first, int last) {
  for (int y = 0; y < kScreenHeight; ++y) {
    const bool lit = y >= first && y <= last;
    ASSERT_EQ(pixelAt(x, y) != 0, lit) << "column " << x << ", row " << y;
  }
}

void expectColumnDark(int x) {
  for (int y = 0; y < kScreenHeight; ++y)
    ASSERT_EQ(pixelAt(x, y), 0) << "column " << x << ", row " << y;
}

TEST(Integral, ShadingRunsFromTheAxisToTheCurve) {
  // Base view: x = 0 is screen column 321, y = 0 screen row 250, 20 pixels
  // per unit. Column 331 holds the points 0.475..0.524, whose rows round to
  // 10 pixels above (or below) the axis.
  struct Case {
    const char* expr;
    int top, bottom;
  };
  const Case cases[] = {{"X", 240, 250}, {"-X", 250, 260}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expr);
    shading = {baseViewOf(c.expr), 0, 1};
    ASSERT_EQ(runScenario("", shadingTool).exitCode, 0);
    expectColumnLit(331, c.top, c.bottom);
    expectColumnLit(321, 250, 250);
    expectColumnDark(320);  // left of the lower bound
    expectColumnDark(342);  // right of the upper bound
    EXPECT_EQ(viewportAfterSum.x1, 1);
    EXPECT_EQ(viewportAfterSum.y1, 10);
    EXPECT_EQ(viewportAfterSum.x2, 635);
    EXPECT_EQ(viewportAfterSum.y2, 470);
    EXPECT_TRUE(viewportAfterSum.clip);
  }
}

TEST(Integral, ShadingToACurveBeyondScreenPositions) {
  // A million pixels per unit upwards: the curve's rows do not fit a screen
  // position, and the shading fills the plot from the axis to its edge.
  struct Case {
    const char* expr;
    int top, bottom;
  };
  const Case cases[] = {{"1", 10, 250}, {"-1", 250, 470}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expr);
    shading = {baseViewOf(c.expr), 0, 0.0005};
    shading.view.scaleY = 1e6;
    ASSERT_EQ(runScenario("", shadingTool).exitCode, 0);
    expectColumnLit(321, c.top, c.bottom);
    expectColumnDark(322);
  }
}

TEST(Integral, EstimateOrder) {
  struct Case {
    const char* expr;
    double order;
  };
  // The factor 1.2589254 lies just below 10^0.1, so a value of exactly
  // 10^-n needs one step more than 10 n: 1/100 gives 2.1, 1/SQRT(10) 0.6.
  const Case cases[] = {
      {"1/SQR(X)", 2.1}, {"1/SQRT(X)", 0.6}, {"1/X", 1.1}, {"1.1/X", 1.0},
      {"X", 0},          {"1+0*X", 0},       {"X-10", 1},  // zero
      {"-X", 1},                                           // negative
      {"LN(X-20)", 1},                                     // undefined (and negative)
      {"ESP(X)", 1},  // undefined: ESP(10) is out of its domain
      {"X*100", 1},   // 1000 is above 480, so undefined
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expr);
    EXPECT_DOUBLE_EQ(estimateOrder(c.expr), c.order);
  }
  // Ten tenths are an order of 1, not a hair below it.
  EXPECT_GE(estimateOrder("1.1/X"), 1.0);
}

TEST(Integral, EstimateOrderEndsForTheSmallestNumbers) {
  // 5E-324 is the smallest subnormal number, which the factor cannot raise.
  const double order = estimateOrder("1E-63*1E-63*1E-63*1E-63*1E-63*5E-9");
  EXPECT_GE(order, 1.0);
  EXPECT_GE(estimateOrder("1E-63*1E-63*1E-63*1E-63*1E-63*1E-8"), 1.0);
}

TEST(Integral, ResultTexts) {
  struct Case {
    double a, b, value;
    bool indeterminate;
    std::string expected;
  };
  const Case cases[] = {
      {0, 1, 0.5, false, kXFromZeroToOne},
      // Bounds keep 5 characters, the value 8.
      {-123.5, 1, 2, false, "L'integrale tra -123. e   1.0 vale:  2.00  Premere un tasto..."},
      {-1, 0, -12345.678, false,
       "L'integrale tra  -1.0 e   0.0 vale: -12345.6  Premere un tasto..."},
      {2.26, 3.74, 12345.678, false,
       "L'integrale tra   2.3 e   3.7 vale: 12345.68  Premere un tasto..."},
      {0, 1, 0.5, true, kIndeterminate},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(integralResultText(c.a, c.b, c.value, c.indeterminate), c.expected);
  }
}

TEST(Integral, BoundInView) {
  struct Case {
    double bound, centerX, scaleX;
    bool accepted;
  };
  const Case cases[] = {
      {15.99, 0, 20, true},    {16, 0, 20, false},     {-16, 0, 20, false},
      {-15.99, 0, 20, true},   {0.2, 0.1, 3150, true}, {0.21, 0.1, 3150, false},
      {0.3, 0.1, 3150, false},
  };
  for (const Case& c : cases) {
    PlotState view = baseViewOf("X");
    view.centerX = c.centerX;
    view.scaleX = c.scaleX;
    EXPECT_EQ(boundInView(c.bound, view), c.accepted) << c.bound;
  }
}

// Counts the hand-overs that keep a window alive.
struct CountingBackend : HeadlessBackend {
  int progressCalls = 0;
  void drawingProgress() override { ++progressCalls; }
};

int undefinedStretch() {
  startPlainScreen();
  bool indeterminate = false;
  computeIntegral(0, 99.999, indeterminate, baseViewOf("LN(-1-X)"));
  return 0;
}

TEST(Integral, LongUndefinedStretchKeepsHandingOver) {
  CountingBackend counting;
  std::string message;
  ASSERT_TRUE(counting.loadScript("", message)) << message;
  ASSERT_EQ(runHeadless(counting, undefinedStretch, message), 0) << message;
  // 100000 points with nothing drawn.
  EXPECT_GE(counting.progressCalls, 10);
}

TEST(IntegralProgram, F7FromTheMainMenu) {
  const ScenarioResult result = runScenario(
      startScript("x") +
      "shot menu\nkey F7\ntype 0\nkey Enter\ntype 1\nkey Enter\nshot result\nkey Enter\n"
      "shot after\nkey F1\n");
  ASSERT_EQ(result.exitCode, 0) << result.message;
  EXPECT_TRUE(statusRowShows(shotNamed(result, "result"), kXFromZeroToOne));
  EXPECT_EQ(shotNamed(result, "after").image.pixels, shotNamed(result, "menu").image.pixels);
}

TEST(IntegralProgram, F3IntegraleOfAZoomEndsInTheBaseView) {
  // A 4x4 zoom at the centre: centre x 0.1, 3150 pixels per unit, so bounds
  // within 0.1016 of 0.1 are taken and 0.3 is asked again.
  const ScenarioResult result =
      runScenario(startScript("x") +
                  "shot menu\nkey F2\nkey Enter\nkey Right\nkey Down\nkey Enter\nkey F3\n"
                  "shot zoomed\nkey F3\ntype 0.3\nkey Enter\nshot refused\ntype 0.1\nkey Enter\n"
                  "type 0.2\nkey Enter\nshot result\nkey Enter\nshot after\nkey F1\n");
  ASSERT_EQ(result.exitCode, 0) << result.message;
  EXPECT_NE(shotNamed(result, "zoomed").image.pixels, shotNamed(result, "menu").image.pixels);
  EXPECT_TRUE(statusRowShows(shotNamed(result, "refused"), kFirstPrompt));
  EXPECT_TRUE(
      textDrawn(shotNamed(result, "result"), 1, 0, "L'integrale tra   0.1 e   0.2 vale: ", 15, 0));
  EXPECT_EQ(shotNamed(result, "after").image.pixels, shotNamed(result, "menu").image.pixels);
}

}  // namespace
