// The form of a function next to a point c on one side, read from its
// expression tree: |f(x)| ~ C |x - c|^p |ln|x - c||^k with C > 0, built from
// the factors, powers, roots and logarithms the tree shows, and the integral
// of that form near c. Nothing here fails: where the tree shows no such form
// (a sum whose singular terms may cancel, ESP or SIN of a singular argument,
// a variable exponent, no value beside c) the form is not known.
#pragma once

#include "expr/expression_tree.h"

struct LocalForm {
  bool known = false;
  double p = 0;  // +infinity where f is 0 on the whole side
  double k = 0;
};

// The form of tree at c from the side +1 (right) or -1 (left); not known
// where f has no value on that side. Parts of the tree whose form is not a
// product of powers (a sum of bounded terms, SIN of a bounded argument, a
// lone X) are read from their values at c + side * 10^-j * max(1, |c|),
// j = 3..9: the slope of ln|part| over the finest decade where rounding has
// not eaten the value (1 - COS(X) keeps only rounding below 10^-5), an
// integer where it lies within 10^-3 of one, 0 where |part| has stopped
// changing (a value other than 0 at c: 1/(X^2+1E-12) is a finite peak).
// evaluations counts the evaluations.
LocalForm localForm(const ExpressionTree& tree, double c, int side, long long& evaluations);

// Whether the integral of |x - c|^p |ln|x - c||^k converges at c: p > -1,
// or p = -1 and k < -1 (1/(X*LN(X)) diverges, 1/(X*LN(X)^2) converges).
bool formConverges(const LocalForm& form);

// Whether the form grows without bound at c: p < 0, or p = 0 and k > 0.
bool formUnbounded(const LocalForm& form);
