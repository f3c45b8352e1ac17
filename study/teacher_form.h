// Derivatives as a teacher writes them, in the program's own function
// language so that the evaluator reads them back: exact fractions instead
// of decimals, a sum of fractions over one denominator, the numerator
// factored where that shows its sign, roots as SQRT or ^(p/q), and sums and
// products in a fixed order of our own. What cannot be written in the
// language (a complex number, a function it has no name for) gives no text;
// nothing here throws.
#pragma once

#include <ginac/ginac.h>

#include <optional>
#include <string>

// e with every floating-point number that is the shortest decimal of its
// double (0.5, 1.5, 0.1) made the exact rational of that decimal, so that
// GiNaC simplifies it exactly.
GiNaC::ex exactRationals(const GiNaC::ex& e);

// The form a teacher writes, of the two GiNaC gives: e as it stands, and e
// over one denominator (normal) with the numerator's common factors taken
// out and its polynomial parts factored (when it has three terms or more,
// or its terms share a factor with X). The second is kept when it has the
// values of the first and the first is a sum holding a fraction of X, or
// the numerator was factored; otherwise the shorter text, the second on a
// tie.
GiNaC::ex teacherForm(const GiNaC::ex& e);

// The text of an expression in the language: sums in descending powers of
// X with the terms without X last, except that a sum that would begin with
// a minus and need not is written the other way round (4-X^2, 1-LN(X));
// products with the number first, then powers of X, then polynomials, then
// the other factors, each group by its text; fractions p/q, never
// decimals; x^(1/2) as SQRT, other fractional powers as ^(p/q). No text
// for an expression of more than 2000 nodes as a tree (a tower of powers'
// derivative), which the caller writes its own way.
std::optional<std::string> teacherText(const GiNaC::ex& e);

// The text of the order-th derivative (1 or 2) of f by X in its teacher's
// form; no text when GiNaC fails or the language cannot write it.
std::optional<std::string> teacherDerivativeText(const GiNaC::ex& f, int order);
