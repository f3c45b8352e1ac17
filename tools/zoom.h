// "F2 Zoom": a rectangle marked with the cross-hair becomes the new view.
#pragma once

#include <cstdint>
#include <forward_list>

struct BandPixel {
  std::int16_t x, y;
};
using BandPixelList = std::forward_list<BandPixel>;  // newest first

void zoomView();
void updateRubberBand(int x1, int y1, int x, int y, BandPixelList& list, int& prevX, int& prevY);
void askZoomConditions(double& stepX, double& stepY, double& precision, double scaleX,
                       double scaleY);
void askSteps(double& stepX, double& stepY, double scaleX, double scaleY);
void askPrecision(double& precision);
