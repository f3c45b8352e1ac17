#include "study/sign_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "expr/expression_tree.h"

namespace {

// Texts of the tables.
const char* const kZeroMark = ": 0";
const char* const kNoValueMark = ": ∄";
const char* const kPlus = "+";
const char* const kMinus = "-";
const char* const kZero = "0";
const char* const kOutside = "///";
const char* const kCutNote = "... (primi %zu punti su %zu)";
const char* const kItemGap = "  ";

// Two ends or points are one where they differ by rounding only.
constexpr double kSamePoint = 1e-9;
// A derivative's value this small at a point of the table is its 0.
constexpr double kZeroValue = 1e-9;

bool same(double a, double b) {
  return std::fabs(a - b) <= kSamePoint * std::fmax(1, std::fmax(std::fabs(a), std::fabs(b)));
}

bool inDomain(const StudyResult& s, double x) {
  return std::any_of(s.domain.begin(), s.domain.end(), [&](const StudyInterval& d) {
    const bool afterFrom = x > d.from || (d.closedFrom && same(x, d.from));
    const bool beforeTo = x < d.to || (d.closedTo && same(x, d.to));
    return afterFrom && beforeTo;
  });
}

// A derivative's text as the program reads it; no value where it has none
// or where there is no text.
struct Derivative {
  std::optional<ExpressionTree> tree;

  explicit Derivative(const std::optional<std::string>& text) {
    if (!text) return;
    TreeReading reading = readExpressionTree(*text);
    if (!reading.syntaxError) tree = std::move(reading.tree);
  }
  std::optional<double> at(double x) const {
    if (!tree) return std::nullopt;
    const TreeValue v = evaluateTree(*tree, x);
    if (v.status != ValueStatus::Defined || !std::isfinite(v.value)) return std::nullopt;
    return v.value;
  }
  SignMark mark(double x) const {
    const std::optional<double> v = at(x);
    if (!v) return SignMark::NoValue;
    return std::fabs(*v) <= kZeroValue ? SignMark::Zero : SignMark::Plain;
  }
};

struct Segment {
  double from = 0, to = 0;
  SignBetween sign = SignBetween::Plus;
};

std::vector<Segment> signedSegments(const std::vector<StudyInterval>& positive,
                                    const std::vector<StudyInterval>& negative) {
  std::vector<Segment> all;
  for (const StudyInterval& i : positive)
    if (i.from < i.to) all.push_back({i.from, i.to, SignBetween::Plus});
  for (const StudyInterval& i : negative)
    if (i.from < i.to) all.push_back({i.from, i.to, SignBetween::Minus});
  std::sort(all.begin(), all.end(), [](const Segment& a, const Segment& b) {
    return a.from < b.from || (a.from == b.from && a.to < b.to);
  });
  return all;
}

// The stretches of the domain that no interval covers and where the
// derivative is 0 (a constant f, or its constant stretches) as 0 segments.
void addZeroStretches(const StudyResult& s, const Derivative& d, std::vector<Segment>& all) {
  std::vector<Segment> zero;
  auto addIfZero = [&](double a, double b) {
    if (b - a <= kSamePoint * std::fmax(1, std::fabs(a))) return;
    const std::optional<double> v = d.at((a + b) / 2);
    if (v && std::fabs(*v) <= kZeroValue) zero.push_back({a, b, SignBetween::Zero});
  };
  for (const StudyInterval& piece : s.domain) {
    double covered = piece.from;
    for (const Segment& g : all) {
      if (g.to <= piece.from || g.from >= piece.to) continue;
      addIfZero(covered, g.from);
      covered = std::max(covered, g.to);
    }
    addIfZero(covered, piece.to);
  }
  all.insert(all.end(), zero.begin(), zero.end());
  std::sort(all.begin(), all.end(),
            [](const Segment& a, const Segment& b) { return a.from < b.from; });
}

// Segments split at the points inside them where the table has a mark of
// its own (f' = 0 without a change of sign, f' infinite at an inflection).
void splitAt(std::vector<Segment>& all, const std::vector<double>& xs) {
  for (double x : xs) {
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (x > all[i].from && x < all[i].to && !same(x, all[i].from) && !same(x, all[i].to)) {
        Segment after = all[i];
        after.from = x, all[i].to = x;
        all.insert(all.begin() + static_cast<std::ptrdiff_t>(i) + 1, after);
        break;
      }
    }
  }
}

// The points and signs of the segments in order: a gap between two is the
// part outside the domain; a gap within the domain (a search that stopped)
// ends the table. A point between two equal signs without a mark of its
// own is left out.
template <class Mark>
SignTable tableOf(const StudyResult& s, const std::vector<Segment>& all, Mark markOf) {
  SignTable t;
  if (all.empty()) return t;
  t.points.push_back({all.front().from});
  for (std::size_t i = 0; i < all.size(); ++i) {
    t.signs.push_back(all[i].sign);
    t.points.push_back({all[i].to});
    if (i + 1 == all.size() || same(all[i + 1].from, all[i].to)) continue;
    if (inDomain(s, (all[i].to + all[i + 1].from) / 2)) break;
    t.signs.push_back(SignBetween::Outside);
    t.points.push_back({all[i + 1].from});
  }
  for (std::size_t i = 0; i < t.points.size(); ++i) {
    const double x = t.points[i].x;
    const bool intervalEnd =
        (i == 0 && same(x, s.from)) || (i + 1 == t.points.size() && same(x, s.to));
    t.points[i].mark = intervalEnd ? SignMark::Plain : markOf(x);
  }
  for (std::size_t i = t.points.size() - 2; i >= 1 && i < t.points.size(); --i) {
    if (t.points[i].mark == SignMark::Plain && t.signs[i - 1] == t.signs[i]) {
      t.points.erase(t.points.begin() + static_cast<std::ptrdiff_t>(i));
      t.signs.erase(t.signs.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  return t;
}

std::string markText(SignMark m) {
  return m == SignMark::Zero ? kZeroMark : m == SignMark::NoValue ? kNoValueMark : "";
}

std::string signText(SignBetween b) {
  switch (b) {
    case SignBetween::Plus:
      return kPlus;
    case SignBetween::Minus:
      return kMinus;
    case SignBetween::Zero:
      return kZero;
    case SignBetween::Outside:
      return kOutside;
  }
  return kOutside;
}

// Columns of a UTF-8 text: its bytes less the continuation bytes.
std::size_t columns(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

SignTable firstDerivativeSigns(const StudyResult& s) {
  if (!s.derivative) return {};
  const Derivative d(s.derivative);
  std::vector<Segment> all = signedSegments(s.increasing, s.decreasing);
  addZeroStretches(s, d, all);
  std::vector<double> inside;
  for (const StudyPoint& p : s.stationaryNeither) inside.push_back(p.x);
  for (const StudyPoint& p : s.inflections)
    if (p.tangent == Tangent::Vertical) inside.push_back(p.x);
  splitAt(all, inside);
  return tableOf(s, all, [&](double x) {
    if (!inDomain(s, x)) return SignMark::NoValue;
    for (const Extremum& e : s.extrema) {
      // The ends of a constant stretch: 0 where f' goes on smoothly, none
      // at a corner (ABS(X-1)+ABS(X+1) at -1 and 1).
      if (e.to && (same(e.x, x) || same(*e.to, x))) return d.mark(x);
      if (e.to || !same(e.x, x)) continue;
      if (e.point == PointKind::Corner || e.point == PointKind::Cusp) return SignMark::NoValue;
      if (e.point == PointKind::Stationary) return SignMark::Zero;
    }
    for (const StudyPoint& p : s.stationaryNeither)
      if (same(p.x, x)) return SignMark::Zero;
    for (const StudyPoint& p : s.inflections)
      if (same(p.x, x) && p.tangent == Tangent::Vertical) return SignMark::NoValue;
    return d.mark(x);
  });
}

// Where f' has no value, f'' has none either: at the corners and cusps,
// at the ends of a constant stretch where f' has none, and at the
// inflections with a vertical tangent.
std::vector<double> withoutFirstDerivative(const StudyResult& s) {
  const Derivative first(s.derivative);
  std::vector<double> xs;
  for (const Extremum& e : s.extrema) {
    if (!e.to && (e.point == PointKind::Corner || e.point == PointKind::Cusp)) xs.push_back(e.x);
    if (!e.to) continue;
    for (double end : {e.x, *e.to})
      if (first.mark(end) == SignMark::NoValue) xs.push_back(end);
  }
  for (const StudyPoint& p : s.inflections)
    if (p.tangent == Tangent::Vertical) xs.push_back(p.x);
  return xs;
}

SignTable secondDerivativeSigns(const StudyResult& s) {
  if (!s.secondDerivative) return {};
  const Derivative d(s.secondDerivative);
  std::vector<Segment> all = signedSegments(s.convex, s.concave);
  addZeroStretches(s, d, all);
  const std::vector<double> noFirst = withoutFirstDerivative(s);
  splitAt(all, noFirst);
  return tableOf(s, all, [&](double x) {
    if (!inDomain(s, x)) return SignMark::NoValue;
    for (double c : noFirst)
      if (same(c, x)) return SignMark::NoValue;
    const SignMark m = d.mark(x);
    // At an inflection found by its change of sign, f'' is 0 wherever it
    // has a value, up to the rounding of the point found.
    for (const StudyPoint& p : s.inflections)
      if (same(p.x, x) && m == SignMark::Plain) return SignMark::Zero;
    return m;
  });
}

std::vector<std::string> signTableRows(const SignTable& table, const std::string& heading,
                                       std::size_t headingWidth, std::size_t width,
                                       const PointText& point) {
  if (table.points.empty()) return {};
  std::vector<std::string> items;
  const std::size_t shown = std::min(table.points.size(), kMostTablePoints);
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) items.push_back(signText(table.signs[i - 1]));
    items.push_back(point(table.points[i].x) + markText(table.points[i].mark));
  }
  if (shown < table.points.size()) {
    char note[64];
    std::snprintf(note, sizeof note, kCutNote, shown, table.points.size());
    items.push_back(note);
  }
  std::string indent(headingWidth, ' ');
  std::string row = heading;
  for (std::size_t w = columns(row); w < headingWidth; ++w) row += ' ';
  std::vector<std::string> rows;
  bool first = true;
  for (const std::string& item : items) {
    const std::string gap = first ? "" : kItemGap;
    if (!first && columns(row) + gap.size() + columns(item) > width) {
      rows.push_back(row);
      row = indent;
      first = true;
    }
    row += (first ? "" : gap) + item;
    first = false;
  }
  rows.push_back(row);
  return rows;
}
