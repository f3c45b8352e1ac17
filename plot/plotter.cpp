// Stub: replaced by the plotter.
#include "plot/plotter.h"
std::optional<int> plotColumn(double, const PlotState&) { return std::nullopt; }
std::optional<int> plotRow(double, const PlotState&) { return std::nullopt; }
bool plotFunction(const PlotState&) { return false; }
void drawAxes(double, double, double, double, double, double) {}
void reportExpressionError(const std::string&) {}
int expressionErrorPosition(const std::string&) { return 1; }
