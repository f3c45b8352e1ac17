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
#include "expr/number_text.h"
#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "plot/plotter.h"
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

constexpr double kDivergentOrder = 0.95;
constexpr int kFirstOrderDecade = 3;
constexpr int kLastOrderDecade = 7;

// A point without a value is isolated when both neighbours this close have one.
constexpr double kIsolationProbe = 1e-7;

// The display's accuracy: the fixed form to 0.004, the scientific one to
// 4e-3 relative.
constexpr double kFixedTolerance = 0.004;
constexpr double kScientificTolerance = 4e-3;
// What the quadratures aim at; the display's accuracy is what is checked.
constexpr double kQuadratureTolerance = 1e-10;
constexpr unsigned kKronrodDepth = 15;
constexpr std::size_t kTanhSinhRefinements = 12;
// The cost of the evaluations after the samples, each counted as the nodes
// of the function, a library function or a power as kCostlyNode: the bound
// that keeps the computation within its time (under 0.1 s at most).
constexpr long long kEvaluationBudget = 26'000'000;
constexpr long long kCostlyNode = 6;
// A peak of |f| is a pole only when it rises this far above the ends of its
// search, as no smooth maximum does between neighbouring samples.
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

  TreeValue at(double x) {
    drawingHeartbeat();
    if (budgeted_ && ++count_ > budget_) throw OutOfTime{};
    return evaluateTree(tree_, x);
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

// Bisection toward a sign change between l and r (f(l) and f(r) of opposite
// signs): true with the point when |f| grows past kPoleValue there, or a
// point without a value is met; false for a zero.
bool poleInSignChange(Sampler& f, double l, double fl, double r, double fr, double& pole) {
  const double start = std::max(std::fabs(fl), std::fabs(fr));
  for (int step = 0; step < kMaxSearchSteps; ++step) {
    const double m = l + (r - l) / 2;
    if (m <= l || m >= r) break;
    const TreeValue v = f.at(m);
    if (!hasValue(v)) {
      pole = m;
      return true;
    }
    if ((v.value < 0) == (fl < 0)) {
      l = m, fl = v.value;
    } else {
      r = m, fr = v.value;
    }
    const double largest = std::max(std::fabs(fl), std::fabs(fr));
    if (step >= kGrowthSteps && largest < kPoleValue && largest < kGrowthFactor * start)
      return false;
  }
  pole = std::fabs(fl) > std::fabs(fr) ? l : r;
  return std::max(std::fabs(fl), std::fabs(fr)) > kPoleValue;
}

// Golden-section search for the largest |f| on [l, r], from a sample inside
// whose |f| is at least that at both ends (ends, the larger |f| there): true
// with the point when |f| grows past kPoleValue and kPeakRise times ends
// there, or a point without a value is met.
bool poleInPeak(Sampler& f, double l, double r, double ends, double& pole) {
  constexpr double kGolden = 0.6180339887498949;
  double x1 = r - kGolden * (r - l), x2 = l + kGolden * (r - l);
  const auto magnitude = [&](double x, bool& missing) {
    const TreeValue v = f.at(x);
    missing = !hasValue(v);
    return std::fabs(v.value);
  };
  bool missing = false;
  double f1 = magnitude(x1, missing);
  if (missing) return pole = x1, true;
  double f2 = magnitude(x2, missing);
  if (missing) return pole = x2, true;
  const double start = std::max(f1, f2);
  for (int step = 0; step < kMaxSearchSteps && x1 < x2; ++step) {
    if (f1 >= f2) {
      r = x2, x2 = x1, f2 = f1;
      x1 = r - kGolden * (r - l);
      f1 = magnitude(x1, missing);
      if (missing) return pole = x1, true;
    } else {
      l = x1, x1 = x2, f1 = f2;
      x2 = l + kGolden * (r - l);
      f2 = magnitude(x2, missing);
      if (missing) return pole = x2, true;
    }
    const double largest = std::max(f1, f2);
    if (step >= kGrowthSteps && largest < kPoleValue && largest < kGrowthFactor * start)
      return false;
  }
  pole = f1 >= f2 ? x1 : x2;
  const double largest = std::max(f1, f2);
  return largest > kPoleValue && largest > kPeakRise * ends;
}

// The slope of ln|f| against -ln|x - c| (see growthOrder), with f read by at.
template <class Evaluate>
double orderOfGrowth(Evaluate&& at, double c, int side) {
  double sumT = 0, sumY = 0, sumTT = 0, sumTY = 0;
  int count = 0;
  for (int k = kFirstOrderDecade; k <= kLastOrderDecade; ++k) {
    const TreeValue v = at(c + side * std::pow(10.0, -k));
    if (v.status == ValueStatus::Overflow) return std::numeric_limits<double>::infinity();
    if (v.status != ValueStatus::Defined || v.value == 0) continue;
    const double t = k * std::log(10.0);  // -ln|x - c|
    const double y = std::log(std::fabs(v.value));
    sumT += t, sumY += y, sumTT += t * t, sumTY += t * y;
    ++count;
  }
  if (count < 2) return std::numeric_limits<double>::quiet_NaN();
  return (count * sumTY - sumT * sumY) / (count * sumTT - sumT * sumT);
}

// What the samples and the search for singular points found.
struct SingularPoints {
  bool noValueOnAStretch = false;
  bool divergent = false;
  std::vector<double> points;  // in [a, b], where the range is split
};

class SingularSearch {
 public:
  SingularSearch(Sampler& f, double a, double b) : f_(f), a_(a), b_(b) {}

  // A point without a value, or with one growing past kPoleValue: its order
  // decides, and it splits the range.
  void consider(double c) {
    if (found_.divergent) return;
    double order = -std::numeric_limits<double>::infinity();
    const auto at = [this](double x) { return f_.at(x); };
    if (c < b_) order = std::fmax(order, orderOfGrowth(at, c, 1));
    if (c > a_) order = std::fmax(order, orderOfGrowth(at, c, -1));
    if (order >= kDivergentOrder) found_.divergent = true;
    found_.points.push_back(c);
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
  SingularPoints& found() { return found_; }

 private:
  Sampler& f_;
  double a_, b_;
  SingularPoints found_;
};

SingularPoints findSingularPoints(Sampler& f, double a, double b,
                                  const std::vector<TreeValue>& samples) {
  SingularSearch search(f, a, b);
  SingularPoints& found = search.found();
  const auto n = static_cast<std::int64_t>(samples.size()) - 1;
  // Stretches without values first: they decide before any pole does.
  for (std::int64_t k = 0; k <= n && !found.noValueOnAStretch; ++k)
    if (!hasValue(samples[static_cast<std::size_t>(k)])) search.pointWithoutValue(gridX(a, k));
  if (gridX(a, n) < b) search.pointWithoutValue(b);
  if (found.noValueOnAStretch) return found;

  const auto value = [&](std::int64_t k) { return samples[static_cast<std::size_t>(k)].value; };
  const auto defined = [&](std::int64_t k) {
    return k >= 0 && k <= n && hasValue(samples[static_cast<std::size_t>(k)]);
  };
  double pole = 0;
  for (std::int64_t k = 0; k <= n && !found.divergent; ++k) {
    if (!defined(k)) continue;
    const double here = std::fabs(value(k));
    if (defined(k + 1) && (value(k) < 0) != (value(k + 1) < 0) && value(k) != 0 &&
        value(k + 1) != 0 &&
        poleInSignChange(f, gridX(a, k), value(k), gridX(a, k + 1), value(k + 1), pole))
      search.consider(pole);
    // A peak of |f|: at least its neighbours, above one of them.
    const bool left = defined(k - 1), right = defined(k + 1);
    if (!left && !right) continue;
    const double before = left ? std::fabs(value(k - 1)) : 0;
    const double after = right ? std::fabs(value(k + 1)) : 0;
    if (here < before || here < after || (here == before && here == after)) continue;
    // At the first or last sample the search runs to the neighbour, and the
    // sample itself is an end.
    const double l = gridX(a, left ? k - 1 : k), r = gridX(a, right ? k + 1 : k);
    const double ends = std::max(left ? before : here, right ? after : here);
    if (r > l && poleInPeak(f, l, r, ends, pole)) search.consider(pole);
  }
  return found;
}

// The integral over [l, r]: tanh-sinh when an end is a singular point,
// adaptive Gauss-Kronrod otherwise.
void integratePiece(Sampler& f, double l, double r, bool singularEnd, double& value, double& error,
                    double& l1) {
  const auto g = [&f](double x) { return f.integrand(x); };
  double pieceError = 0, pieceL1 = 0;
  double piece = 0;
  if (singularEnd) {
    // Boost's tanh-sinh takes a function of x alone on [l, r] through a
    // change of variable that, for l at least 0.5 from 0, works out the
    // abscissae near l as the middle plus half the width times z, z close to
    // -1: it loses the distance to l, gives l itself once that distance is
    // below half a unit in the last place of l, and then trips the library's
    // own assertion (an evaluation at the end). Its form for a function of
    // x and the distance to the nearer end has no such step; an abscissa
    // that still rounds onto an end is the end itself and adds 0, as an end
    // without a value does.
    const auto h = [&](double x, double) { return x <= l || x >= r ? 0 : g(x); };
    static boost::math::quadrature::tanh_sinh<double> tanhSinh(kTanhSinhRefinements);
    piece = tanhSinh.integrate(h, l, r, kQuadratureTolerance, &pieceError, &pieceL1);
  } else {
    piece = boost::math::quadrature::gauss_kronrod<double, 31>::integrate(
        g, l, r, kKronrodDepth, kQuadratureTolerance, &pieceError, &pieceL1);
  }
  value += piece;
  error += pieceError;
  l1 += pieceL1;
}

IntegralResult quadrature(Sampler& f, double a, double b, std::vector<double> points) {
  std::sort(points.begin(), points.end());
  std::vector<double> ends = {a};
  std::vector<bool> singular = {false};
  for (double c : points) {
    if (c == ends.back()) {
      singular.back() = true;
      continue;
    }
    ends.push_back(c);
    singular.push_back(true);
  }
  if (ends.back() != b) {
    ends.push_back(b);
    singular.push_back(false);
  }
  IntegralResult result;
  double l1 = 0;
  for (std::size_t i = 0; i + 1 < ends.size(); ++i)
    integratePiece(f, ends[i], ends[i + 1], singular[i] || singular[i + 1], result.value,
                   result.error, l1);
  if (!std::isfinite(result.value) || !std::isfinite(result.error)) {
    result.outcome = IntegralOutcome::Imprecise;
    return result;
  }
  if (std::fabs(result.value) <= std::fmax(result.error, kRoundingResidue * l1)) result.value = 0;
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
  return orderOfGrowth([&tree](double x) { return evaluateTree(tree, x); }, c, side);
}

IntegralResult computeIntegral(double a, double b, const PlotState& state) {
  setViewport(kPlotLeft, kPlotTop, kPlotRight, kPlotBottom, true);
  const TreeReading reading = readExpressionTree(state.expr);
  if (reading.syntaxError) return {.outcome = IntegralOutcome::NotDefined};
  Sampler f(reading.tree);

  // The samples, shaded as they are computed.
  const std::int64_t n = lastSample(a, b);
  std::vector<TreeValue> samples(static_cast<std::size_t>(n) + 1);
  const int axisRow = shadingRow(0, state);
  for (std::int64_t k = 0; k <= n; ++k) {
    const double x = gridX(a, k);
    const TreeValue v = f.at(x);
    samples[static_cast<std::size_t>(k)] = v;
    if (hasValue(v)) {
      if (const auto column = plotColumn(x, state))
        line(*column, axisRow, *column, shadingRow(v.value, state));
    }
  }

  f.startBudget();
  try {
    const SingularPoints found = findSingularPoints(f, a, b, samples);
    if (found.noValueOnAStretch) return {.outcome = IntegralOutcome::NotDefined};
    if (found.divergent) return {.outcome = IntegralOutcome::Divergent};
    if (a == b) return {};
    IntegralResult result = quadrature(f, a, b, found.points);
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
