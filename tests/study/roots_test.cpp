#include "study/roots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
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

}  // namespace
