#include "expr/natural_domain.h"

#include <algorithm>
#include <boost/math/tools/minima.hpp>
#include <boost/math/tools/roots.hpp>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr int kBits = 52;
constexpr std::uintmax_t kIterations = 80;
// A sign change is an end only where |part| at the refined point is this
// small against the bracket's ends; across a pole of the part it is large.
constexpr double kZeroAgainstEnds = 1e-6;
// |part| at a touching zero may be this far from 0.
constexpr double kTouching = 1e-12;
// A touching zero is checked by the parabola through points this far apart
// (relative to max(1, |x|)); its vertex must lie within this share of their
// values from 0.
constexpr double kVertexStep = 1e-7;
constexpr double kVertexShare = 1e-6;
// Two ends closer than this (relative to max(1, |x|)) are one.
constexpr double kSameEnd = 1e-10;
// An end is tried as the simplest number near it, within this (relative).
constexpr double kSnap = 1e-9;
constexpr int kSimpleDigits = 6;

struct NoValue {};

// The value of a condition's part in the form whose zeros are its ends.
// The value of the condition's part from its own value at x.
std::optional<double> conditionOf(const DomainCondition& c, TreeValue v) {
  if (v.status != ValueStatus::Defined) return std::nullopt;
  if (c.kind == ConditionKind::CosineNonZero) return std::cos(v.value);
  if (c.kind == ConditionKind::SineNonZero) return std::sin(v.value);
  return v.value;
}

std::optional<double> conditionValue(const DomainCondition& c, double x) {
  if (someValueAtMostZero(c.compiledBases, x)) return std::nullopt;
  return conditionOf(c, evaluateCompiledTree(c.compiled, x));
}

// conditionValue at every x of xs.
void conditionValues(const DomainCondition& c, const std::vector<double>& xs,
                     std::vector<std::optional<double>>& vs) {
  std::vector<std::uint8_t> fails(xs.size());
  someValueAtMostZero(c.compiledBases, xs, fails);
  std::vector<TreeValue> values(xs.size());
  evaluateCompiledTree(c.compiled, xs, values);
  for (std::size_t i = 0; i < xs.size(); ++i)
    vs[i] = fails[i] ? std::nullopt : conditionOf(c, values[i]);
}

// A condition with its part and bases compiled.
DomainCondition compiledCondition(const ExpressionTree& part, ConditionKind kind,
                                  std::vector<ExpressionTree> bases) {
  DomainCondition c{part, kind, std::move(bases), {}, {}};
  c.compiled = compileTree(c.part, TreeUnderflow::ToZero);
  c.compiledBases = compileTrees(c.variableExponentBases);
  return c;
}

struct Valued {
  const DomainCondition& c;
  double operator()(double x) const {
    const std::optional<double> v = conditionValue(c, x);
    if (!v) throw NoValue{};
    return *v;
  }
};

// The number with the fewest significant digits (at most 6) within kSnap of
// x, where the part is exactly 0 there; x otherwise.
double snapped(const DomainCondition& c, double x) {
  const double tolerance = kSnap * std::fmax(1, std::fabs(x));
  if (std::fabs(x) <= tolerance) {
    const std::optional<double> v = conditionValue(c, 0);
    return v && *v == 0 ? 0 : x;
  }
  for (int digits = 1; digits <= kSimpleDigits; ++digits) {
    const double scale = std::pow(10.0, digits - 1 - std::floor(std::log10(std::fabs(x))));
    const double rounded = std::round(x * scale) / scale;
    if (std::fabs(rounded - x) > tolerance) continue;
    const std::optional<double> v = conditionValue(c, rounded);
    if (v && *v == 0) return rounded;
  }
  return x;
}

std::optional<double> signChange(const DomainCondition& c, double lo, double hi, double vlo,
                                 double vhi) {
  try {
    std::uintmax_t iterations = kIterations;
    const auto bracket = boost::math::tools::toms748_solve(
        Valued{c}, lo, hi, vlo, vhi, boost::math::tools::eps_tolerance<double>(kBits), iterations);
    // Of the bracket's two ends the one where the part is smaller.
    const double a = bracket.first, b = bracket.second;
    const std::optional<double> va = conditionValue(c, a), vb = conditionValue(c, b);
    double root = a + (b - a) / 2;
    if (va && vb) root = std::fabs(*va) <= std::fabs(*vb) ? a : b;
    const std::optional<double> v = conditionValue(c, root);
    if (!v || std::fabs(*v) > kZeroAgainstEnds * std::fmax(std::fabs(vlo), std::fabs(vhi)))
      return std::nullopt;
    return snapped(c, root);
  } catch (...) {
    return std::nullopt;
  }
}

// Brent's minimum of |part| holds only half the digits; the zero of the
// central difference part(t + h) - part(t - h) near it holds them all
// ((X^2-2)^2 at sqrt(2)).
double refinedTouching(const DomainCondition& c, double x, double h) {
  const auto slope = [&](double t) { return Valued{c}(t + h) - Valued{c}(t - h); };
  const double lo = x - 10 * h, hi = x + 10 * h;
  const double slo = slope(lo), shi = slope(hi);
  if (!(slo < 0 && shi > 0) && !(slo > 0 && shi < 0)) return x;
  std::uintmax_t iterations = kIterations;
  const auto bracket = boost::math::tools::toms748_solve(
      slope, lo, hi, slo, shi, boost::math::tools::eps_tolerance<double>(kBits), iterations);
  return bracket.first + (bracket.second - bracket.first) / 2;
}

// Where |part| has a local minimum between lo and hi at which it is 0.
std::optional<double> touching(const DomainCondition& c, double lo, double hi) {
  try {
    auto magnitude = [&](double t) { return std::fabs(Valued{c}(t)); };
    std::uintmax_t iterations = kIterations;
    const double x =
        boost::math::tools::brent_find_minima(magnitude, lo, hi, kBits / 2, iterations).first;
    const std::optional<double> v = conditionValue(c, x);
    if (!v || std::fabs(*v) > kTouching) return std::nullopt;
    const double simple = snapped(c, x);
    if (const std::optional<double> exact = conditionValue(c, simple); exact && *exact == 0)
      return simple;
    // A small minimum is a zero only where the parabola through it and two
    // points beside it has its vertex at 0 (not 1/(X^2+1E-12) at 0).
    const double h = kVertexStep * std::fmax(1, std::fabs(x));
    const double a = Valued{c}(x - h), d = Valued{c}(x + h);
    const double curvature = a - 2 * *v + d;
    if (!(curvature > 0)) return std::nullopt;
    const double vertex = *v - (d - a) * (d - a) / (8 * curvature);
    if (std::fabs(vertex) > kVertexShare * std::fmax(std::fabs(a), std::fabs(d)))
      return std::nullopt;
    return refinedTouching(c, x, h);
  } catch (...) {
    return std::nullopt;
  }
}

// Where the part dips through 0 between two samples of the sign sign (a gap
// narrower than the samples, LN(X^2-1E-10) at 0): the two points where it
// crosses 0, on either side of its lowest point; none where it does not.
std::vector<double> dipEnds(const DomainCondition& c, double lo, double hi, int sign) {
  try {
    auto signedValue = [&](double t) { return sign * Valued{c}(t); };
    std::uintmax_t iterations = kIterations;
    const auto [m, low] =
        boost::math::tools::brent_find_minima(signedValue, lo, hi, kBits / 2, iterations);
    if (!(low < 0)) return {};
    const double vlo = Valued{c}(lo), vhi = Valued{c}(hi), vm = sign * low;
    const std::optional<double> left = signChange(c, lo, m, vlo, vm);
    const std::optional<double> right = signChange(c, m, hi, vm, vhi);
    if (!left || !right) return {};
    return {*left, *right};
  } catch (...) {
    return {};
  }
}

// Near a touching zero |part| is nearly a parabola with its vertex at 0.
bool mayTouch(double left, double middle, double right) {
  const double curvature = left - 2 * middle + right;
  if (!(curvature > 0)) return false;
  const double vertex = middle - (right - left) * (right - left) / (8 * curvature);
  return vertex <= 0.5 * middle;
}

std::vector<double> samplePoints(double from, double to) {
  std::vector<double> xs;
  for (int i = 0; i <= kNearSamples; ++i)
    xs.push_back(-kNearLine + 2 * kNearLine * i / kNearSamples);
  for (int i = 0; i <= kIntervalSamples; ++i)
    xs.push_back(from + (to - from) * i / kIntervalSamples);
  for (int i = 0; i <= (kLastDecade - 2) * kPerDecade; ++i) {
    const double x = std::pow(10.0, 2 + static_cast<double>(i) / kPerDecade);
    xs.push_back(x);
    xs.push_back(-x);
  }
  xs.push_back(0);
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  return xs;
}

bool holdsPeriodic(const ExpressionTree& part) {
  const std::vector<bool> withX = nodesWithX(part);
  for (std::size_t i = 0; i < part.nodes.size(); ++i) {
    const ExpressionNode& n = part.nodes[i];
    if (n.kind != NodeKind::Function || !withX[i]) continue;
    if (n.function == Function::Sin || n.function == Function::Cos || n.function == Function::Tan ||
        n.function == Function::Cotan)
      return true;
  }
  return false;
}

// The ends of one condition: the points where its part is 0 or changes
// sign (not across a pole), the ends of each stretch where it is 0. Outside
// [from, to] the refinement stops once there are more ends than a domain
// given over the line may have (more than kPeriodicEnds for a periodic
// part, kMostDomainEnds for any): the domain is then given within [from,
// to], and tooMany says so.
std::vector<double> conditionEnds(const DomainCondition& c, const std::vector<double>& xs,
                                  double from, double to, bool& tooMany) {
  const std::size_t most = holdsPeriodic(c.part) ? kPeriodicEnds : kMostDomainEnds;
  std::vector<std::optional<double>> vs(xs.size());
  conditionValues(c, xs, vs);
  std::vector<double> ends;
  std::size_t outside = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    if (!vs[i]) continue;
    const bool within = xs[i] >= from && xs[i] <= to;
    if (!within && outside > most) {
      tooMany = true;
      continue;
    }
    const std::size_t count = ends.size();
    const double v = *vs[i];
    const bool before = i > 0 && vs[i - 1].has_value();
    const bool after = i + 1 < xs.size() && vs[i + 1].has_value();
    if (v == 0) {
      // Only the ends of a run of zeros.
      if (!(before && *vs[i - 1] == 0 && after && *vs[i + 1] == 0)) ends.push_back(xs[i]);
    } else if (after && *vs[i + 1] != 0 && (v > 0) != (*vs[i + 1] > 0)) {
      if (const auto r = signChange(c, xs[i], xs[i + 1], v, *vs[i + 1])) ends.push_back(*r);
    } else if (before && after && *vs[i - 1] != 0 && *vs[i + 1] != 0 &&
               (*vs[i - 1] > 0) == (v > 0) && (*vs[i + 1] > 0) == (v > 0) &&
               std::fabs(v) <= std::fabs(*vs[i - 1]) && std::fabs(v) <= std::fabs(*vs[i + 1]) &&
               mayTouch(std::fabs(*vs[i - 1]), std::fabs(v), std::fabs(*vs[i + 1]))) {
      if (const std::vector<double> dip = dipEnds(c, xs[i - 1], xs[i + 1], v > 0 ? 1 : -1);
          !dip.empty())
        ends.insert(ends.end(), dip.begin(), dip.end());
      else if (const auto r = touching(c, xs[i - 1], xs[i + 1]))
        ends.push_back(*r);
    }
    if (!within) outside += ends.size() - count;
  }
  if (outside > most) tooMany = true;
  return ends;
}

bool sameEnd(double a, double b) {
  return std::fabs(a - b) <= kSameEnd * std::fmax(1, std::fmax(std::fabs(a), std::fabs(b)));
}

// A point a hair to each side of c.
double beside(double c, int side) {
  return c + side * 1e-12 * std::fmax(1, std::fabs(c));
}

// An end of the domain's conditions, and whether every condition it is an
// end of admits 0 there (only part >= 0 does).
struct End {
  double x = 0;
  bool admitsZero = true;
};

// Whether an end belongs to the domain: every condition it is an end of
// admits 0, and f has a value there or beside it (a double next to sqrt(2)
// may leave X^2-2 a rounding below 0; the double next to pi/2 leaves TAN a
// value).
bool endBelongs(const DomainReading& f, const End& end) {
  if (!end.admitsZero) return false;
  const double c = end.x;
  return hasNaturalValue(f, c) || hasNaturalValue(f, beside(c, -1)) ||
         hasNaturalValue(f, beside(c, 1));
}

// The point between two ends (or beyond the last) at which the stretch
// between them is tried.
double between(double a, double b) {
  if (std::isinf(a) && std::isinf(b)) return 0;
  if (std::isinf(a)) return b - 1 - std::fabs(b);
  if (std::isinf(b)) return a + 1 + std::fabs(a);
  return a + (b - a) / 2;
}

// The intervals of the line between lo and hi (-infinity and +infinity, or
// the interval asked for) that the ends split it into.
std::vector<DomainInterval> intervalsFrom(const DomainReading& f, const std::vector<End>& ends,
                                          double lo, double hi) {
  // Stretches between the ends and the ends themselves, in order.
  std::vector<double> cuts{lo};
  for (const End& e : ends) cuts.push_back(e.x);
  cuts.push_back(hi);
  std::vector<DomainInterval> out;
  bool open = false;  // an interval is being built
  DomainInterval current;
  auto close = [&](double to, bool closed) {
    current.to = to, current.toClosed = closed;
    out.push_back(current);
    open = false;
  };
  for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
    const double a = cuts[k], b = cuts[k + 1];
    if (k > 0) {
      const bool in = endBelongs(f, ends[k - 1]);
      if (in && !open) current = {a, a, true, true}, open = true;
      if (!in && open) close(a, false);
    }
    const bool stretch = hasNaturalValue(f, between(a, b));
    if (stretch && !open) current = {a, a, false, false}, open = true;
    if (!stretch && open) close(a, k > 0);
  }
  if (open) close(hi, false);
  return out;
}

std::vector<DomainInterval> clipped(const DomainReading& f, const std::vector<DomainInterval>& all,
                                    double from, double to) {
  std::vector<DomainInterval> out;
  for (DomainInterval i : all) {
    if (i.to < from || i.from > to) continue;
    if ((i.to == from && !i.toClosed) || (i.from == to && !i.fromClosed)) continue;
    if (i.from < from) i.from = from, i.fromClosed = hasNaturalValue(f, from);
    if (i.to > to) i.to = to, i.toClosed = hasNaturalValue(f, to);
    out.push_back(i);
  }
  return out;
}

std::vector<ExpressionTree> variableExponentBasesOf(const ExpressionTree& tree) {
  std::vector<ExpressionTree> bases;
  const std::vector<bool> withX = nodesWithX(tree);
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    const ExpressionNode& n = tree.nodes[i];
    if (n.kind == NodeKind::Power && withX[static_cast<std::size_t>(n.right)] &&
        withX[static_cast<std::size_t>(n.left)])
      bases.push_back(subtreeOf(tree, n.left));
  }
  return bases;
}

}  // namespace

DomainReading domainReading(const ExpressionTree& tree) {
  DomainReading f;
  f.tree = tree;
  const std::vector<bool> withX = nodesWithX(tree);
  auto add = [&](int operand, ConditionKind kind) {
    const ExpressionTree part = subtreeOf(tree, operand);
    if (withX[operand]) {
      f.conditions.push_back(compiledCondition(part, kind, variableExponentBasesOf(part)));
      return;
    }
    // A part without X: its condition holds everywhere or nowhere.
    const DomainCondition c = compiledCondition(part, kind, {});
    const std::optional<double> v = conditionValue(c, 0);
    const bool holds = v && (kind == ConditionKind::NonNegative ? *v >= 0
                             : kind == ConditionKind::Positive  ? *v > 0
                                                                : *v != 0);
    if (!holds) f.constantFails = true;
  };
  f.variableExponentBases = variableExponentBasesOf(tree);
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    const ExpressionNode& n = tree.nodes[i];
    if (n.kind == NodeKind::Divide) add(n.right, ConditionKind::NonZero);
    if (n.kind == NodeKind::Power) {
      if (withX[n.right]) {
        add(n.left, ConditionKind::Positive);
        continue;
      }
      const TreeValue e = evaluateTree(subtreeOf(tree, n.right), 0);
      if (e.status != ValueStatus::Defined) {
        f.constantFails = true;
        continue;
      }
      const bool evenRoot = negativeBaseSign(e.value) == PowerSign::Undefined;
      if (evenRoot) add(n.left, e.value < 0 ? ConditionKind::Positive : ConditionKind::NonNegative);
      if (!evenRoot && e.value < 0) add(n.left, ConditionKind::NonZero);
    }
    if (n.kind != NodeKind::Function) continue;
    if (n.function == Function::Sqrt) add(n.left, ConditionKind::NonNegative);
    if (n.function == Function::Ln) add(n.left, ConditionKind::Positive);
    if (n.function == Function::Tan) add(n.left, ConditionKind::CosineNonZero);
    if (n.function == Function::Cotan) add(n.left, ConditionKind::SineNonZero);
  }
  f.compiled = compileTree(tree, TreeUnderflow::ToZero);
  f.compiledBases = compileTrees(f.variableExponentBases);
  return f;
}

TreeValue naturalValue(const DomainReading& f, double x) {
  if (f.constantFails) return {0, ValueStatus::Undefined};
  if (someValueAtMostZero(f.compiledBases, x)) return {0, ValueStatus::Undefined};
  return evaluateCompiledTree(f.compiled, x);
}

bool hasNaturalValue(const DomainReading& f, double x) {
  const ValueStatus s = naturalValue(f, x).status;
  return s == ValueStatus::Defined || s == ValueStatus::Overflow;
}

NaturalDomain naturalDomain(const DomainReading& f, double from, double to) {
  NaturalDomain domain;
  if (f.constantFails) return domain;
  const std::vector<double> xs = samplePoints(from, to);
  std::vector<End> ends;
  for (const DomainCondition& c : f.conditions) {
    bool tooMany = false;
    const std::vector<double> own = conditionEnds(c, xs, from, to, tooMany);
    if (tooMany) domain.withinInterval = true;
    for (double x : own) ends.push_back({x, c.kind == ConditionKind::NonNegative});
  }
  std::sort(ends.begin(), ends.end(), [](const End& a, const End& b) { return a.x < b.x; });
  std::vector<End> unique;
  for (const End& e : ends) {
    if (!unique.empty() && sameEnd(unique.back().x, e.x))
      unique.back().admitsZero = unique.back().admitsZero && e.admitsZero;
    else
      unique.push_back(e);
  }
  if (unique.size() > kMostDomainEnds) domain.withinInterval = true;
  if (!domain.withinInterval) {
    domain.intervals = intervalsFrom(f, unique, -kInfinity, kInfinity);
    return domain;
  }
  // Only the ends inside [from, to] count; its own ends belong to the
  // domain where f has a value there.
  std::vector<End> inside;
  for (const End& e : unique)
    if (e.x > from && e.x < to) inside.push_back(e);
  domain.intervals = intervalsFrom(f, inside, from, to);
  for (DomainInterval& i : domain.intervals) {
    if (i.from == from) i.fromClosed = hasNaturalValue(f, from);
    if (i.to == to) i.toClosed = hasNaturalValue(f, to);
  }
  return domain;
}

std::vector<DomainInterval> clippedDomain(const DomainReading& f, const NaturalDomain& domain,
                                          double from, double to) {
  return clipped(f, domain.intervals, from, to);
}

bool inDomain(const NaturalDomain& domain, double x) {
  for (const DomainInterval& i : domain.intervals) {
    if (x > i.from && x < i.to) return true;
    if ((x == i.from && i.fromClosed) || (x == i.to && i.toClosed)) return true;
  }
  return false;
}

ExpressionTree subtreeOf(const ExpressionTree& tree, int i) {
  int first = i;
  while (tree.nodes[static_cast<std::size_t>(first)].left != kNoOperand)
    first = tree.nodes[static_cast<std::size_t>(first)].left;
  ExpressionTree part;
  part.nodes.assign(tree.nodes.begin() + first, tree.nodes.begin() + i + 1);
  for (ExpressionNode& node : part.nodes) {
    if (node.left != kNoOperand) node.left -= first;
    if (node.right != kNoOperand) node.right -= first;
  }
  return part;
}
