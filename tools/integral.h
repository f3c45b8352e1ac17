// "F7 Integrale": a fixed-step sum between two typed bounds, with shading.
#pragma once

#include <string>

#include "app/state.h"

void integrate();
double computeIntegral(double a, double b, bool& indeterminate, const PlotState& state);
double estimateOrder(const std::string& expr);
std::string integralResultText(double a, double b, double value, bool indeterminate);
