#include "study/roots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

struct ZeroRow {
  std::string name;
  RealFunction g;
  RealFunction derivative;  // empty where the search has none
  double a, b;
  std::vector<double> zeros;  // worked out by hand
};

// Each row's zeros, against values worked out by hand. The samples of
// [-2.5, 2.5] and [-2, 2] fall on the zeros of SIN(PI*X) and COS(PI*X), where the
// double's value is a rounding error, not 0; the touching rows have a
// minimum of |g| just above and at the touching tolerance.
TEST(FindZeros, TextbookZerosOnTheirIntervals) {
  const RealFunction sine = [](double x) { return std::sin(kPi * x); };
  const RealFunction cosine = [](double x) { return std::cos(kPi * x); };
  const RealFunction sineSlope = [](double x) { return kPi * std::cos(kPi * x); };
  const RealFunction square = [](double x) { return (x - 1) * (x - 1); };
  const RealFunction squareSlope = [](double x) { return 2 * (x - 1); };
  const RealFunction lifted = [](double x) { return (x - 1) * (x - 1) + 1e-9; };
  const RealFunction pole = [](double x) -> std::optional<double> {
    if (x * x == 2) return std::nullopt;
    return 1 / (x * x - 2);
  };
  const ZeroRow rows[] = {
      {"SIN(PI*X)", sine, sineSlope, -2.5, 2.5, {-2, -1, 0, 1, 2}},
      {"COS(PI*X)", cosine, nullptr, -2, 2, {-1.5, -0.5, 0.5, 1.5}},
      {"COS(PI*X) on [0.25, 1.75]", cosine, nullptr, 0.25, 1.75, {0.5, 1.5}},
      {"(X-1)^2", square, squareSlope, -3, 3, {1}},
      {"(X-1)^2+1E-9", lifted, nullptr, -3, 3, {}},
      {"1/(X^2-2)", pole, nullptr, 0, 3, {}},
  };
  // 20000 samples are the study's own; they bring the samples next to a
  // zero closer, so that the brackets' ends are small too.
  for (const ZeroRow& row : rows) {
    for (int samples : {4000, 20000}) {
      const RealFunction* derivative = row.derivative ? &row.derivative : nullptr;
      const ZeroSearch search = findZeros(row.g, derivative, row.a, row.b, samples, 100);
      ASSERT_EQ(search.zeros.size(), row.zeros.size()) << row.name << ", " << samples;
      for (std::size_t i = 0; i < row.zeros.size(); ++i)
        EXPECT_NEAR(search.zeros[i], row.zeros[i], 1e-9) << row.name << " zero " << i;
      EXPECT_FALSE(search.stopped) << row.name;
    }
  }
}

// A touching zero counts where |g| comes within kTouchingZero of 0, and not
// where it stays a little above: (X-1)^2 + c for c on either side of it.
TEST(FindZeros, TouchingZerosWithinTheTolerance) {
  struct Row {
    double c;
    std::size_t zeros;
  };
  for (const Row row :
       {Row{0.0, 1}, Row{kTouchingZero / 4, 1}, Row{kTouchingZero * 1e3, 0}, Row{1e-6, 0}}) {
    const double c = row.c;
    const std::size_t zeros = row.zeros;
    const RealFunction g = [c](double x) { return (x - 1) * (x - 1) + c; };
    const RealFunction slope = [](double x) { return 2 * (x - 1); };
    const ZeroSearch search = findZeros(g, &slope, -2.2, 3.1, 4000, 100);
    EXPECT_EQ(search.zeros.size(), zeros) << c;
  }
}

// Touching zeros found through the derivative, with g above and below 0
// around them (the zeros worked out by hand: (X-1)^2*(X+2) has its
// derivative 3*(X^2-1), X^2*SIN(X)^2 touches 0 at 0 to fourth order and at
// +-PI), and a lifted parabola whose minimum of |g| is no zero. The zero of
// fourth order lies where the derivative is of third order: TOMS 748 ends
// within a few 1e-9 of it.
TEST(FindZeros, TouchingZerosThroughTheDerivative) {
  const auto cubic = [](double x) { return (x - 1) * (x - 1) * (x + 2); };
  const auto cubicSlope = [](double x) { return 3 * (x * x - 1); };
  const auto sineSquare = [](double x) { return x * x * std::sin(x) * std::sin(x); };
  const auto sineSquareSlope = [](double x) {
    return 2 * x * std::sin(x) * (std::sin(x) + x * std::cos(x));
  };
  const auto lifted = [](double x) { return (x - 1) * (x - 1) + 1e-9; };
  const auto liftedSlope = [](double x) { return 2 * (x - 1); };
  const ZeroRow rows[] = {
      {"(X-1)^2*(X+2)", cubic, cubicSlope, -3, 3, {-2, 1}},
      {"-(X-1)^2*(X+2)",
       [&](double x) { return -cubic(x); },
       [&](double x) { return -cubicSlope(x); },
       -3,
       3,
       {-2, 1}},
      {"X^2*SIN(X)^2", sineSquare, sineSquareSlope, -3.7, 4.1, {-kPi, 0, kPi}},
      {"-X^2*SIN(X)^2",
       [&](double x) { return -sineSquare(x); },
       [&](double x) { return -sineSquareSlope(x); },
       -3.7,
       4.1,
       {-kPi, 0, kPi}},
      {"(X-1)^2+1E-9", lifted, liftedSlope, -3, 3, {}},
      {"-(X-1)^2-1E-9",
       [&](double x) { return -lifted(x); },
       [&](double x) { return -liftedSlope(x); },
       -3,
       3,
       {}},
  };
  for (const ZeroRow& row : rows) {
    for (int samples : {4000, 20000}) {
      const ZeroSearch search = findZeros(row.g, &row.derivative, row.a, row.b, samples, 100);
      ASSERT_EQ(search.zeros.size(), row.zeros.size()) << row.name << ", " << samples;
      for (std::size_t i = 0; i < row.zeros.size(); ++i)
        EXPECT_NEAR(search.zeros[i], row.zeros[i], 1e-8) << row.name << " zero " << i;
    }
  }
}

// Samples 0, 1, 2 of 1 + A/(X-P)^2 + B/(X-Q)^2 with the narrow poles P in
// (0, 1) and Q in (1, 2): |g| is smallest at 1 and its parabola dips to 0,
// but g rises from 0 and falls to 2, so the derivative's sign change is a
// pole. The derivative is read at the ends at most, never searched.
TEST(FindZeros, NoDerivativeSearchWhereGMovesAwayFromZero) {
  constexpr double kP = 0.05, kQ = 1.9, kA = 1e-3, kB = 0.1;
  for (const double sign : {1.0, -1.0}) {
    const RealFunction g = [sign](double x) -> std::optional<double> {
      if (x == kP || x == kQ) return std::nullopt;
      return sign * (1 + kA / ((x - kP) * (x - kP)) + kB / ((x - kQ) * (x - kQ)));
    };
    int reads = 0;
    const RealFunction slope = [sign, &reads](double x) -> std::optional<double> {
      ++reads;
      if (x == kP || x == kQ) return std::nullopt;
      return sign * (-2 * kA / std::pow(x - kP, 3) - 2 * kB / std::pow(x - kQ, 3));
    };
    const ZeroSearch search = findZeros(g, &slope, 0, 2, 2, 100);
    EXPECT_TRUE(search.zeros.empty()) << sign;
    EXPECT_LE(reads, 2) << sign;
  }
}

}  // namespace
