// The graph screen: frame, axes, grid marks and the traced function of a
// PlotState, and the plot mapping the graph tools share. plotFunction reports
// an expression it cannot read by returning PlotOutcome::Refused after the
// error report.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "model/state.h"

// The plot area in screen pixels, and the origin of the mapping inside it
// (the screen pixel (321, 250)).
inline constexpr int kPlotLeft = 1;
inline constexpr int kPlotTop = 10;
inline constexpr int kPlotRight = 635;
inline constexpr int kPlotBottom = 470;
inline constexpr int kPlotOriginColumn = 320;
inline constexpr int kPlotOriginRow = 240;
// The trace computes this many points at a time before it draws them.
inline constexpr std::size_t kTraceBlock = 256;
// The same origin in screen pixels: the plot area's centre, which shows the
// view's centre; the zoom and the coordinate readout start their cross there.
inline constexpr int kPlotCentreColumn = kPlotLeft + kPlotOriginColumn;
inline constexpr int kPlotCentreRow = kPlotTop + kPlotOriginRow;

// Plot area and mapping, in viewport coordinates of the plot viewport
// (1, 10)-(635, 470). Positions that do not fit a 16-bit screen position are
// empty: nothing is drawn for them.
std::optional<int> plotColumn(double x, const PlotState& state);
std::optional<int> plotRow(double y, const PlotState& state);
// The same for a block of values at once, as a trace computes them:
// positions[i] is the position of values[i] where inScreenRange, and a
// number outside that range where the optional is empty. The spans have
// one size.
void plotColumns(std::span<const double> xs, const PlotState& state, std::span<int> positions);
void plotRows(std::span<const double> ys, const PlotState& state, std::span<int> positions);
bool inScreenRange(int position);  // a 16-bit screen position
// The other way: the view's x at a screen column, and its y at a screen row.
double plotX(double column, const PlotState& state);
double plotY(double row, const PlotState& state);

// What plotFunction did with a view.
enum class PlotOutcome { Plotted, Refused };
// Clears the screen and draws the whole graph of state; when Plotted, the
// viewport is the plot area, with clipping. Refused when the expression
// cannot be read: graphics are then closed and the error report has been
// shown and acknowledged; a text with an X glued to a number (firstGluedX) is
// refused so before any point. A step that does not move x on (zero,
// negative, or too small for x) ends the trace after one point.
PlotOutcome plotFunction(const PlotState& state);
// Axes and marks into the current viewport; an element whose position does
// not fit 16 bits is left out.
void drawAxes(double scaleX, double scaleY, double stepX, double stepY, double centerX,
              double centerY);
// On the text screen (graphics closed first); waits for one key.
void reportExpressionError(const std::string& expr);
// The position (from 1) where the reading of the function stops
// (readExpressionTree: the first character that cannot continue it, or the
// first X glued to a number, whichever comes first); one past the end when
// the text ends where more is due, or when it reads whole.
int expressionErrorPosition(const std::string& expr);
