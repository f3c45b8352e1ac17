// Exact forms of the numbers a study reports, in the small class a teacher
// writes: integers, fractions, radicals of rationals and their sums
// (2-√3, (1+√5)/2), rational multiples of π, rational powers of e, logarithms
// of rationals and ARCTAN at such numbers; and families x0 + kT of points of
// a periodic function. A candidate comes from integer relations
// (study/pari_relations.h) and is kept only when it agrees with the value to
// kCheckedDigits significant digits in CLN's precision. No exact form is an
// empty optional; nothing here throws.
#pragma once

#include <cln/real.h>
#include <ginac/ginac.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A candidate must agree with the value to this many significant digits,
// so the value must be known to at least as many.
inline constexpr int kCheckedDigits = 60;

// What the number is expected to be, which narrows the forms tried: the
// zeros and extrema of a function of roots and powers are algebraic, the
// points of a periodic function are angles (π, ARCTAN, algebraic).
enum class NumberKind { Any, Algebraic, Angle };

struct ExactForm {
  GiNaC::ex value;         // the exact number, e.g. 2-sqrt(3)
  std::string text;        // plain ASCII: sqrt() pi e exp() log() atan() ^ * / ( )
  std::string reportText;  // as the report writes it: «2-√3», «π/4», «e^(3/2)»
};

// The exact form of a value of which trustedDigits significant digits are
// right (at least kCheckedDigits), as a CLN real or as a decimal text
// ("-0.2679...", "2.5E-3").
std::optional<ExactForm> exactForm(const cln::cl_R& value, int trustedDigits,
                                   NumberKind kind = NumberKind::Any);
std::optional<ExactForm> exactFormOfDecimal(std::string_view decimal, int trustedDigits,
                                            NumberKind kind = NumberKind::Any);

// The texts of a number the CAS found exactly (a root from factor() or the
// quadratic formula), when it is real and lies in the class above.
std::optional<ExactForm> exactFormOf(const GiNaC::ex& number);

// An exact text in the ASCII spelling above ("2-sqrt(3)", "5*pi/4",
// "exp(3/2)") read back as a GiNaC expression; none where it cannot be read.
std::optional<GiNaC::ex> readExactText(const std::string& text);

// value written with significant digits and an exponent when needed
// ("0.26794919...", "2.6794919...E-5"); "0" for zero.
std::string decimalText(const cln::cl_R& value, int significantDigits);

// A family x0 + kT (k whole, x0 in [0, T)) of the points listed in points.
struct PointFamily {
  ExactForm start;                   // x0
  std::vector<std::size_t> members;  // indices into the points, increasing
  std::string text;                  // "pi/4+k*pi"
  std::string reportText;            // «π/4 + kπ»
};

// The points (each known to trustedDigits digits) grouped by their place
// within the period, an exact number such as 2*Pi; each group whose place
// has an exact form, and whose every point agrees with x0 + kT to
// kCheckedDigits digits, is a family. Points in no family keep their
// decimals.
std::vector<PointFamily> pointFamilies(const std::vector<cln::cl_R>& points, int trustedDigits,
                                       const GiNaC::ex& period);
