/*
 * Turns one StudyResult into text in two ways: an Italian report for reading, laid out in a
 * heading column and a body column, and a single JSON object. Both walk the result's fields in a
 * fixed order and leave it unchanged. Most values come as a double with an optional exact form,
 * often in a vector parallel to the numbers, and a missing exact form falls back to the decimal in
 * the report and to null in the JSON. The report takes an ExactText's report member and rounds
 * decimals to six significant digits; the JSON takes its text member and writes doubles that read
 * back unchanged. The helpers build small pieces of text, and studyReport and studyJson only
 * choose, order and join them.
 */
#include "study/report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "expr/expression_tree.h"
#include "study/exact_study.h"
#include "study/sign_table.h"

namespace {

// Texts of the report.
const char* const kTitle = "Studio di funzione: f(X) = ";
const char* const kAsReadNote = "-X^2 si legge (-X)^2: per -(X^2) scrivi 0-X^2";
const char* const kDomain = "Dominio";
const char* const kStudyInterval = "Intervallo";
const char* const kDomainWithin = "dominio nell'intervallo: ";
const char* const kReals = "ℝ";
const char* const kNoPoint = "nessun punto";
const char* const kParity = "Simmetria";
const char* const kIntersections = "Intersezioni";
const char* const kSign = "Segno";
const char* const kAsymptotes = "Asintoti";
const char* const kLimits = "Limiti";
const char* const kDiscontinuities = "Discontinuità";
const char* const kNoLimit = "non esiste";
const char* const kUnknownLimit = "non determinato";
const char* const kFromLeft = " (da sinistra)";
const char* const kFromRight = " (da destra)";
const char* const kRemovable = "eliminabile";
const char* const kJump = "salto";
const char* const kInfinite = "infinita";
const char* const kOscillating = "oscillante";
const char* const kFirst = "Derivata prima";
const char* const kSecond = "Derivata seconda";
const char* const kNone = "nessuno";
const char* const kNoInterval = "nessun intervallo";
// Feminine, so it agrees with «intersezione» and also serves the row of «Discontinuità»; kNone is
// the masculine form, for zeros and asymptotes.
const char* const kNoIntersection = "nessuna";
const char* const kEmptyDomain = "vuoto: la funzione non ha valori";
const char* const kEven = "pari";
const char* const kOdd = "dispari";
const char* const kNeither = "né pari né dispari";
const char* const kYAxis = "asse Y: ";
const char* const kZeros = "zeri: ";
const char* const kPositive = "f > 0 in ";
const char* const kNegative = "f < 0 in ";
const char* const kVertical = "verticali: ";
const char* const kHorizontal = "orizzontali: ";
const char* const kOblique = "obliqui: ";
const char* const kLeft = " per X → -∞";
const char* const kRight = " per X → +∞";
const char* const kBoth = " per X → ±∞";
const char* const kMaximum = "massimo relativo ";
const char* const kMinimum = "minimo relativo ";
const char* const kAbsolute = ", assoluto";
const char* const kCorner = " (punto angoloso)";
const char* const kCusp = " (cuspide)";
const char* const kEnd = " (estremo del dominio)";
const char* const kConstant = "tratto costante ";
const char* const kHorizontalTangent = " a tangente orizzontale";
const char* const kVerticalTangent = " a tangente verticale";
const char* const kObliqueTangent = " a tangente obliqua";
const char* const kStationary = "punto stazionario, né massimo né minimo ";
const char* const kIncreasing = "crescente in ";
const char* const kDecreasing = "decrescente in ";
const char* const kInflection = "flesso ";
const char* const kConvex = "convessa in ";
const char* const kConcave = "concava in ";
const char* const kNoDerivative = "non disponibile";
const char* const kNote = "Nota: ";
const char* const kMadeOn = "Studio fatto sull'intervallo ";
const char* const kInfinityNote = " (gli asintoti all'infinito su tutta la retta).";
const char* const kRange = "Immagine";
const char* const kRangeUnknown = "non determinata";
const char* const kRangeWithin = " (nell'intervallo di studio)";
const char* const kPeriod = "Periodo";
const char* const kFirstSigns = "Segno di f'";
const char* const kSecondSigns = "Segno di f''";
const char* const kFamilies = "con k intero: ";
const char* const kZeroFamilies = "zeri ";
const char* const kExtremumFamilies = "punti stazionari ";
const char* const kInflectionFamilies = "flessi ";
const char* const kAbout = " ≈ ";
const char* const kNear = "≈ ";
// Width in characters, not bytes. Report::line pads to it and the sign tables receive the same
// value, so a change here moves both.
constexpr int kHeadingWidth = 18;
// The rows that can be long (the sign tables) are cut to this width.
constexpr std::size_t kReportWidth = 78;

// Negative zero compares equal to 0 and is replaced by 0.0, since "%.6g" would otherwise print it
// as "-0". Six significant digits make 0.26794919 read "0.267949".
std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v == 0 ? 0.0 : v);
  return text;
}

using Exact = std::optional<ExactText>;

// A number with its exact form before it where it has one that says more
// than the decimal: «2-√3 ≈ 0.267949».
std::string number(double v, const Exact& exact) {
  // The comparison is made on the printed text: an exact "2" beside a decimal "2" gives just "2",
  // not "2 ≈ 2".
  const std::string decimal = number(v);
  if (!exact || exact->report == decimal) return decimal;
  return exact->report + kAbout + decimal;
}

// A number or an infinite end (-∞, +∞).
std::string endText(double v, const Exact& exact = std::nullopt) {
  // Infinite ends are handled before number(), which would print them as "inf", and any exact form
  // passed for them is ignored.
  if (std::isinf(v)) return v < 0 ? "-∞" : "+∞";
  return number(v, exact);
}

// The brackets follow the two flags alone. An infinite end is not opened here, so the caller must
// pass false for it.
std::string interval(double from, double to, bool closedFrom, bool closedTo,
                     const ExactEnds& exact = {}) {
  return std::string(closedFrom ? "[" : "(") + endText(from, exact.from) + ", " +
         endText(to, exact.to) + (closedTo ? "]" : ")");
}

// One interval as a condition on X; empty for the whole line.
std::string condition(const DomainInterval& i, const ExactEnds& exact) {
  // Both texts are made even for an infinite end, but left and right keep that one out of the
  // result.
  const bool left = std::isfinite(i.from), right = std::isfinite(i.to);
  const std::string from = number(i.from, exact.from), to = number(i.to, exact.to);
  // Must come before the two-sided case, or the single point 3 would read "3 ≤ X ≤ 3" instead of
  // "X = 3".
  if (left && right && i.from == i.to) return "X = " + from;
  const std::string lower = left ? from + (i.fromClosed ? " ≤ " : " < ") : "";
  const std::string upper = right ? (i.toClosed ? " ≤ " : " < ") + to : "";
  if (left && right) return lower + "X" + upper;
  // With only a lower end X comes first, so the relation is turned round: from = 0 and open gives
  // "X > 0", not "0 < X".
  if (left) return std::string("X") + (i.fromClosed ? " ≥ " : " > ") + from;
  if (right) return "X" + upper;
  return "";
}

// The natural domain as a student writes it: as at most two conditions
// («X ≠ 2», «X > 0 ∧ X ≠ 1», «X ≤ -2 ∨ X ≥ 2», «ℝ»), otherwise as a union
// of intervals.
std::string naturalDomainText(const NaturalDomain& d, const std::vector<ExactEnds>& exact) {
  // Needs at least one interval, in increasing order, because front() and back() are read below;
  // studyReport writes kEmptyDomain itself instead of calling this for an empty domain.
  const std::vector<DomainInterval>& all = d.intervals;
  // The exact ends may be fewer than the intervals; an interval without them is written with
  // decimals.
  auto ends = [&](std::size_t i) { return i < exact.size() ? exact[i] : ExactEnds{}; };
  std::vector<std::string> pieces;
  for (std::size_t i = 0; i < all.size(); ++i)
    pieces.push_back(interval(all[i].from, all[i].to, all[i].fromClosed, all[i].toClosed, ends(i)));
  auto joined = [](const std::vector<std::string>& items, const char* by) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) text += (i ? by : "") + items[i];
    return text;
  };
  // A domain marked as within the interval stays a union of intervals, whatever its shape; the
  // condition forms and «ℝ» below are kept for the others.
  if (d.withinInterval) return joined(pieces, " ∪ ");
  // Intervals that meet at single points left out: their hull without them.
  bool pointGaps = true;
  // The ends are compared as doubles without tolerance, so neighbours must share the very same
  // value to count as meeting. A single interval passes with no comparison at all.
  for (std::size_t i = 0; i + 1 < all.size(); ++i)
    if (all[i].to != all[i + 1].from) pointGaps = false;
  std::vector<std::string> conditions;
  if (pointGaps) {
    // The hull runs from the first start to the last end: (-∞, 1) and (1, 5] give (-∞, 5], and the
    // point 1 comes back below as "X ≠ 1". This holds only if the shared point belongs to neither
    // neighbour, since their flags there are not looked at.
    const DomainInterval hull{all.front().from, all.back().to, all.front().fromClosed,
                              all.back().toClosed};
    // A hull that is the whole line gives an empty condition, which is left out so that no stray
    // «∧» is written and the test for «ℝ» can work.
    if (const std::string c = condition(hull, {ends(0).from, ends(all.size() - 1).to}); !c.empty())
      conditions.push_back(c);
    for (std::size_t i = 0; i + 1 < all.size(); ++i)
      conditions.push_back("X ≠ " + number(all[i].to, ends(i).to));
    // No condition at all means one interval without finite ends, hence the whole line.
    if (conditions.empty()) return kReals;
    // Three or more conditions, such as three excluded points on the whole line, are too many and
    // go on to the union at the end.
    if (conditions.size() <= 2) return joined(conditions, " ∧ ");
  }
  // Two intervals that meet at a point have at most a hull condition and one «≠», so they returned
  // above. Here there is a real gap between the two, hence neither is the whole line and neither
  // condition is empty.
  if (all.size() == 2) return condition(all[0], ends(0)) + " ∨ " + condition(all[1], ends(1));
  return joined(pieces, " ∪ ");
}

std::string point(double x, double y, const ExactPoint& exact = {}) {
  return "(" + number(x, exact.x) + ", " + number(y, exact.y) + ")";
}

std::string extremumText(const Extremum& e, const ExactPoint& exact) {
  // With an end in to, the extremum is a stretch where f keeps the value y. Only its start has an
  // exact form here, so the other end is written as a decimal, and the kind of point is not
  // mentioned.
  if (e.to) {
    const std::string where =
        "f = " + number(e.y, exact.y) + " in " + interval(e.x, *e.to, true, true, {exact.x, {}});
    // Tested before the maximum flag, because a plateau is neither a maximum nor a minimum.
    if (e.kind == ExtremumKind::Plateau) return kConstant + where;
    return (e.maximum ? kMaximum : kMinimum) + where + (e.absolute ? kAbsolute : "");
  }
  const char* kind = e.point == PointKind::Corner ? kCorner
                     : e.point == PointKind::Cusp ? kCusp
                     : e.point == PointKind::End  ? kEnd
                                                  : "";
  return (e.maximum ? kMaximum : kMinimum) + point(e.x, e.y, exact) +
         (e.absolute ? kAbsolute : "") + kind;
}

// «lim X→0+ f = -∞», «lim X→+∞ f non esiste».
std::string limitText(const Limit& l, const ExactLimit& exact) {
  std::string text = "lim X→";
  if (l.place == LimitPlace::MinusInfinity) text += "-∞";
  if (l.place == LimitPlace::PlusInfinity) text += "+∞";
  if (l.place == LimitPlace::Point) {
    // «X→π/2-» («≈ 1.5708» follows): the side's mark stays by the point.
    const std::string at = exact.at ? exact.at->report : number(l.at);
    text += at + (l.side < 0 ? "-" : "+");
    if (at != number(l.at)) text += std::string(" (") + kNear + number(l.at) + ")";
  }
  text += " f";
  switch (l.kind) {
    case LimitKind::Number:
      return text + " = " + number(l.value, exact.value);
    case LimitKind::PlusInfinity:
      return text + " = +∞";
    case LimitKind::MinusInfinity:
      return text + " = -∞";
    case LimitKind::None:
      return text + " " + kNoLimit;
    // Breaks out to the common ending below, which also takes in a value outside the enumerators.
    case LimitKind::Unknown:
      break;
  }
  return text + " " + kUnknownLimit;
}

const char* discontinuityKind(DiscontinuityKind k) {
  switch (k) {
    case DiscontinuityKind::Removable:
      return kRemovable;
    case DiscontinuityKind::Jump:
      return kJump;
    case DiscontinuityKind::Infinite:
      return kInfinite;
    case DiscontinuityKind::Oscillating:
      return kOscillating;
  }
  // Reached only by a value outside the enumerators; it gives the function a result on every path.
  return kRemovable;
}

// Collects the report row by row in text, in the order of the calls. Every row ends with a
// newline, so the caller adds one only for a blank line.
struct Report {
  std::string text;
  // Takes rows that are already laid out, as the sign tables are, and adds neither heading nor
  // padding.
  void rows(const std::vector<std::string>& all) {
    for (const std::string& row : all) text += row + "\n";
  }
  // A null heading stands for a row that continues the one above: its heading column is filled
  // with spaces and the body stays aligned.
  void line(const char* heading, const std::string& body) {
    std::string h = heading ? heading : "";
    // Pad by characters, not bytes («Discontinuità»): UTF-8 continuation
    // bytes are not counted.
    std::size_t width = 0;
    // A continuation byte has 10 as its top two bits. «Discontinuità» takes 14 bytes but counts
    // 13, so it gets 5 spaces; counting bytes would shift its body one column to the left.
    for (unsigned char c : h) width += (c & 0xC0) != 0x80;
    // A heading of kHeadingWidth characters or more gets no space after it, so a new one has to be
    // shorter.
    for (; width < kHeadingWidth; ++width) h += ' ';
    text += h + body + "\n";
  }
};

// Separates with commas and returns none for an empty list, so a row never ends right after its
// label.
std::string list(const std::vector<std::string>& items, const char* none = kNone) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) text += (i ? ", " : "") + items[i];
  return text.empty() ? none : text;
}

std::string intervals(const std::vector<StudyInterval>& all) {
  std::vector<std::string> items;
  for (const StudyInterval& i : all)
    items.push_back(interval(i.from, i.to, i.closedFrom, i.closedTo));
  return list(items, kNoInterval);
}

// A domain end that belongs to the domain and where f is not 0 closes a
// sign interval; every other end is open.
bool closedDomainEnd(const StudyResult& s, double x) {
  // Both ends are matched by exact equality, so x has to be the same double the domain holds, not
  // a value recomputed near it.
  for (const StudyInterval& d : s.domain) {
    if ((d.from == x && d.closedFrom) || (d.to == x && d.closedTo)) {
      // f is 0 here, so the point belongs to neither sign. With the domain [0, 4] and a zero at 0,
      // a positive f is reported in (0, 4].
      for (double z : s.zeros)
        if (z == x) return false;
      return true;
    }
  }
  return false;
}

// Declared ahead because the overload for Asymptote below calls this one, which is defined after
// it.
std::string lineText(double m, double q);

// The line in its exact form, then «≈» and the decimal one, where the exact
// form says more.
std::string lineText(const Asymptote& a, const std::optional<ExactLine>& exact) {
  const std::string decimal = lineText(a.slope, a.intercept);
  // Both coefficients must be exact; with only one of them the whole line stays decimal rather
  // than mixing the two forms.
  if (!exact || !exact->slope || !exact->intercept) return decimal;
  const std::string& m = exact->slope->report;
  const std::string& q = exact->intercept->report;
  std::string text = "Y = ";
  // The search for a sign starts at the second character, so a leading minus alone needs no
  // parentheses: "-√2" gives "-√2·X", while "1+√2" gives "(1+√2)·X".
  text += m == "1"    ? "X"
          : m == "-1" ? "-X"
                      : (m.find_first_of("+-", 1) != std::string::npos ? "(" + m + ")" : m) + "·X";
  // The intercept's leading minus becomes the operator, so "-π/2" gives " - π/2" and not " +
  // -π/2". An intercept of "0" is left out.
  if (q != "0") text += q[0] == '-' ? " - " + q.substr(1) : " + " + q;
  // The four characters cut are "Y = ", already at the start of the exact form: slope 1 and
  // intercept π/2 give "Y = X + π/2 ≈ X + 1.5708".
  return text == decimal ? decimal : text + kAbout + decimal.substr(4);
}

// Slopes 1 and -1 are written without a coefficient, and a zero intercept is left out since
// neither test below holds for it.
std::string lineText(double m, double q) {
  std::string text = "Y = ";
  if (m == 1)
    text += "X";
  else if (m == -1)
    text += "-X";
  else
    text += number(m) + "*X";
  if (q > 0) text += " + " + number(q);
  // The sign goes into the operator and the number is negated, so -3 gives " - 3".
  if (q < 0) text += " - " + number(-q);
  return text;
}

// Each side is already text or absent. Two equal texts become one entry with «±∞», so asymptotes
// whose printed digits agree are merged even if their doubles differ slightly.
std::string sides(const std::optional<std::string>& left, const std::optional<std::string>& right) {
  if (!left && !right) return kNone;
  if (left && right && *left == *right) return *left + kBoth;
  std::string text;
  if (left) text += *left + kLeft;
  if (right) text += (left ? ", " : "") + *right + kRight;
  return text;
}

// JSON numbers in the shortest form that reads back as the same double.
std::string jsonNumber(double v) {
  // JSON has no infinity or NaN, so both become null. Where the sign of an infinite end matters,
  // the exact arrays beside the numbers carry "-inf" or "+inf".
  if (!std::isfinite(v)) return "null";
  // Also catches negative zero, which to_chars would write as "-0".
  if (v == 0) return "0";
  char text[64];
  // The shortest form of a double fits well within 64 characters, so the error code is not
  // checked. to_chars writes no terminating zero, hence the string is built from the two pointers.
  const auto result = std::to_chars(text, text + sizeof text, v);
  return std::string(text, result.ptr);
}

// The length of the well-formed UTF-8 character at s[at], 0 when the bytes
// there are none (a stray continuation byte, a truncated, overlong or
// surrogate form, a value above U+10FFFF).
std::size_t utf8Length(const std::string& s, std::size_t at) {
  // Bytes are read as unsigned, or those from 0x80 up could be negative and fail the range tests.
  // The caller must pass at < s.size().
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned low = 0x80, high = 0xBF;  // the range of the byte after the lead
  // Leads 0xC0 and 0xC1 could only start overlong forms and those above 0xF4 pass U+10FFFF, so
  // they fall to the last branch together with stray continuation bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // After 0xE0 a next byte below 0xA0 would encode a value that fits in two bytes. In the same
    // way 0xED stops at 0x9F to keep out the surrogates, 0xF0 starts at 0x90 against overlong
    // forms, and 0xF4 stops at 0x8F to end at U+10FFFF.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Must precede the loop, which reads up to length - 1 bytes past the lead.
  if (at + length > s.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned next = byte(at + i);
    // Only the byte right after the lead has the narrowed range; later ones may be anything from
    // 0x80 to 0xBF. So E0 80 80 is refused at its second byte, while E2 88 9E (∞) gives 3.
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

// A JSON string of s: a byte that is no part of a well-formed UTF-8
// character is written as the Latin-1 character of that value (\u00XX), so
// that the text stays valid JSON and still shows the bytes that were read.
std::string jsonString(const std::string& s) {
  std::string out = "\"";
  for (std::size_t at = 0; at < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[at]);
    const std::size_t length = utf8Length(s, at);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || length == 0) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out.append(s, at, length);
      // A whole character is copied at once and the loop goes on from the next one, skipping the
      // single step below.
      at += length;
      continue;
    }
    // After an escape only one byte is passed, so the bytes following a broken lead are judged
    // again on their own and a good character among them is kept.
    ++at;
  }
  return out + "\"";
}

// Pairs of numbers without the closed flags; the natural domain and the range are written as
// objects that do carry them.
std::string jsonIntervals(const std::vector<StudyInterval>& all) {
  std::string out = "[";
  for (std::size_t i = 0; i < all.size(); ++i)
    out += (i ? ", [" : "[") + jsonNumber(all[i].from) + ", " + jsonNumber(all[i].to) + "]";
  return out + "]";
}

// {"from": number|null, "to": number|null, "from_closed": bool, "to_closed": bool}
std::string jsonNaturalDomain(const NaturalDomain& d) {
  std::string out = "[";
  for (std::size_t i = 0; i < d.intervals.size(); ++i) {
    const DomainInterval& n = d.intervals[i];
    // An infinite end is null here at either side; jsonNaturalDomainExact tells which infinity it
    // is.
    out += (i ? ", " : "") + std::string("{\"from\": ") + jsonNumber(n.from) +
           ", \"to\": " + jsonNumber(n.to) +
           ", \"from_closed\": " + (n.fromClosed ? "true" : "false") +
           ", \"to_closed\": " + (n.toClosed ? "true" : "false") + "}";
  }
  return out + "]";
}

// [{"at": number|"-inf"|"+inf", "side": "left"|"right"|null,
//   "value": number|"+inf"|"-inf"|"none"|"unknown"}]
std::string jsonExact(const Exact& e) {
  // Uses the text member, not the report member that the readable report prints. A missing form is
  // the bare word null, without quotes.
  return e ? jsonString(e->text) : "null";
}

std::string jsonExacts(const std::vector<Exact>& all) {
  std::string out = "[";
  for (std::size_t i = 0; i < all.size(); ++i) out += (i ? ", " : "") + jsonExact(all[i]);
  return out + "]";
}

// An end of the domain: "-inf", "+inf", its exact text or null.
std::string jsonExactEnd(double v, const Exact& e) {
  if (std::isinf(v)) return v < 0 ? "\"-inf\"" : "\"+inf\"";
  return jsonExact(e);
}

// [{"from": text|"-inf"|null, "to": text|"+inf"|null}], parallel to the intervals.
std::string jsonNaturalDomainExact(const NaturalDomain& d, const std::vector<ExactEnds>& exact) {
  std::string out = "[";
  for (std::size_t i = 0; i < d.intervals.size(); ++i) {
    // The loop follows the intervals, not the exact ends, so the array keeps the length of
    // "natural_domain" and a reader can pair the two by index.
    const ExactEnds ends = i < exact.size() ? exact[i] : ExactEnds{};
    out += (i ? ", " : "") + std::string("{\"from\": ") +
           jsonExactEnd(d.intervals[i].from, ends.from) +
           ", \"to\": " + jsonExactEnd(d.intervals[i].to, ends.to) + "}";
  }
  return out + "]";
}

// Beside "at" and "value": the exact texts, "-inf"/"+inf" where those are
// infinite, null where there is none.
std::string jsonLimits(const std::vector<Limit>& all, const std::vector<ExactLimit>& exact) {
  std::string out = "[";
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Limit& l = all[i];
    const ExactLimit e = i < exact.size() ? exact[i] : ExactLimit{};
    const std::string atExact = l.place == LimitPlace::MinusInfinity  ? "\"-inf\""
                                : l.place == LimitPlace::PlusInfinity ? "\"+inf\""
                                                                      : jsonExact(e.at);
    // Stays null for a limit that does not exist or is unknown; "value" tells those two apart.
    std::string valueExact = "null";
    if (l.kind == LimitKind::Number) valueExact = jsonExact(e.value);
    if (l.kind == LimitKind::PlusInfinity) valueExact = "\"+inf\"";
    if (l.kind == LimitKind::MinusInfinity) valueExact = "\"-inf\"";
    const std::string at = l.place == LimitPlace::MinusInfinity  ? "\"-inf\""
                           : l.place == LimitPlace::PlusInfinity ? "\"+inf\""
                                                                 : jsonNumber(l.at);
    // A limit at infinity can be approached from one direction only, so its side is null. At a
    // point a negative side is the left and any other the right, as in limitText.
    const std::string side = l.place != LimitPlace::Point ? "null"
                             : l.side < 0                 ? "\"left\""
                                                          : "\"right\"";
    // The starting value covers LimitKind::Unknown; each other kind replaces it below.
    std::string value = "\"unknown\"";
    if (l.kind == LimitKind::Number) value = jsonNumber(l.value);
    if (l.kind == LimitKind::PlusInfinity) value = "\"+inf\"";
    if (l.kind == LimitKind::MinusInfinity) value = "\"-inf\"";
    if (l.kind == LimitKind::None) value = "\"none\"";
    out += (i ? ", " : "") + std::string("{\"at\": ") + at + ", \"side\": " + side +
           ", \"value\": " + value + ", \"at_exact\": " + atExact +
           ", \"value_exact\": " + valueExact + "}";
  }
  return out + "]";
}

std::string jsonDiscontinuity(DiscontinuityKind k) {
  switch (k) {
    case DiscontinuityKind::Removable:
      return "\"removable\"";
    case DiscontinuityKind::Jump:
      return "\"jump\"";
    case DiscontinuityKind::Infinite:
      return "\"infinite\"";
    case DiscontinuityKind::Oscillating:
      return "\"oscillating\"";
  }
  return "null";
}

std::string jsonTangent(Tangent t) {
  return t == Tangent::Horizontal ? "\"horizontal\""
         : t == Tangent::Vertical ? "\"vertical\""
                                  : "\"oblique\"";
}

std::string jsonKind(const Extremum& e) {
  // The maximum flag means nothing for a plateau, so its kind is tested first, as in extremumText.
  if (e.kind == ExtremumKind::Plateau) return "\"plateau\"";
  return e.maximum ? "\"max\"" : "\"min\"";
}

std::string jsonPoint(PointKind p) {
  switch (p) {
    case PointKind::Stationary:
      return "\"stationary\"";
    case PointKind::Corner:
      return "\"corner\"";
    case PointKind::Cusp:
      return "\"cusp\"";
    case PointKind::End:
      return "\"end\"";
  }
  return "null";
}

std::string jsonNumbers(const std::vector<double>& all) {
  std::string out = "[";
  for (std::size_t i = 0; i < all.size(); ++i) out += (i ? ", " : "") + jsonNumber(all[i]);
  return out + "]";
}

std::string jsonOptional(const std::optional<double>& v) {
  return v ? jsonNumber(*v) : "null";
}

std::string jsonLine(const std::optional<Asymptote>& a, const std::optional<ExactLine>& exact) {
  if (!a) return "null";
  // An absent exact line becomes an empty one, so the two exact keys are still written, as null.
  const ExactLine e = exact ? *exact : ExactLine{};
  return "{\"slope\": " + jsonNumber(a->slope) + ", \"intercept\": " + jsonNumber(a->intercept) +
         ", \"slope_exact\": " + jsonExact(e.slope) +
         ", \"intercept_exact\": " + jsonExact(e.intercept) + "}";
}

// Lets a parallel vector of exact forms be shorter than its numbers: past its end there is simply
// no exact form.
Exact exactAt(const std::vector<Exact>& all, std::size_t i) {
  return i < all.size() ? all[i] : std::nullopt;
}

// «zeri con k intero: X = 3π/4 + kπ»
void families(Report& r, const char* what, const std::vector<ExactText>& all) {
  // Without families there is no row at all, unlike the lists that print «nessuno».
  if (all.empty()) return;
  std::vector<std::string> items;
  for (const ExactText& f : all) items.push_back("X = " + f.report);
  r.line(nullptr, std::string(what) + kFamilies + list(items));
}

// The range as a union of intervals, «ℝ» for the whole line.
std::string rangeText(const StudyResult& s) {
  if (!s.range) return kRangeUnknown;
  const std::vector<RangeInterval>& all = s.range->intervals;
  std::string text;
  // The brackets are not looked at: one interval with both ends infinite is the whole line.
  if (all.size() == 1 && std::isinf(all[0].from.value) && std::isinf(all[0].to.value))
    text = kReals;
  // The first test skips the loop when text is already «ℝ»; it compares contents, not pointers.
  // Text put together from intervals starts with a bracket and so cannot stop the loop early.
  for (std::size_t i = 0; text != kReals && i < all.size(); ++i)
    text += (i ? " ∪ " : "") + interval(all[i].from.value, all[i].to.value, all[i].from.closed,
                                        all[i].to.closed,
                                        ExactEnds{all[i].from.exact, all[i].to.exact});
  // The suffix is added to «ℝ» as well, so a range taken over the study's interval is not read as
  // that of the whole domain.
  return text + (s.range->over == RangeOver::Interval ? kRangeWithin : "");
}

// [{"from": number|null, "to": number|null, "from_closed": bool, "to_closed": bool}],
// and beside it [{"from": text|null, "to": text|null}].
std::string jsonRange(const StudyRange& range, bool exact) {
  // One loop builds both arrays, so their elements match by index. With exact set only the texts
  // are written; otherwise the numbers and the closed flags.
  std::string out = "[";
  auto text = [](const RangeEnd& e) { return e.exact ? jsonString(e.exact->text) : "null"; };
  for (std::size_t i = 0; i < range.intervals.size(); ++i) {
    const RangeInterval& r = range.intervals[i];
    out += i ? ", " : "";
    if (exact) {
      out += "{\"from\": " + text(r.from) + ", \"to\": " + text(r.to) + "}";
      continue;
    }
    out += std::string("{\"from\": ") + jsonNumber(r.from.value) +
           ", \"to\": " + jsonNumber(r.to.value) +
           ", \"from_closed\": " + (r.from.closed ? "true" : "false") +
           ", \"to_closed\": " + (r.to.closed ? "true" : "false") + "}";
  }
  return out + "]";
}

}  // namespace

// Rows that continue a section pass a null heading, so each must stay after the row that opens it.
// Moving one would put it under another heading.
std::string studyReport(const StudyResult& s) {
  // A sign table's point as students write it: its exact form alone where
  // it has one, else the decimal.
  const PointText tablePoint = [&s](double x) {
    // The table gets only an x, so the exact form is looked up in the whole result. The lambda
    // holds s by reference and is used only during this call.
    const Exact exact = exactTextOf(s, x);
    return exact ? exact->report : number(x);
  };
  Report r;
  // Where a minus stands before the base of a power, the title shows the
  // parentheses the reading puts there, and says why.
  const std::string asRead = textAsRead(s.function);
  r.text = kTitle + asRead + "\n";
  if (asRead != s.function) r.text += std::string(kAsReadNote) + "\n";
  r.text += "\n";
  // An empty natural domain is written here, because naturalDomainText needs at least one
  // interval. The same test below leaves out the rows of the domain within the interval and of the
  // range.
  r.line(kDomain, s.naturalDomain.intervals.empty()
                      ? kEmptyDomain
                      : naturalDomainText(s.naturalDomain, s.naturalDomainExact));
  r.line(kStudyInterval, interval(s.from, s.to, true, true));
  // Skipped when the natural domain was itself found within the interval, since the row «Dominio»
  // then already shows it.
  if (!s.naturalDomain.intervals.empty() && !s.naturalDomain.withinInterval)
    r.line(nullptr, kDomainWithin + (s.domain.empty() ? kNoPoint : intervals(s.domain)));
  if (!s.naturalDomain.intervals.empty()) r.line(kRange, rangeText(s));
  r.line(kParity, s.parity == Parity::Even ? kEven : s.parity == Parity::Odd ? kOdd : kNeither);
  if (s.periodReport) r.line(kPeriod, *s.periodReport);
  r.line(kIntersections,
         kYAxis + (s.yIntercept ? "f(0) = " + number(*s.yIntercept, s.yInterceptExact)
                                : std::string(kNoIntersection)));
  std::vector<std::string> zeros;
  for (std::size_t i = 0; i < s.zeros.size(); ++i)
    zeros.push_back("X = " + number(s.zeros[i], exactAt(s.zerosExact, i)));
  r.line(nullptr, kZeros + list(zeros));
  families(r, kZeroFamilies, s.families.zeros);
  std::vector<std::string> positive, negative;
  // Each interval goes to one of the two lists by its sign, and its brackets are worked out here
  // from the domain and the zeros.
  for (const SignInterval& i : s.sign)
    (i.positive ? positive : negative)
        .push_back(interval(i.from, i.to, closedDomainEnd(s, i.from), closedDomainEnd(s, i.to)));
  r.line(kSign, kPositive + list(positive, kNoInterval));
  r.line(nullptr, kNegative + list(negative, kNoInterval));
  std::vector<std::string> vertical;
  for (std::size_t i = 0; i < s.verticalAsymptotes.size(); ++i) {
    // An asymptote without a recorded side counts as one from both sides, which adds nothing to
    // its text.
    const AsymptoteSide side =
        i < s.verticalSides.size() ? s.verticalSides[i] : AsymptoteSide::Both;
    vertical.push_back("X = " + number(s.verticalAsymptotes[i], exactAt(s.verticalExact, i)) +
                       (side == AsymptoteSide::Left    ? kFromLeft
                        : side == AsymptoteSide::Right ? kFromRight
                                                       : ""));
  }
  r.line(kAsymptotes, kVertical + list(vertical));
  // Absent values stay absent instead of becoming empty text, because sides() decides from that
  // whether to write one side, both or «nessuno».
  auto horizontal = [](const std::optional<double>& y,
                       const Exact& exact) -> std::optional<std::string> {
    if (!y) return std::nullopt;
    return "Y = " + number(*y, exact);
  };
  auto oblique = [](const std::optional<Asymptote>& a,
                    const std::optional<ExactLine>& exact) -> std::optional<std::string> {
    if (!a) return std::nullopt;
    return lineText(*a, exact);
  };
  r.line(nullptr, kHorizontal + sides(horizontal(s.horizontalLeft, s.horizontalLeftExact),
                                      horizontal(s.horizontalRight, s.horizontalRightExact)));
  r.line(nullptr, kOblique + sides(oblique(s.obliqueLeft, s.obliqueLeftExact),
                                   oblique(s.obliqueRight, s.obliqueRightExact)));
  // Only the first limit carries the heading, and with no limits the section does not appear.
  for (std::size_t i = 0; i < s.limits.size(); ++i)
    r.line(i == 0 ? kLimits : nullptr,
           limitText(s.limits[i], i < s.limitsExact.size() ? s.limitsExact[i] : ExactLimit{}));
  std::vector<std::string> gaps;
  for (std::size_t i = 0; i < s.discontinuities.size(); ++i)
    gaps.push_back("X = " + number(s.discontinuities[i].x, exactAt(s.discontinuitiesExact, i)) +
                   " " + discontinuityKind(s.discontinuities[i].kind));
  r.line(kDiscontinuities, list(gaps, kNoIntersection));

  r.line(kFirst, s.derivative ? "f'(X) = " + *s.derivative : std::string(kNoDerivative));
  // Extrema and other stationary points come from two vectors; they are paired with their x so
  // that they can be listed together from left to right.
  std::vector<std::pair<double, std::string>> points;
  for (std::size_t i = 0; i < s.extrema.size(); ++i)
    points.push_back(
        {s.extrema[i].x,
         extremumText(s.extrema[i], i < s.extremaExact.size() ? s.extremaExact[i] : ExactPoint{})});
  for (const StudyPoint& p : s.stationaryNeither)
    points.push_back({p.x, kStationary + point(p.x, p.y)});
  // Compares x alone, and std::sort does not keep the order of rows with equal x.
  std::sort(points.begin(), points.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [x, text] : points) r.line(nullptr, text);
  families(r, kExtremumFamilies, s.families.extrema);
  // The extrema above are listed even without a derivative's text, but the monotonic intervals and
  // the sign table need it.
  if (s.derivative) {
    r.line(nullptr, kIncreasing + intervals(s.increasing));
    r.line(nullptr, kDecreasing + intervals(s.decreasing));
    r.rows(signTableRows(firstDerivativeSigns(s), kFirstSigns, kHeadingWidth, kReportWidth,
                         tablePoint));
  }
  r.line(kSecond,
         s.secondDerivative ? "f''(X) = " + *s.secondDerivative : std::string(kNoDerivative));
  // Here the whole section depends on the second derivative, inflections included; without it only
  // «non disponibile» is shown.
  if (s.secondDerivative) {
    for (std::size_t i = 0; i < s.inflections.size(); ++i) {
      // The inflections keep their order in the result, since index i also picks their exact
      // forms.
      const StudyPoint& p = s.inflections[i];
      r.line(nullptr,
             kInflection +
                 point(p.x, p.y,
                       i < s.inflectionsExact.size() ? s.inflectionsExact[i] : ExactPoint{}) +
                 (p.tangent == Tangent::Horizontal ? kHorizontalTangent
                  : p.tangent == Tangent::Vertical ? kVerticalTangent
                                                   : kObliqueTangent));
    }
    families(r, kInflectionFamilies, s.families.inflections);
    r.line(nullptr, kConvex + intervals(s.convex));
    r.line(nullptr, kConcave + intervals(s.concave));
    r.rows(signTableRows(secondDerivativeSigns(s), kSecondSigns, kHeadingWidth, kReportWidth,
                         tablePoint));
  }
  r.text += "\n";
  for (const std::string& n : s.notes) r.text += kNote + n + "\n";
  r.text += kMadeOn + interval(s.from, s.to, true, true) + kInfinityNote + "\n";
  return r.text;
}

std::string studyJson(const StudyResult& s) {
  // Keys are joined by hand: each one after the first brings its own leading comma, so a new key
  // must do the same. Text from the study goes through jsonString for its quotes and escapes.
  std::string j = "{\"function\": " + jsonString(s.function);
  const std::string asRead = textAsRead(s.function);
  // Null when the reading matches the function as typed, the same test that decides whether the
  // report shows its note.
  j += ", \"as_read\": " + (asRead != s.function ? jsonString(asRead) : "null");
  j += ", \"from\": " + jsonNumber(s.from) + ", \"to\": " + jsonNumber(s.to);
  j += ", \"domain\": " + jsonIntervals(s.domain);
  j += ", \"natural_domain\": " + jsonNaturalDomain(s.naturalDomain);
  j += ", \"natural_domain_within_interval\": ";
  // Added in a separate statement because both operands would be character pointers, which +
  // cannot join; the parity, the sides and the range's base are split for the same reason.
  j += s.naturalDomain.withinInterval ? "true" : "false";
  j += ", \"natural_domain_exact\": " +
       jsonNaturalDomainExact(s.naturalDomain, s.naturalDomainExact);
  j += ", \"parity\": ";
  j += s.parity == Parity::Even ? "\"even\"" : s.parity == Parity::Odd ? "\"odd\"" : "\"none\"";
  j += ", \"y_intercept\": " + jsonOptional(s.yIntercept);
  j += ", \"y_intercept_exact\": " + jsonExact(s.yInterceptExact);
  j += ", \"zeros\": " + jsonNumbers(s.zeros);
  j += ", \"zeros_exact\": " + jsonExacts(s.zerosExact);
  j += ", \"sign\": [";
  // Sign intervals carry no closed flags here; the report alone works out their brackets.
  for (std::size_t i = 0; i < s.sign.size(); ++i)
    j += (i ? ", " : "") + std::string("{\"from\": ") + jsonNumber(s.sign[i].from) +
         ", \"to\": " + jsonNumber(s.sign[i].to) +
         ", \"sign\": " + (s.sign[i].positive ? "\"+\"" : "\"-\"") + "}";
  j += "]";
  j += ", \"vertical_asymptotes\": " + jsonNumbers(s.verticalAsymptotes);
  j += ", \"vertical_asymptotes_side\": [";
  for (std::size_t i = 0; i < s.verticalSides.size(); ++i)
    j += (i ? ", " : "") + std::string(s.verticalSides[i] == AsymptoteSide::Left    ? "\"left\""
                                       : s.verticalSides[i] == AsymptoteSide::Right ? "\"right\""
                                                                                    : "\"both\"");
  j += "]";
  j += ", \"vertical_asymptotes_exact\": " + jsonExacts(s.verticalExact);
  j += ", \"horizontal_asymptotes\": {\"left\": " + jsonOptional(s.horizontalLeft) +
       ", \"right\": " + jsonOptional(s.horizontalRight) + "}";
  j += ", \"horizontal_asymptotes_exact\": {\"left\": " + jsonExact(s.horizontalLeftExact) +
       ", \"right\": " + jsonExact(s.horizontalRightExact) + "}";
  j += ", \"oblique_asymptotes\": {\"left\": " + jsonLine(s.obliqueLeft, s.obliqueLeftExact) +
       ", \"right\": " + jsonLine(s.obliqueRight, s.obliqueRightExact) + "}";
  j += ", \"limits\": " + jsonLimits(s.limits, s.limitsExact);
  j += ", \"discontinuities\": [";
  for (std::size_t i = 0; i < s.discontinuities.size(); ++i)
    j += (i ? ", " : "") + std::string("{\"x\": ") + jsonNumber(s.discontinuities[i].x) +
         ", \"kind\": " + jsonDiscontinuity(s.discontinuities[i].kind) +
         ", \"x_exact\": " + jsonExact(exactAt(s.discontinuitiesExact, i)) + "}";
  j += "]";
  j += ", \"derivative\": " + (s.derivative ? jsonString(*s.derivative) : "null");
  j +=
      ", \"second_derivative\": " + (s.secondDerivative ? jsonString(*s.secondDerivative) : "null");
  j += ", \"extrema\": [";
  for (std::size_t i = 0; i < s.extrema.size(); ++i) {
    const Extremum& e = s.extrema[i];
    // The "to" key is present only for a stretch where f is constant, while the others are always
    // written, with null for a missing exact form.
    j += (i ? ", " : "") + std::string("{\"x\": ") + jsonNumber(e.x) +
         ", \"y\": " + jsonNumber(e.y) + ", \"kind\": " + jsonKind(e) +
         ", \"absolute\": " + (e.absolute ? "true" : "false") +
         ", \"point\": " + jsonPoint(e.point) +
         (e.to ? ", \"to\": " + jsonNumber(*e.to) : std::string()) +
         ", \"x_exact\": " + jsonExact(i < s.extremaExact.size() ? s.extremaExact[i].x : Exact{}) +
         ", \"y_exact\": " + jsonExact(i < s.extremaExact.size() ? s.extremaExact[i].y : Exact{}) +
         "}";
  }
  j += "]";
  j += ", \"increasing\": " + jsonIntervals(s.increasing);
  j += ", \"decreasing\": " + jsonIntervals(s.decreasing);
  j += ", \"inflections\": [";
  for (std::size_t i = 0; i < s.inflections.size(); ++i)
    j += (i ? ", " : "") + std::string("{\"x\": ") + jsonNumber(s.inflections[i].x) +
         ", \"y\": " + jsonNumber(s.inflections[i].y) +
         ", \"tangent\": " + jsonTangent(s.inflections[i].tangent) + ", \"x_exact\": " +
         jsonExact(i < s.inflectionsExact.size() ? s.inflectionsExact[i].x : Exact{}) +
         ", \"y_exact\": " +
         jsonExact(i < s.inflectionsExact.size() ? s.inflectionsExact[i].y : Exact{}) + "}";
  j += "]";
  j += ", \"convex\": " + jsonIntervals(s.convex);
  j += ", \"concave\": " + jsonIntervals(s.concave);
  j += ", \"period\": " + jsonOptional(s.period);
  j += ", \"period_exact\": " + (s.periodExact ? jsonString(*s.periodExact) : "null");
  // Without a range, "range", "range_over" and "range_exact" are all null, so the three keys are
  // present in every study.
  j += ", \"range\": " + (s.range ? jsonRange(*s.range, false) : "null");
  j += ", \"range_over\": ";
  j += !s.range ? "null" : s.range->over == RangeOver::Domain ? "\"domain\"" : "\"interval\"";
  j += ", \"range_exact\": " + (s.range ? jsonRange(*s.range, true) : "null");
  j += ", \"notes\": [";
  for (std::size_t i = 0; i < s.notes.size(); ++i) j += (i ? ", " : "") + jsonString(s.notes[i]);
  j += "]}";
  return j;
}

// Used in place of studyJson's object: it has the "function" key too, and the "error" key, which
// studyJson never writes, tells them apart.
std::string studyErrorJson(const std::string& function, const std::string& message) {
  return "{\"function\": " + jsonString(function) + ", \"error\": " + jsonString(message) + "}";
}
