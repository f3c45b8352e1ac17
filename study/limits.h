// Limits of a function at a point from one side and at -infinity and
// +infinity, decided as limits: by GiNaC's series where it gives one (and a
// value near the place agrees with it), otherwise from the function's values
// in CLN's arbitrary precision at points that approach the place. Nothing
// here throws; a limit that is not decided is Unknown.
//
// The values are taken at x = ±m·10^k (at infinity) or c ± 10^-k·max(1, |c|)/m
// for k in kDecades, with kDigitsBeyond + k significant digits, so that no
// cancellation hides the trend (SQRT(X+1)-SQRT(X) at 10^640). m (about
// 1.618) has no small relation to π, so that a periodic part is not met at
// one phase at every point (SIN(PI*X) is 0 at every 10^k, and SIN(PI/X) at
// every 10^-k). A value that
// overflows or underflows even CLN's range (ESP(10^40)) is left out. Where c
// is not an exact end (the double next to pi/2), only the points at least
// kInexactDistance·max(1, |c|) from c are taken. On the values that remain,
// in order, the settling rule decides, the first that applies:
// 1. the last three agree to kSettledTolerance (relative to max(1, |last|)):
//    that value;
// 2. their magnitude falls by kTrendFactor or more at each of the last three
//    steps: 0;
// 3. their magnitude grows by kTrendFactor or more at each of the last three
//    steps, the last four of one sign: +infinity or -infinity;
// 4. the last four change sign, or go up and down, while they stay bounded
//    (no larger than kBoundedFactor·max(1, the largest value before them)):
//    no limit (oscillation);
// 5. anything else, or fewer than four values: unknown.
#pragma once

#include <optional>

#include "expr/expression_tree.h"

enum class LimitPlace { Point, MinusInfinity, PlusInfinity };
enum class LimitKind { Number, PlusInfinity, MinusInfinity, None, Unknown };

struct LimitRequest {
  LimitPlace place = LimitPlace::Point;
  double at = 0;
  int side = 0;             // at a point: -1 from the left, +1 from the right
  bool exactPoint = false;  // at is the end itself, not a double near it
};

struct LimitAnswer {
  LimitKind kind = LimitKind::Unknown;
  double value = 0;  // for LimitKind::Number
  // At infinity, where the limit is infinite: the oblique asymptote
  // y = slope*X + intercept, when lim f/X and lim f - slope*X are numbers.
  std::optional<double> slope, intercept;
};

inline constexpr int kDecades[] = {1, 2, 3, 5, 10, 20, 40, 80, 160, 320, 640};
inline constexpr int kDigitsBeyond = 40;
// m = 376404078451659 / 7^17: its denominator shares no factor with 10, so
// that m·10^k never becomes a whole number, which would meet SIN(PI*X) at
// its zeros again.
inline constexpr long long kApproachNumerator = 376404078451659;
inline constexpr long long kApproachDenominator = 232630513987207;
inline constexpr double kInexactDistance = 1e-13;
inline constexpr double kSettledTolerance = 1e-8;
inline constexpr double kTrendFactor = 1.5;
inline constexpr double kBoundedFactor = 100;

// The limit of the function of tree (read without error) as the study
// reads it (expr/natural_domain.h: no value for a variable exponent over a
// base <= 0).
LimitAnswer limitOf(const ExpressionTree& tree, const LimitRequest& request);
