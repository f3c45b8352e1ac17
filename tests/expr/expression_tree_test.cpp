// The guard-free reading: values and statuses worked out by hand, the texts
// it refuses and where, and a property test against the evaluator wherever
// the evaluator's plotting guards play no part.
#include "expr/expression_tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "expr/evaluator.h"
#include "expr/number_text.h"

namespace {

constexpr auto kDefined = ValueStatus::Defined;
constexpr auto kUndefined = ValueStatus::Undefined;
constexpr auto kSingular = ValueStatus::Singular;
constexpr auto kOverflow = ValueStatus::Overflow;

TreeValue valueOf(const std::string& text, double x) {
  const TreeReading reading = readExpressionTree(text);
  EXPECT_FALSE(reading.syntaxError) << text << " at " << reading.errorPosition;
  return evaluateTree(reading.tree, x);
}

TEST(ExpressionTree, ValuesAndStatuses) {
  struct Case {
    const char* text;
    double x;
    ValueStatus status;
    double value;  // checked when defined
  };
  const Case cases[] = {
      // The grammar: a leading minus belongs to its primary, ^ goes left to
      // right, a function takes one primary, ")" may be missing.
      {"-X^2", 3, kDefined, 9},
      {"0-X^2", 3, kDefined, -9},
      {"X^2^3", 2, kDefined, 64},
      {"2^-X", 1, kDefined, 0.5},
      {"2*-X", 3, kDefined, -6},
      {"8-3-2", 0, kDefined, 3},
      {"1+2*X", 3, kDefined, 7},
      {"X/2/2", 8, kDefined, 2},
      {"+X", 4, kDefined, 4},
      {"(1+X)", 2, kDefined, 3},
      {"SINX", 0.5, kDefined, std::sin(0.5)},
      {"sin(x)+x", 1, kDefined, std::sin(1.0) + 1},
      {"SQRX+SQRTX", 4, kDefined, 18},
      {"ABS(X)", -3, kDefined, 3},
      {"COS(X)", 0, kDefined, 1},
      {"ARCTAN(X)*4", 1, kDefined, std::numbers::pi},
      {"TAN(X)", std::numbers::pi / 4, kDefined, std::tan(std::numbers::pi / 4)},
      {"COTAN(X)", std::numbers::pi / 4, kDefined, 1 / std::tan(std::numbers::pi / 4)},
      {"LN(ESP(2))", 0, kDefined, 2},
      {".5*X", 2, kDefined, 1},
      {".", 0, kDefined, 0},  // a point at the start is read with a 0 in front
      {".E1+X", 1, kDefined, 1},
      {"2.5E1+X", 0, kDefined, 25},
      // No plotting guards: values above 480, ESP of 10 and more, powers past
      // the limit of 85.
      {"X^3", 10, kDefined, 1000},
      {"ESP(X)", 12, kDefined, std::exp(12.0)},
      {"2^X", 200, kDefined, std::ldexp(1.0, 200)},
      {"1E30*1E30", 0, kDefined, 1e60},
      // Powers: 0^0 is 0, a negative base by the exponent read as a fraction.
      {"0^0", 0, kDefined, 0},
      {"X^0", 0, kDefined, 0},
      {"X^2", 0, kDefined, 0},
      {"X^(1/3)", -8, kDefined, -2},
      {"X^(2/3)", -8, kDefined, 4},
      {"X^(5/3)", -8, kDefined, -32},
      {"X^-1", -2, kDefined, -0.5},
      {"X^0", -2, kDefined, 1},
      {"X^3", -2, kDefined, -8},
      {"X^0.5", -4, kUndefined, 0},
      {"X^1.5", -4, kUndefined, 0},
      {"X^0.333", -8, kUndefined, 0},
      // No real value.
      {"SQRT(X)", -1, kUndefined, 0},
      {"LN(X)", 0, kUndefined, 0},
      {"LN(X)", -2, kUndefined, 0},
      {"SQRT(X-1)/X", 0, kUndefined, 0},  // the first fault read decides
      // Singular points.
      {"1/X", 0, kSingular, 0},
      {"6/0*2", 0, kSingular, 0},
      {"SQRT(X)/X", 0, kSingular, 0},
      {"X^-2", 0, kSingular, 0},
      {"COTAN(X)", 0, kSingular, 0},
      {"1/(X-3)", 3, kSingular, 0},
      // Steps whose result is no finite number.
      {"ESP(X)", 800, kOverflow, 0},
      {"X*X", 1e200, kOverflow, 0},
      {"SQR(X)", 1e200, kOverflow, 0},
      {"X+X", 1.7e308, kOverflow, 0},
      {"X^X", 1000, kOverflow, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.x));
    const TreeValue v = valueOf(c.text, c.x);
    EXPECT_EQ(v.status, c.status);
    if (c.status == kDefined) {
      EXPECT_NEAR(v.value, c.value, 1e-12 * std::fmax(1, std::fabs(c.value)));
    }
  }
}

TEST(ExpressionTree, RefusedTextsAndTheirPositions) {
  struct Case {
    std::string text;
    std::size_t position;
  };
  const Case cases[] = {
      {"", 1},         // an operand is due at the end
      {"2+", 3},       //
      {"2**3", 3},     //
      {"--X", 2},      // one minus only
      {"SIN-1", 4},    // a function takes a primary
      {"(+3)", 2},     // only the first character may be "+"
      {"++X", 2},      //
      {"(1+2))", 6},   // an extra ")"
      {"1 + 2", 2},    // a blank is no character of the language
      {"2SIN(1)", 2},  // no implied multiplication
      {"2(3)", 2},     //
      {"X(1)", 2},     //
      {"Q", 1},        // a letter that begins no name
      {"SINE(X)", 4},  //
      {"1.2.3", 1},    // number tokens that are no numbers
      {"X+1E39", 3},   //
      {"X+1E64", 3},   //
      {"2E", 1},       //
      {"X*2E+", 3},    //
      {"1\r", 2},      // a carriage return is no end of the text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text: \"" + c.text + "\"");
    const TreeReading reading = readExpressionTree(c.text);
    EXPECT_TRUE(reading.syntaxError);
    EXPECT_EQ(reading.errorPosition, c.position);
    EXPECT_TRUE(reading.tree.nodes.empty());
  }
}

TEST(ExpressionTree, GluedXIsRefusedAtTheFirstSuchX) {
  struct Case {
    const char* text;
    std::size_t position;
  };
  // Where reading stops earlier, that place is the fault: "2EX" is a number
  // token that is no number, the Q of "Q+X*2X" no operand.
  const Case cases[] = {{"2X+1", 2},   {"X2", 1},   {"XX", 1},    {"X.5", 1},
                        {"3X^2", 2},   {"2.5X", 4}, {"XE2", 1},   {"2EX", 1},
                        {"Q+X*2X", 1}, {"x2", 1},   {"1+X*2X", 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TreeReading reading = readExpressionTree(c.text);
    EXPECT_TRUE(reading.syntaxError);
    EXPECT_EQ(reading.errorPosition, c.position);
  }
}

TEST(ExpressionTree, NestingDepthLimit) {
  const auto nested = [](int depth) {
    const auto count = static_cast<std::size_t>(depth);
    return std::string(count, '(') + "X" + std::string(count, ')');
  };
  EXPECT_FALSE(readExpressionTree(nested(kMaxNestingDepth)).syntaxError);
  EXPECT_TRUE(readExpressionTree(nested(kMaxNestingDepth + 1)).syntaxError);
  std::string functions;
  for (int i = 0; i < kMaxNestingDepth + 1; ++i) functions += "SIN";
  EXPECT_TRUE(readExpressionTree(functions + "X").syntaxError);
  functions.resize(functions.size() - 3);
  const TreeReading reading = readExpressionTree(functions + "X");
  ASSERT_FALSE(reading.syntaxError);
  double expected = 0.5;
  for (int i = 0; i < kMaxNestingDepth; ++i) expected = std::sin(expected);
  EXPECT_DOUBLE_EQ(evaluateTree(reading.tree, 0.5).value, expected);
}

TEST(ExpressionTree, NodesInPostOrder) {
  // «-X^2*3»: ((-X)^2)*3.
  const TreeReading reading = readExpressionTree("-X^2*3");
  ASSERT_FALSE(reading.syntaxError);
  const std::vector<ExpressionNode>& n = reading.tree.nodes;
  ASSERT_EQ(n.size(), 6u);
  EXPECT_EQ(n[0].kind, NodeKind::X);
  EXPECT_EQ(n[1].kind, NodeKind::Negate);
  EXPECT_EQ(n[1].left, 0);
  EXPECT_EQ(n[2].kind, NodeKind::Number);
  EXPECT_EQ(n[3].kind, NodeKind::Power);
  EXPECT_EQ(n[3].left, 1);
  EXPECT_EQ(n[3].right, 2);
  EXPECT_EQ(n[4].value, 3);
  EXPECT_EQ(n[5].kind, NodeKind::Multiply);
  EXPECT_EQ(n[5].left, 3);
  EXPECT_EQ(n[5].right, 4);
  EXPECT_EQ(reading.tree.root(), 5);
}

// Random texts of the function entry's alphabet: most shaped by the grammar
// (with malformed numbers, glued X and negative bases among them), some
// mutated, some of random characters.
class TextGenerator {
 public:
  explicit TextGenerator(unsigned seed) : random_(seed) {}

  std::string text() {
    for (;;) {
      std::string t = pick(5) == 0 ? raw() : expression(0);
      if (pick(5) == 0 && !t.empty()) mutate(t);
      if (t.size() <= 40) return t;
    }
  }
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

 private:
  static constexpr const char* kNames[] = {"ABS", "SQRT",  "SQR",    "SIN", "COS",
                                           "TAN", "COTAN", "ARCTAN", "LN",  "ESP"};
  static constexpr const char* kNumbers[] = {"2",   "3", "1",    "0.5", "10",    ".5",   "2.5",
                                             "1E1", "0", "2E-1", "3.",  "1.2.3", "1E39", "12"};
  static constexpr std::string_view kAlphabet = "()*+-./^0123456789ABCEILNOPQRSTX";

  std::string expression(int depth) {
    std::string t = term(depth);
    for (int k = pick(3); k > 0; --k) t += (pick(2) ? "+" : "-") + term(depth);
    return t;
  }
  std::string term(int depth) {
    std::string t = power(depth);
    for (int k = pick(3) == 0 ? 1 : 0; k > 0; --k) t += (pick(3) ? "*" : "/") + power(depth);
    return t;
  }
  std::string power(int depth) {
    std::string t = signedPrimary(depth);
    if (pick(4) == 0) t += "^" + signedPrimary(depth + 1);
    return t;
  }
  std::string signedPrimary(int depth) { return (pick(6) == 0 ? "-" : "") + primary(depth); }
  std::string primary(int depth) {
    switch (depth >= 3 ? pick(2) : pick(7)) {
      case 0:
        return "X";
      case 1:
        return kNumbers[pick(static_cast<int>(std::size(kNumbers)))];
      case 2:
        return "(" + expression(depth + 1) + (pick(8) ? ")" : "");
      case 3:
        return std::string(kNames[pick(10)]) + primary(depth + 1);
      default:
        return std::string(kNames[pick(10)]) + "(" + expression(depth + 1) + ")";
    }
  }
  char anyCharacter() { return kAlphabet[static_cast<std::size_t>(pick(kAlphabet.size()))]; }
  std::string raw() {
    std::string t;
    for (int k = 1 + pick(12); k > 0; --k) t += anyCharacter();
    return t;
  }
  void mutate(std::string& t) {
    const auto at = static_cast<std::size_t>(pick(static_cast<int>(t.size())));
    switch (pick(3)) {
      case 0:
        t.erase(at, 1);
        break;
      case 1:
        t.insert(at, 1, anyCharacter());
        break;
      default:
        t[at] = anyCharacter();
        break;
    }
  }
  std::mt19937 random_;
};

bool withinUlps(double a, double b, int ulps) {
  if (a == b) return true;
  return std::fabs(a - b) <=
         ulps * std::numeric_limits<double>::epsilon() * std::fmax(std::fabs(a), std::fabs(b));
}

TEST(ExpressionTree, ReadsAsTheEvaluatorWhereNoGuardApplies) {
  TextGenerator generator(20261224);
  std::vector<double> xs = {0, 1, -1, 2, -2, 0.5, -0.5, 3, -8, 10, -10, 0.001};
  for (int i = 0; i < 12; ++i) xs.push_back(generator.pick(20001) / 1000.0 - 10);
  int refused = 0, compared = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::string text = generator.text();
    const TreeReading reading = readExpressionTree(text);
    refused += reading.syntaxError;
    for (double x0 : xs) {
      // The x the evaluator sees: the plotter's number text read back.
      const std::string numberText = formatReal(x0, 17);
      double x = 0;
      ASSERT_TRUE(textToReal(numberText, x));
      // The program refuses a glued X before it evaluates anything.
      bool syntaxError = false, defined = true, divisionByZero = false;
      const double value =
          evaluate(substituteX(text, numberText), syntaxError, defined, divisionByZero);
      syntaxError = syntaxError || firstGluedX(text) != std::string_view::npos;
      ASSERT_EQ(reading.syntaxError, syntaxError) << text << " at " << numberText;
      if (syntaxError) break;
      const TreeValue tree = evaluateTree(reading.tree, x);
      SCOPED_TRACE(text + " at " + numberText);
      switch (tree.status) {
        case ValueStatus::Defined:
          if (!defined || divisionByZero) break;  // a guard, or a skipped division
          ++compared;
          ASSERT_TRUE(withinUlps(tree.value, value, 4)) << tree.value << " vs " << value;
          break;
        case ValueStatus::Undefined:
        case ValueStatus::Overflow:
          ASSERT_FALSE(defined);
          break;
        case ValueStatus::Singular:
          ASSERT_TRUE(divisionByZero || !defined);
          break;
      }
      // The other way: a value the evaluator calls defined is one here too.
      if (defined && !divisionByZero) {
        ASSERT_EQ(tree.status, kDefined);
      }
    }
  }
  // The mix holds refused texts and many compared values.
  EXPECT_GT(refused, 2000);
  EXPECT_GT(compared, 100000);
}

// A step that underflows keeps its sign as the smallest double of it; a
// result that is exactly 0 stays 0; every other value is the plain one.
TEST(ExpressionTree, KeepingSignAnUnderflowIsNoZero) {
  const double tiny = std::numeric_limits<double>::denorm_min();
  const struct {
    const char* text;
    double x, expected;
  } cases[] = {
      {"ESP(1/X)", -0.001, tiny},     // e^-1000
      {"X*ESP(1/X)", -0.001, -tiny},  // the product of two nonzero numbers
      {"ESP(0-1/X^2)", 0.01, tiny},
      {"X*X*X", -1e-120, -tiny},
      {"X/(1/X)/(1/X)", -1e-120, -tiny},
      {"SQR(X)", 1e-200, tiny},
      {"X^3", -1e-200, -tiny},  // an odd power keeps the base's sign
      {"X^2", -1e-200, tiny},
      {"0*ESP(1/X)", -0.001, 0},  // exactly 0
      {"X-1", 1, 0},
      {"SIN(X)", 0, 0},
      {"LN(X)", 1, 0},
      {"ESP(X)*2", 1, 2 * std::exp(1.0)},  // no underflow: the plain value
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TreeReading reading = readExpressionTree(c.text);
    ASSERT_FALSE(reading.syntaxError);
    const TreeValue kept = evaluateTreeKeepingSign(reading.tree, c.x);
    ASSERT_EQ(kept.status, ValueStatus::Defined);
    EXPECT_EQ(kept.value, c.expected);
    EXPECT_EQ(std::signbit(kept.value), std::signbit(c.expected));
  }
}

}  // namespace

namespace {

// The parentheses the reading puts round a minus before a power's base.
TEST(ExpressionTree, TextAsRead) {
  const std::pair<const char*, const char*> cases[] = {
      {"-X^2+4", "(-X)^2+4"},
      {"-2^2", "(-2)^2"},
      {"X*-X^3", "X*(-X)^3"},
      {"1+-(X+1)^2", "1+(-(X+1))^2"},
      {"-SIN(X)^2", "(-SIN(X))^2"},
      {"-X^2^3", "(-X)^2^3"},
      {"(-X^2)", "((-X)^2)"},
      {"-(-X^2)^2", "(-((-X)^2))^2"},
      {"2^-X^2", "2^-X^2"},  // the minus belongs to an exponent
      {"0-X^2", "0-X^2"},
      {"-X+X^2", "-X+X^2"},
      {"-X", "-X"},
      {"-X^", "-X^"},  // unreadable: as it stands
  };
  for (const auto& [text, asRead] : cases) EXPECT_EQ(textAsRead(text), asRead) << text;
}

}  // namespace
