// Limits against textbook answers worked out by hand: by series (rational
// functions, SIN(X)/X), by values in arbitrary precision (essential
// singularities, non-integer powers, slow logarithms), oscillation, and the
// oblique asymptotes that follow from them.
#include "study/limits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr auto kNum = LimitKind::Number;
constexpr auto kPlus = LimitKind::PlusInfinity;
constexpr auto kMinus = LimitKind::MinusInfinity;
constexpr auto kNone = LimitKind::None;
// The double nearest π lies slightly below it, so kPi / 2 is only close to the pole of TAN(X).
// Rows placed there must set exact to false.
const double kPi = std::acos(-1.0);

// One expected answer. At a Point, side is 1 for the right and -1 for the left; at the infinities
// both at and side stay 0. The value counts only when kind is kNum, so the other rows leave it at
// 0.
struct Row {
  const char* function;
  LimitPlace place;
  double at;
  int side;
  LimitKind kind;
  double value = 0;
  // False means that at is a rounding of the intended point. TAN(X) at the double kPi / 2 is a
  // huge but finite number, yet the row expects infinity.
  bool exact = true;
};

// A syntax error is recorded with EXPECT because gtest's ASSERT macros return void and can't be
// used in a function with a result. The limit is therefore still asked for after a failed reading.
LimitAnswer limit(const std::string& text, const LimitRequest& r) {
  const TreeReading read = readExpressionTree(text);
  EXPECT_FALSE(read.syntaxError) << text;
  return limitOf(read.tree, r);
}

TEST(Limits, TextbookLimits) {
  // These are places, where X goes; kPlus and kMinus are kinds, where the function goes. X^3-3*X
  // at Minus has kind kMinus.
  const auto P = LimitPlace::Point, Plus = LimitPlace::PlusInfinity,
             Minus = LimitPlace::MinusInfinity;
  const Row rows[] = {
      {"SIN(X)/X", P, 0, 1, kNum, 1},
      {"SIN(X)/X", P, 0, -1, kNum, 1},
      {"SIN(X)/X", Plus, 0, 0, kNum, 0},
      {"1/X", P, 0, 1, kPlus},
      {"1/X", P, 0, -1, kMinus},
      {"1/X^2", P, 0, -1, kPlus},
      {"(X^2-1)/(X-1)", P, 1, -1, kNum, 2},
      {"(X^2-1)/(X-1)", P, 1, 1, kNum, 2},
      {"LN(X)", P, 0, 1, kMinus},
      {"X*LN(X)", P, 0, 1, kNum, 0},
      {"X^X", P, 0, 1, kNum, 1},
      {"ESP(1/X)", P, 0, 1, kPlus},
      {"ESP(1/X)", P, 0, -1, kNum, 0},
      {"ARCTAN(1/X)", P, 0, 1, kNum, kPi / 2},
      {"ARCTAN(1/X)", P, 0, -1, kNum, -kPi / 2},
      {"ABS(X)/X", P, 0, 1, kNum, 1},
      {"ABS(X)/X", P, 0, -1, kNum, -1},
      {"SIN(1/X)", P, 0, 1, kNone},
      // Points of the form 10^k meet these at one phase (0 every time).
      {"SIN(PI*X)", Plus, 0, 0, kNone},
      {"SIN(PI*X)", Minus, 0, 0, kNone},
      {"COS(2*PI*X)^2", Plus, 0, 0, kNone},
      {"SIN(PI/X)", P, 0, 1, kNone},
      {"SIN(PI/X)", P, 0, -1, kNone},
      {"SIN(PI*X)/X", Plus, 0, 0, kNum, 0},
      {"X*SIN(1/X)", P, 0, 1, kNum, 0},
      {"SQRT(X)/X", P, 0, 1, kPlus},
      {"LN(X)/X", Plus, 0, 0, kNum, 0},
      {"SQRT(X+1)-SQRT(X)", Plus, 0, 0, kNum, 0},
      {"1/(1+ESP(0-X))", Minus, 0, 0, kNum, 0},
      {"1/(1+ESP(0-X))", Plus, 0, 0, kNum, 1},
      {"SIN(X)", Plus, 0, 0, kNone},
      {"SIN(X)", Minus, 0, 0, kNone},
      {"ARCTAN(X)", Minus, 0, 0, kNum, -kPi / 2},
      {"X^3-3*X", Minus, 0, 0, kMinus},
      {"LN(X)", Plus, 0, 0, kPlus},
      {"1/LN(X)", Plus, 0, 0, kNum, 0},
      {"(1+1/X)^X", Plus, 0, 0, kNum, std::exp(1.0)},
      {"X^(1/3)", Minus, 0, 0, kMinus},
      {"ESP(X)", Minus, 0, 0, kNum, 0},
      // Inexact ends: the double next to pi/2 and sqrt(2).
      {"TAN(X)", P, kPi / 2, -1, kPlus, 0, false},
      {"TAN(X)", P, kPi / 2, 1, kMinus, 0, false},
      {"1/(X^2-2)", P, std::sqrt(2.0), 1, kPlus, 0, false},
  };
  for (const Row& row : rows) {
    // Several rows share a function and differ only in side or place, so the trace carries all of
    // them.
    SCOPED_TRACE(std::string(row.function) + " at " + std::to_string(row.at) + " side " +
                 std::to_string(row.side) + " place " +
                 std::to_string(static_cast<int>(row.place)));
    const LimitAnswer a = limit(row.function, {row.place, row.at, row.side, row.exact});
    EXPECT_EQ(a.kind, row.kind);
    // If the kinds differ, the line above has already failed and the value would mean nothing.
    if (row.kind == kNum && a.kind == kNum) {
      // The tolerance is absolute up to size 1 and relative beyond: 1e-9 for π/4, about 2.7e-9 for
      // e.
      EXPECT_NEAR(a.value, row.value, 1e-9 * std::fmax(1, std::fabs(row.value)));
    }
  }
}

// The slope m is the limit of f/X and the intercept the limit of f-m*X. For X+LN(X)/2 the first is
// 1 but the second is infinite, so there is no asymptote.
TEST(Limits, ObliqueAsymptotesFollowFromTheLimits) {
  struct Case {
    const char* function;
    LimitPlace place;
    // When false, the slope and intercept are fillers and are not compared.
    bool has;
    double slope, intercept;
  };
  const double kHalfPi = std::acos(-1.0) / 2;
  const Case cases[] = {
      {"(X^2+1)/X", LimitPlace::PlusInfinity, true, 1, 0},
      {"(X^2-1)/(X-1)", LimitPlace::PlusInfinity, true, 1, 1},
      {"(X^2-2*X+1)/(X-1)", LimitPlace::MinusInfinity, true, 1, -1},
      {"(X^2-4)/(X-2)", LimitPlace::PlusInfinity, true, 1, 2},
      {"X-ARCTAN(X)", LimitPlace::PlusInfinity, true, 1, -kHalfPi},
      {"X-ARCTAN(X)", LimitPlace::MinusInfinity, true, 1, kHalfPi},
      {"2*X+3+1/X", LimitPlace::MinusInfinity, true, 2, 3},
      {"SQRT(X^2+1)", LimitPlace::MinusInfinity, true, -1, 0},
      {"X+LN(X)/2", LimitPlace::PlusInfinity, false, 0, 0},
      {"X^2", LimitPlace::PlusInfinity, false, 0, 0},
      {"SQRT(X)", LimitPlace::PlusInfinity, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    const LimitAnswer a = limit(c.function, {c.place, 0, 0, true});
    // An oblique asymptote needs an infinite limit. A failure here ends the whole test, leaving
    // later cases unrun.
    ASSERT_TRUE(a.kind == kPlus || a.kind == kMinus);
    EXPECT_EQ(a.slope.has_value(), c.has);
    // The check above doesn't stop the test, so this guards the dereferences below.
    if (!c.has || !a.slope || !a.intercept) continue;
    EXPECT_NEAR(*a.slope, c.slope, 1e-12);
    EXPECT_NEAR(*a.intercept, c.intercept, 1e-9);
  }
}

}  // namespace
