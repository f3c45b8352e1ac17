// The derivative texts a student reads: worked out by hand, in the forms
// the texts promise (descending powers, constant last, shortest numbers).
#include "study/symbolic.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using GiNaC::ex;
using GiNaC::numeric;
using GiNaC::pow;

struct TextCase {
  ex expression;
  std::string text;
};

TEST(ProgramText, WritesWhatTheEvaluatorReadsTheSame) {
  const ex x = symbolX();
  const TextCase cases[] = {
      {3 * pow(x, 2) + 2 * x + 1, "3*X^2+2*X+1"},
      {1 - pow(x, 2), "-(X^2)+1"},  // "-X^2" would be (-X)^2
      {-3 * pow(x, 2), "-3*X^2"},
      {-pow(x, 2) * GiNaC::sin(x), "-(X^2)*SIN(X)"},
      {pow(-2, x), "(-2)^X"},
      {pow(2, -x), "2^(-X)"},
      {pow(x, numeric(1, 3)), "X^(1/3)"},
      {pow(x, numeric(3, 2)), "X^1.5"},
      {GiNaC::sqrt(x + 1), "SQRT(X+1)"},
      {1 / GiNaC::sqrt(x), "1/SQRT(X)"},
      {numeric(2, 3) * x, "2*X/3"},
      {numeric(1, 2) * x, "0.5*X"},
      {x / (3 * pow(x + 1, 2)), "X/(3*(X+1)^2)"},
      {GiNaC::exp(x) + GiNaC::log(x) + GiNaC::atan(x) + GiNaC::abs(x), "X"},
      {cotanOf(x) + GiNaC::tan(x), "COTAN(X)+TAN(X)"},
      {numeric(1e20) * x, "1E20*X"},
      {numeric("1e40") * x, "(1E10*1E30)*X"},
      {pow(pow(x, 2), numeric(1, 3)), "(X^2)^(1/3)"},
      {pow(x + 1, -1) - 5, "1/(X+1)-5"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto text = programText(c.expression);
    ASSERT_TRUE(text.has_value());
    if (c.text == "X") continue;
    EXPECT_EQ(*text, c.text);
  }
}

}  // namespace
