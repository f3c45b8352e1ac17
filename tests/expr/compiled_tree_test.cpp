// The compiled tree against the tree walk it stands for: the same value, bit
// for bit, and the same status at every x, one point at a time and in
// blocks, in both readings of an underflow; a table of the cases where the
// order of the steps decides the status, and random functions whose parts
// repeat (so that parts worked out once are shared) at random x.
#include "expr/compiled_tree.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "expr/expression_tree.h"
#include "expr/natural_domain.h"

namespace {

struct Answer {
  std::uint64_t bits = 0;
  ValueStatus status = ValueStatus::Defined;
  bool operator==(const Answer&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Answer& a) {
  return out << std::bit_cast<double>(a.bits) << " (bits " << std::hex << a.bits << std::dec
             << ") status " << static_cast<int>(a.status);
}

Answer answer(TreeValue v) {
  return {std::bit_cast<std::uint64_t>(v.value), v.status};
}

TreeValue walk(const ExpressionTree& tree, double x, TreeUnderflow underflow) {
  return underflow == TreeUnderflow::KeepsSign ? evaluateTreeKeepingSign(tree, x)
                                               : evaluateTree(tree, x);
}

// Every x one at a time and all of them in one block, against the walk.
void expectSameAsWalk(const std::string& text, const std::vector<double>& xs) {
  const TreeReading reading = readExpressionTree(text);
  ASSERT_FALSE(reading.syntaxError) << text;
  for (const TreeUnderflow underflow : {TreeUnderflow::ToZero, TreeUnderflow::KeepsSign}) {
    const CompiledTree compiled = compileTree(reading.tree, underflow);
    std::vector<TreeValue> block(xs.size());
    evaluateCompiledTree(compiled, xs, block);
    for (std::size_t i = 0; i < xs.size(); ++i) {
      const Answer expected = answer(walk(reading.tree, xs[i], underflow));
      ASSERT_EQ(answer(evaluateCompiledTree(compiled, xs[i])), expected)
          << "«" << text << "» at x = " << xs[i] << ", underflow " << static_cast<int>(underflow);
      ASSERT_EQ(answer(block[i]), expected) << "«" << text << "» in a block at x = " << xs[i]
                                            << ", underflow " << static_cast<int>(underflow);
    }
  }
}

std::vector<double> someXs() {
  std::vector<double> xs = {0,
                            -0.0,
                            1,
                            -1,
                            2,
                            -2,
                            0.5,
                            -0.5,
                            1e-300,
                            -1e-300,
                            5e-324,
                            1e300,
                            -1e300,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN(),
                            1.5707963267948966,
                            3.141592653589793};
  // More than one column, across the binades of the whole powers.
  for (int i = -200; i <= 200; ++i) xs.push_back(i * 0.0537);
  for (int k = -140; k <= 140; k += 7) xs.push_back(std::ldexp(1.3, k));
  return xs;
}

// Whether some of the trees has a value <= 0 at x, by each tree's walk.
bool someWalkAtMostZero(const std::vector<ExpressionTree>& trees, double x) {
  bool some = false;
  for (const ExpressionTree& tree : trees) {
    const TreeValue v = evaluateTree(tree, x);
    some |= v.status == ValueStatus::Defined && v.value <= 0;
  }
  return some;
}

void expectSameTestOfTrees(const std::vector<ExpressionTree>& trees,
                           const std::vector<double>& xs) {
  const CompiledTrees compiled = compileTrees(trees);
  std::vector<std::uint8_t> block(xs.size());
  someValueAtMostZero(compiled, xs, block);
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const bool expected = someWalkAtMostZero(trees, xs[i]);
    ASSERT_EQ(someValueAtMostZero(compiled, xs[i]), expected) << "at x = " << xs[i];
    ASSERT_EQ(block[i] != 0, expected) << "in a block at x = " << xs[i];
  }
}

// Every part of the tree (the subtree of each node) read together.
void expectSameTestOfParts(const ExpressionTree& tree, const std::vector<double>& xs) {
  std::vector<ExpressionTree> parts;
  for (int i = 0; i <= tree.root(); ++i) parts.push_back(subtreeOf(tree, i));
  expectSameTestOfTrees(parts, xs);
}

// Trees read together: each tree's test is its own, whichever trees stand
// beside it (one without X and without a value leaves the others be).
TEST(CompiledTrees, SomeTreeAtMostZeroAsEachTreesWalk) {
  const char* const rows[][2] = {
      {"X", "LN(-1)"},          {"LN(-1)", "X"},        {"X-1", "SQRT(X)-2"},
      {"SQRT(X)-2", "1/(X-1)"}, {"X^X-2", "(X^X)^X-3"}, {"-X^2", "ESP(X)"},
      {"ESP(X)", "COTAN(X)"},   {"1/(X-X)+1", "2-X^3"}, {"0^(-1)*X", "X^(1/3)"},
  };
  for (const auto& row : rows) {
    std::vector<ExpressionTree> trees;
    for (const char* text : row) trees.push_back(readExpressionTree(text).tree);
    expectSameTestOfTrees(trees, someXs());
  }
}

// The status is the first step without a value in reading order: a part
// without X fails at its place, after the parts with X before it; a repeated
// part fails where it first stands.
TEST(CompiledTree, FirstStepWithoutValueDecidesAsInTheWalk) {
  const char* const texts[] = {
      "1/(X-X)+LN(-1)",
      "LN(-1)+1/(X-X)",
      "SQRT(X)+1/X",
      "1/X+SQRT(X)",
      "LN(X)*LN(X)+1/(X-1)",
      "1/(X-1)+LN(X)*LN(X)",
      "TAN(X)^2+TAN(X)",
      "ESP(1000*X)-ESP(1000*X)",
      "0^(-1)+X",
      "X+0^(-1)",
      "(X-2)^(-2)+SQRT(-X)",
      "COTAN(X)*0",
      "LN(0)",
      "3*PI+2",
      "-X^3+X^121-X^122",
      "(-X)^3*(-X)^2",
      "X^(2/3)+X^(1/3)-X^0.5",
      "X^X+X^X^X",
      "(X^2-1)^20/(X^2+3)^10",
      "ESP(-1000*X*X)*2",
      "1E-38^5*X*1E-38^5",
      "X*1E-38^8/1E38^2",
      "SQR(1E-38^5*X)",
      "ESP(-X^2)^50",
      "SIN(X)*COS(X)+SIN(X)/COS(X)",
      "ARCTAN(X)+ABS(-X)",
      "SQR(1E38^5*X)",
  };
  for (const char* text : texts) expectSameAsWalk(text, someXs());
}

// Random functions whose parts repeat, as derivatives' parts do.
struct TextMaker {
  std::mt19937_64& random;
  std::vector<std::string> parts;
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

  std::string number() {
    static const char* const numbers[] = {"2",   "3", "0.5", "0",    "480",   "10",   "1E2",
                                          "1.5", "7", "121", "122",  "1E-38", "1E38", "0.333",
                                          "4",   "6", "85",  "1000", "2E-3",  "1E-30"};
    return numbers[pick(std::size(numbers))];
  }
  std::string primary(int depth) {
    static const char* const names[] = {"ABS", "SQRT",  "SQR",    "SIN", "COS",
                                        "TAN", "COTAN", "ARCTAN", "LN",  "ESP"};
    const int kind = depth > 4 ? pick(2) : pick(6);
    std::string made;
    switch (kind) {
      case 0:
        return "X";
      case 1:
        return number();
      case 2:
        made = "(" + expression(depth + 1) + ")";
        break;
      case 3:
        if (!parts.empty()) return parts[static_cast<std::size_t>(pick(parts.size()))];
        return "X";
      default:
        made = names[pick(10)] + primary(depth + 1);
        break;
    }
    parts.push_back(made);
    return made;
  }
  std::string expression(int depth) {
    static const char operators[] = "+-*/^";
    std::string text = (pick(5) == 0 ? "-" : "") + primary(depth);
    const int more = depth > 3 ? pick(2) : pick(4);
    for (int i = 0; i < more; ++i)
      text += operators[pick(5)] + std::string(pick(5) == 0 ? "-" : "") + primary(depth);
    return text;
  }
  std::string text() {
    parts.clear();
    return expression(0);
  }
};

TEST(CompiledTree, SameAsTheWalkForRandomFunctionsWithRepeatedParts) {
  std::mt19937_64 random(2027);
  TextMaker maker{random, {}};
  std::uniform_real_distribution<double> uniform(-12, 12);
  std::uniform_real_distribution<double> exponent(-30, 30);
  int read = 0;
  int shared = 0;
  for (int f = 0; f < 6000; ++f) {
    const std::string text = maker.text();
    const TreeReading reading = readExpressionTree(text);
    if (reading.syntaxError) continue;
    ++read;
    const CompiledTree compiled = compileTree(reading.tree, TreeUnderflow::ToZero);
    shared += compiled.registers < reading.tree.nodes.size();
    std::vector<double> xs;
    for (int i = 0; i < 70; ++i) xs.push_back(uniform(random));
    for (int i = 0; i < 10; ++i)
      xs.push_back(std::copysign(std::pow(10.0, exponent(random)), uniform(random)));
    for (const double x : {0.0, 1.0, -1.0, 2.0, -0.5}) xs.push_back(x);
    expectSameAsWalk(text, xs);
    if (testing::Test::HasFatalFailure()) return;
    expectSameTestOfParts(reading.tree, xs);
    if (testing::Test::HasFatalFailure()) return;
  }
  // The texts are read and their repeated parts are shared, mostly.
  EXPECT_GT(read, 5000);
  EXPECT_GT(shared, 3000);
}

// The natural domain's reading of a function on its compiled trees: a
// variable exponent's base <= 0 has no value, else the walk's value.
TEST(CompiledTree, NaturalValueIsTheWalks) {
  const char* const texts[] = {"X^X",         "(X-1)^X*(X+2)^(1/X)", "X^X^X-2",
                               "LN(X)/(X-1)", "SQRT(X^2-4)^(X/3)",   "TAN(X)^X+COTAN(X)"};
  for (const char* text : texts) {
    const ExpressionTree tree = readExpressionTree(text).tree;
    const DomainReading reading = domainReading(tree);
    for (const double x : someXs()) {
      TreeValue expected = evaluateTree(tree, x);
      for (const ExpressionTree& base : reading.variableExponentBases) {
        const TreeValue b = evaluateTree(base, x);
        if (b.status == ValueStatus::Defined && b.value <= 0)
          expected = {0, ValueStatus::Undefined};
      }
      ASSERT_EQ(answer(naturalValue(reading, x)), answer(expected)) << text << " at " << x;
    }
  }
}

// A tree larger than the registers kept on the stack, and the empty tree of
// a failed reading, which has no value anywhere.
TEST(CompiledTree, LargeAndEmptyTrees) {
  std::string text = "X";
  for (int i = 0; i < 300; ++i) text = "SIN(" + text + ")*" + std::to_string(i % 7 + 1) + "+X";
  expectSameAsWalk(text, someXs());
  const CompiledTree empty = compileTree(ExpressionTree{}, TreeUnderflow::ToZero);
  EXPECT_EQ(evaluateCompiledTree(empty, 1.0).status, ValueStatus::Undefined);
  std::vector<TreeValue> out(3);
  evaluateCompiledTree(empty, std::vector<double>{1, 2, 3}, out);
  for (const TreeValue& v : out) EXPECT_EQ(v.status, ValueStatus::Undefined);
}

}  // namespace
