// Stub: replaced by the parameter box.
#include "tools/parameter_box.h"
void showParameterBox(PlotState) {}
void saveLitPixels(int, int, int, int, BoxPixelList& list) { list.clear(); }
void clearBox(int, int, int, int) {}
void restoreLitPixels(BoxPixelList& list) { list.clear(); }
