// "F7 Integrale": two bounds typed on the status row, the definite integral
// between them by adaptive quadrature on the guard-free reading of the
// function while the area under the curve is shaded, and the result on the
// status row. Nothing here fails: invalid or refused bounds are asked again,
// and a divergent integral, a function with no value on a stretch of the
// range and a value the quadrature cannot make precise enough in its time
// each have a status text of their own.
//
// Divergence is told at the function's singular points in [a, b]: where it
// divides by zero, has a zero base under a negative power or overflows, and
// the poles between the samples a + k * 0.001 (a sign change or a peak of
// |f| between neighbours, where bisection finds |f| growing past 10^6). At
// each such point c the order of growth p is the least-squares slope of
// ln|f(x)| against -ln|x - c| over x = c +- 10^-k, k = 3..7, on each side
// that lies in the range: near c, f behaves as |x - c|^-p, whose integral
// converges exactly when p < 1. An order of 0.95 or more is divergent; a
// lower one (1/SQRT(X) at 0: 0.5; LN(X): about 0.1; SIN(X)/X: 0) splits the
// range there and the piece ending at c is integrated by tanh-sinh, which
// never evaluates the end itself. The growth is measured at the point
// because that is where convergence is decided: a value far away (the order
// once read at X = 10) says nothing about the pole of 1/(X-3) at 3.
#pragma once

#include <string>

#include "app/state.h"
#include "expr/expression_tree.h"

// The whole tool on the current plotState; returns after the key that
// dismisses the result.
void integrate();

enum class IntegralOutcome {
  Value,       // value holds the integral, right to the digits shown
  Divergent,   // a singular point of order 0.95 or more
  NotDefined,  // no value on a stretch of positive length
  Imprecise,   // the error estimate could not be brought low enough in time
};

struct IntegralResult {
  IntegralOutcome outcome = IntegralOutcome::Value;
  double value = 0;
  double error = 0;  // the quadrature's estimate of the absolute error
};

// The integral of state.expr from a to b (a <= b), shaded: a vertical line
// in the plot viewport (which it leaves set) for each point a + k * 0.001 up
// to b, from the axis to the function's value there (to the plot's edge
// beyond it, nothing where it has no value).
IntegralResult computeIntegral(double a, double b, const PlotState& state);

// The order of growth of tree at c from the side +1 (right) or -1 (left):
// the slope described above. Infinite when a value there overflows, NaN
// when fewer than two of the five points have a non-zero value.
double growthOrder(const ExpressionTree& tree, double c, int side);

// The value as the status row shows it in 8 characters: formatReal(value,
// 5, 2) cut to 8, or, when the integer part and its sign do not fit 8, the
// scientific form with as many decimals as fit («7.86E+11», «1.0E+214»).
std::string integralValueText(double value);

// The status text for a result between the bounds a and b.
std::string integralResultText(double a, double b, const IntegralResult& result);

// True when a bound's column lies less than 320 pixels from the plot's
// centre column in the view of state.
bool boundInView(double bound, const PlotState& state);
