// grafelio integrate EXPR A B, run as a user runs it: the status text of the
// integral, its refusals, and its texts for textbook integrals against their
// closed forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "tests/common/run_command.h"

namespace {

CommandOutcome integrate(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"integrate"};
  all.insert(all.end(), args.begin(), args.end());
  return runGrafelio(all);
}

const std::string kXFromZeroToOne =
    "L'integrale tra   0.0 e   1.0 vale:  0.50  Premere un tasto...\n";
const std::string kIndeterminate = "L'integrale e' indeterminato. Premere un tasto...\n";

// A function over [a, b] and the text F7 shows for it.
struct Case {
  const char* expr;
  double a, b;
  std::string expected;
};

// Each case through the command, its bounds written as %g writes them.
template <std::size_t N>
void expectIntegrals(const Case (&cases)[N]) {
  for (const Case& c : cases) {
    char a[32], b[32];
    std::snprintf(a, sizeof a, "%g", c.a);
    std::snprintf(b, sizeof b, "%g", c.b);
    SCOPED_TRACE(std::string(c.expr) + " from " + a + " to " + b);
    const CommandOutcome outcome = integrate({c.expr, a, b});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, c.expected);
  }
}

TEST(IntegrateCommand, PrintsTheStatusText) {
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  const Case cases[] = {
      {{"X", "0", "1"}, kXFromZeroToOne},
      {{"X", "1", "0"}, kXFromZeroToOne},
      {{" x ", "0", "1"}, kXFromZeroToOne},  // as the function entry stores it
      {{"X", "-0", "1.0"}, kXFromZeroToOne},
      {{"1/SQR(X)", "-1", "1"}, kIndeterminate},
      {{"1/sqr(x)", "1", "-1"}, kIndeterminate},
      // -0.00095 by the closed form: a small negative value keeps its sign.
      {{"X", "-0.1", "0.09"}, "L'integrale tra  -0.1 e   0.1 vale: -0.00  Premere un tasto...\n"},
      // Typed forms: 2 pi x over [0, 1] is pi, |x| over [-1, 1] is 1, sin
      // over [0, 3.14159] is 2 (to the digits shown), 0.5 over [0, 1] is 0.5.
      {{"2*pi*x", "0", "1"}, "L'integrale tra   0.0 e   1.0 vale:  3.14  Premere un tasto...\n"},
      {{"|x|", "-1", "1"}, "L'integrale tra  -1.0 e   1.0 vale:  1.00  Premere un tasto...\n"},
      {{"sen(x)", "0", "3.14159"},
       "L'integrale tra   0.0 e   3.1 vale:  2.00  Premere un tasto...\n"},
      {{"0,5", "0", "1"}, "L'integrale tra   0.0 e   1.0 vale:  0.50  Premere un tasto...\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args[2]);
    const CommandOutcome outcome = integrate(c.args);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, c.expected);
    EXPECT_EQ(outcome.err, "");
  }
}

const std::string kNotDefined =
    "L'integrale non esiste (funzione non definita). Premere un tasto...\n";
const std::string kImprecise = "Integrale: precisione non raggiunta. Premere un tasto...\n";

// The status text of a value, from the closed form: printf's fixed forms,
// the value cut to 8 characters as the status row shows it.
std::string valueText(double a, double b, double exact) {
  char lower[16], upper[16], value[32];
  std::snprintf(lower, sizeof lower, "%5.1f", a);
  std::snprintf(upper, sizeof upper, "%5.1f", b);
  std::snprintf(value, sizeof value, "%5.2f", exact);
  return "L'integrale tra " + std::string(lower).substr(0, 5) + " e " +
         std::string(upper).substr(0, 5) + " vale: " + std::string(value).substr(0, 8) +
         "  Premere un tasto...\n";
}

// Constants from the closed forms: Si(1), Si(pi), Shi(1), and the integral
// of COS(X)/SQRT(X) over 0..1, sqrt(2 pi) C(sqrt(2/pi)) with the Fresnel C.
constexpr double kSi1 = 0.9460830703671830;
constexpr double kSiPi = 1.8519370519824662;
constexpr double kShi1 = 1.0572508753757286;
constexpr double kCosOverRoot = 1.8090484758005438;

TEST(IntegrateCommand, TextbookIntegrals) {
  const double e = std::exp(1.0), pi = std::acos(-1.0);
  const auto atanF = [](double x) { return x * std::atan(x) - std::log(1 + x * x) / 2; };
  const Case cases[] = {
      // Polynomials, odd functions over symmetric ranges, an empty range.
      {"X^2", 0, 10, valueText(0, 10, 1000.0 / 3)},
      {"X^2", -2, 3, valueText(-2, 3, 35.0 / 3)},
      {"X^3-2*X", -2, 2.5, valueText(-2, 2.5, 3.515625)},
      {"X^3", -7, 7, valueText(-7, 7, 0)},
      {"X^4", -4, 4, valueText(-4, 4, 409.6)},
      {"SIN(X)", -3, 3, valueText(-3, 3, 0)},
      {"X^(1/3)", -8, 8, valueText(-8, 8, 0)},
      {"ESP(X)", 6, 6, valueText(6, 6, 0)},
      // Values the plotting guards once dropped.
      {"X^3", 0, 10, valueText(0, 10, 2500)},
      {"100*X", 0, 10, valueText(0, 10, 5000)},
      {"ESP(X)", 0, 6, valueText(0, 6, std::pow(e, 6) - 1)},
      {"ESP(X)", 0, 12, valueText(0, 12, std::pow(e, 12) - 1)},  // «162753.7»
      {"1/X^2", 0.01, 1, valueText(0.01, 1, 99)},
      {"1E10*X", 0, 14, "L'integrale tra   0.0 e  14.0 vale: 9.80E+11  Premere un tasto...\n"},
      {"-1E10*X", 0, 14, "L'integrale tra   0.0 e  14.0 vale: -9.8E+11  Premere un tasto...\n"},
      // Large smooth values and maxima are no poles. «-X^2» is (-X)^2: the
      // integral of ESP(X^2) over 0..4 is the sum of 4^(2n+1) / (n! (2n+1)).
      {"ESP(-X^2)", -4, 4, valueText(-4, 4, 2 * 1149400.6345899303)},  // «2298801.»
      {"1E7*SIN(X)", 0, 3, valueText(0, 3, 1e7 * (1 - std::cos(3.0)))},
      // Smooth functions.
      {"X*SIN(X)", -15.9, 15.9,
       valueText(-15.9, 15.9, 2 * (std::sin(15.9) - 15.9 * std::cos(15.9)))},
      {"ARCTAN(X)", -3, 7, valueText(-3, 7, atanF(7) - atanF(-3))},
      {"1/X", 1, 10, valueText(1, 10, std::log(10.0))},
      {"SQRT(X+1)", 0, 8, valueText(0, 8, 2.0 / 3 * 27 - 2.0 / 3)},
      {"ABS(X)", -3, 2, valueText(-3, 2, 6.5)},
      // Integrable singularities at an end or inside.
      {"1/SQRT(X)", 0, 1, valueText(0, 1, 2)},
      {"X^-0.9", 0, 1, valueText(0, 1, 10)},
      {"LN(X)", 0, 1, valueText(0, 1, -1)},
      {"LN(ABS(X))", -1, 1, valueText(-1, 1, -2)},
      {"1/SQRT(1-X^2)", -1, 1, valueText(-1, 1, pi)},
      {"COS(X)/SQRT(X)", 0, 1, valueText(0, 1, kCosOverRoot)},
      // Removable singularities.
      {"X/X", -1, 1, valueText(-1, 1, 2)},
      {"SIN(X)/X", -1, 1, valueText(-1, 1, 2 * kSi1)},
      {"SIN(X)/X", 0, 3.14159, valueText(0, 3.14159, kSiPi)},
      {"(1-COS(X))/X^2", -1, 1, valueText(-1, 1, 2 * (kSi1 - (1 - std::cos(1.0))))},
      {"(ESP(X)-1)/X", -1, 1, valueText(-1, 1, 2 * kShi1)},
      // Divergent: poles at a sample, between samples, hidden in TAN and
      // COTAN, odd ones over symmetric ranges.
      {"1/SQR(X)", -1, 1, kIndeterminate},
      {"1/(X-3)", 0, 4, kIndeterminate},
      {"2/X", -1, 1, kIndeterminate},
      {"100/X^2", -1, 1, kIndeterminate},
      {"1/(X^2-2)", 0, 2, kIndeterminate},
      {"1/(X-0.0005)^2", -1, 1, kIndeterminate},
      {"COTAN(X)", 0, 1, kIndeterminate},
      {"TAN(X)", 0, 3, kIndeterminate},
      // 6.89 COS(...) crosses 0, PI and 2 PI (and their negatives) many
      // times over the range, each a simple pole of COTAN (the case once
      // stopped the sanitizer build on a tanh-sinh assertion).
      {"COTAN(6.89*COS(ESP(X+SIN(13.30))))", 12.77, 13.33, kIndeterminate},
      // No value on a stretch of the range.
      {"SQRT(X)", -4, 4, kNotDefined},
      {"LN(-1-SQR(X))", -2, 2, kNotDefined},
      // Too fast an oscillation for the digits shown.
      {"SIN(1E6*X)", 0, 15, kImprecise},
  };
  expectIntegrals(cases);
}

// Singular points at an end that lies 0.5 or more from 0, where tanh-sinh's
// abscissae next to that end once rounded onto it (an assertion of the
// library in a Debug build), against their closed forms.
TEST(IntegrateCommand, SingularEndsAwayFromZero) {
  struct Case {
    const char* expr;
    double a, b, exact;
  };
  const double root8 = std::sqrt(8.0);
  const Case cases[] = {
      {"1/SQRT(X-1)", 1, 2, 2},
      {"1/SQRT(5-X)", 3, 5, root8},
      {"1/SQRT(ABS(X+3))", -5, -3, root8},
      {"1/SQRT(ABS(X+3))", -3, -1, root8},
      {"LN(X-1)", 1, 3, 2 * std::log(2.0) - 2},
      {"LN(ABS(X-2))", 1, 3, -2},
      {"ABS(X-7)^-0.5", 6, 8, 4},
      {"ABS(X+9)^(-0.75)", -10, -9, 4},
  };
  for (const Case& c : cases) {
    char a[32], b[32];
    std::snprintf(a, sizeof a, "%g", c.a);
    std::snprintf(b, sizeof b, "%g", c.b);
    SCOPED_TRACE(std::string(c.expr) + " from " + a + " to " + b);
    const CommandOutcome outcome = integrate({c.expr, a, b});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, valueText(c.a, c.b, c.exact));
  }
}

// Integrals that stopped the sanitizer build on that assertion: they end
// with one of the tool's status texts.
TEST(IntegrateCommand, OscillatingSingularitiesEndWithAStatusText) {
  const std::vector<std::vector<std::string>> cases = {
      {"ABS(SIN(1/(X*X)))", "-5", "5"},
      {"ABS(SIN(1/(X*X)))", "-5", "0"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0] + " " + args[1] + " " + args[2]);
    const CommandOutcome outcome = integrate(args);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_TRUE(outcome.out.rfind("L'integrale tra ", 0) == 0 || outcome.out == kImprecise)
        << outcome.out;
    EXPECT_EQ(outcome.err, "");
  }
}

// The hard cases and their neighbours, against closed forms: peaks
// narrower than the samples' spacing would suggest, tall finite peaks,
// exponents near -1, logarithmic singularities, odd roots across 0 (their
// cusp inside the range), undefined stretches narrower than the samples.
TEST(IntegrateCommand, HardCasesAgainstClosedForms) {
  const double pi = std::acos(-1.0), rootPi = std::sqrt(pi);
  // H*ESP(-((H*(X-0.3))^2)) over a..b: SQRT(PI)/2 (erf(H(b-0.3)) - erf(H(a-0.3))).
  const auto peak = [&](double h, double a, double b) {
    return rootPi / 2 * (std::erf(h * (b - 0.3)) - std::erf(h * (a - 0.3)));
  };
  // 1/((X-m)^2+c) over a..b: (atan((b-m)/r) - atan((a-m)/r)) / r, r = SQRT(c).
  const auto lorentz = [](double m, double c, double a, double b) {
    const double r = std::sqrt(c);
    return (std::atan((b - m) / r) - std::atan((a - m) / r)) / r;
  };
  // The signed odd root X^(1/n) over -1..2: (2^(1+1/n) - 1) / (1+1/n).
  const auto oddRoot = [](double n) { return (std::pow(2.0, 1 + 1 / n) - 1) / (1 + 1 / n); };
  const Case cases[] = {
      // Peaks of widths 1/10, 1/100, 1/1000, on the widest range and a narrow one.
      {"10*ESP(-((10*(X-0.3))^2))", -15, 15, valueText(-15, 15, peak(10, -15, 15))},
      {"100*ESP(-((100*(X-0.3))^2))", -15, 15, valueText(-15, 15, peak(100, -15, 15))},
      {"1000*ESP(-((1000*(X-0.3))^2))", -15, 15, valueText(-15, 15, peak(1000, -15, 15))},
      {"10*ESP(-((10*(X-0.3))^2))", -1, 1, valueText(-1, 1, peak(10, -1, 1))},
      {"100*ESP(-((100*(X-0.3))^2))", -1, 1, valueText(-1, 1, peak(100, -1, 1))},
      {"1000*ESP(-((1000*(X-0.3))^2))", -1, 1, valueText(-1, 1, peak(1000, -1, 1))},
      // The top between two samples.
      {"1000*ESP(-((1000*(X-0.3005))^2))", -15, 15, valueText(-15, 15, rootPi)},
      // Tall finite peaks: no poles.
      {"1/(X^2+1E-4)", -1, 1, valueText(-1, 1, lorentz(0, 1e-4, -1, 1))},
      {"1/(X^2+1E-6)", -1, 1, valueText(-1, 1, lorentz(0, 1e-6, -1, 1))},
      {"1/(X^2+1E-8)", -1, 1, valueText(-1, 1, lorentz(0, 1e-8, -1, 1))},
      {"1/(X^2+1E-10)", -1, 1, valueText(-1, 1, lorentz(0, 1e-10, -1, 1))},  // «314157.2»
      {"1/(X^2+1E-12)", -1, 1, valueText(-1, 1, lorentz(0, 1e-12, -1, 1))},  // «3141590.»
      {"1E-5/(X^2+1E-10)", -1, 1, valueText(-1, 1, 1e-5 * lorentz(0, 1e-10, -1, 1))},
      {"1/((X-0.3)^2+1E-10)", -1, 1, valueText(-1, 1, lorentz(0.3, 1e-10, -1, 1))},
      // The same at an end of the range, or just inside it.
      {"1/(X^2+1E-10)", 0, 1, valueText(0, 1, lorentz(0, 1e-10, 0, 1))},
      {"1/(X^2+1E-12)", 0, 1, valueText(0, 1, lorentz(0, 1e-12, 0, 1))},
      {"1/(X^2+1E-10)", -0.5, 0.0001, valueText(-0.5, 0.0001, lorentz(0, 1e-10, -0.5, 1e-4))},
      {"1/X^2", 0.0001, 1, valueText(0.0001, 1, 9999)},
      // X^p over 0..1: 1/(p+1) while p > -1.
      {"X^(-0.9)", 0, 1, valueText(0, 1, 10)},
      {"X^(-0.97)", 0, 1, valueText(0, 1, 1 / 0.03)},
      {"X^(-0.99)", 0, 1, valueText(0, 1, 100)},
      {"X^(-0.999)", 0, 1, valueText(0, 1, 1000)},
      {"X^(-1)", 0, 1, kIndeterminate},
      {"X^(-1.01)", 0, 1, kIndeterminate},
      // The same away from a sample and from 0: 100 ((1.3005)^0.01 + 0.6995^0.01),
      // and (0.6995^0.03 - 0.0095^0.03) / 0.03.
      {"ABS(X-0.3005)^-0.99", -1, 1,
       valueText(-1, 1, 100 * (std::pow(1.3005, 0.01) + std::pow(0.6995, 0.01)))},
      {"(X-0.3005)^-0.97", 0.31, 1,
       valueText(0.31, 1, (std::pow(0.6995, 0.03) - std::pow(0.0095, 0.03)) / 0.03)},
      {"1/(X-0.3005)", -1, 1, kIndeterminate},
      // The singular point at PI: 2 (SQRT(PI - 3) + SQRT(4 - PI)), and a pole.
      {"ABS(X-PI)^(-0.5)", 3, 4,
       valueText(3, 4, 2 * (std::sqrt(std::numbers::pi - 3) + std::sqrt(4 - std::numbers::pi)))},
      {"1/(X-PI)", 3, 4, kIndeterminate},
      // A sum's leading term: X^-0.99 (1+X)^-0.99, whose integral over 0..1
      // is 2F1(0.99, 0.01; 1.01; -1) / 0.01, worked out once with mpmath at
      // 40 digits; and 1/(X+X^2), which diverges as 1/X.
      {"(X+X^2)^-0.99", 0, 1, valueText(0, 1, 99.320745825480265509)},
      {"1/(X+X^2)", 0, 1, kIndeterminate},
      // The same forms behind ESP, where the tree shows none and the fit of
      // the order of growth decides: X^-0.99, 1/(X LN(1/X)) and
      // 1/(X LN(1/X)^2) (-1/LN(X) again).
      {"1/ESP(0.99*LN(X))", 0, 1, valueText(0, 1, 100)},
      {"1/ESP(LN(X)+LN(LN(1/X)))", 0, 0.5, kIndeterminate},
      {"1/ESP(LN(X)+2*LN(LN(1/X)))", 0, 0.5, valueText(0, 0.5, 1 / std::log(2.0))},
      // Bounded oscillations without end at 0, by t = 1/X the integrals of
      // SIN(t)/t^2, COS(t)/t^2 and 2 SIN(t)/t^3 over 1..infinity, worked out
      // once with mpmath's quadosc at 30 digits.
      {"SIN(1/X)", 0, 1, valueText(0, 1, 0.503012478095735027)},
      {"COS(1/X)", 0, 1, valueText(0, 1, -0.0844109505595738869)},
      {"X*SIN(1/X)", -1, 1, valueText(-1, 1, 0.757060034248322620)},
      // A zero flatter than any power: ESP(-1/X)/X^2 has ESP(-1/X).
      {"ESP(-1/X)/X^2", 0, 1, valueText(0, 1, std::exp(-1.0))},
      // Logarithmic singularities at 0: 1/(X LN(X)) diverges as LN(-LN(X));
      // 1/(X LN(X)^2) has -1/LN(X), 1/(X LN(X)^3) has -1/(2 LN(X)^2).
      {"1/(X*LN(X))", 0, 0.5, kIndeterminate},
      {"1/(X*LN(X)^2)", 0, 0.5, valueText(0, 0.5, 1 / std::log(2.0))},
      {"1/(X*LN(X)^3)", 0, 0.5, valueText(0, 0.5, -1 / (2 * std::log(2.0) * std::log(2.0)))},
      {"LN(X)^2", 0, 1, valueText(0, 1, 2)},
      // Odd roots across 0, the cusp inside the range; an even root's cusp
      // at its minimum, 0.6 (1 + 2^(5/3)); a cusp between samples,
      // 0.75 (0.6995^(4/3) - 1.3005^(4/3)).
      {"X^0.2", -1, 2, valueText(-1, 2, oddRoot(5))},
      {"X^(1/3)", -1, 2, valueText(-1, 2, oddRoot(3))},
      {"X^(1/7)", -1, 2, valueText(-1, 2, oddRoot(7))},
      {"X^(1/9)", -1, 2, valueText(-1, 2, oddRoot(9))},
      {"X^(2/3)", -1, 2, valueText(-1, 2, 0.6 * (1 + std::pow(2.0, 5.0 / 3)))},
      {"(X-0.3005)^(1/3)", -1, 1,
       valueText(-1, 1, 0.75 * (std::pow(0.6995, 4.0 / 3) - std::pow(1.3005, 4.0 / 3)))},
      // Undefined stretches narrower than the samples; a single point
      // without a value (LN(ABS(X)) at 0) is no stretch.
      {"SQRT(X^2-1E-10)", -0.9995, 1, kNotDefined},
      {"SQRT(X^2-1E-8)", -0.9995, 1, kNotDefined},
      {"SQRT(X^2-1E-12)", -0.9995, 1, kNotDefined},
      {"LN(X^2-1E-10)", -0.9995, 1, kNotDefined},
      {"SQRT((X-0.3)^2-1E-10)", -1, 1, kNotDefined},
      {"LN(ABS(X))", -0.9995, 1, valueText(-0.9995, 1, 0.9995 * std::log(0.9995) - 0.9995 - 1)},
  };
  expectIntegrals(cases);
}

TEST(IntegrateCommand, RefusesBadArguments) {
  struct Case {
    std::vector<std::string> args;
    std::string named;  // what the message must name
  };
  const Case cases[] = {
      {{"X", "16", "1"}, "first bound '16'"},
      {{"X", "0", "-16"}, "second bound '-16'"},
      {{"X", "0", "16.0000001"}, "second bound '16.0000001'"},
      {{"X", "abc", "1"}, "first bound 'abc'"},
      {{"X", "1", "1.2.3"}, "second bound '1.2.3'"},
      {{"X", "", "1"}, "first bound ''"},
      {{"X", "-", "1"}, "first bound '-'"},
      {{"X", "1 ", "2"}, "first bound '1 '"},
      {{"X", "0,5", "2"}, "first bound '0,5'"},
      {{"X$", "0", "1"}, "'$'"},
      {{"", "0", "1"}, "empty"},
      {{"2SIN(X)", "0", "1"}, "2SIN(X)"},
      {{"2X+1", "0", "1"}, "2X+1"},
      {{"xe2", "0", "1"}, "XE2"},
      {{"1E39/1E38", "0", "1"}, "1E39/1E38"},
      {{"X+1.2.3", "0", "1"}, "X+1.2.3"},
      {{}, "usage"},
      {{"X", "1"}, "usage"},
      {{"X", "0", "1", "2"}, "usage"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args) shown += "[" + arg + "]";
    SCOPED_TRACE(shown);
    const CommandOutcome outcome = integrate(c.args);
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find(c.named), std::string::npos) << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
  }
}

TEST(IntegrateCommand, AcceptsTheWidestBounds) {
  for (const char* bound : {"15.99", "-15.99", "1.599e1"}) {
    SCOPED_TRACE(bound);
    const CommandOutcome outcome = integrate({"1", "0", bound});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out.rfind("L'integrale tra ", 0), 0u) << outcome.out;
  }
}

}  // namespace
