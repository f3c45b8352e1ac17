#include "tools/integral.h"

#include <algorithm>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/quadrature/tanh_sinh.hpp>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>
#include <utility>
#include <vector>

#include "expr/expression_tree.h"
#include "expr/natural_domain.h"
#include "expr/number_text.h"
#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "plot/plotter.h"
#include "tools/local_form.h"
#include "ui/menu.h"

namespace {

const char* const kPromptFirst = "Introduci il primo estremo di integrazione: ";
const char* const kPromptSecond = "Introduci il secondo estremo di integrazione: ";
const char* const kComputing = "Attendere calcolo...";
const char* const kResultStart = "L'integrale tra ";
const char* const kResultAnd = " e ";
const char* const kResultIs = " vale: ";
const char* const kResultEnd = "  Premere un tasto...";
const char* const kIndeterminate = "L'integrale e' indeterminato. Premere un tasto...";
const char* const kNotDefined =
    "L'integrale non esiste (funzione non definita). Premere un tasto...";
const char* const kImprecise = "Integrale: precisione non raggiunta. Premere un tasto...";

// The first typed character stands right of the longer prompt.
constexpr int kEchoOrigin = 370;

constexpr double kStep = 0.001;  // the samples a + k * kStep, shaded one line each

// A pole is where |f| grows past this toward a point between samples.
constexpr double kPoleValue = 1e6;
// Bisections and peak searches that have not seen |f| grow by this factor
// after kGrowthSteps steps are following a zero or a smooth bump.
constexpr double kGrowthFactor = 1.5;
constexpr int kGrowthSteps = 12;
constexpr int kMaxSearchSteps = 200;

// Where the tree shows no form, an order of growth this close to 1 is 1,
// and the logarithmic order decides, which must lie below -1 by the margin.
constexpr double kOrderMargin = 1e-3;
constexpr double kLogarithmicMargin = 0.05;
// A fit whose ln|f| lies this far from a point's follows no such form.
constexpr double kMisfit = 0.5;
constexpr int kFirstOrderDecade = 3;
constexpr int kLastOrderDecade = 7;
// A crossing of 0 where f changes this many times faster than between the
// samples beside it is looked at as a cusp (an odd root across 0).
constexpr double kCuspJump = 2;
// Next to a singular point of order p below kTailOrder the last
// kTailWidth * max(1, |c|) is integrated from the form, kept within a piece
// kTailRoom times as long; exponents this close to -1 are -1.
constexpr double kTailOrder = -0.5;
constexpr double kTailWidth = 1e-10;
constexpr double kTailRoom = 4;
constexpr double kSameExponent = 1e-9;
// A piece whose quadrature disagrees with its samples is halved at most
// this many times.
constexpr int kMostHalvings = 40;
constexpr double kShortestPiece = kStep * 1e-3;

// A point without a value is isolated when both neighbours this close have one.
constexpr double kIsolationProbe = 1e-7;

// The display's accuracy: the fixed form to 0.004, the scientific one to
// 4e-3 relative.
constexpr double kFixedTolerance = 0.004;
constexpr double kScientificTolerance = 4e-3;
// What the quadratures aim at; the display's accuracy is what is checked.
constexpr double kQuadratureTolerance = 1e-10;
constexpr unsigned kKronrodDepth = 15;
// The part of the display's accuracy the smooth pieces may use between
// them, each in proportion to its length.
constexpr double kPieceShare = 1e-2;
constexpr std::size_t kTanhSinhRefinements = 12;
// The cost of the evaluations after the samples, each counted as the nodes
// of the function, a library function or a power as kCostlyNode (a form's
// evaluations of parts as evaluations of the whole): the bound that keeps
// the computation within its time, with the domain analysis under 0.1 s on
// the benchmark's hardest functions.
constexpr long long kEvaluationBudget = 26'000'000;
constexpr long long kCostlyNode = 6;
// A peak of |f| towers over the samples beside it when it rises this far
// above the ends of its search, as no smooth maximum does between
// neighbouring samples: a pole, or a finite peak narrower than the samples.
constexpr double kPeakRise = 10;
// A sum that rounding alone leaves this far from 0, relative to the
// integral of |f|, is 0.
constexpr double kRoundingResidue = 64 * std::numeric_limits<double>::epsilon();

constexpr double kBoundLimit = 640;

constexpr std::size_t kValueCapacity = 8;
constexpr std::size_t kBoundCapacity = 5;

bool keptInBound(char ch) {
  return ch == '-' || ch == '.' || (ch >= '0' && ch <= '9');
}

double readBound(const char* prompt) {
  for (;;) {
    showStatus(toCp437(prompt));
    graphDefaults();
    double bound = 0;
    if (!textToReal(readStatusField(kEchoOrigin, keptInBound), bound)) continue;
    if (!boundInView(bound, plotState)) continue;
    return bound + 0.0;  // "-0" is shown and summed as 0
  }
}

// A row that does not fit a screen position lies far beyond the plot area;
// the shading line then runs to the edge on that side instead of being left
// out, since the part of it inside the plot is the same.
int shadingRow(double y, const PlotState& state) {
  if (const auto row = plotRow(y, state)) return *row;
  return (y - state.centerY) * state.scaleY > 0 ? INT16_MIN : INT16_MAX;
}

std::string cut(std::string text, std::size_t capacity) {
  if (text.size() > capacity) text.resize(capacity);
  return text;
}

// The budget ran out: the value cannot be made precise in time.
struct OutOfTime {};

long long evaluationCost(const ExpressionTree& tree) {
  long long cost = 0;
  for (const ExpressionNode& node : tree.nodes) {
    const bool costly = node.kind == NodeKind::Power ||
                        (node.kind == NodeKind::Function && node.function != Function::Abs &&
                         node.function != Function::Sqr);
    cost += costly ? kCostlyNode : 1;
  }
  return cost;
}

bool hasValue(const TreeValue& v) {
  return v.status == ValueStatus::Defined;
}

// Every evaluation of the function goes through here: it keeps the window
// presenting (the backend's progress hook) and, once the budget is on,
// counts against it.
class Sampler {
 public:
  explicit Sampler(const ExpressionTree& tree)
      : tree_(tree), budget_(kEvaluationBudget / std::max<long long>(1, evaluationCost(tree))) {}

  const ExpressionTree& tree() const { return tree_; }
  TreeValue at(double x) {
    drawingHeartbeat();
    charge(1);
    return evaluateTree(tree_, x);
  }
  // Evaluations of parts of the tree count as evaluations of the whole.
  void charge(long long evaluations) {
    if (budgeted_ && (count_ += evaluations) > budget_) throw OutOfTime{};
  }
  // What the quadratures integrate: a point without a value (only ever an
  // end of a piece, or a point the samples showed to be isolated) adds 0.
  double integrand(double x) {
    const TreeValue v = at(x);
    return hasValue(v) ? v.value : 0;
  }
  void startBudget() { budgeted_ = true; }

 private:
  const ExpressionTree& tree_;
  long long budget_;
  long long count_ = 0;
  bool budgeted_ = false;
};

double gridX(double a, std::int64_t k) {
  return a + static_cast<double>(k) * kStep;
}

// The index of the last sample not beyond b.
std::int64_t lastSample(double a, double b) {
  auto n = static_cast<std::int64_t>(std::floor((b - a) / kStep));
  while (n > 0 && gridX(a, n) > b) --n;
  while (gridX(a, n + 1) <= b) ++n;
  return n;
}

// The values at the shading's abscissae a + k * kStep, k = 0..last().
struct Samples {
  double a = 0;
  std::vector<TreeValue> values;

  std::int64_t last() const { return static_cast<std::int64_t>(values.size()) - 1; }
  bool defined(std::int64_t k) const {
    return k >= 0 && k <= last() && hasValue(values[static_cast<std::size_t>(k)]);
  }
  double value(std::int64_t k) const { return values[static_cast<std::size_t>(k)].value; }
  double x(std::int64_t k) const { return gridX(a, k); }
  // The first sample beyond x (x >= a).
  std::int64_t firstBeyond(double x) const {
    auto k = static_cast<std::int64_t>(std::floor((x - a) / kStep));
    while (k > 0 && gridX(a, k - 1) > x) --k;
    while (gridX(a, k) <= x) ++k;
    return k;
  }
};

// What bisection toward a sign change found: a pole (|f| past kPoleValue,
// or a point without a value) or a crossing.
struct Crossing {
  bool pole = false;
  double x = 0;
};

// Bisection toward a sign change between l and r (f(l) and f(r) nonzero, of
// opposite signs). A crossing is followed to the last bit when whole is set;
// otherwise the search stops, at the middle of what is left, once |f| has
// not grown in kGrowthSteps steps.
Crossing crossingBetween(Sampler& f, double l, double fl, double r, double fr, bool whole) {
  const double start = std::max(std::fabs(fl), std::fabs(fr));
  for (int step = 0; step < kMaxSearchSteps; ++step) {
    const double m = l + (r - l) / 2;
    if (m <= l || m >= r) break;
    const TreeValue v = f.at(m);
    if (!hasValue(v)) return {true, m};
    if (v.value == 0) return {false, m};
    if ((v.value < 0) == (fl < 0)) {
      l = m, fl = v.value;
    } else {
      r = m, fr = v.value;
    }
    const double largest = std::max(std::fabs(fl), std::fabs(fr));
    if (!whole && step >= kGrowthSteps && largest < kPoleValue && largest < kGrowthFactor * start)
      return {false, l + (r - l) / 2};
  }
  const bool pole = std::max(std::fabs(fl), std::fabs(fr)) > kPoleValue;
  const bool leftLarger = std::fabs(fl) > std::fabs(fr);
  return {pole, pole == leftLarger ? l : r};
}

// The largest |f| on [l, r] by golden-section search, from a sample inside
// whose |f| is at least that at both ends; it stops early once |f| has not
// grown in kGrowthSteps steps and stays below kPoleValue, and at once where
// a point has no value (missing).
struct Peak {
  double x = 0, magnitude = 0;
  bool missing = false;
  bool rising = false;  // |f| grew by kGrowthFactor or more during the search
};

Peak peakBetween(Sampler& f, double l, double r) {
  constexpr double kGolden = 0.6180339887498949;
  double x1 = r - kGolden * (r - l), x2 = l + kGolden * (r - l);
  Peak missing{.missing = true};
  const auto magnitude = [&](double x) {
    const TreeValue v = f.at(x);
    if (!hasValue(v)) missing.x = x;
    return hasValue(v) ? std::fabs(v.value) : -1;
  };
  double f1 = magnitude(x1);
  if (f1 < 0) return missing;
  double f2 = magnitude(x2);
  if (f2 < 0) return missing;
  const double start = std::max(f1, f2);
  for (int step = 0; step < kMaxSearchSteps && x1 < x2; ++step) {
    if (f1 >= f2) {
      r = x2, x2 = x1, f2 = f1;
      x1 = r - kGolden * (r - l);
      if ((f1 = magnitude(x1)) < 0) return missing;
    } else {
      l = x1, x1 = x2, f1 = f2;
      x2 = l + kGolden * (r - l);
      if ((f2 = magnitude(x2)) < 0) return missing;
    }
    const double largest = std::max(f1, f2);
    if (step >= kGrowthSteps && largest < kPoleValue && largest < kGrowthFactor * start) break;
  }
  const double largest = std::max(f1, f2);
  return {
      .x = f1 >= f2 ? x1 : x2, .magnitude = largest, .rising = largest >= kGrowthFactor * start};
}

// ln|f(x)| fitted by least squares as q t + k ln t + C, t = -ln|x - c|,
// over x = c + side * 10^-j, j = 3..7: f behaves as |x - c|^-q |ln|x - c||^k.
// The fit is exact on such a form, which the slope alone is not near q = 1
// (|x|^-0.99 and 1/(|x| |LN(X)|) have nearly the same slope there).
struct GrowthFit {
  bool valid = false;  // at least three of the points have a value other than 0
  bool overflow = false;
  double q = 0, k = 0;
  double misfit = 0;   // the largest distance of ln|f| from the fit
  double largest = 0;  // the largest |f| at the points
};

template <class Evaluate>
GrowthFit growthFit(Evaluate&& at, double c, int side) {
  constexpr int kPoints = kLastOrderDecade - kFirstOrderDecade + 1;
  double ts[kPoints], ys[kPoints];
  GrowthFit fit;
  int count = 0;
  for (int j = kFirstOrderDecade; j <= kLastOrderDecade; ++j) {
    const TreeValue v = at(c + side * std::pow(10.0, -j));
    if (v.status == ValueStatus::Overflow) return {.overflow = true};
    if (v.status != ValueStatus::Defined || v.value == 0) continue;
    ts[count] = j * std::log(10.0), ys[count] = std::log(std::fabs(v.value));
    fit.largest = std::fmax(fit.largest, std::fabs(v.value));
    ++count;
  }
  if (count < 3) return {};
  double m[3][4] = {};  // the normal equations, right-hand side last
  const auto basis = [&](int i, int r) { return r == 0 ? ts[i] : r == 1 ? std::log(ts[i]) : 1.0; };
  for (int i = 0; i < count; ++i)
    for (int r = 0; r < 3; ++r) {
      for (int col = 0; col < 3; ++col) m[r][col] += basis(i, r) * basis(i, col);
      m[r][3] += basis(i, r) * ys[i];
    }
  // Gauss-Jordan elimination with partial pivoting.
  for (int col = 0; col < 3; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 3; ++r)
      if (std::fabs(m[r][col]) > std::fabs(m[pivot][col])) pivot = r;
    std::swap(m[col], m[pivot]);
    if (m[col][col] == 0) return {};
    for (int r = 0; r < 3; ++r) {
      if (r == col) continue;
      const double factor = m[r][col] / m[col][col];
      for (int e = col; e < 4; ++e) m[r][e] -= factor * m[col][e];
    }
  }
  double coefficient[3];
  for (int r = 0; r < 3; ++r) coefficient[r] = m[r][3] / m[r][r];
  for (int i = 0; i < count; ++i) {
    double y = 0;
    for (int r = 0; r < 3; ++r) y += coefficient[r] * basis(i, r);
    fit.misfit = std::fmax(fit.misfit, std::fabs(y - ys[i]));
  }
  fit.valid = true, fit.q = coefficient[0], fit.k = coefficient[1];
  return fit;
}

GrowthFit growthOf(const ExpressionTree& tree, double c, int side) {
  return growthFit([&tree](double x) { return evaluateTree(tree, x); }, c, side);
}

// A point where the range is split. A sharp one (a singular point, a cusp,
// a finite peak narrower than the samples) has tanh-sinh on both sides,
// which never evaluates the point itself; the forms on its two sides, where
// the tree shows them, give the integral of the last stretch next to it.
struct SplitPoint {
  double x = 0;
  bool sharp = false;
  LocalForm left, right;
};

SplitPoint splitAt(double x, bool sharp) {
  SplitPoint point;
  point.x = x, point.sharp = sharp;
  return point;
}

// What the samples and the search for suspect points found.
struct Evidence {
  bool noValueOnAStretch = false;
  bool divergent = false;
  std::vector<SplitPoint> points;  // in [a, b]
};

class EvidenceSearch {
 public:
  EvidenceSearch(Sampler& f, double a, double b) : f_(f), a_(a), b_(b) {}

  // A suspect point: no value, a pole, a tall or narrow peak, a cusp. The
  // form on each side in the range decides whether the integral converges;
  // where the tree shows none, the order of growth does. The point is
  // sharp where f has no value there, where it towers over the samples
  // beside it (a finite peak narrower than them), and where on a side it
  // does not behave as a whole power of x - c, as the crossings and maxima
  // of a smooth oscillation do.
  void consider(double c, bool towering = false) {
    if (found_.divergent) return;
    SplitPoint point = splitAt(c, towering || !hasValue(f_.at(c)));
    if (c < b_ && !smooth(sideForm(c, 1, point.right))) point.sharp = true;
    if (c > a_ && !smooth(sideForm(c, -1, point.left))) point.sharp = true;
    found_.points.push_back(point);
  }
  // A point the samples show (a peak, a sign change): it only ends pieces.
  void split(double x, bool sharp) { found_.points.push_back(splitAt(x, sharp)); }
  void pointWithoutValue(double x) {
    if (found_.noValueOnAStretch) return;
    const TreeValue v = f_.at(x);
    if (hasValue(v)) return;
    if (v.status != ValueStatus::Overflow && !isolated(x)) {
      found_.noValueOnAStretch = true;
      return;
    }
    consider(x);
  }
  Evidence& found() { return found_; }

 private:
  static bool smooth(const LocalForm& form) {
    return form.known && form.k == 0 && form.p >= 0 && form.p == std::round(form.p);
  }
  // The form the tree shows on one side of c; the form the last stretch
  // next to c is integrated by (tail) is that one, or where the tree shows
  // none, the one the order of growth measures.
  LocalForm sideForm(double c, int side, LocalForm& tail) {
    long long evaluations = 0;
    const LocalForm form = localForm(f_.tree(), c, side, evaluations);
    f_.charge(evaluations);
    tail = form;
    const bool divergent = form.known ? !formConverges(form) : divergesByGrowth(c, side, tail);
    if (divergent) found_.divergent = true;
    return form;
  }
  // The order of growth q with the threshold 1; at 1, the logarithmic
  // order k with the threshold -1.
  bool divergesByGrowth(double c, int side, LocalForm& measured) {
    const GrowthFit fit = growthFit([this](double x) { return f_.at(x); }, c, side);
    if (fit.overflow) return true;
    if (!fit.valid) return false;  // no values on that side
    // Values that follow no such form (SIN(1/X) at 0) diverge only where
    // they are as large as a pole's.
    if (fit.misfit > kMisfit) return fit.largest > kPoleValue;
    if (fit.q >= 1 + kOrderMargin) return true;
    const bool atOne = fit.q > 1 - kOrderMargin;
    if (atOne && !(fit.k < -1 - kLogarithmicMargin)) return true;
    measured = {.known = true, .p = atOne ? -1 : -fit.q, .k = fit.k};
    return false;
  }
  // A point without a value that has none right beside it either lies on
  // a stretch without values.
  bool isolated(double x) {
    for (const double probe : {x - kIsolationProbe, x + kIsolationProbe}) {
      if (probe < a_ || probe > b_) continue;
      const TreeValue v = f_.at(probe);
      if (v.status == ValueStatus::Undefined || v.status == ValueStatus::Singular) return false;
    }
    return true;
  }

  Sampler& f_;
  double a_, b_;
  Evidence found_;
};

// A crossing at sample k (f there 0, its neighbours of opposite signs) or
// between k and k + 1 (next = k + 1) is a cusp candidate when f changes
// there kCuspJump times faster than between the samples beside it.
bool steepCrossing(const Samples& s, std::int64_t k, std::int64_t next) {
  if (!s.defined(k - 1) || !s.defined(next + 1)) return false;
  const double across = std::fabs(s.value(next) - s.value(k)) / static_cast<double>(next - k);
  const double beside = std::max(std::fabs(s.value(k) - s.value(k - 1)),
                                 std::fabs(s.value(next + 1) - s.value(next)));
  return across > kCuspJump * beside;
}

// Whether f turns (rises then falls, or falls then rises) at sample k.
bool turnsAt(const Samples& s, std::int64_t k) {
  if (!s.defined(k - 1) || !s.defined(k) || !s.defined(k + 1)) return false;
  const double before = s.value(k) - s.value(k - 1), after = s.value(k + 1) - s.value(k);
  return (before > 0 && after < 0) || (before < 0 && after > 0);
}

// Samples that turn at k and at both its neighbours do not resolve f there
// (SIN(1/X) near 0): their peaks and crossings end no pieces, since the
// pieces would hold nothing the samples show.
bool unresolved(const Samples& s, std::int64_t k) {
  return turnsAt(s, k - 1) && turnsAt(s, k) && turnsAt(s, k + 1);
}

void signChanges(Sampler& f, const Samples& s, std::int64_t k, EvidenceSearch& search) {
  if (!s.defined(k) || !s.defined(k + 1)) return;
  const double fk = s.value(k), next = s.value(k + 1);
  if (fk == 0 && s.defined(k - 1) && (s.value(k - 1) < 0) != (next < 0) && next != 0 &&
      s.value(k - 1) != 0) {
    if (steepCrossing(s, k - 1, k + 1)) search.consider(s.x(k));
    return;
  }
  if (fk == 0 || next == 0 || (fk < 0) == (next < 0)) return;
  const Crossing c = crossingBetween(f, s.x(k), fk, s.x(k + 1), next, false);
  if (c.pole) {
    search.consider(c.x);
  } else if (steepCrossing(s, k, k + 1)) {
    search.consider(crossingBetween(f, s.x(k), fk, s.x(k + 1), next, true).x);
  } else if (!unresolved(s, k)) {
    search.split(c.x, false);
  }
}

// A peak of |f| at sample k: at least its neighbours, above one of them.
void peakAt(Sampler& f, const Samples& s, std::int64_t k, EvidenceSearch& search) {
  const bool left = s.defined(k - 1), right = s.defined(k + 1);
  if (!s.defined(k) || (!left && !right)) return;
  const double here = std::fabs(s.value(k));
  const double before = left ? std::fabs(s.value(k - 1)) : 0;
  const double after = right ? std::fabs(s.value(k + 1)) : 0;
  if (here < before || here < after || (here == before && here == after)) return;
  // At the first or last sample the search runs to the neighbour, and the
  // sample itself is an end; what the peak must tower over is the samples
  // beside it.
  const double l = s.x(left ? k - 1 : k), r = s.x(right ? k + 1 : k);
  const double ends = std::max(before, after);
  // A peak that keeps rising as the search closes in (LN(ABS(X)) between
  // samples) or towers over its neighbours is a suspect point; the tree
  // tells a pole from a finite peak.
  const Peak peak = peakBetween(f, l, r);
  const bool towering = peak.magnitude > kPeakRise * ends;
  if (peak.missing || peak.rising || (peak.magnitude > kPoleValue && towering))
    search.consider(peak.x, towering);
  else if (towering || !unresolved(s, k))
    search.split(peak.x, towering);
}

Evidence findEvidence(Sampler& f, double a, double b, const Samples& s) {
  EvidenceSearch search(f, a, b);
  Evidence& found = search.found();
  const std::int64_t n = s.last();
  // Stretches without values first: they decide before any pole does.
  for (std::int64_t k = 0; k <= n && !found.noValueOnAStretch; ++k)
    if (!s.defined(k)) search.pointWithoutValue(s.x(k));
  if (s.x(n) < b) search.pointWithoutValue(b);
  if (found.noValueOnAStretch) return found;
  for (std::int64_t k = 0; k <= n && !found.divergent; ++k) {
    signChanges(f, s, k, search);
    peakAt(f, s, k, search);
  }
  return found;
}

bool holdsTrigonometry(const ExpressionTree& part) {
  for (const ExpressionNode& n : part.nodes) {
    if (n.kind == NodeKind::Function &&
        (n.function == Function::Sin || n.function == Function::Cos ||
         n.function == Function::Tan || n.function == Function::Cotan))
      return true;
  }
  return false;
}

// The conditions part != 0 on a periodic part (TAN, COTAN, a division by
// SIN(...)) exclude single points only, since a sine or cosine is 0 there
// alone; finding each of them (some ten thousand for TAN(1E6*X)) would cost
// more than the integral itself.
bool onlyPoints(const DomainCondition& c) {
  return c.kind == ConditionKind::CosineNonZero || c.kind == ConditionKind::SineNonZero ||
         (c.kind == ConditionKind::NonZero && holdsTrigonometry(c.part));
}

// A function with a value exactly where the other conditions of f hold:
// the sum of SQRT(part), LN(part) and 1/part over them, or 1.
ExpressionTree stretchConditions(const DomainReading& f) {
  ExpressionTree g;
  const auto add = [&g](ExpressionNode node) {
    g.nodes.push_back(node);
    return g.root();
  };
  int sum = kNoOperand;
  for (const DomainCondition& c : f.conditions) {
    if (onlyPoints(c)) continue;
    const int one =
        c.kind == ConditionKind::NonZero ? add({.kind = NodeKind::Number, .value = 1}) : kNoOperand;
    const int offset = static_cast<int>(g.nodes.size());
    for (ExpressionNode node : c.part.nodes) {
      if (node.left != kNoOperand) node.left += offset;
      if (node.right != kNoOperand) node.right += offset;
      g.nodes.push_back(node);
    }
    const int part = g.root();
    int term = kNoOperand;
    if (c.kind == ConditionKind::NonZero)
      term = add({.kind = NodeKind::Divide, .left = one, .right = part});
    else
      term = add({.kind = NodeKind::Function,
                  .function = c.kind == ConditionKind::Positive ? Function::Ln : Function::Sqrt,
                  .left = part});
    sum = sum == kNoOperand ? term : add({.kind = NodeKind::Add, .left = sum, .right = term});
  }
  if (g.nodes.empty()) add({.kind = NodeKind::Number, .value = 1});
  return g;
}

// Whether [a, b] (a < b) meets a stretch of positive length outside the
// natural domain; single points outside it do not count.
bool meetsStretchOutsideDomain(const ExpressionTree& tree, double a, double b) {
  const DomainReading whole = domainReading(tree);
  if (whole.constantFails) return true;
  DomainReading reading = domainReading(stretchConditions(whole));
  auto& conditions = reading.conditions;
  conditions.erase(std::remove_if(conditions.begin(), conditions.end(), onlyPoints),
                   conditions.end());
  const NaturalDomain domain = naturalDomain(reading, a, b);
  double covered = a;  // [a, covered] lies in the domain but for single points
  for (const DomainInterval& i : domain.intervals) {
    if (i.to <= covered) continue;
    if (i.from > covered) return true;
    covered = i.to;
    if (covered >= b) return false;
  }
  return covered < b;
}

struct Sum {
  double value = 0, error = 0, l1 = 0;
  void add(double v, double e, double l) { value += v, error += e, l1 += l; }
};

// The integral of the last kTailWidth * max(1, |c|) next to c on the side
// +1 or -1, from the form there: C |x - c|^p |ln|x - c||^k with C read at
// the other end of that stretch.
double tailIntegral(Sampler& f, double c, int side, const LocalForm& form, double width) {
  const TreeValue v = f.at(c + side * width);
  if (!hasValue(v)) return std::numeric_limits<double>::quiet_NaN();
  if (std::fabs(form.p + 1) <= kSameExponent)
    return v.value * width * -std::log(width) / -(form.k + 1);
  return v.value * width / (form.p + 1);
}

bool tailTaken(const LocalForm& form) {
  return form.known && formUnbounded(form) && form.p < kTailOrder;
}

// The integral over [l, r] by tanh-sinh, which never evaluates an end;
// next to an end whose form is near the edge of convergence (the part
// tanh-sinh's abscissae cannot reach weighs there), the last stretch by the
// form.
void integrateNearSharpEnds(Sampler& f, const SplitPoint& l, const SplitPoint& r, Sum& sum) {
  double from = l.x, to = r.x, tails = 0;
  const double leftWidth = kTailWidth * std::fmax(1, std::fabs(l.x));
  const double rightWidth = kTailWidth * std::fmax(1, std::fabs(r.x));
  if (to - from > kTailRoom * (leftWidth + rightWidth)) {
    if (tailTaken(l.right)) tails += tailIntegral(f, l.x, 1, l.right, leftWidth), from += leftWidth;
    if (tailTaken(r.left)) tails += tailIntegral(f, r.x, -1, r.left, rightWidth), to -= rightWidth;
  }
  const auto g = [&f](double x) { return f.integrand(x); };
  // Boost's tanh-sinh takes a function of x alone on [l, r] through a
  // change of variable that, for l at least 0.5 from 0, works out the
  // abscissae near l as the middle plus half the width times z, z close to
  // -1: it loses the distance to l, gives l itself once that distance is
  // below half a unit in the last place of l, and then trips the library's
  // own assertion (an evaluation at the end). Its form for a function of
  // x and the distance to the nearer end has no such step; an abscissa
  // that still rounds onto an end is the end itself and adds 0, as an end
  // without a value does.
  const auto h = [&](double x, double) { return x <= from || x >= to ? 0 : g(x); };
  static boost::math::quadrature::tanh_sinh<double> tanhSinh(kTanhSinhRefinements);
  double error = 0, l1 = 0;
  const double piece = tanhSinh.integrate(h, from, to, kQuadratureTolerance, &error, &l1);
  // The value lies within the integral of |f| of 0, whatever the estimate
  // says: a bounded oscillation next to the end (SIN(1/X) at 0), which
  // tanh-sinh's levels never settle, weighs no more than that.
  error = std::fmin(error, std::fabs(piece) + l1);
  sum.add(piece + tails, error, l1 + std::fabs(tails));
}

// The trapezoid sum T of the values at l, at the samples inside (l, r) and
// at r, and the bound on its error for a function monotone between
// neighbours, the sum of width * |difference| / 2 (h V / 2 on the grid).
struct Trapezoid {
  bool valid = false;  // every one of those points has a value
  double sum = 0, bound = 0;
};

Trapezoid trapezoidOf(Sampler& f, const Samples& s, double l, double r) {
  Trapezoid t;
  const TreeValue atL = f.at(l), atR = f.at(r);
  if (!hasValue(atL) || !hasValue(atR)) return t;
  double x = l, y = atL.value;
  const auto step = [&](double nextX, double nextY) {
    t.sum += (nextX - x) * (y + nextY) / 2;
    t.bound += (nextX - x) * std::fabs(nextY - y) / 2;
    x = nextX, y = nextY;
  };
  for (std::int64_t k = s.firstBeyond(l); k <= s.last() && s.x(k) < r; ++k) {
    if (!s.defined(k)) return t;
    step(s.x(k), s.value(k));
  }
  step(r, atR.value);
  t.valid = std::isfinite(t.sum) && std::isfinite(t.bound);
  return t;
}

// Boost's Gauss-Kronrod rule on [l, r], halved until its error estimate is
// within kQuadratureTolerance of the integral of |f| or within the
// absolute allowance (perLength times the length): the library's own
// adaptive form aims at a tolerance relative to the integral itself, which
// a piece whose parts cancel (from a trough to the next crest) never meets.
// The rule is applied on [-1, 1] to f at the middle plus half the width
// times t, and its results scaled by that half width: the library (1.74)
// gives the error estimate of a single rule on [l, r] as for [-1, 1].
double adaptiveKronrod(Sampler& f, double l, double r, double perLength, unsigned depth, Sum& sum) {
  const double middle = l + (r - l) / 2, half = (r - l) / 2;
  const auto g = [&](double t) { return f.integrand(middle + half * t); };
  double error = 0, l1 = 0;
  double q = boost::math::quadrature::gauss_kronrod<double, 15>::integrate(
      g, -1, 1, 0, kQuadratureTolerance, &error, &l1);
  q *= half, error *= half, l1 *= half;
  if (depth < kKronrodDepth && middle > l && middle < r &&
      !(error <= std::fmax(kQuadratureTolerance * l1, perLength * (r - l)))) {
    return adaptiveKronrod(f, l, middle, perLength, depth + 1, sum) +
           adaptiveKronrod(f, middle, r, perLength, depth + 1, sum);
  }
  sum.add(q, error, l1);
  return q;
}

// The integral over [l, r] by adaptive Gauss-Kronrod, which must agree with
// the samples: where |Q - T| exceeds the trapezoid's bound and the
// quadrature's own tolerance, the piece is halved at its middle sample.
void integrateSmooth(Sampler& f, const Samples& s, double l, double r, double perLength, int depth,
                     Sum& sum) {
  Sum piece;
  const double q = adaptiveKronrod(f, l, r, perLength, 0, piece);
  if (depth < kMostHalvings) {
    const Trapezoid t = trapezoidOf(f, s, l, r);
    const std::int64_t first = s.firstBeyond(l);
    std::int64_t last = first;
    while (last + 1 <= s.last() && s.x(last + 1) < r) ++last;
    const bool inside = first <= s.last() && s.x(first) < r;
    if (t.valid && inside &&
        !(std::fabs(q - t.sum) <= t.bound + piece.error + kQuadratureTolerance * piece.l1)) {
      const double middle = s.x(first + (last - first) / 2);
      integrateSmooth(f, s, l, middle, perLength, depth + 1, sum);
      integrateSmooth(f, s, middle, r, perLength, depth + 1, sum);
      return;
    }
  }
  sum.add(piece.value, piece.error, piece.l1);
}

// The split points in order, one at each place (sharp where any is, with
// the forms that were read), a and b at the ends. A point that only ends
// pieces is dropped within kShortestPiece of another: a piece that short
// holds nothing the samples show, and the quadrature's tolerance is then
// below the rounding of its abscissae.
std::vector<SplitPoint> piecesEnds(double a, double b, std::vector<SplitPoint> points) {
  std::sort(points.begin(), points.end(),
            [](const SplitPoint& u, const SplitPoint& v) { return u.x < v.x; });
  std::vector<SplitPoint> ends = {splitAt(a, false)};
  for (const SplitPoint& p : points) {
    if (p.x < a || p.x > b) continue;
    SplitPoint& previous = ends.back();
    if (p.x == previous.x) {
      previous.sharp = previous.sharp || p.sharp;
      if (p.left.known) previous.left = p.left;
      if (p.right.known) previous.right = p.right;
      continue;
    }
    if (p.x - previous.x < kShortestPiece && !p.sharp) continue;
    if (p.x - previous.x < kShortestPiece && !previous.sharp && ends.size() > 1) ends.pop_back();
    ends.push_back(p);
  }
  if (ends.back().x != b) {
    if (b - ends.back().x < kShortestPiece && !ends.back().sharp && ends.size() > 1)
      ends.pop_back();
    ends.push_back(splitAt(b, false));
  }
  return ends;
}

// A piece shorter than kShortestPiece between ends where f is bounded: on
// it tanh-sinh's abscissae fall onto its ends and its error estimate means
// nothing, and one Gauss-Kronrod rule is exact enough.
bool boundedSliver(Sampler& f, const SplitPoint& l, const SplitPoint& r) {
  if (!(r.x - l.x < kShortestPiece)) return false;
  const auto bounded = [&f](const SplitPoint& end, const LocalForm& form) {
    return (!end.sharp || (form.known && !formUnbounded(form))) && hasValue(f.at(end.x));
  };
  return bounded(l, l.right) && bounded(r, r.left);
}

IntegralResult quadrature(Sampler& f, double a, double b, const Samples& s,
                          std::vector<SplitPoint> points) {
  const std::vector<SplitPoint> ends = piecesEnds(a, b, std::move(points));
  const double perLength = kPieceShare * kFixedTolerance / (b - a);
  Sum sum;
  for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
    if ((ends[i].sharp || ends[i + 1].sharp) && !boundedSliver(f, ends[i], ends[i + 1]))
      integrateNearSharpEnds(f, ends[i], ends[i + 1], sum);
    else
      integrateSmooth(f, s, ends[i].x, ends[i + 1].x, perLength, 0, sum);
  }
  IntegralResult result{.value = sum.value, .error = sum.error};
  if (!std::isfinite(result.value) || !std::isfinite(result.error)) {
    result.outcome = IntegralOutcome::Imprecise;
    return result;
  }
  if (std::fabs(result.value) <= std::fmax(result.error, kRoundingResidue * sum.l1))
    result.value = 0;
  return result;
}

// Whether the text of the value (integralValueText) has the fixed form.
bool fixedFormFits(double value) {
  const std::string text = formatReal(value, 0, 2);
  return text.size() - 3 <= kValueCapacity;  // the integer part and its sign
}

}  // namespace

bool boundInView(double bound, const PlotState& state) {
  return std::fabs((bound - getCenterX(state)) * getScaleX(state)) + kPlotOriginColumn <
         kBoundLimit;
}

double growthOrder(const ExpressionTree& tree, double c, int side) {
  const GrowthFit fit = growthOf(tree, c, side);
  if (fit.overflow) return std::numeric_limits<double>::infinity();
  return fit.valid ? fit.q : std::numeric_limits<double>::quiet_NaN();
}

double logarithmicOrder(const ExpressionTree& tree, double c, int side) {
  const GrowthFit fit = growthOf(tree, c, side);
  return fit.valid ? fit.k : std::numeric_limits<double>::quiet_NaN();
}

IntegralResult computeIntegral(double a, double b, const PlotState& state) {
  setViewport(kPlotLeft, kPlotTop, kPlotRight, kPlotBottom, true);
  const TreeReading reading = readExpressionTree(state.expr);
  if (reading.syntaxError) return {.outcome = IntegralOutcome::NotDefined};
  Sampler f(reading.tree);

  // The samples, shaded as they are computed.
  Samples samples{.a = a,
                  .values = std::vector<TreeValue>(static_cast<std::size_t>(lastSample(a, b)) + 1)};
  const int axisRow = shadingRow(0, state);
  for (std::int64_t k = 0; k <= samples.last(); ++k) {
    const double x = gridX(a, k);
    const TreeValue v = f.at(x);
    samples.values[static_cast<std::size_t>(k)] = v;
    if (hasValue(v)) {
      if (const auto column = plotColumn(x, state))
        line(*column, axisRow, *column, shadingRow(v.value, state));
    }
  }

  f.startBudget();
  try {
    if (a < b && meetsStretchOutsideDomain(reading.tree, a, b))
      return {.outcome = IntegralOutcome::NotDefined};
    Evidence found = findEvidence(f, a, b, samples);
    if (found.noValueOnAStretch) return {.outcome = IntegralOutcome::NotDefined};
    if (found.divergent) return {.outcome = IntegralOutcome::Divergent};
    if (a == b) return {};
    IntegralResult result = quadrature(f, a, b, samples, std::move(found.points));
    if (result.outcome != IntegralOutcome::Value) return result;
    const double allowed = fixedFormFits(result.value)
                               ? kFixedTolerance
                               : kScientificTolerance * std::fabs(result.value);
    if (!(result.error <= allowed)) result.outcome = IntegralOutcome::Imprecise;
    return result;
  } catch (const OutOfTime&) {
    return {.outcome = IntegralOutcome::Imprecise};
  } catch (const std::exception&) {
    // The quadrature met values it cannot sum (a non-finite partial sum).
    return {.outcome = IntegralOutcome::Imprecise};
  }
}

std::string integralValueText(double value) {
  if (fixedFormFits(value)) return cut(formatReal(value, 5, 2), kValueCapacity);
  char text[32];
  for (int decimals = static_cast<int>(kValueCapacity); decimals >= 0; --decimals) {
    std::snprintf(text, sizeof text, "%.*E", decimals, value);
    if (std::string(text).size() <= kValueCapacity) break;
  }
  return text;
}

std::string integralResultText(double a, double b, const IntegralResult& result) {
  switch (result.outcome) {
    case IntegralOutcome::Divergent:
      return kIndeterminate;
    case IntegralOutcome::NotDefined:
      return kNotDefined;
    case IntegralOutcome::Imprecise:
      return kImprecise;
    case IntegralOutcome::Value:
      break;
  }
  return std::string(kResultStart) + cut(formatReal(a, 5, 1), kBoundCapacity) + kResultAnd +
         cut(formatReal(b, 5, 1), kBoundCapacity) + kResultIs + integralValueText(result.value) +
         kResultEnd;
}

void integrate() {
  double a = readBound(kPromptFirst);
  double b = readBound(kPromptSecond);
  if (a > b) std::swap(a, b);
  showStatus(toCp437(kComputing));
  const IntegralResult result = computeIntegral(a, b, plotState);
  showStatus(toCp437(integralResultText(a, b, result)));
  // Keys typed while the integral was computed are not an answer to the result.
  flushKeys();
  readKey();
}
