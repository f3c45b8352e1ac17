// The state every tool shares: the current function and view (PlotState),
// the base parameters the view is reset from (BaseSettings) and the saved
// cross-hair picture (CursorImage).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PlotState {
  std::string expr;  // upper case, no blanks, as the function entry leaves it
  double scaleX = 0, scaleY = 0;
  double centerX = 0, centerY = 0;
  double stepX = 0, stepY = 0;
  double precision = 0;
  double minX = 0, maxX = 0;
};

struct BaseSettings {
  double minX = -10;
  double maxX = 10;
  double precision = 0.01;
  double scale = 20;
  double stepX = 1;
  double stepY = 1;
};

struct CursorImage {
  std::vector<std::uint8_t> bytes;
  unsigned size = 0;
};

extern PlotState plotState;
extern BaseSettings baseSettings;
extern CursorImage cursorImage;

// A view's numbers by name, to be set with designated initializers.
struct ViewSettings {
  double minX = 0, maxX = 0;
  double precision = 0;
  double scaleX = 0, scaleY = 0;
  double centerX = 0, centerY = 0;
  double stepX = 0, stepY = 0;
};

// The view of base: one scale for both axes, centred on the origin.
ViewSettings baseView(const BaseSettings& base);

// state's view set to view; its function is left as it is.
void setPlotView(const ViewSettings& view, PlotState& state);

double getScaleX(const PlotState& state);
double getScaleY(const PlotState& state);
double getCenterX(const PlotState& state);
double getPrecision(const PlotState& state);
double getStepX(const PlotState& state);
double getStepY(const PlotState& state);
double getMinX(const PlotState& state);
double getMaxX(const PlotState& state);

// Back to the start values, for a fresh run in the same process.
void resetGlobals();
