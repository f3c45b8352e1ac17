#include "study/critical_points.h"

#include <exception>
#include <optional>
#include <vector>

#include "study/digits_scope.h"
#include "study/symbolic.h"

namespace {

using namespace GiNaC;

// The digits in which the root of a+b*LN(X) is compared with the ends.
constexpr long kRootDigits = 40;

// Whether p is a polynomial in X with rational coefficients only.
bool isRationalPolynomial(const ex& p) {
  const realsymbol& x = symbolX();
  if (!p.is_polynomial(x)) return false;
  const ex expanded = expand(p);
  for (int k = expanded.ldegree(x); k <= expanded.degree(x); ++k) {
    const ex c = expanded.coeff(x, k);
    if (!is_a<numeric>(c) || !ex_to<numeric>(c).is_rational()) return false;
  }
  return true;
}

int signOf(const ex& v) {
  const numeric& n = ex_to<numeric>(v);
  return n.is_zero() ? 0 : n.is_positive() ? 1 : -1;
}

// Sign changes of the sequence at x, zeros left out.
int signChanges(const std::vector<ex>& sequence, const numeric& x) {
  int changes = 0, last = 0;
  for (const ex& p : sequence) {
    const int s = signOf(p.subs(symbolX() == x));
    if (s == 0) continue;
    if (last != 0 && s != last) ++changes;
    last = s;
  }
  return changes;
}

// Sign changes at -infinity (side -1) or +infinity (side +1): the signs of
// the leading terms.
int signChangesAtInfinity(const std::vector<ex>& sequence, int side) {
  const realsymbol& x = symbolX();
  int changes = 0, last = 0;
  for (const ex& p : sequence) {
    const int degree = p.degree(x);
    int s = signOf(p.lcoeff(x));
    if (side < 0 && degree % 2 == 1) s = -s;
    if (s == 0) continue;
    if (last != 0 && s != last) ++changes;
    last = s;
  }
  return changes;
}

// The part of D's or N's factor that matters: true when all its real
// zeros lie in [from, to]. exp(...) and log(...) stand for symbols of their
// own in factor(), so that a sum such as X^2*exp(X)+2*X*exp(X) factors.
struct Checker {
  numeric from, to;

  bool factorWithin(const ex& e, bool mayFactor) {
    const realsymbol& x = symbolX();
    if (!e.has(x)) return is_a<numeric>(e) ? !e.is_zero() : e.info(info_flags::real);
    if (is_a<function>(e) && ex_to<function>(e).get_name() == "exp") return true;
    if (is_a<power>(e)) {
      if (!is_a<numeric>(e.op(1)) || !ex_to<numeric>(e.op(1)).is_rational()) return false;
      return factorWithin(e.op(0), mayFactor);
    }
    if (is_a<mul>(e)) {
      for (std::size_t i = 0; i < e.nops(); ++i)
        if (!factorWithin(e.op(i), mayFactor)) return false;
      return true;
    }
    if (isRationalPolynomial(e)) {
      const RootCount roots = realRootCount(e, from, to);
      return roots.within == roots.total;
    }
    if (const std::optional<bool> within = logLinearWithin(e)) return *within;
    if (mayFactor && is_a<add>(e)) return factorWithin(factoredWithSymbols(e), false);
    return false;
  }

  // a + b*LN(X), a and b rational, b not 0: its one root e^(-a/b) is
  // irrational unless a = 0 (Lindemann), so a comparison in kRootDigits digits with
  // the rational ends decides where it lies. No answer for anything else.
  std::optional<bool> logLinearWithin(const ex& e) const {
    const realsymbol& x = symbolX();
    const symbol l;
    const ex linear = expand(e.subs(log(x) == l));
    if (linear.has(x) || !linear.is_polynomial(l) || linear.degree(l) != 1) return std::nullopt;
    const ex a = linear.coeff(l, 0), b = linear.coeff(l, 1);
    if (!is_a<numeric>(a) || !is_a<numeric>(b) || !ex_to<numeric>(a).is_rational() ||
        !ex_to<numeric>(b).is_rational())
      return std::nullopt;
    const DigitsScope digits(kRootDigits);
    const ex root = evalf(exp(-a / b));
    if (!is_a<numeric>(root)) return std::nullopt;
    const numeric& r = ex_to<numeric>(root);
    return r >= from && r <= to;
  }

  // e factored with each exp(...) and LN(...) in it taken as a symbol, then
  // put back.
  static ex factoredWithSymbols(const ex& e) {
    exmap toSymbols, back;
    std::vector<ex> found;
    for (const_preorder_iterator i = e.preorder_begin(); i != e.preorder_end(); ++i)
      if (is_a<function>(*i) &&
          (ex_to<function>(*i).get_name() == "exp" || ex_to<function>(*i).get_name() == "log"))
        found.push_back(*i);
    for (const ex& f : found) {
      if (toSymbols.count(f)) continue;
      const symbol s;
      toSymbols[f] = s;
      back[s] = f;
    }
    return factor(e.subs(toSymbols)).subs(back);
  }
};

}  // namespace

RootCount realRootCount(const GiNaC::ex& polynomial, const GiNaC::numeric& from,
                        const GiNaC::numeric& to) {
  const realsymbol& x = symbolX();
  const ex p0 = expand(polynomial);
  if (p0.degree(x) == 0) return {};
  // The squarefree part, so that each root is counted once.
  const ex p = quo(p0, gcd(p0, p0.diff(x)), x);
  std::vector<ex> sequence{p, p.diff(x)};
  while (!sequence.back().is_zero() && sequence.back().degree(x) > 0) {
    const ex next = -rem(sequence[sequence.size() - 2], sequence.back(), x);
    if (next.is_zero()) break;
    sequence.push_back(expand(next));
  }
  RootCount count;
  count.total = signChangesAtInfinity(sequence, -1) - signChangesAtInfinity(sequence, 1);
  // Sturm counts the roots in (from, to]; one at from itself is added.
  count.within = signChanges(sequence, from) - signChanges(sequence, to);
  if (p.subs(x == from).is_zero()) ++count.within;
  return count;
}

bool criticalPointsWithin(const GiNaC::ex& f, const GiNaC::numeric& from,
                          const GiNaC::numeric& to) {
  try {
    // A corner has no factor to find: every ABS is refused.
    if (f.has(abs(wild()))) return false;
    const ex quotient = normal(f.diff(symbolX()));
    const ex nd = numer_denom(quotient);
    Checker checker{from, to};
    const ex& numerator = nd.op(0);
    // f' = 0 throughout: f is constant on each piece of its domain.
    if (!numerator.is_zero() && !checker.factorWithin(numerator, true)) return false;
    return checker.factorWithin(nd.op(1), true);
  } catch (const std::exception&) {
    return false;
  }
}
