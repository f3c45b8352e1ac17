// Stub: replaced by the coordinate readout.
#include "tools/coordinates.h"
void readCoordinates() {}
std::string coordinateText(double) { return "0.00"; }
