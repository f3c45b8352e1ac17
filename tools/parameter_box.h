// "F5 Parametri": the view values in a box over the graph, which is put back
// exactly when the box closes.
#pragma once

#include <cstdint>
#include <forward_list>

#include "app/state.h"

struct BoxPixel {
  std::int16_t x, y;
};
using BoxPixelList = std::forward_list<BoxPixel>;  // newest first

void showParameterBox(PlotState state);
void saveLitPixels(int x1, int y1, int x2, int y2, BoxPixelList& list);
void clearBox(int x1, int y1, int x2, int y2);
void restoreLitPixels(BoxPixelList& list);
