// The graph screen: frame, axes, grid marks and the traced function of a
// PlotState, and the plot mapping the graph tools share. plotFunction reports
// an expression it cannot read by returning true after the error report.
#pragma once

#include <optional>
#include <string>

#include "app/state.h"

// Plot area and mapping, in viewport coordinates of the plot viewport
// (1, 10)-(635, 470). Positions that do not fit a 16-bit screen position are
// empty: nothing is drawn for them.
std::optional<int> plotColumn(double x, const PlotState& state);
std::optional<int> plotRow(double y, const PlotState& state);

bool plotFunction(const PlotState& state);
void drawAxes(double scaleX, double scaleY, double stepX, double stepY, double centerX,
              double centerY);
void reportExpressionError(const std::string& expr);
int expressionErrorPosition(const std::string& expr);
