/*
 * Turns the numbers of a finished numeric study into requests for their exact forms and puts the
 * answers back beside them. addExactValues drives it: ask walks the study's lists, adding requests
 * to Asked and noting their indices in Places; the bounded work answers by position; fill walks
 * the same lists again and reads each answer through its noted index. The lists must therefore not
 * change between the two walks. Numbers recognised on the way are also recorded in exactNumbers,
 * which exactTextOf searches later.
 */
#include "study/exact_study.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

const char* const kNoteExactTime = "tempo finito per i valori esatti: alcuni restano decimali";
// Two doubles this close (relative to max(1, |x|)) are one number.
constexpr double kSameNumber = 1e-12;

// Whether x has at most 6 significant digits, as the ends that are exact
// are (0, 2, -0.5), unlike a double next to pi/2 or sqrt(2).
bool hasFewDigits(double x) {
  // Zero is taken apart because its logarithm is not finite.
  if (x == 0) return true;
  // The scale brings six significant digits before the decimal point. For -0.5 it is 10^6, and
  // -500000 divided back is -0.5 again; for pi/2 it is 10^5, and 157080 divided back is 1.5708,
  // another number.
  const double scale = std::pow(10.0, 5 - std::floor(std::log10(std::fabs(x))));
  return std::round(x * scale) / scale == x;
}

// The requests, each point and each value asked once however many numbers
// of the study stand on it.
struct Asked {
  std::vector<ExactRequest> requests;
  // Keyed by the kind and the double itself, compared without tolerance: the same x asked as First
  // and as Part makes two requests.
  std::map<std::pair<int, double>, std::size_t> points;
  // From the index of a point's request to that of the value of f there.
  std::map<std::size_t, std::size_t> values;

  std::size_t point(PointOf of, double x) {
    // The zeros of the parts are tried for every point: one request serves
    // every end, asymptote and discontinuity at x.
    const std::pair<int, double> key{static_cast<int>(of), x};
    if (const auto found = points.find(key); found != points.end()) return found->second;
    ExactRequest r;
    r.of = of;
    r.x = x;
    requests.push_back(r);
    return points[key] = requests.size() - 1;
  }
  // at must be the index of a point already requested, since the work takes f at a point it has
  // refined before.
  std::size_t value(std::size_t at) {
    if (const auto found = values.find(at); found != values.end()) return found->second;
    ExactRequest r;
    r.kind = ExactKind::Value;
    r.point = at;
    requests.push_back(r);
    return values[at] = requests.size() - 1;
  }
  // Adds a request at each call, without looking for an equal one. x is the study's own number,
  // against which the work checks the limit it derives; slope matters for an intercept alone,
  // where the work checks its own slope before subtracting the line.
  std::size_t limit(const LimitRequest& l, LimitPart part, double x, double slope = 0) {
    ExactRequest r;
    r.kind = ExactKind::Limit;
    r.limit = l;
    r.part = part;
    r.x = x;
    r.slope = slope;
    requests.push_back(r);
    return requests.size() - 1;
  }
};

// Where each number's answer is: request indices beside the study's lists.
struct Places {
  std::vector<std::size_t> zeros;
  std::optional<std::size_t> yIntercept;
  std::vector<std::pair<std::size_t, std::size_t>> extrema, inflections;  // x, y
  // An infinite end has no request.
  std::vector<std::pair<std::optional<std::size_t>, std::optional<std::size_t>>> domain;
  std::vector<std::size_t> vertical, discontinuities;
  struct LimitPlaces {
    std::optional<std::size_t> at, value, slope, intercept;
  };
  std::vector<LimitPlaces> limits;
  // f at the range's ends that are values of f at a point, in the order of
  // the intervals' ends (from, to of each).
  std::vector<std::optional<std::size_t>> rangeValues;
};

// The work answers in the order the requests are added here, so the zeros come first and the
// values at the range's ends last.
Places ask(const StudyResult& s, Asked& a) {
  Places p;
  for (double z : s.zeros) p.zeros.push_back(a.point(PointOf::Function, z));
  // The intercept is f at an exact 0; the answer for the point itself is not kept.
  if (s.yIntercept) p.yIntercept = a.value(a.point(PointOf::Given, 0));
  for (const Extremum& e : s.extrema) {
    // An end of [from, to] is exact as it stands.
    const bool stationary = e.point == PointKind::Stationary && !e.to;
    const bool bound = e.point == PointKind::End && (e.x == s.from || e.x == s.to);
    // The kind picks what the work solves: f' and then f's parts for a stationary point, nothing
    // for an end of the interval, the parts alone for the rest.
    const std::size_t x = a.point(stationary ? PointOf::First
                                  : bound    ? PointOf::Given
                                             : PointOf::Part,
                                  e.x);
    p.extrema.push_back({x, a.value(x)});
  }
  for (const StudyPoint& i : s.inflections) {
    const std::size_t x = a.point(PointOf::Second, i.x);
    p.inflections.push_back({x, a.value(x)});
  }
  for (const DomainInterval& d : s.naturalDomain.intervals) {
    // Where the domain is given within [from, to], an end there is exact.
    auto end = [&](double v) -> std::optional<std::size_t> {
      if (!std::isfinite(v)) return std::nullopt;
      const bool bound = s.naturalDomain.withinInterval && (v == s.from || v == s.to);
      return a.point(bound ? PointOf::Given : PointOf::Part, v);
    };
    p.domain.push_back({end(d.from), end(d.to)});
  }
  for (double v : s.verticalAsymptotes) p.vertical.push_back(a.point(PointOf::Part, v));
  for (const Discontinuity& d : s.discontinuities)
    p.discontinuities.push_back(a.point(PointOf::Part, d.x));
  for (const Limit& l : s.limits) {
    Places::LimitPlaces here;
    const LimitRequest request{l.place, l.at, l.side, false};
    if (l.place == LimitPlace::Point) here.at = a.point(PointOf::Part, l.at);
    // The work takes the series at the exact end it finds; failing that, at
    // the end as it stands where that is a short decimal.
    LimitRequest exactRequest = request;
    // At infinity there is no point to recognise, so the flag is set. A limit at 2 may fall back
    // on 2 itself; one at 1.4142135623730951 may not, and gets no exact form unless the work
    // recognises the point.
    exactRequest.exactPoint = l.place != LimitPlace::Point || hasFewDigits(l.at);
    if (l.kind == LimitKind::Number) here.value = a.limit(exactRequest, LimitPart::Value, l.value);
    if (l.slope && l.intercept) {
      here.slope = a.limit(exactRequest, LimitPart::Slope, *l.slope);
      // The slope goes along because the work derives the intercept as the limit of f minus the
      // line through the origin.
      here.intercept = a.limit(exactRequest, LimitPart::Intercept, *l.intercept, *l.slope);
    }
    p.limits.push_back(here);
  }
  if (s.range)
    for (const RangeInterval& r : s.range->intervals)
      for (const RangeEnd* e : {&r.from, &r.to}) {
        std::optional<std::size_t> value;
        if (e->source == RangeSource::Value) {
          const bool bound = e->at == s.from || e->at == s.to;
          value = a.value(a.point(bound ? PointOf::Given : PointOf::Part, e->at));
        }
        // Pushed for each end, empty where the end is an extremum or a limit, so that fillRange
        // can find its slot by counting ends.
        p.rangeValues.push_back(value);
      }
  return p;
}

struct Filler {
  const ExactAnswers& answers;
  StudyResult& s;
  // The text for request i, or nothing where no request was made, the index is out of range or the
  // number was not recognised. As a side effect a text found is recorded in exactNumbers under v,
  // the study's double.
  std::optional<ExactText> at(std::optional<std::size_t> i, double v) {
    if (!i || *i >= answers.values.size() || !answers.values[*i]) return std::nullopt;
    s.exactNumbers.push_back({v, *answers.values[*i]});
    return answers.values[*i];
  }
};

// Leaves index at the limit found, which also serves p.limits and s.limitsExact as they run
// parallel to s.limits; after a null result it is past the end.
const Limit* limitAtInfinity(const StudyResult& s, LimitPlace place, std::size_t& index) {
  for (index = 0; index < s.limits.size(); ++index)
    if (s.limits[index].place == place) return &s.limits[index];
  return nullptr;
}

void fillAsymptotes(const Places& p, Filler& fill, StudyResult& s) {
  for (int side : {-1, 1}) {
    std::size_t i = 0;
    const Limit* l =
        limitAtInfinity(s, side < 0 ? LimitPlace::MinusInfinity : LimitPlace::PlusInfinity, i);
    if (!l) continue;
    const std::optional<double>& horizontal = side < 0 ? s.horizontalLeft : s.horizontalRight;
    // The asymptote borrows the limit's text only when both are the same double, so limitsExact
    // must be filled before this runs.
    if (horizontal && l->kind == LimitKind::Number && *horizontal == l->value)
      (side < 0 ? s.horizontalLeftExact : s.horizontalRightExact) = s.limitsExact[i].value;
    const std::optional<Asymptote>& oblique = side < 0 ? s.obliqueLeft : s.obliqueRight;
    if (oblique && l->slope && l->intercept)
      (side < 0 ? s.obliqueLeftExact : s.obliqueRightExact) =
          ExactLine{fill.at(p.limits[i].slope, oblique->slope),
                    fill.at(p.limits[i].intercept, oblique->intercept)};
  }
}

// The exact fields of s, empty.
// The range's ends take the exact form of the number each one is.
void fillRange(const Places& p, Filler& at, StudyResult& s) {
  if (!s.range) return;
  // Counts ends, not values: with an extremum at the first end and a value at the second, the
  // value's request is in slot 1.
  std::size_t k = 0;
  for (RangeInterval& r : s.range->intervals)
    for (RangeEnd* e : {&r.from, &r.to}) {
      // Extrema and limits already have their texts, so these ends copy them and need no request
      // of their own.
      if (e->source == RangeSource::Extremum && e->index < s.extremaExact.size())
        e->exact = s.extremaExact[e->index].y;
      if (e->source == RangeSource::Limit && e->index < s.limitsExact.size())
        e->exact = s.limitsExact[e->index].value;
      if (e->source == RangeSource::Value && k < p.rangeValues.size())
        e->exact = at.at(p.rangeValues[k], e->value);
      ++k;
    }
}

// fill appends to these lists, so without this a second run on the same result would put new
// entries behind the old ones and break their pairing with the study's numbers.
void clearExact(StudyResult& s) {
  s.zerosExact.clear();
  s.yInterceptExact = s.horizontalLeftExact = s.horizontalRightExact = std::nullopt;
  s.obliqueLeftExact = s.obliqueRightExact = std::nullopt;
  s.verticalExact.clear();
  s.limitsExact.clear();
  s.discontinuitiesExact.clear();
  s.extremaExact.clear();
  s.inflectionsExact.clear();
  s.naturalDomainExact.clear();
  s.families = {};
  s.exactNumbers.clear();
}

void fill(const ExactAnswers& answers, const Places& p, StudyResult& s) {
  clearExact(s);
  Filler at{answers, s};
  // Each number gets an entry, empty where it was not recognised, which keeps the exact list
  // parallel to the study's.
  for (std::size_t i = 0; i < s.zeros.size(); ++i)
    s.zerosExact.push_back(at.at(p.zeros[i], s.zeros[i]));
  if (s.yIntercept) s.yInterceptExact = at.at(p.yIntercept, *s.yIntercept);
  for (std::size_t i = 0; i < s.extrema.size(); ++i)
    s.extremaExact.push_back(
        {at.at(p.extrema[i].first, s.extrema[i].x), at.at(p.extrema[i].second, s.extrema[i].y)});
  for (std::size_t i = 0; i < s.inflections.size(); ++i)
    s.inflectionsExact.push_back({at.at(p.inflections[i].first, s.inflections[i].x),
                                  at.at(p.inflections[i].second, s.inflections[i].y)});
  for (std::size_t i = 0; i < s.naturalDomain.intervals.size(); ++i) {
    const DomainInterval& d = s.naturalDomain.intervals[i];
    s.naturalDomainExact.push_back(
        {at.at(p.domain[i].first, d.from), at.at(p.domain[i].second, d.to)});
  }
  for (std::size_t i = 0; i < s.verticalAsymptotes.size(); ++i)
    s.verticalExact.push_back(at.at(p.vertical[i], s.verticalAsymptotes[i]));
  for (std::size_t i = 0; i < s.discontinuities.size(); ++i)
    s.discontinuitiesExact.push_back(at.at(p.discontinuities[i], s.discontinuities[i].x));
  for (std::size_t i = 0; i < s.limits.size(); ++i)
    s.limitsExact.push_back(
        {at.at(p.limits[i].at, s.limits[i].at), at.at(p.limits[i].value, s.limits[i].value)});
  // These two come after the loops above because they read limitsExact and extremaExact.
  fillAsymptotes(p, at, s);
  fillRange(p, at, s);
  for (const ExactFamily& f : answers.families) {
    if (f.of == PointOf::Function) s.families.zeros.push_back(f.family);
    if (f.of == PointOf::First) s.families.extrema.push_back(f.family);
    if (f.of == PointOf::Second) s.families.inflections.push_back(f.family);
  }
}

}  // namespace

void addExactValues(const ExpressionTree& tree, StudyResult& result,
                    std::chrono::steady_clock::time_point started,
                    const std::optional<std::string>& period) {
  // With an empty domain the result is left as it is, its exact fields included.
  if (result.domain.empty()) return;
  Asked asked;
  const Places places = ask(result, asked);
  const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now() - started)
                         .count();
  // After 300 ms of study 800 remain, cut to 400; after 850 the work gets 250; after 1300 the
  // remainder is negative and is raised to 100.
  const int timeMs = static_cast<int>(
      std::clamp<long long>(kExactStudyMs - spent, kLeastExactTimeMs, kExactTimeMs));
  const ExactAnswers answers = boundedExactValues(tree, asked.requests, period, timeMs);
  fill(answers, places, result);
  // The answers that did arrive are kept; the note only explains the decimals left.
  if (answers.timedOut) result.notes.push_back(kNoteExactTime);
}

std::optional<ExactText> exactTextOf(const StudyResult& result, double value) {
  // The first match wins, in the order fill recorded them. The tolerance is absolute below 1, so
  // 1e-13 matches a recorded 0, and grows with the number above it: 1e-9 at 1000.
  for (const auto& [v, text] : result.exactNumbers)
    if (std::fabs(v - value) <= kSameNumber * std::fmax(1, std::fabs(value))) return text;
  return std::nullopt;
}
