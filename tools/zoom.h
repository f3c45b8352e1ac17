// "F2 Zoom": a rectangle marked with the cross-hair becomes the new view,
// with optional new grid steps and trace precision typed on the status row.
// Keys out of range do nothing and bad numbers are asked again; a view that
// cannot be plotted is answered as PlotOutcome::Refused.
#pragma once

#include <cstdint>
#include <forward_list>

#include "model/state.h"
#include "plot/plotter.h"

// One lit pixel that the rubber band covers, in screen coordinates.
struct BandPixel {
  std::int16_t x, y;
};
using BandPixelList = std::forward_list<BandPixel>;  // newest first

// prevX of the rubber band before its first rectangle.
inline constexpr int kNoRubberBand = -32768;

// The view a rectangle of screen pixels (x1, y1)-(x2, y2) gives when read
// with the mapping of shown, the view on the screen: the plot area's centre
// pixel (321, 250) shows (centerX, centerY), scaleX and scaleY pixels per
// unit. The rectangle is stretched to 630 x 470 pixels.
struct ZoomRectangleView {
  double minX, maxX, centerX, centerY, scaleX, scaleY;
};
ZoomRectangleView zoomRectangleView(int x1, int y1, int x2, int y2, const PlotState& shown);

// The rectangle, the conditions, then the plot of the new view, whose outcome
// it answers; a refused view leaves the error report acknowledged and the
// text screen active, and the caller asks for a new function.
PlotOutcome zoomView();
// Blackens the rectangle (x1, y1)-(prevX, prevY), lights again the pixels of
// list, saves the lit pixels under (x1, y1)-(x, y) into list and draws that
// rectangle in white. Screen coordinates: the caller has the full-screen
// viewport set.
void updateRubberBand(int x1, int y1, int x, int y, BandPixelList& list, int& prevX, int& prevY);
// The yes/no bar; answers 1 (new values typed) or 2 (the base steps and
// precision).
std::uint8_t askZoomConditions(double& stepX, double& stepY, double& precision, double scaleX,
                               double scaleY);
// Each step is asked until marks would lie more than 3 pixels apart.
void askSteps(double& stepX, double& stepY, double scaleX, double scaleY);
// Asked until 0.00001 < precision < 1.
void askPrecision(double& precision);
