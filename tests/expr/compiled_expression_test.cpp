// The compiled form against the text path it stands for (the number text of
// x put in for every X, then evaluate): which texts get a program, the value
// of the number text read back, and a property test over random functions
// of the function entry's characters at random x and at the x of traces.
#include "expr/compiled_expression.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "expr/evaluator.h"
#include "expr/number_text.h"

namespace {

struct Answer {
  std::uint64_t bits = 0;
  bool syntaxError = false;
  bool defined = true;
  bool divisionByZero = false;
  bool operator==(const Answer&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Answer& a) {
  return out << std::bit_cast<double>(a.bits) << " (bits " << std::hex << a.bits << std::dec
             << ") syntaxError " << a.syntaxError << " defined " << a.defined << " divisionByZero "
             << a.divisionByZero;
}

Answer compact(const CompiledExpression& compiled, double x, bool start = true) {
  Answer a{0, !start, start, !start};
  a.bits = std::bit_cast<std::uint64_t>(
      evaluateCompiled(compiled, x, a.syntaxError, a.defined, a.divisionByZero));
  return a;
}

Answer reference(const std::string& text, double x, bool start = true) {
  Answer a{0, !start, start, !start};
  a.bits = std::bit_cast<std::uint64_t>(
      evaluateSubstituted(text, x, a.syntaxError, a.defined, a.divisionByZero));
  return a;
}

Answer inBlock(const PointValue& point) {
  return {std::bit_cast<std::uint64_t>(point.value), point.syntaxError, point.defined,
          point.divisionByZero};
}

// The x of a trace: start + step / 2, then step more before each point, up to
// the first x beyond the end, as the plotter makes them.
std::vector<double> traceXs(double start, double end, double step) {
  std::vector<double> xs;
  double x = start + step / 2;
  do {
    x += step;
    xs.push_back(x);
  } while (x <= end);
  return xs;
}

TEST(CompiledExpression, WhichTextsGetAProgram) {
  struct Case {
    const char* text;
    bool usable;
  };
  const Case cases[] = {
      {"X", true},        {"SIN(X)*LN(X)", true},
      {"-X^2", true},     {"SINX", true},
      {"(X+1)", true},    {"+X", true},
      {"2^3", true},      {"1/0", true},
      {"2X+1", false},    {"X2", false},
      {"XX", false},      {"x+1", false},
      {"X+", false},      {"", false},
      {"2**X", false},    {"SIN(X))", false},
      {"1.2.3+X", false}, {"X B", false},
      {"SINE(X)", false}, {"(+X)", false},
      {"(X+1", false},    {"PI*X", true},
      {"2PI*X", false},   {"PIX", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compileExpression(c.text).usable, c.usable) << c.text;
  }
  // A text as long as the nesting limit goes by the text: the parentheses
  // round a negative number could pass the limit.
  const auto pairs = static_cast<std::size_t>(kMaxNestingDepth - 2) / 2;
  const std::string deep = std::string(pairs, '(') + "X" + std::string(pairs, ')');
  ASSERT_EQ(deep.size() + 1, static_cast<std::size_t>(kMaxNestingDepth));
  EXPECT_TRUE(compileExpression(deep).usable);
  EXPECT_FALSE(compileExpression("(" + deep + ")").usable);
}

// Texts the program is not used for still answer as the text does.
TEST(CompiledExpression, TextsWithoutAProgramAnswerByTheText) {
  struct Case {
    const char* text;
    double x;
    bool syntaxError;
  };
  const Case cases[] = {
      {"x+1", 1, true}, {"X+", 2, true}, {"2X+1", 1, false}, {"SIN(X))", 1, true}};
  for (const Case& c : cases) {
    const CompiledExpression compiled = compileExpression(c.text);
    const Answer a = compact(compiled, c.x);
    EXPECT_EQ(a.syntaxError, c.syntaxError) << c.text;
    EXPECT_EQ(a, reference(c.text, c.x)) << c.text;
    PointValue point;
    evaluateCompiledBlock(compiled, std::span(&c.x, 1), std::span(&point, 1));
    EXPECT_EQ(inBlock(point), a) << c.text;
  }
}

// The number text read back as the evaluator reads it: textToReal of the
// number text, with the parentheses' minus in front.
double readBack(double x) {
  const std::string text = formatReal(x, 17);
  double value = 0;
  EXPECT_TRUE(textToReal(text, value)) << text;
  return value;
}

TEST(CompiledExpression, SubstitutedValueIsTheNumberTextReadBack) {
  std::mt19937_64 random(15);
  std::uniform_real_distribution<double> exponent(-14, 31);
  std::uniform_real_distribution<double> uniform(-1, 1);
  for (int i = 0; i < 200000; ++i) {
    const double x = std::copysign(std::pow(10.0, exponent(random)), uniform(random));
    double value = 0;
    if (!substitutedValue(x, value)) continue;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(readBack(x))) << x;
  }
  // Ties of the eleventh digit, decimal halves of the sixth, zero and the
  // values the text holds only in a form out of reach.
  const double ties[] = {1.00000000005, -2.00000000015, 0.12345678905, 123.456789015,
                         0.0000005,     -0.0000015,     2.5e-7,        -0.0,
                         0.0,           1e-13,          9.99999999995, 99999999999.5};
  for (const double x : ties) {
    double value = 0;
    if (!substitutedValue(x, value)) continue;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(readBack(x))) << x;
  }
  double value = 0;
  EXPECT_FALSE(substitutedValue(NAN, value));
  EXPECT_FALSE(substitutedValue(INFINITY, value));
  EXPECT_FALSE(substitutedValue(1e40, value));
}

// Random texts of the function entry's characters, mostly well formed (so
// that most get a program), with stray characters now and then.
struct TextMaker {
  std::mt19937_64& random;
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

  std::string number() {
    static const char* const numbers[] = {
        "2",   "3",    "0.5",   ".5",   "5.", "1E2", "2E-3",  "0", "480", "10",  "85",
        "1.5", "1000", "0.333", "1E38", "1.", "7",   "1E-38", "4", "6",   "121", "122"};
    return numbers[pick(sizeof numbers / sizeof numbers[0])];
  }
  std::string primary(int depth) {
    static const char* const names[] = {"ABS", "SQRT",  "SQR",    "SIN", "COS",
                                        "TAN", "COTAN", "ARCTAN", "LN",  "ESP"};
    const int kind = depth > 4 ? pick(2) : pick(5);
    switch (kind) {
      case 0:
        return "X";
      case 1:
        return number();
      case 2:
        return "(" + expression(depth + 1) + (pick(8) == 0 ? "" : ")");
      default:
        return names[pick(10)] + primary(depth + 1);
    }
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
    static const std::string alphabet = "()*+-/^.0123456789ABCEILNOPQRSTX";
    std::string t = (pick(20) == 0 ? "+" : "") + expression(0);
    if (pick(6) == 0) {
      const std::size_t at = static_cast<std::size_t>(pick(static_cast<int>(t.size()) + 1));
      t.insert(at, 1, alphabet[static_cast<std::size_t>(pick(static_cast<int>(alphabet.size())))]);
    }
    if (pick(10) == 0 && !t.empty())
      t.erase(static_cast<std::size_t>(pick(static_cast<int>(t.size()))), 1);
    return t;
  }
};

TEST(CompiledExpression, SameAnswerAsTheTextForRandomFunctionsAndX) {
  std::mt19937_64 random(2026);
  TextMaker maker{random};
  // The x of the base view and of a few other views, traced as the plotter does.
  std::vector<double> grid = traceXs(-10, 10, 0.01);
  for (const double x : traceXs(-1.2345, 1.3, 0.00125)) grid.push_back(x);
  for (const double x : traceXs(-1000, 1000, 1)) grid.push_back(x);
  for (const double x : traceXs(-0.001, 0.001, 0.000001)) grid.push_back(x);
  for (const double x : traceXs(-3, 3, 0.03)) grid.push_back(x);
  std::uniform_int_distribution<std::size_t> gridPoint(0, grid.size() - 1);
  std::uniform_real_distribution<double> uniform(-12, 12);
  std::uniform_real_distribution<double> exponent(-12, 12);
  const double special[] = {0, -0.0, 1, -1, 0.5, -0.5, 2, -2, -8, 1e-7, -1e-7, 0.0000005};

  int usable = 0;
  long compared = 0;
  const int functions = 20000;
  for (int f = 0; f < functions; ++f) {
    const std::string text = maker.text();
    const CompiledExpression compiled = compileExpression(text);
    usable += compiled.usable;
    std::vector<double> xs;
    for (int i = 0; i < 12; ++i) xs.push_back(grid[gridPoint(random)]);
    for (int i = 0; i < 4; ++i) xs.push_back(uniform(random));
    for (int i = 0; i < 4; ++i)
      xs.push_back(std::copysign(std::pow(10.0, exponent(random)), uniform(random)));
    xs.push_back(special[static_cast<std::size_t>(f) % std::size(special)]);
    std::vector<PointValue> points(xs.size());
    evaluateCompiledBlock(compiled, xs, points);
    for (std::size_t i = 0; i < xs.size(); ++i) {
      const double x = xs[i];
      const bool start = (compared & 7) != 0;
      ASSERT_EQ(compact(compiled, x, start), reference(text, x, start))
          << "«" << text << "» at x = " << x;
      ASSERT_EQ(inBlock(points[i]), reference(text, x))
          << "«" << text << "» in a block at x = " << x;
      ++compared;
    }
  }
  // The test means something only if most texts do get a program.
  EXPECT_GT(usable, functions / 2);
}

// The plotter's functions over every x of the base view, in one block and
// point by point.
TEST(CompiledExpression, SameAnswerOverTheBaseView) {
  const char* const texts[] = {"SIN(X)*LN(X)", "X^3-2*X", "SQRT(ABS(X))+COS(X)/X",
                               "-X",           "SINX",    "X^(1/3)",
                               "X^0.5",        "1/X",     "TAN(X)",
                               "ESP(X)^2",     "X^X",     "(-2)^X"};
  for (const char* text : texts) {
    const CompiledExpression compiled = compileExpression(text);
    ASSERT_TRUE(compiled.usable) << text;
    const std::vector<double> xs = traceXs(-10, 10, 0.01);
    std::vector<PointValue> points(xs.size());
    evaluateCompiledBlock(compiled, xs, points);
    for (std::size_t i = 0; i < xs.size(); ++i) {
      const Answer expected = reference(text, xs[i]);
      ASSERT_EQ(compact(compiled, xs[i]), expected) << text << " at " << xs[i];
      ASSERT_EQ(inBlock(points[i]), expected) << text << " in a block at " << xs[i];
    }
  }
}

}  // namespace

// The plotter's block over xs, each point against the text path.
void expectBlockIsTheText(const char* text, const std::vector<double>& xs) {
  const CompiledExpression compiled = compileExpression(text);
  ASSERT_TRUE(compiled.usable) << text;
  std::vector<PointValue> points(xs.size());
  evaluateCompiledBlock(compiled, xs, points);
  for (std::size_t i = 0; i < xs.size(); ++i)
    ASSERT_EQ(inBlock(points[i]), reference(text, xs[i]))
        << "«" << text << "» in a block at x = " << xs[i] << " (point " << i << ")";
}

// A block may work out a whole power without pow where the answer is shown
// to be pow's own. Over bases of every size (inside the power limit, across
// the edge of its quick test, and beyond it) and with bases that use all 53
// bits, every point of a block is still the text path's answer.
TEST(CompiledExpression, SquaresAndCubesInABlockAreTheTextsAnswers) {
  const char* const texts[] = {"X^2",       "X^3",         "-X^3",      "(X/7)^3",
                               "(X+1/3)^2", "ESP(X/3)^3",  "2^X^3",     "(X^3)^3",
                               "(1/X)^2",   "(X-0.1)^3^2", "(X*X)^2/X", "SQRT(ABS(X))^3"};
  std::mt19937_64 random(15);
  std::uniform_real_distribution<double> mantissa(1, 10);
  std::uniform_int_distribution<int> decade(-20, 20);
  std::vector<double> xs = traceXs(-10, 10, 0.01);
  for (const double x : traceXs(-0.001, 0.001, 0.000001)) xs.push_back(x);
  while (xs.size() < 40000) {
    const double x = mantissa(random) * std::pow(10.0, decade(random));
    xs.push_back(random() & 1 ? -x : x);
  }
  for (const char* text : texts) expectBlockIsTheText(text, xs);
}

// Bases for the exponent n: the edges of every binade the quick test of the
// power limit may take for n (2^k and its neighbours), the edge of the limit
// itself (|n ln b| = 85), random bases of those binades with all 53 bits,
// and a trace through [-2, 2], each with both signs.
std::vector<double> wholePowerBases(int n, std::mt19937_64& random) {
  std::vector<double> bases = traceXs(-2, 2, 0.001);
  std::uniform_real_distribution<double> unit(1, 2);
  const int largest = static_cast<int>(85 / (n * 0.6931471805599453)) + 2;
  for (int k = -largest; k <= largest; ++k) {
    const double edge = std::ldexp(1.0, k);
    bases.push_back(edge);
    bases.push_back(std::nextafter(edge, 0.0));
    bases.push_back(std::nextafter(edge, 1e300));
    for (int i = 0; i < 40; ++i) bases.push_back(std::ldexp(unit(random), k));
  }
  for (const double limit : {std::exp(85.0 / n), std::exp(-85.0 / n)}) {
    double below = limit;
    double above = limit;
    for (int ulps = 0; ulps < 8; ++ulps) {
      bases.push_back(below = std::nextafter(below, 0.0));
      bases.push_back(above = std::nextafter(above, 1e300));
    }
  }
  const std::size_t positive = bases.size();
  for (std::size_t i = 0; i < positive; ++i) bases.push_back(-bases[i]);
  return bases;
}

// Every whole exponent from 1 to 121 goes without pow where it can, the
// exponents beyond by pow; products, quotients and sums round them keep
// their own steps. Each point is the text path's answer.
TEST(CompiledExpression, WholePowersInABlockAreTheTextsAnswers) {
  std::mt19937_64 random(26);
  std::vector<int> exponents;
  for (int n = 1; n <= 24; ++n) exponents.push_back(n);
  for (const int n : {31, 32, 33, 47, 63, 64, 65, 85, 100, 120, 121, 122, 130})
    exponents.push_back(n);
  for (const int n : exponents) {
    const std::vector<double> bases = wholePowerBases(n, random);
    const std::string power = std::to_string(n);
    expectBlockIsTheText(("X^" + power).c_str(), bases);
    expectBlockIsTheText(("-X^" + power + "*3").c_str(), bases);
    expectBlockIsTheText(("(X/3)^" + power + "-X").c_str(), bases);
    expectBlockIsTheText(("X^" + power + "/(X^2+1)").c_str(), bases);
  }
  const char* const texts[] = {"(X^4-3*X^3+2*X-1)/(X^2+1)",
                               "X^(2*2)",
                               "X^4.0",
                               "X^1E1",
                               "(-X)^7",
                               "(1/X)^5",
                               "ESP(X/3)^9",
                               "SQRT(ABS(X))^5",
                               "X^0",
                               "X^-4",
                               "X^(1/2)^-2"};
  const std::vector<double> bases = wholePowerBases(5, random);
  for (const char* text : texts) expectBlockIsTheText(text, bases);
}

// A block reads the number texts of a column with the power of ten of its
// first point. Traces across the edges of decades (and of the eleven digits'
// range, near 1E11 and 1E-12), where the points of one column need different
// powers or round to the next one, still read each x as its text.
TEST(CompiledExpression, BlocksAcrossDecadesReadEachXAsItsText) {
  std::vector<double> xs;
  const double edges[] = {1e-12, 1e-5, 0.1, 1, 10, 100, 1e5, 1e10, 1e11, 1e12};
  for (const double edge : edges) {
    for (const double step : {edge * 1e-12, edge * 1e-10, edge / 64, edge * 0.37}) {
      for (const double x : traceXs(edge - 40 * step, edge + 40 * step, step)) {
        xs.push_back(x);
        xs.push_back(-x);
      }
    }
    // The eleven nines that round up to the next power of ten, and 1E10
    // reached from below.
    for (const double centre : {edge * 0.999999999995, edge}) {
      double below = centre;
      double above = centre;
      for (int ulps = 0; ulps < 4; ++ulps) {
        xs.push_back(below = std::nextafter(below, 0.0));
        xs.push_back(above = std::nextafter(above, 1e300));
      }
      xs.push_back(centre);
    }
  }
  for (const char* text : {"X", "-X", "X*7"}) expectBlockIsTheText(text, xs);
}
