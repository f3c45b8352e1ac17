// The form of a function next to a point as its expression tree shows it,
// against the forms worked out by hand, and the convergence rule on forms.
#include "tools/local_form.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "expr/expression_tree.h"

namespace {

TEST(LocalForm, FormsTheTreeShows) {
  struct Case {
    const char* expr;
    double c;
    int side;
    double p, k;
  };
  const double root2 = std::sqrt(2.0), halfPi = std::acos(-1.0) / 2;
  const Case cases[] = {
      {"1/X", 0, 1, -1, 0},
      {"1/X", 0, -1, -1, 0},
      {"1/X^2", 0, 1, -2, 0},
      {"X^(-0.99)", 0, 1, -0.99, 0},
      {"X^(-0.999)", 0, 1, -0.999, 0},
      {"X^(1/7)", 0, -1, 1.0 / 7, 0},
      {"1/SQRT(1-X^2)", 1, -1, -0.5, 0},
      {"ABS(X-0.3005)^-0.99", 0.3005, 1, -0.99, 0},
      {"(X+X^2)^-0.99", 0, 1, -0.99, 0},
      // Poles of a smooth divisor and of TAN and COTAN.
      {"1/(X^2-2)", root2, 1, -1, 0},
      {"1/(X-0.0005)^2", 0.0005, -1, -2, 0},
      {"TAN(X)", halfPi, -1, -1, 0},
      {"COTAN(X)", 0, 1, -1, 0},
      {"1/SIN(X)", 0, -1, -1, 0},
      // Logarithms.
      {"LN(X)", 0, 1, 0, 1},
      {"LN(ABS(X))^2", 0, -1, 0, 2},
      {"1/(X*LN(X))", 0, 1, -1, -1},
      {"1/(X*LN(X)^2)", 0, 1, -1, -2},
      {"1/(X*LN(X)+X^2)", 0, 1, -1, -1},
      {"1/LN(1/X)", 0, 1, 0, -1},
      // Finite values: tall peaks, removable singularities, a zero of a sum.
      {"1/(X^2+1E-10)", 0, 1, 0, 0},
      {"1/(X^2+1E-12)", 0, -1, 0, 0},
      {"SIN(X)/X", 0, 1, 0, 0},
      {"(1-COS(X))/X^2", 0, 1, 0, 0},
      {"(ESP(X)-1)/X", 0, -1, 0, 0},
      {"SQR(X)-1", 1, 1, 1, 0},
      {"ARCTAN(1/X)", 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expr) + " at " + std::to_string(c.c) +
                 (c.side > 0 ? " right" : " left"));
    const TreeReading reading = readExpressionTree(c.expr);
    ASSERT_FALSE(reading.syntaxError);
    long long evaluations = 0;
    const LocalForm form = localForm(reading.tree, c.c, c.side, evaluations);
    ASSERT_TRUE(form.known);
    EXPECT_NEAR(form.p, c.p, 1e-12);
    EXPECT_NEAR(form.k, c.k, 1e-12);
    EXPECT_GT(evaluations, 0);
  }
}

TEST(LocalForm, NoFormWhereTheTreeShowsNone) {
  const char* const cases[] = {
      "ESP(1/X)",  // an exponential of a pole
      "SIN(1/X)",  // an oscillation
      "1/X-1/X",   // singular terms that may cancel
      "X^X",       // a variable exponent
      "1/X+LN(X)*0+X^(1/X)",
      "SQRT(X)",  // no value on the left of 0
  };
  for (const char* expr : cases) {
    SCOPED_TRACE(expr);
    const TreeReading reading = readExpressionTree(expr);
    ASSERT_FALSE(reading.syntaxError);
    long long evaluations = 0;
    EXPECT_FALSE(localForm(reading.tree, 0, -1, evaluations).known);
  }
}

TEST(LocalForm, ConvergenceAndGrowthOfForms) {
  struct Case {
    double p, k;
    bool converges, unbounded;
  };
  const Case cases[] = {
      {-0.99, 0, true, true},    {-0.999, 0, true, true}, {-1, 0, false, true},
      {-1.01, 0, false, true},   {-1, -1, false, true},   {-1, -1.01, true, true},
      {-1, -2, true, true},      {-1, 1, false, true},    {-0.5, 3, true, true},
      {0, 1, true, true},        {0, 0, true, false},     {0, -1, true, false},
      {1.0 / 7, 0, true, false}, {-2, -5, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.p) + ", " + std::to_string(c.k));
    const LocalForm form{.known = true, .p = c.p, .k = c.k};
    EXPECT_EQ(formConverges(form), c.converges);
    EXPECT_EQ(formUnbounded(form), c.unbounded);
  }
}

}  // namespace
