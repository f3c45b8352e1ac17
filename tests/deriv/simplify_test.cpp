// The simplifier and the derivative text: the sign pass, the deletions and
// replacements, and the refusals.
#include <gtest/gtest.h>

#include <string>

#include "deriv/derive.h"
#include "deriv/simplify.h"

namespace {

struct Case {
  const char* input;
  const char* expected;
};

std::string simplified(std::string text) {
  simplify(text);
  return text;
}

TEST(Simplify, EmptyAndPatternFreeTexts) {
  EXPECT_EQ(simplified(""), "");
  for (const char* text : {"X", "COS(X)*(2)", "((0)*X+3)*2*(X)+0", "{(1)/X*X+LNX}*X^X", "1-2"})
    EXPECT_EQ(simplified(text), text);
}

// Texts after simplification, worked out by hand from the three stages.
TEST(DerivativeText, StatusTable) {
  const Case cases[] = {
      {"X", "(1)"},
      {"3", "0"},
      {"X^2", "2*(X)"},
      {"X^3", "3*(X)^(2.0)"},
      {"SIN(X^2)", "COS(X^2)*(2*(X))"},
      {"X*LN(X)", "(LN(X)+(1/(X))*X)"},
      {"3*X^2+1", "((0)*X+3)*2*(X)+0"},
      {"X*X", "2X"},
      {"X*X*X", "((2X)*X+(X^2))"},
      {"1/X", "((0)*X-1)/(X)^2"},
      {"COS(X)", "(-SIN(X))"},
      {"X+-X", "(1)-(1)"},
      {"X^X", "{(1)/X*X+LNX}*X^X"},
      {"ABS(X)", "Non posso derivare"},
  };
  for (const Case& c : cases) EXPECT_EQ(derivativeText(c.input), c.expected) << c.input;
}

}  // namespace
