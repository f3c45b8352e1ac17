// "F3 Coordinate": the world coordinates under a cross-hair moved pixel by
// pixel, on the status row, until Enter. Reads the view only and leaves the
// graph as it found it. Nothing here can fail.
#pragma once

#include <string>

void readCoordinates();
// The 5-character readout form: 2 decimals for values >= 0, 3 for negative
// values, then cut (not rounded) to its first 5 characters.
std::string coordinateText(double value);
// "X(" x text "),Y(" y text ")".
std::string coordinateReadout(double x, double y);
