// The study against textbook functions whose results are known in closed
// form, worked out by hand: one row for each part of the study.
#include "study/study.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kNull = NAN;  // "nothing applies" in a row's numbers
const double kPi = std::acos(-1.0);
const double kE = std::exp(1.0);
const double kRoot2 = std::sqrt(2.0);
const double kRoot3 = std::sqrt(3.0);

enum class Aspect {
  Domain,       // from, to, closedFrom, closedTo, ...
  Parity,       // 1 even, -1 odd, 0 none
  YIntercept,   // y or kNull
  Zeros,        // x, ...
  Sign,         // from, to, +1/-1, ...
  Vertical,     // x, ...
  Horizontal,   // left, right (kNull: none)
  Oblique,      // left slope, intercept, right slope, intercept (kNull: none)
  Extrema,      // x, y, +1 max / -1 min, 1 absolute / 0, ...
  Increasing,   // from, to, ...
  Decreasing,   // from, to, ...
  Inflections,  // x, y, ...
  Convex,       // from, to, ...
  Concave,      // from, to, ...
  Derivative,   // text
  SecondDerivative,
  Stretches,        // from, to, y, -1 min / 1 max / 0 plateau, ...
  Limits,           // at (±kInf at infinity), side, kind (kLim...), value, ...
  Discontinuities,  // x, 0 removable / 1 jump / 2 infinite / 3 oscillating, ...
  VerticalSides,    // -1 left / 1 right / 0 both, ...
  PointKinds,       // x, 0 stationary / 1 corner / 2 cusp / 3 end, ...
  Tangents,         // x, 0 oblique / 1 horizontal / 2 vertical, ...
};

constexpr double kInf = INFINITY;
// Limit kinds in a row: a number, +inf, -inf, no limit.
constexpr double kLimNumber = 0, kLimPlus = 1, kLimMinus = 2, kLimNone = 3;

struct Row {
  const char* function;
  double from, to;
  Aspect aspect;
  std::vector<double> expected;
  std::string text = {};
};

void addInterval(std::vector<double>& v, double from, double to) {
  v.push_back(from);
  v.push_back(to);
}

std::vector<double> numbersOf(const StudyResult& s, Aspect aspect) {
  std::vector<double> v;
  auto optional = [&](const std::optional<double>& o) { v.push_back(o ? *o : kNull); };
  auto line = [&](const std::optional<Asymptote>& a) {
    v.push_back(a ? a->slope : kNull);
    v.push_back(a ? a->intercept : kNull);
  };
  switch (aspect) {
    case Aspect::Domain:
      for (const StudyInterval& i : s.domain) {
        addInterval(v, i.from, i.to);
        v.push_back(i.closedFrom);
        v.push_back(i.closedTo);
      }
      break;
    case Aspect::Parity:
      v.push_back(s.parity == Parity::Even ? 1 : s.parity == Parity::Odd ? -1 : 0);
      break;
    case Aspect::YIntercept:
      optional(s.yIntercept);
      break;
    case Aspect::Zeros:
      v = s.zeros;
      break;
    case Aspect::Sign:
      for (const SignInterval& i : s.sign) {
        addInterval(v, i.from, i.to);
        v.push_back(i.positive ? 1 : -1);
      }
      break;
    case Aspect::Vertical:
      v = s.verticalAsymptotes;
      break;
    case Aspect::Horizontal:
      optional(s.horizontalLeft);
      optional(s.horizontalRight);
      break;
    case Aspect::Oblique:
      line(s.obliqueLeft);
      line(s.obliqueRight);
      break;
    case Aspect::Extrema:
      for (const Extremum& e : s.extrema) {
        v.push_back(e.x);
        v.push_back(e.y);
        v.push_back(e.maximum ? 1 : -1);
        v.push_back(e.absolute);
      }
      break;
    case Aspect::Increasing:
      for (const StudyInterval& i : s.increasing) addInterval(v, i.from, i.to);
      break;
    case Aspect::Decreasing:
      for (const StudyInterval& i : s.decreasing) addInterval(v, i.from, i.to);
      break;
    case Aspect::Inflections:
      for (const StudyPoint& p : s.inflections) addInterval(v, p.x, p.y);
      break;
    case Aspect::Convex:
      for (const StudyInterval& i : s.convex) addInterval(v, i.from, i.to);
      break;
    case Aspect::Concave:
      for (const StudyInterval& i : s.concave) addInterval(v, i.from, i.to);
      break;
    case Aspect::Stretches:
      for (const Extremum& e : s.extrema) {
        if (!e.to) continue;
        addInterval(v, e.x, *e.to);
        v.push_back(e.y);
        v.push_back(e.kind == ExtremumKind::Plateau ? 0 : e.maximum ? 1 : -1);
      }
      break;
    case Aspect::Limits:
      for (const Limit& l : s.limits) {
        v.push_back(l.place == LimitPlace::MinusInfinity  ? -kInf
                    : l.place == LimitPlace::PlusInfinity ? kInf
                                                          : l.at);
        v.push_back(l.side);
        v.push_back(static_cast<double>(l.kind));
        v.push_back(l.value);
      }
      break;
    case Aspect::Discontinuities:
      for (const Discontinuity& d : s.discontinuities) {
        v.push_back(d.x);
        v.push_back(static_cast<double>(d.kind));
      }
      break;
    case Aspect::VerticalSides:
      for (AsymptoteSide side : s.verticalSides)
        v.push_back(side == AsymptoteSide::Left ? -1 : side == AsymptoteSide::Right ? 1 : 0);
      break;
    case Aspect::PointKinds:
      for (const Extremum& e : s.extrema) {
        v.push_back(e.x);
        v.push_back(static_cast<double>(e.point));
      }
      break;
    case Aspect::Tangents:
      for (const StudyPoint& p : s.inflections) {
        v.push_back(p.x);
        v.push_back(static_cast<double>(p.tangent));
      }
      break;
    case Aspect::Derivative:
    case Aspect::SecondDerivative:
      break;
  }
  return v;
}

// 1e-9 relative, 1e-12 absolute near 0.
bool close(double actual, double expected) {
  if (std::isnan(expected)) return std::isnan(actual);
  if (std::isinf(expected)) return actual == expected;
  return std::fabs(actual - expected) <= 1e-9 * std::fabs(expected) + 1e-12;
}

TEST(Study, TextbookFunctions) {
  const Row rows[] = {
      // The whole study of the cubic the issue names.
      {"X^3-3*X", -10, 10, Aspect::Zeros, {-kRoot3, 0, kRoot3}},
      {"X^3-3*X", -10, 10, Aspect::Extrema, {-1, 2, 1, 0, 1, -2, -1, 0}},
      {"X^3-3*X", -10, 10, Aspect::Inflections, {0, 0}},
      {"X^3-3*X", -10, 10, Aspect::Increasing, {-10, -1, 1, 10}},
      {"X^3-3*X", -10, 10, Aspect::Decreasing, {-1, 1}},
      {"X^3-3*X", -10, 10, Aspect::Convex, {0, 10}},
      {"X^3-3*X", -10, 10, Aspect::Concave, {-10, 0}},
      {"X^3-3*X",
       -10,
       10,
       Aspect::Sign,
       {-10, -kRoot3, -1, -kRoot3, 0, 1, 0, kRoot3, -1, kRoot3, 10, 1}},
      {"X^3-3*X", -10, 10, Aspect::Derivative, {}, "3*X^2-3"},
      {"X^3-3*X", -10, 10, Aspect::SecondDerivative, {}, "6*X"},
      // Symmetry: odd, even, neither, and a domain that is not symmetric.
      {"X^3-3*X", -10, 10, Aspect::Parity, {-1}},
      {"COS(X)+X^2", -10, 10, Aspect::Parity, {1}},
      {"(X-1)^2*(X+2)", -10, 10, Aspect::Parity, {0}},
      {"SQRT(X)^2", -10, 10, Aspect::Parity, {0}},
      {"X^(1/3)", -10, 10, Aspect::Parity, {-1}},  // the real cube root
      // Touching zeros, where the sign does not change.
      {"X^4-2*X^2", -10, 10, Aspect::Zeros, {-kRoot2, 0, kRoot2}},
      {"(X-1)^2*(X+2)", -10, 10, Aspect::Zeros, {-2, 1}},
      {"(X-1)^2*(X+2)", -10, 10, Aspect::Extrema, {-1, 4, 1, 0, 1, 0, -1, 0}},
      // A corner: the derivative changes sign where it has no value.
      {"ABS(X^2-4)", -10, 10, Aspect::Extrema, {-2, 0, -1, 1, 0, 4, 1, 0, 2, 0, -1, 1}},
      {"ABS(X^2-4)", -10, 10, Aspect::Inflections, {}},
      // A cusp at the real root's zero.
      {"X^(2/3)", -10, 10, Aspect::Extrema, {0, 0, -1, 1}},
      // A removable singularity: no asymptote, the point is out.
      {"SIN(X)/X", -10, 10, Aspect::Domain, {-10, 0, 1, 0, 0, 10, 0, 1}},
      {"SIN(X)/X", -10, 10, Aspect::Vertical, {}},
      {"SIN(X)/X", -10, 10, Aspect::YIntercept, {kNull}},
      {"SIN(X)/X", -10, 10, Aspect::Horizontal, {0, 0}},
      // One-sided domains of LN and SQRT compositions.
      {"LN(X)", -10, 10, Aspect::Domain, {0, 10, 0, 1}},
      {"LN(X)", -10, 10, Aspect::Vertical, {0}},
      {"LN(X)", -10, 10, Aspect::Zeros, {1}},
      {"X*LN(X)", -10, 10, Aspect::Vertical, {}},  // X*LN(X) -> 0
      {"X*LN(X)", -10, 10, Aspect::Extrema, {1 / kE, -1 / kE, -1, 1}},
      // ESP(X)-1 > 0 for X > 0; ESP(X)-1 = 1 at LN(2); LN -> -inf at 0.
      {"LN(ESP(X)-1)", -10, 10, Aspect::Domain, {0, 10, 0, 1}},
      {"LN(ESP(X)-1)", -10, 10, Aspect::Zeros, {std::log(2.0)}},
      {"LN(ESP(X)-1)", -10, 10, Aspect::Vertical, {0}},
      {"SQRT(4-X^2)", -10, 10, Aspect::Domain, {-2, 2, 1, 1}},
      // The closed ends of the domain are minima of their own.
      {"SQRT(4-X^2)", -10, 10, Aspect::Extrema, {-2, 0, -1, 1, 0, 2, 1, 1, 2, 0, -1, 1}},
      {"ESP(1/X)", -10, 10, Aspect::Vertical, {0}},  // to +inf from the right only
      {"ESP(1/X)", -10, 10, Aspect::Horizontal, {1, 1}},
      {"X*ESP(-X)", -10, 10, Aspect::Horizontal, {kNull, 0}},
      {"X*ESP(-X)", -10, 10, Aspect::Extrema, {1, 1 / kE, 1, 1}},
      {"X*ESP(-X)", -10, 10, Aspect::Inflections, {2, 2 / (kE * kE)}},
      // Rational functions: vertical, horizontal and oblique asymptotes.
      {"(X^2+1)/X", -10, 10, Aspect::Oblique, {1, 0, 1, 0}},
      {"X-ARCTAN(X)", -10, 10, Aspect::Oblique, {1, kPi / 2, 1, -kPi / 2}},
      {"2*X+3+1/X", -10, 10, Aspect::Oblique, {2, 3, 2, 3}},
      // Slope 1, but the intercept grows as LN(X)/2: no asymptote.
      {"X+LN(X)/2", -10, 10, Aspect::Oblique, {kNull, kNull, kNull, kNull}},
      {"(X^2+1)/X", -10, 10, Aspect::Horizontal, {kNull, kNull}},
      {"(X^2+1)/X", -10, 10, Aspect::Vertical, {0}},
      {"(X^2+1)/X", -10, 10, Aspect::Extrema, {-1, -2, 1, 0, 1, 2, -1, 0}},
      {"1/(X-1)", -10, 10, Aspect::Horizontal, {0, 0}},
      {"1/(X-1)", -10, 10, Aspect::Sign, {-10, 1, -1, 1, 10, 1}},
      {"ARCTAN(X)", -10, 10, Aspect::Horizontal, {-kPi / 2, kPi / 2}},
      {"ARCTAN(X)", -10, 10, Aspect::Oblique, {kNull, kNull, kNull, kNull}},
      // Trigonometric functions on a bounded interval.
      {"SIN(X)", 0, 6.5, Aspect::Zeros, {0, kPi, 2 * kPi}},
      {"SIN(X)", 0, 6.5, Aspect::Extrema, {kPi / 2, 1, 1, 1, 3 * kPi / 2, -1, -1, 1}},
      {"SIN(X)", 0, 6.5, Aspect::Inflections, {kPi, 0, 2 * kPi, 0}},
      {"SIN(X)", 0, 6.5, Aspect::YIntercept, {0}},
      {"SIN(X)", 1, 6.5, Aspect::YIntercept, {kNull}},
      {"TAN(X)", -2, 2, Aspect::Vertical, {-kPi / 2, kPi / 2}},
      {"TAN(X)",
       -2,
       2,
       Aspect::Domain,
       {-2, -kPi / 2, 1, 0, -kPi / 2, kPi / 2, 0, 0, kPi / 2, 2, 0, 1}},
      // Family 1: a value that underflows is no zero; the sign holds.
      {"ESP(1/X)", -3, 3, Aspect::Zeros, {}},
      {"ESP(1/X)", -3, 3, Aspect::Sign, {-3, 0, 1, 0, 3, 1}},
      {"ESP(1/X)", -10, 10, Aspect::Zeros, {}},
      {"ESP(0-1/X^2)", -3, 3, Aspect::Zeros, {}},
      {"ESP(0-1/X^2)", -1, 1, Aspect::Decreasing, {-1, 0}},
      {"ESP(0-1/X^2)", -1, 1, Aspect::Increasing, {0, 1}},
      {"X*ESP(1/X)", -3, 3, Aspect::Zeros, {}},
      {"X*ESP(1/X)", -3, 3, Aspect::Sign, {-3, 0, -1, 0, 3, 1}},
      {"X*ESP(1/X)", -1, 2, Aspect::Decreasing, {0, 1}},  // f' = ESP(1/X)*(X-1)/X
      // Family 2: a pole is no zero.
      {"TAN(X)", -3, 3, Aspect::Zeros, {0}},
      {"TAN(X)", -2, 5, Aspect::Zeros, {0, kPi}},
      {"1/COS(X)", -3, 3, Aspect::Zeros, {}},
      {"1/COS(X)",
       0,
       7,
       Aspect::Sign,
       {0, kPi / 2, 1, kPi / 2, 3 * kPi / 2, -1, 3 * kPi / 2, 7, 1}},
      // Family 3: a touching zero at a corner or a cusp, on any interval.
      {"ABS(X^2-4)", -3, 3, Aspect::Zeros, {-2, 2}},
      {"ABS(X^2-4)", -10, 10, Aspect::Zeros, {-2, 2}},
      {"ABS(X)*(X-3)", -2, 4, Aspect::Zeros, {0, 3}},
      {"ABS(X)*(X-3)", -10, 10, Aspect::Zeros, {0, 3}},
      {"X^(2/3)*(X-5)", -3, 6, Aspect::Zeros, {0, 5}},
      {"X^(2/3)*(X-5)", -10, 10, Aspect::Zeros, {0, 5}},
      // Family 6: a constant stretch is one entry.
      {"ABS(X-1)+ABS(X+1)", -10, 10, Aspect::Stretches, {-1, 1, 2, -1}},
      {"ABS(X-1)+ABS(X+1)", -10, 10, Aspect::Increasing, {1, 10}},
      {"ABS(X-1)+ABS(X+1)", -3, 2, Aspect::Stretches, {-1, 1, 2, -1}},
      {"ABS(X-1)+ABS(X+1)", -3, 2, Aspect::Decreasing, {-3, -1}},
      // 2 up to -1, then falls to -2 at 1 and stays: a maximum and a minimum.
      {"ABS(X-1)-ABS(X+1)", -3, 3, Aspect::Stretches, {-3, -1, 2, 1, 1, 3, -2, -1}},
      {"ABS(X-1)-ABS(X+1)", -3, 3, Aspect::Decreasing, {-1, 1}},
      // Family 7: X^X has the domain X > 0; no f(0), no zero.
      {"X^X", -10, 10, Aspect::Domain, {0, 10, 0, 1}},
      {"X^X", -10, 10, Aspect::YIntercept, {kNull}},
      {"X^X", -10, 10, Aspect::Zeros, {}},
      {"X^X", 0.1, 3, Aspect::Extrema, {1 / kE, std::exp(-1 / kE), -1, 1}},
      // Family 4: asymptotes that settle slowly, from the limits.
      {"LN(X)/X", -10, 10, Aspect::Horizontal, {kNull, 0}},
      {"LN(X)/X", 1, 5, Aspect::Horizontal, {kNull, 0}},
      {"SQRT(X+1)-SQRT(X)", -10, 10, Aspect::Horizontal, {kNull, 0}},
      {"SQRT(X+1)-SQRT(X)", 0, 100, Aspect::Horizontal, {kNull, 0}},
      {"1/(1+ESP(0-X))", -10, 10, Aspect::Horizontal, {0, 1}},
      {"1/(1+ESP(0-X))", -2, 2, Aspect::Horizontal, {0, 1}},
      // Family 5: a line with a hole has its oblique asymptote, the hole is
      // a removable discontinuity.
      {"(X^2-2*X+1)/(X-1)", -10, 10, Aspect::Oblique, {1, -1, 1, -1}},
      {"(X^2-2*X+1)/(X-1)", 0, 3, Aspect::Oblique, {1, -1, 1, -1}},
      {"(X^2-2*X+1)/(X-1)", 0, 3, Aspect::Discontinuities, {1, 0}},
      {"(X^2-1)/(X-1)", -10, 10, Aspect::Oblique, {1, 1, 1, 1}},
      {"(X^2-1)/(X-1)", -3, 3, Aspect::Oblique, {1, 1, 1, 1}},
      {"(X^2-1)/(X-1)", -3, 3, Aspect::Vertical, {}},
      {"(X^2-4)/(X-2)", -10, 10, Aspect::Oblique, {1, 2, 1, 2}},
      // Family 7: lim X->0+ X^X = 1, on two intervals.
      {"X^X", -10, 10, Aspect::Limits, {0, 1, kLimNumber, 1, kInf, 0, kLimPlus, 0}},
      {"X^X", 0.5, 3, Aspect::Limits, {0, 1, kLimNumber, 1, kInf, 0, kLimPlus, 0}},
      // Limits at the ends of the domain and at infinity.
      {"LN(X)", -10, 10, Aspect::Limits, {0, 1, kLimMinus, 0, kInf, 0, kLimPlus, 0}},
      {"SIN(X)", 0, 6.5, Aspect::Limits, {-kInf, 0, kLimNone, 0, kInf, 0, kLimNone, 0}},
      {"SQRT(4-X^2)", -10, 10, Aspect::Limits, {}},  // a closed domain: no limits
      {"X*LN(X)", -10, 10, Aspect::Limits, {0, 1, kLimNumber, 0, kInf, 0, kLimPlus, 0}},
      {"ESP(1/X)",
       -10,
       10,
       Aspect::Limits,
       {-kInf, 0, kLimNumber, 1, 0, -1, kLimNumber, 0, 0, 1, kLimPlus, 0, kInf, 0, kLimNumber, 1}},
      {"ESP(1/X)", -10, 10, Aspect::VerticalSides, {1}},
      {"1/X^2", -10, 10, Aspect::VerticalSides, {0}},
      {"LN(X)", 1, 5, Aspect::Vertical, {}},  // 0 lies outside [1, 5]
      // Discontinuities: removable, jump, infinite, oscillating.
      {"SIN(X)/X", -10, 10, Aspect::Discontinuities, {0, 0}},
      {"ARCTAN(1/X)", -10, 10, Aspect::Discontinuities, {0, 1}},
      {"ABS(X)/X", -10, 10, Aspect::Discontinuities, {0, 1}},
      {"1/X", -10, 10, Aspect::Discontinuities, {0, 2}},
      {"SIN(1/X)", -1, 1, Aspect::Discontinuities, {0, 3}},
      {"TAN(X)", -2, 2, Aspect::Discontinuities, {-kPi / 2, 2, kPi / 2, 2}},
      {"TAN(X)", -2, 2, Aspect::VerticalSides, {0, 0}},
      {"SQRT(X)", -10, 10, Aspect::Discontinuities, {}},
      {"LN(X)", 1, 5, Aspect::Discontinuities, {}},
      // The kind of each special point.
      {"ABS(X^2-4)", -10, 10, Aspect::PointKinds, {-2, 1, 0, 0, 2, 1}},
      {"ABS(X^2-4)", -3, 3, Aspect::PointKinds, {-2, 1, 0, 0, 2, 1}},
      {"X^(2/3)", -10, 10, Aspect::PointKinds, {0, 2}},
      {"X^(2/3)", -1, 2, Aspect::PointKinds, {0, 2}},
      {"X^(2/3)*(X-5)", -3, 6, Aspect::PointKinds, {0, 2, 2, 0}},
      {"ABS(X)*(X-3)", -2, 4, Aspect::PointKinds, {0, 1, 1.5, 0}},
      {"SQRT(X)", -10, 10, Aspect::Extrema, {0, 0, -1, 1}},
      {"SQRT(X)", -10, 10, Aspect::PointKinds, {0, 3}},
      {"SQRT(X^2-4)", -10, 10, Aspect::Extrema, {-2, 0, -1, 1, 2, 0, -1, 1}},
      {"SQRT(X^2-4)", -10, 10, Aspect::PointKinds, {-2, 3, 2, 3}},
      {"SQRT(X^2-4)", -3, 3, Aspect::PointKinds, {-2, 3, 2, 3}},
      {"SQRT(4-X^2)", -10, 10, Aspect::PointKinds, {-2, 3, 0, 0, 2, 3}},
      {"SQRT(X)", 1, 4, Aspect::Extrema, {}},  // the study's own ends are no extrema
      {"X^3", -10, 10, Aspect::Tangents, {0, 1}},
      {"X^(1/3)", -10, 10, Aspect::Tangents, {0, 2}},
      {"X^3-3*X", -10, 10, Aspect::Tangents, {0, 0}},
      {"X^(5/3)-X", -2, 2, Aspect::Tangents, {0, 0}},  // f'' = (10/9)X^(-1/3): f'(0) = -1
      // The program's grammar: -X^2 is (-X)^2.
      {"ESP(-X^2)", -10, 10, Aspect::Extrema, {0, 1, -1, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.function) + " aspect " +
                 std::to_string(static_cast<int>(row.aspect)));
    StudyResult s;
    std::string error;
    ASSERT_TRUE(studyText(row.function, row.from, row.to, s, error)) << error;
    if (row.aspect == Aspect::Derivative || row.aspect == Aspect::SecondDerivative) {
      const auto& text = row.aspect == Aspect::Derivative ? s.derivative : s.secondDerivative;
      ASSERT_TRUE(text.has_value());
      EXPECT_EQ(*text, row.text);
      continue;
    }
    const std::vector<double> actual = numbersOf(s, row.aspect);
    ASSERT_EQ(actual.size(), row.expected.size()) << ::testing::PrintToString(actual);
    for (std::size_t i = 0; i < actual.size(); ++i)
      EXPECT_TRUE(close(actual[i], row.expected[i]))
          << "item " << i << ": " << actual[i] << " expected " << row.expected[i];
  }
}

TEST(Study, ManyZerosStopWithANote) {
  StudyResult s;
  std::string error;
  ASSERT_TRUE(studyText("SIN(100*X)", -10, 10, s, error));
  // 637 zeros k*pi/100 lie in [-10, 10]: the first 200 are listed.
  ASSERT_EQ(s.zeros.size(), kMostPoints);
  EXPECT_TRUE(close(s.zeros.front(), -318 * kPi / 100));
  EXPECT_TRUE(close(s.zeros.back(), -119 * kPi / 100));
  ASSERT_FALSE(s.notes.empty());
  EXPECT_EQ(s.notes.front(), "trovati 200 zeri, mi fermo");
}

TEST(Study, RefusesWhatTheEvaluatorCannotRead) {
  const std::pair<const char*, std::size_t> cases[] = {
      {"X+", 3}, {"2X", 2}, {"SIN(X))", 7}, {"X**2", 3}};
  for (const auto& [text, position] : cases) {
    StudyResult s;
    std::string error;
    EXPECT_FALSE(studyText(text, -10, 10, s, error)) << text;
    EXPECT_NE(error.find("(position " + std::to_string(position) + ")"), std::string::npos)
        << error;
  }
}

}  // namespace
