// Whether the study's interval holds every critical point of a function, on
// GiNaC: f' = N/D brought over one denominator, and every factor of N and D
// either a factor that never vanishes (a nonzero number, ESP(...)), a
// polynomial of rational coefficients whose real roots all lie in the
// interval, decided exactly by Sturm's theorem, or a+b*LN(X) (rational a, b)
// whose root e^(-a/b) lies there. Anything else (ABS, a factor with SIN, LN
// in any other way, a failure in GiNaC) answers false; nothing here throws.
#pragma once

#include <ginac/ginac.h>

// The number of distinct real roots of the polynomial p (rational
// coefficients, not zero) in [from, to], exact rationals with from <= to,
// and on the whole line; Sturm sequences on GiNaC's polynomial arithmetic.
struct RootCount {
  int within = 0, total = 0;
};
RootCount realRootCount(const GiNaC::ex& p, const GiNaC::numeric& from, const GiNaC::numeric& to);

// Whether every point of the line where f' is 0 or has no value lies in
// [from, to], as decided by the rules above.
bool criticalPointsWithin(const GiNaC::ex& f, const GiNaC::numeric& from, const GiNaC::numeric& to);
