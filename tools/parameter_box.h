// "F5 Parametri": the values of the current view in a small box over the
// graph, until a key or a left press inside the box. The lit pixels under
// the box are saved first and lit again afterwards, so the graph (drawn in
// white only) comes back exactly. Nothing here can fail.
#pragma once

#include <cstdint>
#include <forward_list>
#include <string>

#include "model/state.h"

struct BoxPixel {
  std::int16_t x, y;
};
using BoxPixelList = std::forward_list<BoxPixel>;  // newest first

// The box on the screen for the values of state, until it is closed; the
// closing key stays waiting. The mouse is reset and shown on return.
void showParameterBox(PlotState state);
// Coordinates below are relative to the current viewport.
// Empties list, then holds every pixel of the rectangle that is not colour 0.
void saveLitPixels(int x1, int y1, int x2, int y2, BoxPixelList& list);
// The rectangle to colour 0; the drawing colour is left as it was.
void clearBox(int x1, int y1, int x2, int y2);
// Every pixel of list in colour 15; the list is left empty.
void restoreLitPixels(BoxPixelList& list);

// The seven value texts of the box, in its row order, each cut to its place.
std::string parameterBoxValue(int row, const PlotState& state);
