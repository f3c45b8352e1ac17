// The cross-hair that the zoom and the coordinate readout move over the
// graph: the saved 7x7 cross drawn with XOR around a point (drawing it twice
// removes it), and its moves by the cursor keys. Nothing here can fail.
#pragma once

#include <cstdint>

// The range a key may still move the point from: a move left needs
// x > left, right x < right, up y > top, down y < bottom.
struct CrossHairLimits {
  int left, right, top, bottom;
};

void drawCrossHair(int px, int py);
// Arrow scan codes and the capitals "H", "K", "M", "P" share their codes, so
// both move the point by step; any other key (the 0 before a scan code
// among them) moves nothing.
void moveCrossHair(std::uint8_t key, int& px, int& py, int step, const CrossHairLimits& limits);
