// The study of a function ("studio di funzione") on an interval [from, to]:
// the natural domain, parity, intersections, sign, asymptotes, the limits at
// the domain's ends and the discontinuities, first and second derivative
// with extrema, monotonicity, inflections and concavity. The function is
// read with the program's grammar and evaluated without the plotting
// guards; the derivatives and limits come from GiNaC and CLN, the domain's
// ends, zeros and extrema from Boost.Math. studyText fails only for a text
// it cannot read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "expr/natural_domain.h"
#include "study/exact_texts.h"
#include "study/limits.h"
#include "study/range.h"

struct StudyInterval {
  double from = 0, to = 0;
  bool closedFrom = true, closedTo = true;  // whether the ends belong to it
};

struct SignInterval {
  double from = 0, to = 0;
  bool positive = true;
};

// The tangent at an inflection.
enum class Tangent { Oblique, Horizontal, Vertical };

struct StudyPoint {
  double x = 0, y = 0;
  Tangent tangent = Tangent::Oblique;  // for inflections
};

// Where an extremum lies: f' = 0 there, finite one-sided derivatives that
// differ, infinite ones of opposite signs, a closed end of the natural
// domain, or a stretch where f is constant.
enum class PointKind { Stationary, Corner, Cusp, End };
enum class ExtremumKind { Minimum, Maximum, Plateau };

struct Extremum {
  double x = 0, y = 0;
  bool maximum = false;
  bool absolute = false;  // against every other extremum and f(from), f(to)
  bool corner = false;    // where the derivative has no value
  PointKind point = PointKind::Stationary;
  // A constant stretch [x, to], with f = y there: a minimum, a maximum or
  // neither (plateau) by the signs of f' on either side.
  std::optional<double> to;
  ExtremumKind kind = ExtremumKind::Minimum;
};

struct Limit {
  LimitPlace place = LimitPlace::Point;
  double at = 0;
  int side = 0;  // -1 from the left, +1 from the right, 0 at infinity
  LimitKind kind = LimitKind::Unknown;
  double value = 0;                        // for LimitKind::Number
  std::optional<double> slope, intercept;  // at infinity: the oblique line
};

enum class DiscontinuityKind { Removable, Jump, Infinite, Oscillating };
struct Discontinuity {
  double x = 0;
  DiscontinuityKind kind = DiscontinuityKind::Removable;
};

// Where a vertical asymptote is infinite.
enum class AsymptoteSide { Left, Right, Both };

struct Asymptote {
  double slope = 0, intercept = 0;
};

enum class Parity { Even, Odd, None };

// Exact forms beside the numbers of a point, a limit, an oblique line and
// a domain interval's ends (none for an infinite end).
struct ExactPoint {
  std::optional<ExactText> x, y;
};
struct ExactLimit {
  std::optional<ExactText> at, value;
};
struct ExactLine {
  std::optional<ExactText> slope, intercept;
};
struct ExactEnds {
  std::optional<ExactText> from, to;
};

// Points of a periodic function as x0 + kT («π/4 + kπ»).
struct PointFamilies {
  std::vector<ExactText> zeros, extrema, inflections;
};

struct StudyResult {
  std::string function;
  double from = 0, to = 0;
  std::vector<StudyInterval> domain;  // within [from, to]
  NaturalDomain naturalDomain;        // over the line, or within [from, to] by its flag
  Parity parity = Parity::None;
  std::optional<double> yIntercept;
  std::vector<double> zeros;
  std::vector<SignInterval> sign;
  std::vector<double> verticalAsymptotes;
  std::vector<AsymptoteSide> verticalSides;  // parallel to verticalAsymptotes
  std::vector<Limit> limits;
  std::vector<Discontinuity> discontinuities;
  std::optional<double> horizontalLeft, horizontalRight;
  std::optional<Asymptote> obliqueLeft, obliqueRight;
  std::optional<std::string> derivative, secondDerivative;
  std::vector<Extremum> extrema;
  std::vector<StudyPoint> stationaryNeither;  // f' = 0, no extremum
  std::vector<StudyInterval> increasing, decreasing;
  std::vector<StudyPoint> inflections;
  std::vector<StudyInterval> convex, concave;
  std::vector<std::string> notes;
  // The smallest period, when f is periodic: its value, its exact ASCII text
  // ("2*pi") and the report's («2π»).
  std::optional<double> period;
  std::optional<std::string> periodExact, periodReport;
  // The range (study/range.h); none where it could not be decided.
  std::optional<StudyRange> range;
  // The exact forms of the numbers above, where there are (exact_study.h),
  // each list parallel to the list of the same name.
  std::vector<std::optional<ExactText>> zerosExact;
  std::optional<ExactText> yInterceptExact, horizontalLeftExact, horizontalRightExact;
  std::optional<ExactLine> obliqueLeftExact, obliqueRightExact;
  std::vector<std::optional<ExactText>> verticalExact;  // verticalAsymptotes
  std::vector<ExactLimit> limitsExact;
  std::vector<std::optional<ExactText>> discontinuitiesExact;
  std::vector<ExactPoint> extremaExact, inflectionsExact;
  std::vector<ExactEnds> naturalDomainExact;  // naturalDomain.intervals
  PointFamilies families;
  // Every number recognised, with the double it stands for.
  std::vector<std::pair<double, ExactText>> exactNumbers;
};

// At most this many points of one kind are listed; a note says so.
inline constexpr std::size_t kMostPoints = 200;

// The study of text (as the function entry stores it) on [from, to], with
// from < to. False with error naming the position when the text cannot be
// read.
bool studyText(const std::string& text, double from, double to, StudyResult& result,
               std::string& error);
