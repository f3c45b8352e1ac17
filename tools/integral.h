// "F7 Integrale": two bounds typed on the status row, a left rectangle sum
// with step 0.001 between them while the area under the curve is shaded,
// and the result on the status row. Nothing here fails: invalid or refused
// bounds are asked again, and a division by zero that the order test finds
// too strong makes the result "indeterminato".
#pragma once

#include <string>

#include "app/state.h"

// The whole tool on the current plotState; returns after the key that
// dismisses the result.
void integrate();

// The sum over a, a + 0.001, ... up to the last point not beyond b (a <= b),
// with one shading line per point in the plot viewport, which it leaves set.
// indeterminate is set when a division by zero meets an order of 1 or more.
double computeIntegral(double a, double b, bool& indeterminate, const PlotState& state);

// The order of expr measured at X = 10: how many tenths of a decade the value
// there lies below 1 (0 for values of 1 and more). A value there that is not
// a positive, defined number gives 1, as does one too small to measure.
double estimateOrder(const std::string& expr);

// The status text for a result: the value between the two bounds, or the
// indeterminate message.
std::string integralResultText(double a, double b, double value, bool indeterminate);

// True when a bound's column lies less than 320 pixels from the plot's
// centre column in the view of state.
bool boundInView(double bound, const PlotState& state);
