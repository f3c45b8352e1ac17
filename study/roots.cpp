#include "study/roots.h"

#include <algorithm>
#include <boost/math/tools/minima.hpp>
#include <boost/math/tools/roots.hpp>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr int kBits = 52;
constexpr std::uintmax_t kIterations = 60;
constexpr double kSnap = 1e-9;
constexpr int kSimpleDigits = 6;
// A sign change is a zero only where |g| at the refined point is this small
// against the bracket's ends; across a pole it is large.
constexpr double kZeroAgainstEnds = 1e-6;
// A local minimum of |g| is refined only when the parabola through it and
// its neighbours dips below this share of it.
constexpr double kVertexShare = 0.5;
// The clock is read once every this many samples.
constexpr std::size_t kDeadlineStride = 64;

struct NoValue {};

// g as Boost wants it: a value, or an exception that abandons the bracket.
struct Valued {
  const RealFunction& g;
  double operator()(double x) const {
    const std::optional<double> v = g(x);
    if (!v || !std::isfinite(*v)) throw NoValue{};
    return *v;
  }
};

std::optional<double> signChangeRoot(const RealFunction& g, double lo, double hi, double glo,
                                     double ghi) {
  try {
    std::uintmax_t iterations = kIterations;
    const auto bracket = boost::math::tools::toms748_solve(
        Valued{g}, lo, hi, glo, ghi, boost::math::tools::eps_tolerance<double>(kBits), iterations);
    const double root = bracket.first + (bracket.second - bracket.first) / 2;
    const std::optional<double> value = g(root);
    if (!value) return std::nullopt;
    if (std::fabs(*value) > kZeroAgainstEnds * std::fmax(std::fabs(glo), std::fabs(ghi)) &&
        *value != 0)
      return std::nullopt;
    // Across a pole next to a bracket's end (the double beyond sqrt(2) at an
    // open end of 1/(X^2-2)) the search stops where |g| is still larger
    // than at the nearer end: no zero. An end that lies on the zero itself
    // (a sample at 1 for SIN(PI*X)) holds a rounding error as small as the
    // zero's own (within kTouchingZero of 0), which says nothing of a pole.
    const double nearer = std::fmin(std::fabs(glo), std::fabs(ghi));
    if (std::fabs(*value) > nearer && nearer > kTouchingZero) return std::nullopt;
    return root;
  } catch (...) {
    return std::nullopt;
  }
}

// Where |g| has a local minimum of the same sign as its neighbours inside
// [lo, hi] (positive: the sign of g there): the point, if g is 0 there.
std::optional<double> touchingRoot(const RealFunction& g, const RealFunction* derivative, double lo,
                                   double hi, bool positive) {
  try {
    double x = 0;
    if (derivative) {
      // Toward a touching zero |g| falls from lo and rises to hi. Where it
      // grows from lo or falls to hi, the derivative's sign change between
      // them is a maximum of |g| or a pole (of the derivative of nested
      // TAN between two samples): no zero, and no search on the derivative.
      const double sign = positive ? 1 : -1;
      const std::optional<double> dlo = (*derivative)(lo);
      if (!dlo || sign * *dlo > 0) return std::nullopt;
      const std::optional<double> dhi = (*derivative)(hi);
      if (!dhi || (*dlo > 0) == (*dhi > 0) || sign * *dhi < 0) return std::nullopt;
      const std::optional<double> r = signChangeRoot(*derivative, lo, hi, *dlo, *dhi);
      if (!r) return std::nullopt;
      x = *r;
    } else {
      auto magnitude = [&](double t) { return std::fabs(Valued{g}(t)); };
      std::uintmax_t iterations = kIterations;
      x = boost::math::tools::brent_find_minima(magnitude, lo, hi, kBits / 2, iterations).first;
    }
    const std::optional<double> v = g(x);
    if (!v || std::fabs(*v) > kTouchingZero) return std::nullopt;
    // Brent finds the minimum only to half the digits; a simpler number
    // where g is no farther from 0 is the zero itself.
    const double simple = simplestNear(x);
    const std::optional<double> vs = g(simple);
    if (vs && std::fabs(*vs) <= std::fabs(*v)) return simple;
    return x;
  } catch (...) {
    return std::nullopt;
  }
}

// Whether the parabola through three equally spaced samples of |g| (the
// middle one the smallest) comes near 0 between them: near a touching zero
// g is nearly such a parabola with its vertex at 0, while a minimum of |g|
// far from 0 (1+TAN(X)^2) has its vertex close to the middle sample.
bool mayTouchZero(double left, double middle, double right) {
  const double curvature = left - 2 * middle + right;
  if (!(curvature > 0)) return middle == 0;
  const double vertex = middle - (right - left) * (right - left) / (8 * curvature);
  return vertex <= kVertexShare * middle;
}

// The end of a stretch of zeros whose last zero sample is xs[i], on the
// side step: between it and the nonzero sample beyond (the end, made the
// simplest number near it), or the sample beyond where g has no value there
// (the derivative of ABS(X-1)+ABS(X+1) at 1).
double stretchEnd(const RealFunction& g, const std::vector<double>& xs,
                  const std::vector<std::optional<double>>& vs, std::size_t i, int step) {
  if ((step < 0 && i == 0) || (step > 0 && i + 1 >= xs.size())) return xs[i];
  const std::size_t next = step < 0 ? i - 1 : i + 1;
  if (!vs[next]) return xs[next];
  const auto nonZero = [&g](double x) {
    const std::optional<double> v = g(x);
    return v && *v != 0;
  };
  return simplestNear(lastWithValue(nonZero, xs[next], xs[i]));
}

}  // namespace

void RealFunction::values(std::span<const double> xs, std::span<std::optional<double>> out) const {
  if (block) {
    block(xs, out);
    return;
  }
  for (std::size_t i = 0; i < xs.size(); ++i) out[i] = point(xs[i]);
}

double simplestNear(double x) {
  const double tolerance = kSnap * std::fmax(1, std::fabs(x));
  if (std::fabs(x) <= tolerance) return 0;
  for (int digits = 1; digits <= kSimpleDigits; ++digits) {
    const double scale = std::pow(10.0, digits - 1 - std::floor(std::log10(std::fabs(x))));
    const double rounded = std::round(x * scale) / scale;
    if (std::fabs(rounded - x) <= tolerance) return rounded;
  }
  return x;
}

ZeroSearch findZeros(const RealFunction& g, const RealFunction* derivative, double a, double b,
                     int samples, std::size_t limit, const Deadline& deadline) {
  ZeroSearch search;
  if (!(a <= b) || samples < 1) return search;
  std::vector<double> xs(static_cast<std::size_t>(samples) + 1);
  std::vector<std::optional<double>> vs(xs.size());
  for (std::size_t i = 0; i < xs.size(); ++i)
    xs[i] = i == xs.size() - 1 ? b : a + (b - a) * static_cast<double>(i) / samples;
  g.values(xs, vs);
  for (std::optional<double>& v : vs)
    if (v && !std::isfinite(*v)) v.reset();
  // 0 at every sample that has a value, and there is one.
  const auto hasValue = [](const std::optional<double>& v) { return v.has_value(); };
  const auto zeroOrNone = [](const std::optional<double>& v) { return !v || *v == 0; };
  if (std::any_of(vs.begin(), vs.end(), hasValue) &&
      std::all_of(vs.begin(), vs.end(), zeroOrNone)) {
    search.everywhere = true;
    return search;
  }
  auto add = [&](double x) {
    if (!search.zeros.empty() &&
        std::fabs(search.zeros.back() - x) <= kSnap * std::fmin(std::fmax(1, std::fabs(x)), b - a))
      return true;
    if (search.zeros.size() >= limit) {
      search.stopped = true;
      return false;
    }
    search.zeros.push_back(x);
    return true;
  };
  const auto isZero = [&](std::size_t i) { return i < vs.size() && vs[i] && *vs[i] == 0; };
  for (std::size_t i = 0; i < xs.size(); ++i) {
    if (i % kDeadlineStride == 0 && deadline.passed()) {
      search.stopped = true;
      break;
    }
    if (!vs[i]) continue;
    if (*vs[i] == 0) {
      std::size_t last = i;
      while (isZero(last + 1)) ++last;
      if (last + 1 - i >= static_cast<std::size_t>(kStretchSamples)) {
        // A stretch: its ends lie between the run and its neighbours.
        const double from = stretchEnd(g, xs, vs, i, -1);
        const double to = stretchEnd(g, xs, vs, last, 1);
        search.stretches.push_back({from, to});
        i = last;
        continue;
      }
      if (!add(xs[i])) break;
      continue;
    }
    if (i + 1 < xs.size() && vs[i + 1] && *vs[i + 1] != 0 && (*vs[i] > 0) != (*vs[i + 1] > 0)) {
      if (const auto r = signChangeRoot(g, xs[i], xs[i + 1], *vs[i], *vs[i + 1]))
        if (!add(*r)) break;
      continue;
    }
    // A local minimum of |g| between neighbours of the same sign.
    if (i > 0 && i + 1 < xs.size() && vs[i - 1] && vs[i + 1] && *vs[i - 1] != 0 &&
        *vs[i + 1] != 0 && (*vs[i - 1] > 0) == (*vs[i] > 0) && (*vs[i + 1] > 0) == (*vs[i] > 0) &&
        std::fabs(*vs[i]) <= std::fabs(*vs[i - 1]) && std::fabs(*vs[i]) <= std::fabs(*vs[i + 1]) &&
        mayTouchZero(std::fabs(*vs[i - 1]), std::fabs(*vs[i]), std::fabs(*vs[i + 1]))) {
      if (const auto r = touchingRoot(g, derivative, xs[i - 1], xs[i + 1], *vs[i] > 0))
        if (!add(*r)) break;
    }
  }
  std::sort(search.zeros.begin(), search.zeros.end());
  return search;
}

double lastWithValue(const std::function<bool(double)>& has, double inside, double outside) {
  for (int i = 0; i < 200; ++i) {
    const double middle = inside + (outside - inside) / 2;
    if (middle == inside || middle == outside) break;
    if (has(middle))
      inside = middle;
    else
      outside = middle;
  }
  return inside;
}
