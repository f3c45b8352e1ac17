// "F6 Derivata": the status row for an expression, the limits on X, "/" and
// the width, and the wait for a key on the graph screen.
#include "tools/derivative_display.h"

#include <gtest/gtest.h>

#include <string>

#include "deriv/simplify.h"
#include "model/state.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "tests/common/graph_fixture.h"
#include "tests/common/scenario.h"

namespace {

const std::string kNotShown = "Non riesco a visualizzare la derivata. Premi un tasto...";

struct Case {
  const char* expr;
  const char* status;
};

// The status rows, worked out by hand from the rules and the simplifier.
TEST(DerivativeStatus, Table) {
  const Case cases[] = {
      {"X", "Derivata: (1)"},
      {"3", "Derivata: 0"},
      {"X^2", "Derivata: 2*(X)"},
      {"X^3", "Derivata: 3*(X)^(2.0)"},
      {"SIN(X^2)", "Derivata: COS(X^2)*(2*(X))"},
      {"X*LN(X)", "Derivata: (LN(X)+(1/(X))*X)"},
      {"3*X^2+1", "Derivata: ((0)*X+3)*2*(X)+0"},
      {"X*X", "Derivata: 2X"},
      {"X*X*X", "Derivata: ((2X)*X+(X^2))"},
      {"1/X", "Derivata: ((0)*X-1)/(X)^2"},
      {"COS(X)", "Derivata: (-SIN(X))"},
      {"X+-X", "Derivata: (1)-(1)"},
      {"X^X", "Derivata: {(1)/X*X+LNX}*X^X"},
      {"ABS(X)", "Derivata: Non posso derivare"},
      {"X+X+X+X+X+X+X", kNotShown.c_str()},
      {"1/X/X/X/X", kNotShown.c_str()},
      {"SIN(X)*COS(X)*TAN(X)", kNotShown.c_str()},
  };
  for (const Case& c : cases) EXPECT_EQ(derivativeStatus(c.expr), c.status) << c.expr;
}

// Groups: the status rows the templates give, and parentheses only where
// those would be wrong ("-(1)+(1)" is 0, "(1)+0*2*(X+1)" is 2X+3). Worked
// out by hand from the rules and the simplifier.
TEST(DerivativeStatus, Groups) {
  const Case cases[] = {
      {"(X)", "Derivata: (1)"},
      {"X+(X)", "Derivata: (1)+(1)"},
      {"SIN((X))", "Derivata: COS((X))"},
      {"2*(X+1)", "Derivata: ((0)*(X+1)+((1)+0)*2)"},
      {"(X+1)*(X-1)", "Derivata: (((1)+0)*(X-1)+((1)-0)*(X+1))"},
      {"1/(X+1)", "Derivata: ((0)*(X+1)-((1)+0)*1)/((X+1))^2"},
      {"X/(X^2+1)", "Derivata: ((X^2+1)-(2*(X)+0)*X)/((X^2+1))^2"},
      {"-(X+X)", "Derivata: -((1)+(1))"},
      {"(X+1)^2", "Derivata: ((1)+0)*2*((X+1))"},
  };
  for (const Case& c : cases) EXPECT_EQ(derivativeStatus(c.expr), c.status) << c.expr;
}

// Seven X or four "/" are refused before anything is derived; six and
// three are still derived.
TEST(DeriveForDisplay, LimitsOfXAndSlashes) {
  const std::string untouched = "untouched";
  struct Row {
    const char* expr;
    bool derived;
  };
  const Row rows[] = {
      {"X/X/X/X+X+X", true},
      {"X+X+X+X+X+X", true},
      {"X+X+X+X+X+X+X", false},
      {"X/X/X/X/X", false},
      {"1/2/3/4/5", false},
      {"X/2/3/4", true},
      {"SIN(X)+COS(X)+X*X*X*X*X", false},
  };
  for (const Row& r : rows) {
    std::string text = untouched;
    bool shown = true;
    deriveForDisplay(r.expr, text, shown);
    if (r.derived) {
      EXPECT_EQ(text, derivativeText(r.expr)) << r.expr;
    } else {
      EXPECT_EQ(text, untouched) << r.expr;
      EXPECT_FALSE(shown) << r.expr;
    }
  }
}

// 550 pixels of the 8x8 font hold 68 characters: 544 pixels pass, 552 do
// not. A refusal from the engine is measured like a derivative and shown.
TEST(DeriveForDisplay, WidthOf550Pixels) {
  graphDefaults();
  struct Row {
    const char* expr;
    std::size_t length;
    bool shown;
  };
  const Row rows[] = {
      {"X^3/COS(X)*X", 68, true},
      {"X^3*X^3*X^3", 69, false},
      {"SIN(X)*COS(X)*TAN(X)", 80, false},
      {"ABS(X)", 18, true},
  };
  for (const Row& r : rows) {
    std::string text;
    bool shown = !r.shown;
    deriveForDisplay(r.expr, text, shown);
    EXPECT_EQ(text.size(), r.length) << r.expr;
    EXPECT_EQ(shown, r.shown) << r.expr;
  }
}

// The width is measured in the text style in force, not assumed.
TEST(DeriveForDisplay, WidthInTheStyleInForce) {
  setTextStyle(TextFont::Triplex, TextDirection::Horizontal, 4);
  std::string text;
  bool shown = true;
  deriveForDisplay("X^3/COS(X)*X", text, shown);
  const int triplexWidth = textWidth(text);
  graphDefaults();
  EXPECT_GT(triplexWidth, 550);
  EXPECT_FALSE(shown);
}

std::string shownExpr;

int showOnce() {
  startToolScreen();
  setBaseView(shownExpr);
  showDerivative();
  // The key that ended the wait is left for the next menu to throw away.
  return keyQueueEmpty() ? 0 : 1;
}

// The message stays on the status row through a mouse press; a key ends
// the wait without being read.
TEST(ShowDerivative, UntilAKeyIsWaiting) {
  shownExpr = "SIN(X)";
  const ScenarioResult result =
      runScenario("shot shown\nclick 100 100\nshot clicked\ntype a\n", showOnce);
  ASSERT_EQ(result.exitCode, 1) << result.message;
  for (const char* name : {"shown", "clicked"})
    EXPECT_TRUE(textDrawn(shotNamed(result, name), 1, 0, "Derivata: COS(X)")) << name;
}

TEST(ShowDerivative, RefusalsOnTheStatusRow) {
  const Case cases[] = {
      {"X+X+X+X+X+X+X", kNotShown.c_str()},
      {"ABS(X)", "Derivata: Non posso derivare"},
      {"X/0", "Derivata: Non posso derivare"},
  };
  for (const Case& c : cases) {
    shownExpr = c.expr;
    const ScenarioResult result = runScenario("shot shown\ntype a\n", showOnce);
    ASSERT_EQ(result.exitCode, 1) << result.message;
    EXPECT_TRUE(textDrawn(shotNamed(result, "shown"), 1, 0, c.status)) << c.expr;
  }
}

}  // namespace
