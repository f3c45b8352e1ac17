// "F7 Integrale": two bounds typed on the status row, the definite integral
// between them by adaptive quadrature on the guard-free reading of the
// function while the area under the curve is shaded, and the result on the
// status row. Nothing here fails: invalid or refused bounds are asked again,
// and a divergent integral, a function with no value on a stretch of the
// range and a value the quadrature cannot make precise enough in its time
// each have a status text of their own.
//
// The samples a + k * 0.001 the shading draws, read without the plotting
// guards, are the evidence: the range is split at their peaks and sign
// changes and at suspect points (a point without a value, a pole, a peak
// that keeps rising or towers over its neighbours, a crossing of 0 steeper
// than the samples beside it), and each Gauss-Kronrod piece must agree with
// them: |Q - T| <= the trapezoid's bound h V / 2 plus its own tolerance, or
// it is halved at its middle sample. At a suspect point the form the
// expression tree shows on each side (tools/local_form.h) decides: the
// integral converges iff p > -1, or p = -1 and k < -1; a finite peak is no
// singular point. Where the tree shows no form, the order of growth does,
// with the same thresholds. Pieces ending at a singular point, a cusp or a
// peak narrower than the samples are integrated by tanh-sinh, which never
// evaluates the end, with the last 10^-10 next to a singular point of order
// below -1/2 taken from its form. Where f has no value is decided by the
// natural domain (expr/natural_domain.h): a stretch outside it of any length
// makes the integral not exist; a single point does not.
#pragma once

#include <string>

#include "expr/expression_tree.h"
#include "model/state.h"

// The whole tool on the current plotState; returns after the key that
// dismisses the result.
void integrate();

enum class IntegralOutcome {
  Value,       // value holds the integral, right to the digits shown
  Divergent,   // a singular point where the integral diverges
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

// Near c on the side +1 (right) or -1 (left), ln|f(x)| fitted by least
// squares as q t + k ln t + C with t = -ln|x - c|, over x = c + side * 10^-j,
// j = 3..7: f behaves as |x - c|^-q |ln|x - c||^k. growthOrder gives q,
// infinite when a value there overflows; logarithmicOrder gives k; both are
// NaN when fewer than three of the five points have a value other than 0.
double growthOrder(const ExpressionTree& tree, double c, int side);
double logarithmicOrder(const ExpressionTree& tree, double c, int side);

// The value as the status row shows it in 8 characters: formatReal(value,
// 5, 2) cut to 8, or, when the integer part and its sign do not fit 8, the
// scientific form with as many decimals as fit («7.86E+11», «1.0E+214»).
std::string integralValueText(double value);

// The status text for a result between the bounds a and b.
std::string integralResultText(double a, double b, const IntegralResult& result);

// True when a bound's column lies less than 320 pixels from the plot's
// centre column in the view of state.
bool boundInView(double bound, const PlotState& state);
