#include "study/study.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

#include "expr/expression_tree.h"
#include "study/exact_study.h"
#include "study/range.h"
#include "study/roots.h"
#include "study/study_function.h"
#include "study/symbolic_texts.h"

namespace {

// Samples over [from, to] for the function and its derivatives, and for the
// parts whose zeros are points where they may lose their value.
constexpr int kSamples = 20000;
constexpr int kPartSamples = 4000;
constexpr int kFewestSamples = 64;
// Two points closer than this (relative to max(1, |x|)) are one.
constexpr double kSamePoint = 1e-9;
// Values this close to 0 are 0.
constexpr double kZeroValue = 1e-12;
// Extremum values this close (relative) are equal when judging absolute.
constexpr double kSameValue = 1e-12;

// Asymptotes at infinity: f at x = ±10^k for these k, settled when the
// successive estimates agree to kSettled (relative to max(1, |estimate|)).
constexpr int kFirstDecade = 3;
constexpr int kLastDecade = 8;
constexpr double kSettled = 1e-6;

// A vertical asymptote: |f| at c ± 10^-k max(1, |c|) grows for these k and
// does not settle.
constexpr int kNearFirst = 4;
constexpr int kNearLast = 12;
// A derivative is infinite at a point where |f'| grows by this factor at each
// of the last steps toward it (X^(2/3) at 0: by 10^(1/3) each decade).
constexpr double kSteepGrowth = 1.5;
constexpr std::size_t kSteepSteps = 3;

// Parity is checked at this many x and -x, spread over 1e-3..1e3.
constexpr int kParityPoints = 240;
constexpr double kParityTolerance = 1e-9;

const char* const kNoteZeros = "trovati %zu zeri, mi fermo";
const char* const kNoteStationary = "trovati %zu punti stazionari, mi fermo";
const char* const kNoteInflections = "trovati %zu punti di flesso, mi fermo";
const char* const kNoteTime = "tempo finito: lo studio si ferma qui, i risultati sono parziali";
// The numeric steps stop this long after the study began (the natural
// domain and the symbolic part, which stops at kSymbolicTimeMs, come
// first), so that the whole study ends within about a second.
constexpr auto kNumericTime = std::chrono::milliseconds(1200);
const char* const kNoteZeroEverywhere = "la funzione vale 0 in ogni punto di un tratto del dominio";
const char* const kNoteNoDerivative = "la derivata non si può scrivere: studio senza derivate";
const char* const kNoteNoSecond = "la derivata seconda non si può scrivere";
const char* const kNoteWithin = "il dominio ha infinite lacune: è dato nell'intervallo di studio";
const char* const kNoteDomainPieces = "il dominio è dato nei primi %zu intervalli";
const char* const kNoteLimits = "trovati %zu limiti da calcolare, mi fermo";
const char* const kNoteLimitsTime = "tempo finito per i limiti: alcuni non sono determinati";
const char* const kNoteSymbolicTime = "calcolo simbolico troppo lungo: fermato";

// Two points are one when closer than kSamePoint of their size, and of the
// width of the interval under study where that is smaller: on [1, 1.000001]
// points 1e-12 apart stay two.
bool samePoint(double a, double b, double width) {
  const double size = std::fmax(1, std::fmax(std::fabs(a), std::fabs(b)));
  return std::fabs(a - b) <= kSamePoint * std::fmin(size, width);
}

double cleanZero(double v) {
  return std::fabs(v) < kZeroValue ? 0.0 : v;
}

std::string note(const char* format, std::size_t count) {
  char text[128];
  std::snprintf(text, sizeof text, format, count);
  return text;
}

// A function read for the study, with its value as a RealFunction.
struct Reading {
  StudyFunction f;
  RealFunction value;
  explicit Reading(const ExpressionTree& tree) : f(studyFunction(tree)) {
    const StudyFunction* self = &f;
    value = RealFunction([self](double x) { return definedValue(*self, x); },
                         [self](auto xs, auto out) { definedValues(*self, xs, out); });
  }
  Reading(const Reading&) = delete;
  // Whether f has a value at x (a value too large for a double counts).
  bool has(double x) const {
    const ValueStatus s = valueAt(f, x).status;
    return s == ValueStatus::Defined || s == ValueStatus::Overflow;
  }
};

// The tree as the study's bounded work reads it: one node a line, its value
// exact.
std::string treeKey(const ExpressionTree& tree) {
  return symbolicWorkInput(tree);
}

// The zeros found for each part, by its key: the derivatives hold the
// function's parts again, and each is searched once.
using PartZeros = std::map<std::string, std::vector<double>>;

struct Grid {
  std::vector<double> xs;
  std::vector<bool> special;
};

// What the numeric steps share: the interval under study and its width
// (which says when two points are one), the time they have, the zeros of
// the parts searched so far, and the points where a part of f or of f'
// loses its value, where a sign may change without a zero.
struct StudyContext {
  double from = 0, to = 0, width = 0;
  Deadline deadline;
  PartZeros partZeros;
  std::vector<double> special;  // of f's parts
  std::vector<double> f1Parts;  // of f''s parts
  Grid grid;                    // [from, to] sampled, with the special points
};

// Zeros in [from, to] of every part of f whose zeros matter.
std::vector<double> specialPoints(const StudyFunction& f, StudyContext& c) {
  PartZeros& known = c.partZeros;
  std::vector<double> points;
  for (const CriticalPart& part : f.parts) {
    const std::string key =
        treeKey(part.tree) + static_cast<char>('0' + static_cast<int>(part.zero));
    auto found = known.find(key);
    if (found == known.end()) {
      const RealFunction value([&part](double x) { return partValue(part, x); },
                               [&part](auto xs, auto out) { partValues(part, xs, out); });
      found = known
                  .emplace(key, findZeros(value, nullptr, c.from, c.to, kPartSamples,
                                          4 * kMostPoints, c.deadline)
                                    .zeros)
                  .first;
    }
    points.insert(points.end(), found->second.begin(), found->second.end());
  }
  std::sort(points.begin(), points.end());
  std::vector<double> unique;
  for (double x : points)
    if (unique.empty() || !samePoint(unique.back(), x, c.width)) unique.push_back(x);
  return unique;
}

bool isIn(const std::vector<double>& points, double x, double width) {
  for (double p : points)
    if (samePoint(p, x, width)) return true;
  return false;
}

// Whether |f| grows without bound as x approaches c from side (+1 or -1):
// it grows at each step closer and does not settle, or it grows beyond what
// a double holds (ESP(1/X) at 0 from the right).
bool blowsUp(const StudyFunction& f, double c, int side) {
  const double scale = std::fmax(1, std::fabs(c));
  std::vector<double> v;
  for (int k = kNearFirst; k <= kNearLast; ++k) {
    const TreeValue value = valueAt(f, c + side * std::pow(10.0, -k) * scale);
    if (value.status == ValueStatus::Overflow) return true;
    if (value.status != ValueStatus::Defined) return false;
    v.push_back(std::fabs(value.value));
  }
  const std::size_t n = v.size();
  for (std::size_t i = n - 5; i + 1 < n; ++i)
    if (!(v[i + 1] > v[i])) return false;
  const double last = v[n - 1] - v[n - 2];
  const double earlier = v[n - 4] - v[n - 5];
  return last >= 0.5 * earlier && last > 1e-6 * v[n - 1];
}

Grid grid(const StudyContext& c) {
  const double a = c.from, b = c.to;
  Grid g;
  std::vector<std::pair<double, bool>> points;
  for (int i = 0; i <= kSamples; ++i)
    points.push_back({i == kSamples ? b : a + (b - a) * i / kSamples, false});
  for (double s : c.special) points.push_back({s, true});
  std::sort(points.begin(), points.end());
  for (const auto& [x, isSpecial] : points) {
    if (!g.xs.empty() && samePoint(g.xs.back(), x, c.width)) {
      if (isSpecial) g.xs.back() = x, g.special.back() = true;
      continue;
    }
    g.xs.push_back(x);
    g.special.push_back(isSpecial);
  }
  return g;
}

// The natural domain within [from, to], as the study's intervals.
std::vector<StudyInterval> domainWithin(const DomainReading& f, const NaturalDomain& natural,
                                        double from, double to) {
  std::vector<StudyInterval> domain;
  for (const DomainInterval& i : clippedDomain(f, natural, from, to))
    domain.push_back({i.from, i.to, i.fromClosed, i.toClosed});
  return domain;
}

// A zero where f touches 0 at a corner or a cusp has no sign change and no
// smooth minimum of |f| to find: it is one of the special points (ABS(X^2-4)
// at ±2, X^(2/3)*(X-5) at 0), where f is 0.
void addTouchingZeros(const Reading& f, const StudyInterval& piece,
                      const std::vector<double>& special, double width,
                      std::vector<double>& zeros) {
  // special is increasing: only its points within the piece.
  const auto first = std::lower_bound(special.begin(), special.end(), piece.from);
  const auto last = std::upper_bound(first, special.end(), piece.to);
  for (auto at = first; at != last; ++at) {
    const double s = *at;
    if (isIn(zeros, s, width)) continue;
    if ((s == piece.from && !piece.closedFrom) || (s == piece.to && !piece.closedTo)) continue;
    const double simple = simplestNear(s);
    for (double x : {simple, s}) {
      const std::optional<double> y = f.value(x);
      if (y && std::fabs(*y) <= kTouchingZero) {
        zeros.push_back(x);
        break;
      }
    }
  }
  std::sort(zeros.begin(), zeros.end());
}

int piecesSamples(const StudyInterval& piece, double from, double to) {
  const double share = (piece.to - piece.from) / (to - from);
  return std::max(kFewestSamples, static_cast<int>(share * kSamples));
}

// A point strictly inside the piece.
bool inside(const StudyInterval& piece, double x, double width) {
  return x > piece.from && x < piece.to && !samePoint(x, piece.from, width) &&
         !samePoint(x, piece.to, width);
}

// The sign of g on (u, w), from its middle and, where it has no value
// there, from points near it. 0 when g is 0 or has no value there.
int signBetween(const RealFunction& g, double u, double w) {
  for (double t : {0.5, 0.25, 0.75, 0.125, 0.875}) {
    const std::optional<double> v = g(u + (w - u) * t);
    if (v && *v != 0) return *v > 0 ? 1 : -1;
  }
  return 0;
}

// The pieces of an interval between its ends and the given points inside it.
std::vector<double> breakpoints(const StudyInterval& piece, const std::vector<double>& points,
                                double width) {
  std::vector<double> cuts{piece.from};
  for (double p : points)
    if (inside(piece, p, width) && !samePoint(cuts.back(), p, width)) cuts.push_back(p);
  cuts.push_back(piece.to);
  return cuts;
}

struct SignedPiece {
  double from, to;
  int sign;
};

std::vector<SignedPiece> signedPieces(const RealFunction& g, const StudyInterval& piece,
                                      const std::vector<double>& points, double width) {
  const std::vector<double> cuts = breakpoints(piece, points, width);
  std::vector<SignedPiece> pieces;
  for (std::size_t k = 0; k + 1 < cuts.size(); ++k)
    if (cuts[k + 1] > cuts[k])
      pieces.push_back({cuts[k], cuts[k + 1], signBetween(g, cuts[k], cuts[k + 1])});
  return pieces;
}

// A part [from, to] of a piece of the domain: closed, except at an end of
// the piece that does not belong to it.
StudyInterval partOf(const StudyInterval& piece, double from, double to) {
  return {from, to, from != piece.from || piece.closedFrom, to != piece.to || piece.closedTo};
}

// The sign of a derivative d over one piece of the domain, split where it
// may change: at d's zeros (searched with next, d's own derivative, where
// there is one) and at the special points inside the piece where f has a
// value and d has none. Where the search stopped, the walk ends at the last
// of those points.
struct SignWalk {
  std::vector<double> zeros;                         // d's zeros inside the piece
  std::vector<SignedPiece> parts;                    // the signs between the changes
  std::vector<std::pair<double, double>> stretches;  // where d is 0 throughout
  bool stopped = false;
};

// What the walks of f' and f'' differ in: the derivative walked and its own
// derivative for the zero search, the points where its sign may change
// without a zero, how many zeros its search may find, where the signs go,
// and what each piece's walk adds to the study.
struct SignPlan {
  const RealFunction& d;
  const RealFunction* next;
  std::vector<double> special;  // increasing
  std::size_t mostZeros;
  bool zerosShared;  // mostZeros for all the pieces together, not for each
  std::vector<StudyInterval>& positive;
  std::vector<StudyInterval>& negative;
  // Takes one piece's walk; true when the study has all the points it lists.
  std::function<bool(const SignWalk&)> record;
};

SignWalk walkSigns(const Reading& f, const SignPlan& plan, const StudyInterval& piece,
                   std::size_t limit, const StudyContext& c) {
  const RealFunction& d = plan.d;
  SignWalk walk;
  const ZeroSearch search = findZeros(d, plan.next, piece.from, piece.to,
                                      piecesSamples(piece, c.from, c.to), limit, c.deadline);
  for (double z : search.zeros)
    if (inside(piece, z, c.width)) walk.zeros.push_back(cleanZero(z));
  std::vector<double> changes = walk.zeros;
  for (const auto& [a, b] : search.stretches) {
    walk.stretches.push_back({a, b});
    for (double end : {a, b})
      if (inside(piece, end, c.width) && !isIn(changes, end, c.width)) changes.push_back(end);
  }
  // plan.special is increasing: only its points strictly within the piece.
  const auto first = std::upper_bound(plan.special.begin(), plan.special.end(), piece.from);
  const auto last = std::lower_bound(first, plan.special.end(), piece.to);
  for (auto s = first; s != last; ++s)
    if (inside(piece, *s, c.width) && f.has(*s) && !d(*s) && !isIn(changes, *s, c.width))
      changes.push_back(*s);
  std::sort(changes.begin(), changes.end());
  StudyInterval covered = piece;
  if (search.stopped && !changes.empty()) covered.to = changes.back();
  walk.parts = signedPieces(d, covered, changes, c.width);
  walk.stopped = search.stopped;
  return walk;
}

struct WalkEnd {
  std::size_t zeros = 0;  // of the derivative, in the pieces walked
  bool stopped = false;   // a search stopped, or the study has all its points
};

// Walks the sign of plan.d over the pieces of the domain in order, the
// parts where it is positive and negative to plan's lists, each piece's
// walk to plan.record, until a search stops or record has enough.
WalkEnd walkDomain(const Reading& f, const std::vector<StudyInterval>& domain, const SignPlan& plan,
                   const StudyContext& c) {
  WalkEnd end;
  for (const StudyInterval& piece : domain) {
    const std::size_t limit = plan.zerosShared ? plan.mostZeros - end.zeros : plan.mostZeros;
    const SignWalk walk = walkSigns(f, plan, piece, limit, c);
    end.zeros += walk.zeros.size();
    for (const SignedPiece& p : walk.parts) {
      if (p.sign > 0) plan.positive.push_back(partOf(piece, p.from, p.to));
      if (p.sign < 0) plan.negative.push_back(partOf(piece, p.from, p.to));
    }
    if (plan.record(walk) || walk.stopped) {
      end.stopped = true;
      break;
    }
  }
  return end;
}

// Whether |d| grows without bound on the way to c from side: it grows by
// kSteepGrowth or more at each of the last kSteepSteps steps of c ± 10^-k.
bool steepAt(const RealFunction& d, double c, int side) {
  const double scale = std::fmax(1, std::fabs(c));
  std::vector<double> v;
  for (int k = kNearFirst; k <= kNearLast - 3; ++k) {
    const std::optional<double> value = d(c + side * std::pow(10.0, -k) * scale);
    if (!value) return false;
    v.push_back(std::fabs(*value));
  }
  for (std::size_t i = v.size() - kSteepSteps; i < v.size(); ++i)
    if (!(v[i] >= kSteepGrowth * v[i - 1])) return false;
  return true;
}

// The kind of an extremum where f' has no value: a cusp where f' is
// infinite on both sides, a corner otherwise.
PointKind pointWithoutDerivative(const RealFunction& d, double c) {
  return steepAt(d, c, -1) && steepAt(d, c, 1) ? PointKind::Cusp : PointKind::Corner;
}

// The tangent at an inflection: horizontal where f' is 0, vertical where it
// is infinite on both sides, oblique otherwise.
Tangent tangentAt(const RealFunction& d, double c) {
  if (const std::optional<double> slope = d(c))
    return std::fabs(*slope) <= kZeroValue ? Tangent::Horizontal : Tangent::Oblique;
  return steepAt(d, c, -1) && steepAt(d, c, 1) ? Tangent::Vertical : Tangent::Oblique;
}

// Extrema at the closed ends of the natural domain within [from, to]
// (SQRT(X) at 0, SQRT(4-X^2) at ±2): a minimum where f rises away from the
// end, a maximum where it falls.
void addEndExtrema(const Reading& f, StudyResult& s) {
  auto add = [&](double c, bool rising) {
    if (c < s.from || c > s.to) return;
    const std::optional<double> y = f.value(c);
    if (!y) return;
    Extremum e;
    e.x = cleanZero(c), e.y = cleanZero(*y), e.maximum = !rising;
    e.kind = rising ? ExtremumKind::Minimum : ExtremumKind::Maximum;
    e.point = PointKind::End;
    s.extrema.push_back(e);
  };
  for (const DomainInterval& d : s.naturalDomain.intervals) {
    if (d.from == d.to) continue;
    for (const StudyInterval& up : s.increasing) {
      if (d.fromClosed && std::isfinite(d.from) && up.from == d.from) add(d.from, true);
      if (d.toClosed && std::isfinite(d.to) && up.to == d.to) add(d.to, false);
    }
    for (const StudyInterval& down : s.decreasing) {
      if (d.fromClosed && std::isfinite(d.from) && down.from == d.from) add(d.from, false);
      if (d.toClosed && std::isfinite(d.to) && down.to == d.to) add(d.to, true);
    }
  }
  std::sort(s.extrema.begin(), s.extrema.end(),
            [](const Extremum& a, const Extremum& b) { return a.x < b.x; });
}

// Each stretch where f' is 0 throughout is one entry: a minimum where f
// falls before it or rises after it, a maximum the other way round, a
// plateau where it does both or neither.
void addConstantStretches(const Reading& f, const SignWalk& walk, double width,
                          std::vector<Extremum>& extrema) {
  for (const auto& [a, b] : walk.stretches) {
    int before = 0, after = 0;
    for (const SignedPiece& p : walk.parts) {
      if (samePoint(p.to, a, width)) before = p.sign;
      if (samePoint(p.from, b, width)) after = p.sign;
    }
    const std::optional<double> y = f.value(a + (b - a) / 2);
    if (!y) continue;
    Extremum e;
    e.x = a, e.to = b, e.y = cleanZero(*y);
    const bool minimum = (before < 0 || after > 0) && before <= 0 && after >= 0;
    const bool maximum = (before > 0 || after < 0) && before >= 0 && after <= 0;
    e.kind = minimum   ? ExtremumKind::Minimum
             : maximum ? ExtremumKind::Maximum
                       : ExtremumKind::Plateau;
    e.maximum = maximum;
    extrema.push_back(e);
  }
}

// An estimate settled: the last two (X = ±10^7, ±10^8) agree to kSettled
// and are no farther apart than the two before them. The value is the one
// at 10^7 with the 1/x error of the one before taken out, 0 when it is no
// larger than the estimates' own spread, and the simplest number near it.
std::optional<double> settled(const std::vector<double>& estimates) {
  const std::size_t n = estimates.size();
  if (n < 3) return std::nullopt;
  for (std::size_t i = n - 3; i < n; ++i)
    if (!std::isfinite(estimates[i])) return std::nullopt;
  const double last = std::fabs(estimates[n - 1] - estimates[n - 2]);
  const double before = std::fabs(estimates[n - 2] - estimates[n - 3]);
  if (last > kSettled * std::fmax(1, std::fabs(estimates[n - 1])) || last > before)
    return std::nullopt;
  // From 10^6 and 10^7, where rounding (1e-16 of f's size) and what the
  // extrapolation leaves (1/x^2) are both small.
  const double value = estimates[n - 2] + (estimates[n - 2] - estimates[n - 3]) / 9;
  if (std::fabs(value) <= std::fmax(last, before)) return 0.0;
  return simplestNear(cleanZero(value));
}

// The same test for estimates that converge fast: the value is the last.
std::optional<double> settledLast(const std::vector<double>& estimates) {
  if (!settled(estimates)) return std::nullopt;
  const std::size_t n = estimates.size();
  const double spread = std::fmax(std::fabs(estimates[n - 1] - estimates[n - 2]),
                                  std::fabs(estimates[n - 2] - estimates[n - 3]));
  if (std::fabs(estimates[n - 1]) <= spread) return 0.0;
  return simplestNear(cleanZero(estimates[n - 1]));
}

void asymptotesAtInfinity(const RealFunction& f, int side, std::optional<double>& horizontal,
                          std::optional<Asymptote>& oblique) {
  std::vector<double> xs, ys;
  for (int k = kFirstDecade; k <= kLastDecade; ++k) {
    const double x = side * std::pow(10.0, k);
    const std::optional<double> y = f(x);
    if (!y) return;
    xs.push_back(x);
    ys.push_back(*y);
  }
  if (const std::optional<double> y = settled(ys)) {
    horizontal = *y;
    return;
  }
  // Slopes of the secants between successive points, and the intercepts
  // of those secants: f(x)/x would carry the intercept's q/x for long, and
  // an intercept taken with one extrapolated slope settles by construction.
  std::vector<double> slopes, intercepts;
  for (std::size_t i = 1; i < xs.size(); ++i) {
    const double m = (ys[i] - ys[i - 1]) / (xs[i] - xs[i - 1]);
    slopes.push_back(m);
    intercepts.push_back(ys[i] - m * xs[i]);
  }
  const std::optional<double> m = settledLast(slopes);
  if (!m || *m == 0) return;
  std::optional<double> q;
  if (*m != slopes.back()) {
    // A slope that is a simple number is taken as exact: the intercepts at
    // each point then carry only the function's own approach.
    std::vector<double> exact;
    for (std::size_t i = 0; i < xs.size(); ++i) exact.push_back(ys[i] - *m * xs[i]);
    q = settled(exact);
  } else {
    q = settledLast(intercepts);
  }
  if (q) oblique = Asymptote{*m, *q};
}

Parity numericParity(const RealFunction& f) {
  bool even = true, odd = true;
  int compared = 0;
  for (int j = 0; j < kParityPoints; ++j) {
    const double t = std::pow(10.0, -3 + 6.0 * j / kParityPoints) * (1 + 0.0137 * (j % 7));
    const std::optional<double> right = f(t), left = f(-t);
    if (right.has_value() != left.has_value()) return Parity::None;
    if (!right) continue;
    ++compared;
    const double tolerance = kParityTolerance * std::fmax(1, std::fabs(*right));
    if (std::fabs(*left - *right) > tolerance) even = false;
    if (std::fabs(*left + *right) > tolerance) odd = false;
    if (!even && !odd) return Parity::None;
  }
  if (compared == 0) return Parity::None;
  if (even) return Parity::Even;  // f = 0 is both; call it even
  return odd ? Parity::Odd : Parity::None;
}

// Even or odd by GiNaC where it can tell at once; the domain must be
// symmetric all the same, which only the points can show.
Parity parityOf(const RealFunction& f, Symmetry symbolic) {
  const Parity numeric = numericParity(f);
  if (numeric == Parity::None) return numeric;
  if (symbolic == Symmetry::Even) return Parity::Even;
  if (symbolic == Symmetry::Odd) return Parity::Odd;
  return numeric;
}

// Whether x is a number of at most 6 significant digits, as the ends that
// are exact are (0, 2, -0.5), unlike a double next to pi/2 or sqrt(2).
bool hasFewDigits(double x) {
  if (x == 0) return true;
  const double scale = std::pow(10.0, 5 - std::floor(std::log10(std::fabs(x))));
  return std::round(x * scale) / scale == x;
}

// The limits the study asks for, in order: at -infinity, at each open end
// of the natural domain from the inside (within [from, to] where the domain
// has infinitely many gaps), at +infinity.
std::vector<LimitRequest> limitRequests(const NaturalDomain& d, double from, double to) {
  std::vector<LimitRequest> requests;
  if (d.intervals.empty()) return requests;
  const bool reachesLeft = std::isinf(d.intervals.front().from);
  const bool reachesRight = std::isinf(d.intervals.back().to);
  auto end = [&](double c, int side) {
    if (std::isinf(c) || (d.withinInterval && (c < from || c > to))) return;
    requests.push_back({LimitPlace::Point, c, side, hasFewDigits(c)});
  };
  if (reachesLeft && !d.withinInterval) requests.push_back({LimitPlace::MinusInfinity, 0, 0, true});
  for (const DomainInterval& i : d.intervals) {
    if (!i.fromClosed) end(i.from, 1);
    if (!i.toClosed) end(i.to, -1);
  }
  if (reachesRight && !d.withinInterval) requests.push_back({LimitPlace::PlusInfinity, 0, 0, true});
  return requests;
}

std::vector<Limit> limitsOf(const std::vector<LimitRequest>& requests,
                            const std::vector<LimitAnswer>& answers) {
  std::vector<Limit> limits;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const LimitRequest& r = requests[i];
    const LimitAnswer a = i < answers.size() ? answers[i] : LimitAnswer{};
    Limit l{r.place, r.at, r.side, a.kind, 0, a.slope, a.intercept};
    if (a.kind == LimitKind::Number) l.value = simplestNear(cleanZero(a.value));
    limits.push_back(l);
  }
  return limits;
}

const Limit* findLimit(const StudyResult& s, LimitPlace place, double at, int side) {
  for (const Limit& l : s.limits)
    if (l.place == place && (place != LimitPlace::Point || (l.at == at && l.side == side)))
      return &l;
  return nullptr;
}

bool isInfinite(const Limit* l) {
  return l && (l->kind == LimitKind::PlusInfinity || l->kind == LimitKind::MinusInfinity);
}

// Vertical asymptotes in [from, to]: at an open end of the domain where a
// one-sided limit is infinite; where the limit was not decided, where |f|
// grows without bound on the way there.
void verticalAsymptotes(const Reading& f, StudyResult& s, double width) {
  std::vector<std::pair<double, int>> found;  // the point and its side
  auto side = [&](double c, int from) {
    if (c < s.from || c > s.to) return;
    const Limit* l = findLimit(s, LimitPlace::Point, c, from);
    const bool infinite =
        l && l->kind != LimitKind::Unknown ? isInfinite(l) : blowsUp(f.f, c, from);
    if (infinite) found.push_back({c, from});
  };
  for (const DomainInterval& i : s.naturalDomain.intervals) {
    if (!i.fromClosed && std::isfinite(i.from)) side(i.from, 1);
    if (!i.toClosed && std::isfinite(i.to)) side(i.to, -1);
  }
  std::sort(found.begin(), found.end());
  for (const auto& [c, from] : found) {
    const AsymptoteSide here = from < 0 ? AsymptoteSide::Left : AsymptoteSide::Right;
    if (!s.verticalAsymptotes.empty() && samePoint(s.verticalAsymptotes.back(), c, width)) {
      if (s.verticalSides.back() != here) s.verticalSides.back() = AsymptoteSide::Both;
      continue;
    }
    s.verticalAsymptotes.push_back(cleanZero(c));
    s.verticalSides.push_back(here);
  }
}

// Horizontal or oblique asymptote on one side, from the limit at infinity;
// from the values at 10^3 .. 10^8 where the limit was not decided.
void asymptotesAtInfinity(const Reading& f, const StudyResult& s, int side,
                          std::optional<double>& horizontal, std::optional<Asymptote>& oblique) {
  const Limit* l =
      findLimit(s, side < 0 ? LimitPlace::MinusInfinity : LimitPlace::PlusInfinity, 0, 0);
  if (!l || l->kind == LimitKind::Unknown) {
    const RealFunction rounded = [&f](double x) { return roundedValue(f.f, x); };
    asymptotesAtInfinity(rounded, side, horizontal, oblique);
    return;
  }
  if (l->kind == LimitKind::Number) horizontal = l->value;
  if (isInfinite(l) && l->slope && l->intercept)
    oblique = Asymptote{simplestNear(*l->slope), simplestNear(cleanZero(*l->intercept))};
}

// Each point of [from, to] outside the domain with the domain on both
// sides, by its one-sided limits; a point whose limits were not decided is
// not listed.
std::vector<Discontinuity> discontinuities(const StudyResult& s, double width) {
  std::vector<Discontinuity> out;
  const std::vector<DomainInterval>& d = s.naturalDomain.intervals;
  for (std::size_t i = 0; i + 1 < d.size(); ++i) {
    const double c = d[i].to;
    if (d[i + 1].from != c || c < s.from || c > s.to) continue;
    const Limit* left = findLimit(s, LimitPlace::Point, c, -1);
    const Limit* right = findLimit(s, LimitPlace::Point, c, 1);
    if (!left || !right) continue;
    DiscontinuityKind kind = DiscontinuityKind::Removable;
    if (isInfinite(left) || isInfinite(right))
      kind = DiscontinuityKind::Infinite;
    else if (left->kind == LimitKind::None || right->kind == LimitKind::None)
      kind = DiscontinuityKind::Oscillating;
    else if (left->kind != LimitKind::Number || right->kind != LimitKind::Number)
      continue;
    else if (!samePoint(left->value, right->value, width))
      kind = DiscontinuityKind::Jump;
    out.push_back({cleanZero(c), kind});
  }
  return out;
}

// The derivative of e as text and as a reading; nothing when it cannot be
// written or read back.
struct Derivative {
  std::optional<std::string> text;
  std::unique_ptr<Reading> reading;
};

Derivative derive(const std::optional<std::string>& text) {
  Derivative d;
  d.text = text;
  if (!d.text) return d;
  const TreeReading read = readExpressionTree(*d.text);
  if (read.syntaxError) {
    d.text.reset();
    return d;
  }
  d.reading = std::make_unique<Reading>(read.tree);
  return d;
}

// The limits the study asks for and the symbolic work (the derivatives'
// texts, the limits, the symmetry) in its bounded process.
SymbolicTexts symbolicStep(const ExpressionTree& tree, StudyResult& result) {
  std::vector<LimitRequest> requests = limitRequests(result.naturalDomain, result.from, result.to);
  if (requests.size() > kMostPoints) {
    requests.resize(kMostPoints);
    result.notes.push_back(note(kNoteLimits, kMostPoints));
  }
  SymbolicTexts symbolic =
      boundedSymbolicTexts(tree, requests, WorkInterval{result.from, result.to});
  result.limits = limitsOf(requests, symbolic.limits);
  if (symbolic.limitsTimedOut) result.notes.push_back(kNoteLimitsTime);
  return symbolic;
}

// The first and second derivative and their values; f2 only with f1.
struct Derivatives {
  Derivative first, second;
  RealFunction f1, f2;  // empty where there is none
};

Derivatives readDerivatives(const SymbolicTexts& symbolic, StudyResult& result) {
  Derivatives d;
  d.first = derive(symbolic.first);
  d.second = derive(symbolic.second);
  result.derivative = d.first.text;
  if (d.first.reading) result.secondDerivative = d.second.text;
  if (symbolic.timedOut) result.notes.push_back(kNoteSymbolicTime);
  if (!d.first.reading) result.notes.push_back(kNoteNoDerivative);
  if (d.first.reading && !d.second.reading) result.notes.push_back(kNoteNoSecond);
  if (d.first.reading) d.f1 = d.first.reading->value;
  if (d.first.reading && d.second.reading) d.f2 = d.second.reading->value;
  return d;
}

// The interval, the numeric steps' deadline, counted from when the study
// began, and the special points of f and f', searched in that order.
StudyContext numericContext(const Reading& f, const Derivatives& d, const StudyResult& result,
                            std::chrono::steady_clock::time_point started) {
  StudyContext c;
  c.from = result.from, c.to = result.to, c.width = result.to - result.from;
  c.deadline = Deadline{started + kNumericTime};
  c.special = specialPoints(f.f, c);
  if (d.first.reading) c.f1Parts = specialPoints(d.first.reading->f, c);
  c.grid = grid(c);
  return c;
}

// The domain within [from, to]; the natural domain's list cut to kMostPoints.
void domainStep(const DomainReading& natural, StudyResult& result) {
  result.domain = domainWithin(natural, result.naturalDomain, result.from, result.to);
  if (result.naturalDomain.withinInterval) result.notes.push_back(kNoteWithin);
  if (result.naturalDomain.intervals.size() > kMostPoints) {
    result.naturalDomain.intervals.resize(kMostPoints);
    result.notes.push_back(note(kNoteDomainPieces, kMostPoints));
  }
}

// The intersections with the axes and the sign of f between its zeros,
// piece by piece, until kMostPoints zeros.
void zerosAndSign(const Reading& f, const RealFunction& f1, const StudyContext& c,
                  StudyResult& result) {
  bool stopped = false, everywhereZero = false;
  for (const StudyInterval& piece : result.domain) {
    const ZeroSearch search = findZeros(f.value, f1 ? &f1 : nullptr, piece.from, piece.to,
                                        piecesSamples(piece, c.from, c.to),
                                        kMostPoints - result.zeros.size(), c.deadline);
    std::vector<double> zeros;
    for (double z : search.zeros)
      if ((piece.closedFrom || !samePoint(z, piece.from, c.width)) &&
          (piece.closedTo || !samePoint(z, piece.to, c.width)))
        zeros.push_back(cleanZero(z));
    addTouchingZeros(f, piece, c.special, c.width, zeros);
    if (!search.stretches.empty()) everywhereZero = true;
    result.zeros.insert(result.zeros.end(), zeros.begin(), zeros.end());
    if (search.everywhere) everywhereZero = true;
    StudyInterval covered = piece;
    if (search.stopped && !zeros.empty()) covered.to = zeros.back();
    for (const SignedPiece& p : signedPieces(f.value, covered, zeros, c.width))
      if (p.sign != 0) result.sign.push_back({p.from, p.to, p.sign > 0});
    if (search.stopped) {
      stopped = true;
      break;
    }
  }
  if (stopped) result.notes.push_back(note(kNoteZeros, result.zeros.size()));
  if (everywhereZero) result.notes.push_back(kNoteZeroEverywhere);
  if (c.from <= 0 && 0 <= c.to) {
    if (const std::optional<double> y = f.value(0)) result.yIntercept = cleanZero(*y);
  }
}

void asymptotesStep(const Reading& f, const StudyContext& c, StudyResult& result) {
  verticalAsymptotes(f, result, c.width);
  asymptotesAtInfinity(f, result, -1, result.horizontalLeft, result.obliqueLeft);
  asymptotesAtInfinity(f, result, 1, result.horizontalRight, result.obliqueRight);
  result.discontinuities = discontinuities(result, c.width);
}

// The extrema where f' changes sign in one piece's walk (a corner or a cusp
// where f' has no value), the stationary points that are none, and the
// stretches where f' is 0.
void recordExtrema(const Reading& f, const RealFunction& f1, const SignWalk& walk, double width,
                   StudyResult& result) {
  const std::vector<double>& stationary = walk.zeros;
  const std::vector<SignedPiece>& parts = walk.parts;
  addConstantStretches(f, walk, width, result.extrema);
  for (std::size_t k = 0; k + 1 < parts.size(); ++k) {
    const double c = parts[k].to;
    const std::optional<double> y = f.value(c);
    if (!y) continue;
    if (parts[k].sign != 0 && parts[k + 1].sign != 0 && parts[k].sign != parts[k + 1].sign) {
      Extremum e;
      e.x = c, e.y = cleanZero(*y), e.maximum = parts[k].sign > 0;
      e.corner = !isIn(stationary, c, width);
      if (e.corner) e.point = pointWithoutDerivative(f1, c);
      e.kind = e.maximum ? ExtremumKind::Maximum : ExtremumKind::Minimum;
      result.extrema.push_back(e);
    } else if (isIn(stationary, c, width)) {
      result.stationaryNeither.push_back({c, cleanZero(*y)});
    }
  }
}

// Absolute: against every other extremum, the values at the ends and every
// sampled value, so that a larger value near an open end (SIN(X)/X near 0)
// counts too.
void markAbsolute(const Reading& f, const Grid& g, std::vector<Extremum>& extrema) {
  std::vector<double> values;
  for (const Extremum& e : extrema) values.push_back(e.y);
  for (double x : g.xs)
    if (const std::optional<double> y = f.value(x)) values.push_back(*y);
  for (Extremum& e : extrema) {
    const double tolerance = kSameValue * std::fmax(1, std::fabs(e.y));
    e.absolute = std::all_of(values.begin(), values.end(), [&](double v) {
      return e.maximum ? v <= e.y + tolerance : v >= e.y - tolerance;
    });
  }
}

// The first derivative: stationary points, corners, monotonicity, the
// extrema at the domain's closed ends, and which extrema are absolute.
void firstDerivativeStep(const Reading& f, const Derivatives& d, const StudyContext& c,
                         StudyResult& result) {
  if (!d.f1) return;
  std::vector<double> special = c.special;
  special.insert(special.end(), c.f1Parts.begin(), c.f1Parts.end());
  std::sort(special.begin(), special.end());
  const SignPlan plan{d.f1,
                      d.f2 ? &d.f2 : nullptr,
                      std::move(special),
                      kMostPoints,
                      true,
                      result.increasing,
                      result.decreasing,
                      [&](const SignWalk& walk) {
                        recordExtrema(f, d.f1, walk, c.width, result);
                        return false;
                      }};
  const WalkEnd end = walkDomain(f, result.domain, plan, c);
  if (end.stopped) result.notes.push_back(note(kNoteStationary, end.zeros));
  addEndExtrema(f, result);
  markAbsolute(f, c.grid, result.extrema);
}

// The inflections where f'' changes sign in one piece's walk, away from
// the extrema; true when there are kMostPoints.
bool recordInflections(const Reading& f, const RealFunction& f1, const SignWalk& walk, double width,
                       StudyResult& result) {
  const std::vector<SignedPiece>& parts = walk.parts;
  for (std::size_t k = 0; k + 1 < parts.size(); ++k) {
    const double c = parts[k].to;
    if (parts[k].sign == 0 || parts[k + 1].sign == 0 || parts[k].sign == parts[k + 1].sign)
      continue;
    const std::optional<double> y = f.value(c);
    if (!y) continue;
    const bool atExtremum =
        std::any_of(result.extrema.begin(), result.extrema.end(),
                    [&](const Extremum& e) { return samePoint(e.x, c, width); });
    if (atExtremum) continue;
    if (result.inflections.size() == kMostPoints) return true;
    result.inflections.push_back({c, cleanZero(*y), tangentAt(f1, c)});
  }
  return false;
}

// The second derivative: inflections and convexity. Its sign may also
// change where a part of f'', f' or f loses its value.
void secondDerivativeStep(const Reading& f, const Derivatives& d, StudyContext& c,
                          StudyResult& result) {
  if (!d.f2) return;
  std::vector<double> special = specialPoints(d.second.reading->f, c);
  special.insert(special.end(), c.f1Parts.begin(), c.f1Parts.end());
  special.insert(special.end(), c.special.begin(), c.special.end());
  std::sort(special.begin(), special.end());
  const SignPlan plan{
      d.f2,
      nullptr,
      std::move(special),
      4 * kMostPoints,
      false,
      result.convex,
      result.concave,
      [&](const SignWalk& walk) { return recordInflections(f, d.f1, walk, c.width, result); }};
  if (walkDomain(f, result.domain, plan, c).stopped)
    result.notes.push_back(note(kNoteInflections, result.inflections.size()));
}

// The time note, the range and the period, then the exact values (the
// range's ends among them); a function without values has no derivative to write
// either, and the empty domain says all there is.
void closingNotes(const ExpressionTree& tree, const SymbolicTexts& symbolic,
                  std::chrono::steady_clock::time_point started, const StudyContext& c,
                  StudyResult& result) {
  if (c.deadline.passed()) result.notes.push_back(kNoteTime);
  addRangeAndPeriod(result, symbolic, c.deadline.passed());
  addExactValues(tree, result, started, symbolic.periodText);
  // A function without values has no derivative to write either; the empty
  // domain says all there is.
  if (result.domain.empty()) result.notes.clear();
}

}  // namespace

bool studyText(const std::string& text, double from, double to, StudyResult& result,
               std::string& error) {
  const TreeReading read = readExpressionTree(text);
  if (read.syntaxError) {
    error = "the function '" + text + "' cannot be read (position " +
            std::to_string(read.errorPosition) + ")";
    return false;
  }
  result = StudyResult{};
  result.function = text;
  result.from = from;
  result.to = to;
  const auto started = std::chrono::steady_clock::now();
  const Reading f(read.tree);
  const DomainReading natural = domainReading(read.tree);
  result.naturalDomain = naturalDomain(natural, from, to);
  const SymbolicTexts symbolic = symbolicStep(read.tree, result);
  const Derivatives d = readDerivatives(symbolic, result);
  StudyContext c = numericContext(f, d, result, started);
  domainStep(natural, result);
  result.parity = parityOf(f.value, symbolic.symmetry);
  zerosAndSign(f, d.f1, c, result);
  asymptotesStep(f, c, result);
  firstDerivativeStep(f, d, c, result);
  secondDerivativeStep(f, d, c, result);
  closingNotes(read.tree, symbolic, started, c, result);
  return true;
}
