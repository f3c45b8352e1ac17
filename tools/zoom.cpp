// Stub: replaced by the zoom.
#include "tools/zoom.h"
#include "app/state.h"
void zoomView() { menuChoice = 2; }
void updateRubberBand(int, int, int, int, BandPixelList&, int&, int&) {}
void askZoomConditions(double&, double&, double&, double, double) {}
void askSteps(double&, double&, double, double) {}
void askPrecision(double&) {}
