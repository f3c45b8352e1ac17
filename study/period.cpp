#include "study/period.h"

#include <exception>
#include <sstream>
#include <vector>

#include "study/digits_scope.h"
#include "study/symbolic.h"

namespace {

using namespace GiNaC;

bool isRational(const ex& e) {
  return is_a<numeric>(e) && ex_to<numeric>(e).is_rational();
}

// The period of one periodic part of argument a*X+b: 2*pi/|a| for SIN and
// COS, pi/|a| for TAN and COTAN. No value for an argument that is not
// linear or whose a is neither rational nor a rational multiple of pi.
std::optional<ex> partPeriod(const std::string& name, const ex& argument) {
  const realsymbol& x = symbolX();
  const ex linear = expand(argument);
  if (!linear.is_polynomial(x) || linear.degree(x) != 1) return std::nullopt;
  const ex a = linear.coeff(x, 1);
  if (a.has(x) || a.is_zero()) return std::nullopt;
  const ex half = (name == "sin" || name == "cos") ? ex(2 * Pi) : ex(Pi);
  if (isRational(a)) return half / abs(ex_to<numeric>(a));
  const ex ofPi = normal(a / Pi);
  if (isRational(ofPi) && !ofPi.is_zero()) return half / (abs(ex_to<numeric>(ofPi)) * Pi);
  return std::nullopt;
}

// Collects the periods of the periodic parts of e; false where an X stands
// outside every such part's argument, or inside one that has no period.
bool collectPeriods(const ex& e, std::vector<ex>& periods) {
  const realsymbol& x = symbolX();
  if (!e.has(x)) return true;
  if (e.is_equal(x)) return false;
  if (is_a<function>(e)) {
    const std::string name = ex_to<function>(e).get_name();
    if ((name == "sin" || name == "cos" || name == "tan" || name == "cotan") && e.nops() == 1) {
      const std::optional<ex> period = partPeriod(name, e.op(0));
      if (!period) return false;
      periods.push_back(*period);
      return true;
    }
  }
  for (std::size_t i = 0; i < e.nops(); ++i)
    if (!collectPeriods(e.op(i), periods)) return false;
  return true;
}

// f at x, when it is a real number there.
std::optional<numeric> realValue(const ex& f, const ex& x) {
  try {
    const ex v = evalf(f.subs(symbolX() == x));
    if (!is_a<numeric>(v)) return std::nullopt;
    const numeric& n = ex_to<numeric>(v);
    if (!n.is_real()) return std::nullopt;
    return n;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The points tried, rationals spread over [0.271, 97], none a simple
// fraction of pi.
numeric trialPoint(int i) {
  return numeric(271 + 1618 * i, 1000);
}

std::string wholeText(const numeric& n) {
  std::ostringstream out;
  out << n;
  return out.str();
}

}  // namespace

std::optional<GiNaC::ex> structuralPeriod(const GiNaC::ex& f) {
  std::vector<ex> periods;
  try {
    if (!f.has(symbolX()) || !collectPeriods(f, periods) || periods.empty()) return std::nullopt;
    // The ratios to the first period as reduced fractions p/q: their least
    // common multiple is lcm(p)/gcd(q).
    numeric numerators = 1, denominators = 1;
    for (std::size_t i = 0; i < periods.size(); ++i) {
      const ex ratio = normal(periods[i] / periods[0]);
      if (!isRational(ratio)) return std::nullopt;
      const numeric r = ex_to<numeric>(ratio);
      numerators = lcm(numerators, r.numer());
      denominators = i == 0 ? r.denom() : gcd(denominators, r.denom());
    }
    return periods[0] * numerators / denominators;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool passesPeriodCheck(const GiNaC::ex& f, const GiNaC::ex& period) {
  const DigitsScope digits(kWorkingDigits);
  const numeric tolerance = numeric(1) / numeric(10).power(kPeriodDigits);
  int agreed = 0;
  for (int i = 0; i < kPeriodTries && agreed < kPeriodPoints; ++i) {
    const numeric x = trialPoint(i);
    const std::optional<numeric> here = realValue(f, x);
    if (!here) continue;
    const std::optional<numeric> there = realValue(f, x + period);
    if (!there) return false;
    const numeric size = abs(*here) > 1 ? abs(*here) : numeric(1);
    if (abs(*there - *here) > tolerance * size) return false;
    ++agreed;
  }
  return agreed == kPeriodPoints;
}

std::optional<GiNaC::ex> periodOf(const GiNaC::ex& f) {
  const std::optional<ex> candidate = structuralPeriod(f);
  if (!candidate || !passesPeriodCheck(f, *candidate)) return std::nullopt;
  for (int k = kLargestDivisor; k >= 2; --k)
    if (passesPeriodCheck(f, *candidate / k)) return ex(*candidate / k);
  return candidate;
}

std::optional<PeriodTexts> periodTexts(const GiNaC::ex& period) {
  ex rational = period;
  bool ofPi = false;
  if (!isRational(period)) {
    rational = normal(period / Pi);
    ofPi = true;
  }
  if (!isRational(rational) || !ex_to<numeric>(rational).is_positive()) return std::nullopt;
  const numeric r = ex_to<numeric>(rational);
  const std::string p = wholeText(r.numer());
  const std::string q = r.denom() == 1 ? "" : "/" + wholeText(r.denom());
  if (!ofPi) return PeriodTexts{p + q, p + q};
  const bool one = r.numer() == 1;
  return PeriodTexts{(one ? "" : p + "*") + "pi" + q, (one ? "" : p) + "π" + q};
}
