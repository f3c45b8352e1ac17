// "F3 Coordinate": the world coordinates under a cross-hair moved by keys.
#pragma once

#include <string>

void readCoordinates();
std::string coordinateText(double value);  // the 5-character readout form
