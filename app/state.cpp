/*
 * Holds the program-wide plot state, base settings and cursor picture, with view accessors that
 * work on whichever PlotState the caller passes.
 */
#include "app/state.h"

PlotState plotState;
BaseSettings baseSettings;
CursorImage cursorImage;

// Nine doubles in a row let a swapped pair compile unnoticed, so keep to this order; fields of
// state not named here keep their values.
void setPlotView(double minX, double maxX, double precision, double scaleX, double scaleY,
                 double centerX, double centerY, double stepX, double stepY, PlotState& state) {
  state.minX = minX;
  state.maxX = maxX;
  state.precision = precision;
  state.scaleX = scaleX;
  state.scaleY = scaleY;
  state.centerX = centerX;
  state.centerY = centerY;
  state.stepX = stepX;
  state.stepY = stepY;
}

double getScaleX(const PlotState& state) {
  return state.scaleX;
}
double getScaleY(const PlotState& state) {
  return state.scaleY;
}
double getCenterX(const PlotState& state) {
  return state.centerX;
}
double getPrecision(const PlotState& state) {
  return state.precision;
}
double getStepX(const PlotState& state) {
  return state.stepX;
}
double getStepY(const PlotState& state) {
  return state.stepY;
}
double getMinX(const PlotState& state) {
  return state.minX;
}
double getMaxX(const PlotState& state) {
  return state.maxX;
}

// Assigns over the existing objects, so references to them stay valid and a field added later is
// reset too.
void resetGlobals() {
  plotState = PlotState{};
  baseSettings = BaseSettings{};
  cursorImage = CursorImage{};
}
