// The derivative engine: raw texts of derive, its operand helpers, the
// capacity and depth limits.
#include <gtest/gtest.h>

#include <string>

#include "deriv/derive.h"

namespace {

struct Case {
  const char* input;
  const char* expected;
};

std::string derived(const std::string& text) {
  derivationFailed = false;
  return derive(text);
}

// Raw texts of the templates, worked out by hand from the rules.
TEST(Derive, TemplateTable) {
  const Case cases[] = {
      {"X", "(1)"},
      {"3", "0"},
      {"2.5", "0"},
      {"X-3", "(1)-0"},
      {"-X", "-(1)"},
      {"X^2", "(1)*2*(X)^(1.0)"},
      {"X^(1/2)", "(1)*(1/2)*(X)^(-0.5)"},
      {"3*X^2+1", "((0)*X+((1))*3)*2*(X)^(1.0)+0"},
      {"SIN(X^2)", "COS(X^2)*((1)*2*(X)^(1.0))"},
      {"X*LN(X)", "(((1))*LN(X)+(1/(X)*((1)))*X)"},
      {"X*X*X", "(((((1))*X+((1))*X))*X+((1))*[X*X])"},
      {"X/2", "(((1))*2-(0)*X)/(2)^2"},
      {"1+X/2", "0+(((1))*2-(0)*X)/(2)^2"},
      {"SIN(X)/X", "((COS(X)*((1)))*X-((1))*SIN(X))/(X)^2"},
      {"SIN(X)^2", "COS(X)*((1))*2*(SIN(X))^(1.0)"},
      {"LN(LN(X))", "1/(LN(X))*(1/(X)*((1)))"},
      {"X^X", "{(1)/X*X+(1)*LNX}*X^X"},
      {"2^X", "{0/2*X+(1)*LN2}*2^X"},
      {"X^SIN(X)", "{(1)/X*SIN(X)+COS(X)*((1))*LNX}*X^SIN(X)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(derived(c.input), c.expected) << c.input;
    EXPECT_FALSE(derivationFailed) << c.input;
  }
}

// One rule per function name, on the argument (X).
TEST(Derive, FunctionRules) {
  const Case cases[] = {
      {"LN(X)", "1/(X)*((1))"},
      {"ESP(X)", "ESP(X)*((1))"},
      {"COS(X)", "(-SIN(X))*((1))"},
      {"SIN(X)", "COS(X)*((1))"},
      {"TAN(X)", "(1+(TAN(X))^2)*((1))"},
      {"SQR(X)", "2*(X)*((1))"},
      {"SQRT(X)", "(1/2)*(X)^(-1/2)*((1))"},
      {"ARCTAN(X)", "1/(1+(X)^2)*((1))"},
  };
  for (const Case& c : cases) EXPECT_EQ(derived(c.input), c.expected) << c.input;
}

}  // namespace
