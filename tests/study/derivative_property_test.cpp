// Random readable functions: the first and second derivative texts the
// study prints, read by the program's own evaluator, give the slopes that
// central differences of the function show wherever both have a value and
// the function is smooth there.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "expr/evaluator.h"
#include "expr/expression_tree.h"
#include "expr/number_text.h"
#include "study/symbolic.h"

namespace {

constexpr int kFunctions = 1000;
// Points with short texts; negative ones reach the real roots.
constexpr double kPoints[] = {-2.4375, -1.3125, -0.6875, -0.1875, 0.3125, 0.8125, 1.4375, 2.5625};

const char* const kFunctionNames[] = {"SIN", "COS", "TAN",  "ARCTAN", "LN",
                                      "ESP", "SQR", "SQRT", "ABS",    "COTAN"};
const char* const kNumbers[] = {"2", "3", "0.5", "1.5", "4", "PI"};
const char* const kExponents[] = {"2", "3", "(1/3)", "(2/3)", "0.5", "-1", "X", "X^X"};

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}
  std::string expression(int depth) {
    const int kind = pick(depth > 2 ? 2 : 7);
    switch (kind) {
      case 0:
        return "X";
      case 1:
        return kNumbers[pick(std::size(kNumbers))];
      case 2:
        return expression(depth + 1) + "+" + expression(depth + 1);
      case 3:
        return expression(depth + 1) + "-" + expression(depth + 1);
      case 4:
        return expression(depth + 1) + "*" + expression(depth + 1);
      case 5:
        return "(" + expression(depth + 1) + ")/(" + expression(depth + 1) + ")";
      default:
        if (pick(2) == 0)
          return std::string(kFunctionNames[pick(std::size(kFunctionNames))]) + "(" +
                 expression(depth + 1) + ")";
        return "(" + expression(depth + 1) + ")^" + kExponents[pick(std::size(kExponents))];
    }
  }

 private:
  int pick(std::size_t n) {
    return std::uniform_int_distribution<int>(0, static_cast<int>(n) - 1)(random_);
  }
  std::mt19937 random_;
};

// The evaluator's value of a text at x (X replaced by the plotter's number
// text), when it has one within the evaluator's guards.
struct ProgramReading {
  std::string text;
  explicit ProgramReading(const std::string& t) : text(t) {
    EXPECT_FALSE(readExpressionTree(text).syntaxError) << text;
  }
  std::optional<double> operator()(double x) const {
    bool syntaxError = false, defined = true, divisionByZero = false;
    const double v =
        evaluate(substituteX(text, formatReal(x, 17)), syntaxError, defined, divisionByZero);
    EXPECT_FALSE(syntaxError) << text;
    if (syntaxError || !defined || divisionByZero) return std::nullopt;
    return v;
  }
};

// A central difference of g at x, when g is smooth enough there that two
// step sizes agree.
std::optional<double> slope(const std::function<std::optional<double>(double)>& g, double x) {
  const double h = 1e-4 * std::fmax(1, std::fabs(x));
  const auto a = g(x - h), b = g(x + h), c = g(x - h / 2), d = g(x + h / 2);
  if (!a || !b || !c || !d) return std::nullopt;
  const double wide = (*b - *a) / (2 * h), narrow = (*d - *c) / h;
  if (std::fabs(wide - narrow) > 1e-4 * std::fmax(1, std::fabs(narrow))) return std::nullopt;
  return narrow;
}

TEST(DerivativeProperty, PrintedDerivativesMatchCentralDifferences) {
  Generator generator(20261224);
  int compared = 0, unwritable = 0;
  for (int n = 0; n < kFunctions; ++n) {
    const std::string function = generator.expression(0);
    SCOPED_TRACE(function);
    const TreeReading reading = readExpressionTree(function);
    ASSERT_FALSE(reading.syntaxError);
    const auto f = ginacExpression(reading.tree);
    if (!f) continue;  // a constant part without a value
    // GiNaC has no derivative for a few forms such as 0^X (its log(0)).
    const auto d1 = derivativeOf(*f);
    if (!d1) continue;
    const auto d2 = derivativeOf(*d1);
    if (!d2) continue;
    // A complex constant (GiNaC's log(-2) in the derivative of (-2)^X,
    // which has no real values) cannot be written.
    const auto t1 = programText(*d1), t2 = programText(*d2);
    if (!t1 || !t2) {
      ++unwritable;
      continue;
    }
    SCOPED_TRACE(*t1 + "  |  " + *t2);
    const auto value = [&](double x) -> std::optional<double> {
      const TreeValue v = evaluateTree(reading.tree, x);
      if (v.status != ValueStatus::Defined) return std::nullopt;
      return v.value;
    };
    const ProgramReading first(*t1), second(*t2);
    for (double x : kPoints) {
      const auto expected1 = slope(value, x);
      const auto actual1 = first(x);
      if (expected1 && actual1) {
        ++compared;
        EXPECT_NEAR(*actual1, *expected1, 1e-4 * std::fmax(1, std::fabs(*expected1)))
            << "x = " << x;
      }
      const auto expected2 = slope(first, x);
      const auto actual2 = second(x);
      if (expected2 && actual2) {
        ++compared;
        EXPECT_NEAR(*actual2, *expected2, 1e-4 * std::fmax(1, std::fabs(*expected2)))
            << "x = " << x;
      }
    }
  }
  // Most functions have a value and a slope at most points.
  EXPECT_GT(compared, kFunctions * 4);
  EXPECT_LT(unwritable, kFunctions / 20);
}

}  // namespace
