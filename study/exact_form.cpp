#include "study/exact_form.h"

#include <cln/integer.h>
#include <cln/integer_io.h>
#include <cln/rational.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>

#include "study/digits_scope.h"
#include "study/pari_relations.h"

namespace {

using namespace GiNaC;

// Working digits of the check beyond the value's own.
constexpr int kGuardDigits = 20;

struct OutsideClass : std::runtime_error {
  OutsideClass() : std::runtime_error("not in the class of exact forms") {}
};

// The two ways of writing the same form.
enum class Style { Ascii, Report };

const numeric& numericOf(const ex& e) {
  return ex_to<numeric>(e);
}

bool isRational(const ex& e) {
  return is_a<numeric>(e) && numericOf(e).is_rational();
}

std::string wholeText(const numeric& n) {
  std::ostringstream out;
  out << n;
  return out.str();
}

// A positive rational, "3" or "3/4".
std::string rationalText(const numeric& q) {
  if (q.is_integer()) return wholeText(q);
  return wholeText(q.numer()) + "/" + wholeText(q.denom());
}

// A rational exponent as it follows "^": "2" or "(3/2)".
std::string exponentText(const numeric& q) {
  if (q.is_integer() && q.is_positive()) return wholeText(q);
  return "(" + (q.is_negative() ? "-" + rationalText(-q) : rationalText(q)) + ")";
}

class Printer {
 public:
  explicit Printer(Style style) : style_(style) {}
  std::string number(const ex& e);

 private:
  struct Term {
    bool minus;
    std::string text;  // without the sign
    bool rational;
  };
  std::string sum(const ex& e);
  Term term(const ex& e);
  // A factor and whether it stands below the fraction bar.
  std::string factor(const ex& f, bool& below);
  std::string argument(const ex& e);
  bool algebraic(const ex& e) const;
  std::string join(const std::vector<std::string>& parts, bool afterNumber) const;

  Style style_;
};

std::string Printer::number(const ex& e) {
  if (is_a<add>(e)) return sum(e);
  const Term t = term(e);
  return (t.minus ? "-" : "") + t.text;
}

// Sums of radicals over one denominator ((1+√5)/2); other sums term by term.
// The rational term comes first, and a positive term leads a negative one
// (√2-1, not -1+√2).
std::string Printer::sum(const ex& e) {
  numeric common = 1;
  const bool overOne = algebraic(e);
  if (overOne)
    for (std::size_t i = 0; i < e.nops(); ++i) {
      ex coefficient = e.op(i);
      if (is_a<mul>(coefficient)) coefficient = coefficient.op(coefficient.nops() - 1);
      if (isRational(coefficient)) common = lcm(common, numericOf(coefficient).denom());
    }
  const ex scaled = overOne ? expand(e * common) : e;
  std::vector<Term> terms;
  for (std::size_t i = 0; i < scaled.nops(); ++i) terms.push_back(term(scaled.op(i)));
  std::stable_sort(terms.begin(), terms.end(), [](const Term& a, const Term& b) {
    if (a.rational != b.rational) return a.rational;
    return a.text < b.text;
  });
  const auto positive =
      std::find_if(terms.begin(), terms.end(), [](const Term& t) { return !t.minus; });
  if (positive != terms.end()) std::rotate(terms.begin(), positive, positive + 1);
  // -(1+√5)/2 rather than (-1-√5)/2.
  const bool allMinus = positive == terms.end() && common != 1;
  std::string text;
  for (std::size_t i = 0; i < terms.size(); ++i)
    text += (terms[i].minus != allMinus ? "-" : (i == 0 ? "" : "+")) + terms[i].text;
  if (common == 1) return text;
  return std::string(allMinus ? "-" : "") + "(" + text + ")/" + wholeText(common);
}

// Whether every term of the sum is rational or a rational times a radical.
bool Printer::algebraic(const ex& e) const {
  for (std::size_t i = 0; i < e.nops(); ++i) {
    ex t = e.op(i);
    if (isRational(t)) continue;
    if (is_a<mul>(t) && t.nops() == 2 && isRational(t.op(1))) t = t.op(0);
    if (!(is_a<power>(t) && isRational(t.op(0)) && isRational(t.op(1)))) return false;
  }
  return true;
}

Printer::Term Printer::term(const ex& e) {
  numeric coefficient = 1;
  std::vector<ex> factors;
  if (is_a<mul>(e)) {
    for (std::size_t i = 0; i < e.nops(); ++i) {
      if (is_a<numeric>(e.op(i)))
        coefficient *= numericOf(e.op(i));
      else
        factors.push_back(e.op(i));
    }
  } else if (is_a<numeric>(e)) {
    coefficient = numericOf(e);
  } else {
    factors.push_back(e);
  }
  if (!coefficient.is_rational()) throw OutsideClass();
  const bool minus = coefficient.is_negative();
  coefficient = abs(coefficient);
  std::vector<std::string> above, under;
  for (const ex& f : factors) {
    bool below = false;
    std::string text = factor(f, below);
    (below ? under : above).push_back(std::move(text));
  }
  std::sort(above.begin(), above.end());
  std::sort(under.begin(), under.end());
  const bool showNumerator = coefficient.numer() != 1 || above.empty();
  if (showNumerator) above.insert(above.begin(), wholeText(coefficient.numer()));
  if (coefficient.denom() != 1) under.insert(under.begin(), wholeText(coefficient.denom()));
  std::string text = join(above, showNumerator);
  if (under.size() == 1) text += "/" + under.front();
  if (under.size() > 1) text += "/(" + join(under, coefficient.denom() != 1) + ")";
  return {minus, text, factors.empty()};
}

// Factors joined by "*"; in the report a number is written against the
// symbol after it (2√3, 5π/4) and other factors apart with "·".
std::string Printer::join(const std::vector<std::string>& parts, bool afterNumber) const {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) {
      const bool juxtapose = style_ == Style::Report && i == 1 && afterNumber &&
                             (parts[i].rfind("√", 0) == 0 || parts[i].rfind("π", 0) == 0 ||
                              parts[i].rfind("e", 0) == 0);
      if (!juxtapose) text += style_ == Style::Ascii ? "*" : "·";
    }
    text += parts[i];
  }
  return text;
}

// What stands inside sqrt(), log() or atan(): a number of the class.
std::string Printer::argument(const ex& e) {
  return number(e);
}

std::string Printer::factor(const ex& f, bool& below) {
  const bool ascii = style_ == Style::Ascii;
  if (f.is_equal(Pi)) return ascii ? "pi" : "π";
  if (is_a<power>(f) && is_a<numeric>(f.op(1)) && numericOf(f.op(1)).is_rational()) {
    numeric exponent = numericOf(f.op(1));
    below = exponent.is_negative();
    exponent = abs(exponent);
    const ex& base = f.op(0);
    if (base.is_equal(Pi) && exponent.is_integer())
      return (ascii ? "pi^" : "π^") + wholeText(exponent);
    if (!isRational(base) || !numericOf(base).is_positive()) throw OutsideClass();
    const std::string baseText = rationalText(numericOf(base));
    if (exponent == numeric(1, 2))
      return ascii ? "sqrt(" + baseText + ")"
                   : "√" + (numericOf(base).is_integer() ? baseText : "(" + baseText + ")");
    const std::string b = numericOf(base).is_integer() ? baseText : "(" + baseText + ")";
    return b + "^" + exponentText(exponent);
  }
  if (is_ex_the_function(f, exp) && isRational(f.op(0))) {
    numeric a = numericOf(f.op(0));
    below = a.is_negative();
    a = abs(a);
    if (a == 1) return "e";
    return ascii ? "exp(" + rationalText(a) + ")" : "e^" + exponentText(a);
  }
  if (is_ex_the_function(f, log)) return (ascii ? "log(" : "ln(") + argument(f.op(0)) + ")";
  if (is_ex_the_function(f, atan)) return (ascii ? "atan(" : "arctan(") + argument(f.op(0)) + ")";
  throw OutsideClass();
}

// Square and cube roots of rationals with the powers taken out, which
// GiNaC leaves in: sqrt(8) is 2*sqrt(2), sqrt(3/2) is sqrt(6)/2.
struct SimplerRadicals : map_function {
  static constexpr long kTrialDivision = 10000;
  ex operator()(const ex& e) override {
    if (!is_a<power>(e) || !isRational(e.op(0)) || !isRational(e.op(1))) return e.map(*this);
    const numeric base = numericOf(e.op(0)), exponent = numericOf(e.op(1));
    const numeric q = exponent.denom();
    if (!base.is_positive() || (q != 2 && q != 3)) return e;
    // a/b = a*b^(q-1) / b^q
    numeric inside = base.numer() * base.denom().power(q - 1), outside = 1 / base.denom();
    for (long p = 2; p < kTrialDivision && numeric(p).power(q) <= inside; ++p) {
      const numeric pq = numeric(p).power(q);
      while (irem(inside, pq).is_zero()) inside = inside / pq, outside *= p;
    }
    return pow(ex(outside), ex(exponent.numer())) * pow(ex(inside), ex(exponent));
  }
};

// Whether a form's every part is one the printer writes: evaluated at once
// so that a form outside the class is refused before it is checked.
std::optional<ExactForm> formOf(const ex& given) {
  try {
    SimplerRadicals simpler;
    const ex number = simpler(given);
    if (!is_a<numeric>(evalf(number)) || !numericOf(evalf(number)).is_real()) return std::nullopt;
    Printer ascii(Style::Ascii), report(Style::Report);
    return ExactForm{number, ascii.number(number), report.number(number)};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

RelationSearch searchFor(NumberKind kind) {
  RelationSearch search;
  if (kind == NumberKind::Algebraic)
    search.pi = search.exponential = search.logarithm = search.arctangent = false;
  if (kind == NumberKind::Angle) search.exponential = search.logarithm = false;
  return search;
}

// The GP text of a candidate as a GiNaC expression; the names are those
// integerRelationForm writes.
// GiNaC's parser tells its own reader functions (sqrt, pow) from the serial
// numbers of GiNaC functions (exp, log, atan) by the lowest bit of the
// table's pointer, which a function's index in wasm may have: there sqrt(3)
// can come back as another function of 3. The exact texts take square roots
// of numbers only, so each sqrt(n) is read as (n)^(1/2).
std::string withoutSqrt(std::string text) {
  const std::string name = "sqrt(";
  for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at)) {
    const std::size_t end = text.find_first_of("()", at + name.size());
    if (end == std::string::npos || text[end] != ')') break;
    text.replace(end, 1, ")^(1/2)");
    text.erase(at, name.size() - 1);
  }
  return text;
}

// |candidate - value| within both the value's own error and kCheckedDigits,
// relative to |value|, in CLN's precision.
bool agrees(const ex& candidate, const cln::cl_R& value, int trustedDigits) {
  if (trustedDigits < kCheckedDigits) return false;
  try {
    const DigitsScope digits(trustedDigits + kGuardDigits);
    const ex approximate = evalf(candidate);
    if (!is_a<numeric>(approximate) || !numericOf(approximate).is_real()) return false;
    const cln::cl_R c = cln::the<cln::cl_R>(numericOf(approximate).to_cl_N());
    if (cln::zerop(value)) return candidate.is_zero();
    const cln::cl_R difference = cln::abs(c - value);
    const cln::cl_R bound = cln::abs(value) * cln::expt(cln::cl_R(10), -(trustedDigits - 1));
    return difference <= bound;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

std::string decimalText(const cln::cl_R& value, int significantDigits) {
  if (cln::zerop(value) || significantDigits < 1) return "0";
  const cln::cl_RA q = cln::abs(cln::rational(value));
  // 10^e <= q < 10^(e+1), from the bit lengths and then exactly.
  long e = static_cast<long>((static_cast<double>(cln::integer_length(cln::numerator(q))) -
                              static_cast<double>(cln::integer_length(cln::denominator(q)))) *
                             0.30102999566398120);
  const cln::cl_RA ten = 10;
  while (cln::expt(ten, e) > q) --e;
  while (cln::expt(ten, e + 1) <= q) ++e;
  cln::cl_I digits = cln::round1(q * cln::expt(ten, significantDigits - 1 - e));
  if (digits == cln::expt_pos(cln::cl_I(10), significantDigits))  // 9.99... rounded up
    digits = cln::expt_pos(cln::cl_I(10), significantDigits - 1), ++e;
  std::ostringstream out;
  out << digits;
  const std::string d = out.str();
  std::string text = std::string(cln::minusp(value) ? "-" : "") + d.substr(0, 1);
  if (d.size() > 1) text += "." + d.substr(1);
  if (e != 0) text += "E" + std::to_string(e);
  return text;
}

std::optional<ExactForm> exactForm(const cln::cl_R& value, int trustedDigits, NumberKind kind) {
  if (trustedDigits < kCheckedDigits) return std::nullopt;
  if (cln::zerop(value)) return formOf(0);
  const std::string candidateText =
      integerRelationForm(decimalText(value, trustedDigits), trustedDigits, searchFor(kind));
  if (candidateText.empty()) return std::nullopt;
  const std::optional<ex> candidate = readExactText(candidateText);
  if (!candidate || !agrees(*candidate, value, trustedDigits)) return std::nullopt;
  return formOf(*candidate);
}

std::optional<ExactForm> exactFormOfDecimal(std::string_view decimal, int trustedDigits,
                                            NumberKind kind) {
  try {
    const DigitsScope digits(trustedDigits + kGuardDigits);
    const numeric n(std::string(decimal).c_str());
    if (!n.is_real()) return std::nullopt;
    return exactForm(cln::the<cln::cl_R>(n.to_cl_N()), trustedDigits, kind);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<ExactForm> exactFormOf(const ex& number) {
  return formOf(number);
}

std::optional<ex> readExactText(const std::string& text) {
  try {
    symtab names;
    names["pi"] = Pi;
    names["e"] = exp(ex(1));
    parser reader(names);
    reader.strict = true;
    return reader(withoutSqrt(text));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

namespace {

// "k*pi/2" and «kπ/2» for the period π/2, "2*k" and «2k» for 2.
std::pair<std::string, std::string> multiplesText(const ex& period) {
  const ex ofPi = period / Pi;
  const bool withPi = isRational(ofPi);
  if (withPi || isRational(period)) {
    const numeric c = numericOf(withPi ? ofPi : period);
    const std::string p = c.numer() == 1 ? "" : wholeText(c.numer());
    const std::string q = c.denom() == 1 ? "" : "/" + wholeText(c.denom());
    return {(p.empty() ? "" : p + "*") + (withPi ? "k*pi" : "k") + q,
            p + (withPi ? "kπ" : "k") + q};
  }
  const std::optional<ExactForm> form = formOf(period);
  if (!form) return {};
  return {"k*(" + form->text + ")", "k·(" + form->reportText + ")"};
}

struct Place {
  cln::cl_R within;  // the place in [0, T)
  std::vector<std::size_t> members;
  std::vector<cln::cl_I> turns;  // k for each member
};

// The points grouped by their place within the period T, to the points'
// precision.
std::vector<Place> placesOf(const std::vector<cln::cl_R>& points, const cln::cl_R& T,
                            int trustedDigits) {
  std::vector<Place> places;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const cln::cl_R tolerance =
        (cln::abs(points[i]) + T) * cln::expt(cln::cl_R(10), -(trustedDigits - 3));
    cln::cl_I k = cln::floor1(points[i] / T);
    cln::cl_R r = points[i] - k * T;
    if (cln::abs(T - r) <= tolerance) r = 0, k = k + 1;
    if (cln::abs(r) <= tolerance) r = 0;
    auto same = std::find_if(places.begin(), places.end(),
                             [&](const Place& p) { return cln::abs(p.within - r) <= tolerance; });
    if (same == places.end()) same = places.insert(places.end(), Place{r, {}, {}});
    same->members.push_back(i);
    same->turns.push_back(k);
  }
  return places;
}

// The digits of r that are right, when it was found as p - kT from points
// known to trustedDigits digits.
int placeDigits(const cln::cl_R& r, const cln::cl_R& largest, int trustedDigits) {
  if (cln::zerop(r)) return trustedDigits;
  const double lost = cln::double_approx(cln::log(largest / cln::abs(r), cln::cl_F(10.0)));
  return trustedDigits - 2 - static_cast<int>(std::max(0.0, lost));
}

}  // namespace

std::vector<PointFamily> pointFamilies(const std::vector<cln::cl_R>& points, int trustedDigits,
                                       const ex& period) {
  std::vector<PointFamily> families;
  if (trustedDigits < kCheckedDigits || points.empty()) return families;
  try {
    const DigitsScope digits(trustedDigits + kGuardDigits);
    const ex approximate = evalf(period);
    if (!is_a<numeric>(approximate) || !numericOf(approximate).is_real()) return families;
    const cln::cl_R T = cln::the<cln::cl_R>(numericOf(approximate).to_cl_N());
    if (!cln::plusp(T)) return families;
    const auto [kText, kReport] = multiplesText(period);
    if (kText.empty()) return families;
    cln::cl_R largest = T;
    for (const cln::cl_R& p : points) largest = cln::max(largest, cln::abs(p));
    for (const Place& place : placesOf(points, T, trustedDigits)) {
      const std::optional<ExactForm> start =
          cln::zerop(place.within)
              ? formOf(0)
              : exactForm(place.within, placeDigits(place.within, largest, trustedDigits),
                          NumberKind::Angle);
      if (!start) continue;
      bool all = true;
      for (std::size_t j = 0; j < place.members.size() && all; ++j) {
        const ex point = start->value + numeric(cln::cl_I(place.turns[j])) * period;
        all = agrees(point, points[place.members[j]], trustedDigits);
      }
      if (!all) continue;
      const bool zero = start->value.is_zero();
      families.push_back({*start, place.members, zero ? kText : start->text + "+" + kText,
                          zero ? kReport : start->reportText + " + " + kReport});
    }
  } catch (const std::exception&) {
    families.clear();
  }
  return families;
}
