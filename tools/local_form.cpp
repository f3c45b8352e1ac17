#include "tools/local_form.h"

#include <cmath>
#include <limits>
#include <vector>

#include "expr/natural_domain.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The decades of |x - c| at which a part is read from its values; the
// finest two where the value is this many times what rounding may move it
// by give its order.
constexpr int kFirstDecade = 3;
constexpr int kLastDecade = 9;
constexpr double kReliable = 1e5;
// A slope this close to an integer is that integer (a smooth part's zero);
// this close to 0, the part has a value other than 0 at c.
constexpr double kWholeOrder = 1e-3;
// Exponents built from the tree's numbers (3 * (-1/3)) that differ by less
// than this are the same.
constexpr double kSameOrder = 1e-9;
// Trees are read recursively; deeper than this the form is not known.
constexpr int kMaxDepth = 512;

const LocalForm kUnknown{};

bool same(double u, double v) {
  return std::fabs(u - v) <= kSameOrder;
}

bool unbounded(const LocalForm& f) {
  return f.p < -kSameOrder || (same(f.p, 0) && f.k > 0);
}

struct FormReader {
  const ExpressionTree& tree;
  const std::vector<bool> withX;
  double c;
  int side;
  long long& evaluations;

  const ExpressionNode& node(int i) const { return tree.nodes[static_cast<std::size_t>(i)]; }

  // The value of node i at x and how far rounding may have moved it: a few
  // units in the last place of its operands (a sum of nearly opposite terms,
  // 1 - COS(X) near 0, keeps only their rounding).
  struct Reading {
    bool defined = false;
    double value = 0, rounding = 0;
  };
  Reading readAt(int i, const ExpressionTree& part, double x) const {
    const TreeValue v = evaluateTree(part, x);
    ++evaluations;
    if (v.status != ValueStatus::Defined) return {};
    double operands = node(i).kind == NodeKind::X ? std::fabs(x) : 0;
    for (const int operand : {node(i).left, node(i).right}) {
      if (operand == kNoOperand) continue;
      const TreeValue o = evaluateTree(subtreeOf(tree, operand), x);
      ++evaluations;
      if (o.status != ValueStatus::Defined) return {};
      operands += std::fabs(o.value);
    }
    return {true, std::fabs(v.value), operands * std::numeric_limits<double>::epsilon()};
  }

  // The part at node i read from its values (see localForm).
  LocalForm measured(int i) const {
    const ExpressionTree part = subtreeOf(tree, i);
    constexpr int kCount = kLastDecade - kFirstDecade + 1;
    Reading readings[kCount];
    int zeros = 0;
    for (int j = kFirstDecade; j <= kLastDecade; ++j) {
      const double x = c + side * std::pow(10.0, -j) * std::fmax(1, std::fabs(c));
      const Reading r = readAt(i, part, x);
      if (!r.defined) return kUnknown;
      readings[j - kFirstDecade] = r;
      if (r.value == 0) ++zeros;
    }
    if (zeros == kCount) return {true, kInfinity, 0};
    // The finest pair of decades that rounding leaves reliable.
    const auto reliable = [&](int n) {
      return readings[n].value > kReliable * readings[n].rounding;
    };
    int last = kCount - 1;
    while (last > 0 && !(reliable(last) && reliable(last - 1))) --last;
    if (last == 0) return kUnknown;
    double order = std::log(readings[last - 1].value / readings[last].value) / std::log(10.0);
    if (std::fabs(order - std::round(order)) < kWholeOrder) order = std::round(order);
    return {true, order + 0.0, 0};
  }

  // A sum: the term of the lower order leads (of the same power, the one
  // with the higher power of the logarithm). Terms of the same form may
  // cancel: read from the values where they are bounded, not known where not.
  LocalForm sum(int i, const LocalForm& l, const LocalForm& r) const {
    if (!l.known || !r.known) return kUnknown;
    if (same(l.p, r.p) && same(l.k, r.k)) return unbounded(l) ? kUnknown : measured(i);
    const bool leftLeads = l.p < r.p - kSameOrder || (same(l.p, r.p) && l.k > r.k);
    return leftLeads ? l : r;
  }

  LocalForm power(int i, const LocalForm& base) const {
    const ExpressionNode& n = node(i);
    if (withX[static_cast<std::size_t>(n.right)] || !base.known) return kUnknown;
    const TreeValue e = evaluateTree(subtreeOf(tree, n.right), 0);
    if (e.status != ValueStatus::Defined) return kUnknown;
    if (base.p == kInfinity) return e.value > 0 ? base : kUnknown;
    return {true, e.value * base.p, e.value * base.k};
  }

  LocalForm function(int i, const LocalForm& a) const {
    if (!a.known) return kUnknown;
    const bool vanishes = a.p > kSameOrder;
    const bool bounded = !unbounded(a);
    switch (node(i).function) {
      case Function::Abs:
        return a;
      case Function::Sqr:
        return {true, 2 * a.p, 2 * a.k};
      case Function::Sqrt:
        return {true, a.p / 2, a.k / 2};
      case Function::Ln:
        // |ln|u|| ~ |p| |ln|x - c|| where u vanishes or grows as a power.
        if (a.p == kInfinity) return kUnknown;
        if (std::fabs(a.p) > kSameOrder) return {true, 0, 1};
        return same(a.k, 0) ? measured(i) : kUnknown;
      case Function::Sin:
      case Function::Tan:
      case Function::Arctan:
        if (vanishes) return a;  // sin u ~ u
        if (node(i).function == Function::Arctan && !bounded && a.p < 0) return {true, 0, 0};
        return bounded ? measured(i) : kUnknown;
      case Function::Cotan:
        if (vanishes) return {true, -a.p, -a.k};
        return bounded ? measured(i) : kUnknown;
      case Function::Cos:
        if (vanishes) return {true, 0, 0};
        return bounded ? measured(i) : kUnknown;
      case Function::Esp:
        return bounded && same(a.k, 0) ? LocalForm{true, 0, 0} : kUnknown;
    }
    return kUnknown;
  }

  LocalForm read(int i, int depth) const {
    if (depth > kMaxDepth) return kUnknown;
    const ExpressionNode& n = node(i);
    if (!withX[static_cast<std::size_t>(i)]) {
      const TreeValue v = evaluateTree(subtreeOf(tree, i), 0);
      if (v.status != ValueStatus::Defined) return kUnknown;
      return v.value == 0 ? LocalForm{true, kInfinity, 0} : LocalForm{true, 0, 0};
    }
    switch (n.kind) {
      case NodeKind::Number:
      case NodeKind::Pi:
      case NodeKind::X:
        return measured(i);
      case NodeKind::Negate:
        return read(n.left, depth + 1);
      case NodeKind::Add:
      case NodeKind::Subtract:
        return sum(i, read(n.left, depth + 1), read(n.right, depth + 1));
      case NodeKind::Multiply:
      case NodeKind::Divide: {
        const LocalForm l = read(n.left, depth + 1), r = read(n.right, depth + 1);
        if (!l.known || !r.known) return kUnknown;
        if (n.kind == NodeKind::Multiply) return {true, l.p + r.p, l.k + r.k};
        if (r.p == kInfinity) return kUnknown;
        return {true, l.p - r.p, l.k - r.k};
      }
      case NodeKind::Power:
        return power(i, read(n.left, depth + 1));
      case NodeKind::Function:
        return function(i, read(n.left, depth + 1));
    }
    return kUnknown;
  }
};

}  // namespace

LocalForm localForm(const ExpressionTree& tree, double c, int side, long long& evaluations) {
  if (tree.nodes.empty()) return kUnknown;
  // No form on a side where f has no value.
  const TreeValue beside = evaluateTree(tree, c + side * 1e-6 * std::fmax(1, std::fabs(c)));
  ++evaluations;
  if (beside.status == ValueStatus::Undefined || beside.status == ValueStatus::Singular)
    return kUnknown;
  const FormReader reader{tree, nodesWithX(tree), c, side, evaluations};
  const LocalForm form = reader.read(tree.root(), 0);
  if (form.known && std::isnan(form.p + form.k)) return kUnknown;
  return form;
}

bool formConverges(const LocalForm& form) {
  if (same(form.p, -1)) return form.k < -1 - kSameOrder;
  return form.p > -1;
}

bool formUnbounded(const LocalForm& form) {
  return unbounded(form);
}
