// Integer relations between a real number and a few constants, found by
// PARI's C library (lindep on LLL) and written as a GP-syntax text. This is
// the only file that includes pari.h, whose macros break GiNaC's headers.
// Nothing throws: no relation, an unreadable number or an error inside PARI
// all give an empty text.
#pragma once

#include <string>
#include <string_view>

// Which forms are tried, in this order. A relation is reported only when it
// is short against the precision (the bit height of its coefficients times
// their count plus a margin stays below the bits the value carries) and
// its residual stays within what the value's error allows.
struct RelationSearch {
  bool algebraic = true;    // rationals, a + b*sqrt(d), sums of sqrt(2), sqrt(3), sqrt(6), q^(1/3)
  bool pi = true;           // a + b*pi
  bool exponential = true;  // r * 2^i * 3^j * e^a: e, 1/e, e^(3/2), 4/e^2
  bool logarithm = true;    // a + b*log(2) + c*log(3) + d*log(5); log((1+sqrt(5))/2)
  bool arctangent = true;   // atan(a + b*sqrt(d))
};

// A decimal text ("-0.267949...", "1.5E-3") of which trustedDigits
// significant digits are right, at least 20. The answer is an expression in
// GP syntax with the names sqrt, pi, exp, log and atan ("2 - sqrt(3)",
// "(1/4)*pi", "exp(-1)"), or "" when none is found. It is a candidate only:
// the caller checks it against the value in more precision.
std::string integerRelationForm(std::string_view decimal, int trustedDigits,
                                const RelationSearch& search = {});
