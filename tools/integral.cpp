// Stub: replaced by the integral.
#include "tools/integral.h"
void integrate() {}
double computeIntegral(double, double, bool& indeterminate, const PlotState&) { indeterminate = false; return 0; }
double estimateOrder(const std::string&) { return 0; }
std::string integralResultText(double, double, double, bool) { return ""; }
