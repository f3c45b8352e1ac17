// The integral tool: bound entry on the status row, the status texts and
// the shading, run headless as a user would; the order of growth at a
// singular point and the value's 8-character text.
#include "tools/integral.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "expr/expression_tree.h"
#include "model/state.h"
#include "platform/graphics.h"
#include "platform/headless_backend.h"
#include "platform/keyboard.h"
#include "tests/common/scenario.h"
#include "tests/tools/tools_fixture.h"

namespace {

const std::string kFirstPrompt = "Introduci il primo estremo di integrazione: ";
const std::string kSecondPrompt = "Introduci il secondo estremo di integrazione: ";
const std::string kIndeterminate = "L'integrale e' indeterminato. Premere un tasto...";
const std::string kNotDefined =
    "L'integrale non esiste (funzione non definita). Premere un tasto...";
const std::string kImprecise = "Integrale: precisione non raggiunta. Premere un tasto...";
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
      // "0.00000" is seven characters: a full field takes no more, the "1"
      // is dropped and the field waits for Enter.
      {"a full field waits for Enter", "type 0.000001\nkey Enter\ntype 1\nkey Enter\n",
       kXFromZeroToOne},
      {"other keys are neither echoed nor kept",
       "type a0 \nkey F3\nkey Enter\ntype x1y\nkey Left\nkey Enter\n", kXFromZeroToOne},
      {"Backspace takes the last character back",
       "type 05\nkey Backspace\nkey Enter\ntype 12\nkey Backspace\nkey Backspace\nkey "
       "Backspace\ntype 1\nkey Enter\n",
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
      // The Enter after a seven-character bound ends the entry and leaves the
      // answer on the row, waiting for the next key.
      {"the answer after a full bound waits", "type 0\nkey Enter\ntype 3.14159\nkey Enter\n",
       "L'integrale tra   0.0 e   3.1 vale:  4.93  Premere un tasto..."},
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
                  "type 12345678\nshot full\nkey Enter\nshot refused\ntype 2\nkey Enter\n"
                  "shot result\nkey Enter\n");
  ASSERT_EQ(result.exitCode, 0) << result.message;
  EXPECT_TRUE(statusRowShows(shotNamed(result, "first"), kFirstPrompt));
  // The n-th typed character stands at x = 8 n + 370.
  const Shot& echo = shotNamed(result, "echo");
  EXPECT_TRUE(textDrawn(echo, 1, 0, kFirstPrompt + "   ", 15, 0));
  EXPECT_TRUE(textDrawn(echo, 378, 0, "-1.5", 15, 0));
  EXPECT_TRUE(textDrawn(echo, 410, 0, std::string(27, ' '), 15, 0));
  for (int y = 0; y < 10; ++y) EXPECT_EQ(shotPixel(echo, 377, y), 0);
  EXPECT_TRUE(statusRowShows(shotNamed(result, "second"), kSecondPrompt));
  // A full field takes no eighth character and waits for Enter; the bound
  // lies far outside the view and is asked again.
  const Shot& full = shotNamed(result, "full");
  EXPECT_TRUE(textDrawn(full, 378, 0, "1234567", 15, 0));
  EXPECT_TRUE(textDrawn(full, 434, 0, " ", 15, 0));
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

TEST(Integral, StatusTexts) {
  struct Case {
    const char* expr;
    const char* typing;
    std::string expected;
  };
  const Case cases[] = {
      {"1/SQR(X)", "type -1\nkey Enter\ntype 1\nkey Enter\n", kIndeterminate},
      {"SQRT(X)", "type -4\nkey Enter\ntype 4\nkey Enter\n", kNotDefined},
      {"SIN(1E6*X)", "type 0\nkey Enter\ntype 15\nkey Enter\n", kImprecise},
      // 2 by the closed form 2 SQRT(X).
      {"1/SQRT(X)", "type 0\nkey Enter\ntype 1\nkey Enter\n",
       "L'integrale tra   0.0 e   1.0 vale:  2.00  Premere un tasto..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expr);
    const ScenarioResult result =
        runIntegral(c.expr, std::string(c.typing) + "shot result\nkey Enter\n");
    ASSERT_EQ(result.exitCode, 0) << result.message;
    EXPECT_TRUE(statusRowShows(shotNamed(result, "result"), c.expected));
  }
}

TEST(Integral, GrowthOrderAtASingularPoint) {
  // |f| ~ |x - c|^-q |ln|x - c||^k: the fit is exact on that form.
  struct Case {
    const char* expr;
    double c;
    int side;
    double q, k, tolerance;
  };
  const double root2 = std::sqrt(2.0);
  const Case cases[] = {
      {"1/X", 0, 1, 1, 0, 1e-9},
      {"1/X", 0, -1, 1, 0, 1e-9},
      {"1/X^2", 0, 1, 2, 0, 1e-9},
      {"1/SQRT(X)", 0, 1, 0.5, 0, 1e-9},
      {"X^-0.9", 0, 1, 0.9, 0, 1e-9},
      {"X^-0.99", 0, 1, 0.99, 0, 1e-9},
      {"1/(X*LN(X))", 0, 1, 1, -1, 1e-9},
      {"1/(X*LN(X)^2)", 0, 1, 1, -2, 1e-9},
      {"LN(X)", 0, 1, 0, 1, 1e-9},
      // 1/(X^2-2) = 1/((X-r)(X+r)): order 1 at r, up to what the fit takes
      // of 1/(X+r)'s slope, under 1e-3 / (2 r) over the offsets.
      {"1/(X^2-2)", root2, -1, 1, 0, 5e-4},
      {"1/(X^2-2)", root2, 1, 1, 0, 5e-4},
      {"1/(X-0.0005)^2", 0.0005, 1, 2, 0, 1e-9},
      // 1 - X^2/6 near 0: ln|f| differs from a constant by 1e-6 / 6 at most.
      {"SIN(X)/X", 0, 1, 0, 0, 1e-6},
      {"SIN(X)/X", 0, -1, 0, 0, 1e-6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expr) + (c.side > 0 ? " right" : " left"));
    const TreeReading reading = readExpressionTree(c.expr);
    ASSERT_FALSE(reading.syntaxError);
    EXPECT_NEAR(growthOrder(reading.tree, c.c, c.side), c.q, c.tolerance);
    EXPECT_NEAR(logarithmicOrder(reading.tree, c.c, c.side), c.k, 20 * c.tolerance);
  }
  // No value on that side, or one that overflows.
  const TreeReading root = readExpressionTree("SQRT(X)");
  EXPECT_TRUE(std::isnan(growthOrder(root.tree, 0, -1)));
  EXPECT_TRUE(std::isnan(logarithmicOrder(root.tree, 0, -1)));
  const TreeReading fast = readExpressionTree("ESP(1/X)");
  EXPECT_EQ(growthOrder(fast.tree, 0, 1), HUGE_VAL);
}

TEST(Integral, ValueTexts) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.5, " 0.50"},           {-2, "-2.00"},
      {333.3333, "333.33"},     {162753.791, "162753.7"},
      {12345678.9, "12345678"}, {-1234567.8, "-1234567"},
      {123456789, "1.23E+08"},  {7.857e11, "7.86E+11"},
      {-7.9e11, "-7.9E+11"},    {1e214, "1.0E+214"},
      {-1.1e-3, "-0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(integralValueText(c.value), c.text);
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
  computeIntegral(shading.a, shading.b, shading.view);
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

TEST(Integral, ShadingOfValuesTheGuardsWouldDrop) {
  // X^3 above 480 from x = 7.83 on: the line runs from the axis to the top
  // of the plot (column 511 holds x = 9.475..9.524).
  shading = {baseViewOf("X^3"), 9, 10};
  ASSERT_EQ(runScenario("", shadingTool).exitCode, 0);
  expectColumnLit(511, 10, 250);
  // Nothing where the function has no value: SQRT(X) left of 0.
  shading = {baseViewOf("SQRT(X)"), -1, 1};
  ASSERT_EQ(runScenario("", shadingTool).exitCode, 0);
  expectColumnDark(311);
  EXPECT_NE(pixelAt(331, 240), 0);
  EXPECT_NE(pixelAt(331, 250), 0);
}

}  // namespace
