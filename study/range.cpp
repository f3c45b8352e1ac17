#include "study/range.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "expr/expression_tree.h"
#include "study/study.h"
#include "study/study_function.h"

namespace {

const char* const kNotePeriodic = "la funzione è periodica: i punti sono elencati in [%s, %s]";
const char* const kNoteRangeInterval =
    "l'immagine è data nell'intervallo di studio: fuori potrebbero esserci altri punti critici";
const char* const kNoteRangeUnknown =
    "l'immagine non è determinata: manca un limite o il calcolo simbolico";
const char* const kNoteRangeStopped =
    "l'immagine non è determinata: non tutti i punti critici sono noti";

// Two ends of the range this close (relative to max(1, |value|)) are one.
constexpr double kSameEnd = 1e-9;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

bool sameValue(double a, double b) {
  if (std::isinf(a) || std::isinf(b)) return a == b;
  return std::fabs(a - b) <= kSameEnd * std::fmax(1, std::fmax(std::fabs(a), std::fabs(b)));
}

std::string numberText(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v == 0 ? 0.0 : v);
  return text;
}

RangeEnd infiniteEnd(double value) {
  RangeEnd e;
  e.value = value;
  e.exact = value < 0 ? ExactText{"-inf", "-∞"} : ExactText{"+inf", "+∞"};
  return e;
}

struct Piece {
  double from, to;
  bool fromClosed, toClosed;
};

// What a piece of the domain takes: every value it can reach, attained
// (closed) or approached (open).
struct PieceImage {
  const StudyResult& s;
  const StudyFunction& f;
  std::vector<RangeEnd> candidates;
  bool missing = false;

  void value(double x) {
    const std::optional<double> y = definedValue(f, x);
    if (!y) {
      missing = true;
      return;
    }
    RangeEnd e;
    e.value = *y, e.closed = true, e.source = RangeSource::Value, e.at = x;
    candidates.push_back(e);
  }

  void limit(LimitPlace place, double at, int side) {
    for (std::size_t i = 0; i < s.limits.size(); ++i) {
      const Limit& l = s.limits[i];
      if (l.place != place || (place == LimitPlace::Point && (l.at != at || l.side != side)))
        continue;
      if (l.kind == LimitKind::PlusInfinity || l.kind == LimitKind::MinusInfinity) {
        candidates.push_back(
            infiniteEnd(l.kind == LimitKind::PlusInfinity ? kInfinity : -kInfinity));
        return;
      }
      if (l.kind != LimitKind::Number) break;
      RangeEnd e;
      e.value = l.value, e.source = RangeSource::Limit, e.index = i;
      candidates.push_back(e);
      return;
    }
    missing = true;
  }

  void end(double x, bool closed, int side) {
    if (std::isinf(x))
      limit(x < 0 ? LimitPlace::MinusInfinity : LimitPlace::PlusInfinity, 0, 0);
    else if (closed)
      value(x);
    else
      limit(LimitPlace::Point, x, side);
  }

  bool holds(const Piece& p, double x) const {
    return (x > p.from || (x == p.from && p.fromClosed)) && (x < p.to || (x == p.to && p.toClosed));
  }

  void add(const Piece& p) {
    if (p.from == p.to) return value(p.from);
    end(p.from, p.fromClosed, 1);
    end(p.to, p.toClosed, -1);
    for (std::size_t i = 0; i < s.extrema.size(); ++i) {
      if (!holds(p, s.extrema[i].x)) continue;
      RangeEnd e;
      e.value = s.extrema[i].y, e.closed = true, e.source = RangeSource::Extremum, e.index = i;
      candidates.push_back(e);
    }
    // A critical point at an end of the study's interval is no extremum of
    // the study's own: f there counts as well.
    for (double x : {s.from, s.to})
      if (holds(p, x) && x != p.from && x != p.to) value(x);
  }

  // The least (lowest) or greatest candidate; closed when some candidate
  // of that value is attained, and then that one.
  RangeEnd extreme(bool lowest) const {
    RangeEnd best = candidates.front();
    for (const RangeEnd& c : candidates) {
      if (sameValue(c.value, best.value)) {
        if (c.closed && !best.closed) best = c;
      } else if (lowest ? c.value < best.value : c.value > best.value) {
        best = c;
      }
    }
    return best;
  }
};

// Intervals sorted by their lower end, joined where they overlap or meet
// at a value one of them holds.
std::vector<RangeInterval> merged(std::vector<RangeInterval> all) {
  std::sort(all.begin(), all.end(), [](const RangeInterval& a, const RangeInterval& b) {
    if (a.from.value != b.from.value) return a.from.value < b.from.value;
    return a.from.closed && !b.from.closed;
  });
  std::vector<RangeInterval> out;
  for (const RangeInterval& i : all) {
    if (!out.empty()) {
      RangeInterval& last = out.back();
      const bool meet = sameValue(last.to.value, i.from.value);
      if (last.to.value > i.from.value || (meet && (last.to.closed || i.from.closed))) {
        if (sameValue(i.to.value, last.to.value)) {
          if (i.to.closed && !last.to.closed) last.to = i.to;
        } else if (i.to.value > last.to.value) {
          last.to = i.to;
        }
        continue;
      }
    }
    out.push_back(i);
  }
  return out;
}

// The union of the images of the pieces; nothing where one of them cannot
// be decided.
std::optional<std::vector<RangeInterval>> unionOfImages(const StudyResult& s,
                                                        const std::vector<Piece>& pieces) {
  const TreeReading read = readExpressionTree(s.function);
  if (read.syntaxError) return std::nullopt;
  const StudyFunction f = studyFunction(read.tree);
  std::vector<RangeInterval> images;
  for (const Piece& p : pieces) {
    PieceImage image{s, f, {}, false};
    image.add(p);
    if (image.missing || image.candidates.empty()) return std::nullopt;
    images.push_back({image.extreme(true), image.extreme(false)});
  }
  return merged(images);
}

}  // namespace

void addRangeAndPeriod(StudyResult& s, const SymbolicTexts& symbolic, bool stopped) {
  if (symbolic.period) {
    s.period = symbolic.period;
    s.periodExact = symbolic.periodText;
    s.periodReport = symbolic.periodReport;
    char text[160];
    std::snprintf(text, sizeof text, kNotePeriodic, numberText(s.from).c_str(),
                  numberText(s.to).c_str());
    s.notes.push_back(text);
  }
  if (s.naturalDomain.intervals.empty()) return;
  // Every extremum is needed: the derivative and the whole numeric search;
  // then the symbolic work's last parts.
  if (!s.derivative || stopped || s.extrema.size() + s.stationaryNeither.size() >= kMostPoints) {
    s.notes.push_back(kNoteRangeStopped);
    return;
  }
  if (symbolic.periodTimedOut) {
    s.notes.push_back(kNoteRangeUnknown);
    return;
  }
  const bool fullPeriod = s.period && *s.period <= s.to - s.from;
  // A domain cut to its first pieces has more that are not seen.
  const bool wholeDomain =
      !s.naturalDomain.withinInterval && s.naturalDomain.intervals.size() < kMostPoints;
  const bool overDomain = fullPeriod || (symbolic.criticalWithin && wholeDomain);
  std::vector<Piece> pieces;
  if (overDomain && !fullPeriod) {
    for (const DomainInterval& d : s.naturalDomain.intervals)
      pieces.push_back({d.from, d.to, d.fromClosed, d.toClosed});
  } else {
    for (const StudyInterval& d : s.domain)
      pieces.push_back({d.from, d.to, d.closedFrom, d.closedTo});
  }
  if (pieces.empty()) return;
  std::optional<std::vector<RangeInterval>> images = unionOfImages(s, pieces);
  if (!images) {
    s.notes.push_back(kNoteRangeUnknown);
    return;
  }
  s.range = StudyRange{std::move(*images), overDomain ? RangeOver::Domain : RangeOver::Interval};
  if (!overDomain) s.notes.push_back(kNoteRangeInterval);
}
