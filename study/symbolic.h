// The study's symbolic side on GiNaC: a function read by the program's
// grammar as a GiNaC expression, its derivatives in a readable form, and
// GiNaC expressions written back in the program's own expression language.
// Nothing here throws: what cannot be translated or written gives no value.
#pragma once

#include <ginac/ginac.h>

#include <optional>
#include <string>
#include <vector>

#include "expr/expression_tree.h"
#include "study/limits.h"
#include "study/symbolic_texts.h"

// The one variable, real, so that GiNaC simplifies as on the real line
// (conjugate(X) is X, ABS(X)^2 is X^2).
const GiNaC::realsymbol& symbolX();

// COTAN as a function of its own: GiNaC has no cotangent, and cos/sin
// would make every derivative of it a quotient of two squares.
GiNaC::ex cotanOf(const GiNaC::ex& argument);

// A number of the program's text as the translation reads it: the exact
// rational of its shortest decimal (0.1 is 1/10).
GiNaC::numeric exactNumber(double v);

// The function of a tree (read without error) as GiNaC expression with the
// meaning the program gives it on the real numbers; where GiNaC's meaning
// differs is said in the translation. No value when a part without X has
// no value (SQRT(-1), 1/0) or GiNaC refuses it.
std::optional<GiNaC::ex> ginacExpression(const ExpressionTree& tree);

// The most readable of the forms GiNaC gives: the expression as it stands,
// expanded and brought over one denominator (normal), whichever prints
// shortest. expand and normal cannot be interrupted, so they are tried only
// when the estimate of what they would produce stays below
// kLargestExpansion terms; otherwise the expression stays as it is.
inline constexpr double kLargestExpansion = 200;
GiNaC::ex readableForm(const GiNaC::ex& e);

// The derivative by X in its readable form; no value when GiNaC fails.
std::optional<GiNaC::ex> derivativeOf(const GiNaC::ex& e);

// The expression as a text that the evaluator reads with the same value:
// sums in descending powers of X with the constant last, a leading negated
// power in parentheses ("-(X^2)+1", since "-X^2" is (-X)^2), every power's
// base and exponent a primary or in parentheses, 1/2 as SQRT, numbers in
// their shortest form ("0.5", "1E20"). No text for something the language
// cannot say (a complex number, a function it has no name for).
std::optional<std::string> programText(const GiNaC::ex& e);

// The symbolic work for a function tree, in this process: the derivatives
// as a teacher writes them (study/teacher_form.h; the readable form's text
// where that gives none), the symmetry, then the limits asked for
// (study/limits.h), the period (study/period.h) and, where an interval is
// given, whether it holds every critical point (study/critical_points.h).
SymbolicTexts symbolicTexts(const ExpressionTree& tree,
                            const std::vector<LimitRequest>& limits = {},
                            const std::optional<WorkInterval>& interval = std::nullopt);
