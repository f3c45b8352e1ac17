/*
 * Holds the global plot state, base settings and cursor image; baseView turns base settings into a
 * view, setPlotView copies a view into a state, and the getters read it back.
 */
#include "model/state.h"

PlotState plotState;
BaseSettings baseSettings;
CursorImage cursorImage;

// The one base scale serves both axes: a scale of 2 gives scaleX = scaleY = 2, centred on the
// origin.
ViewSettings baseView(const BaseSettings& base) {
  return {.minX = base.minX,
          .maxX = base.maxX,
          .precision = base.precision,
          .scaleX = base.scale,
          .scaleY = base.scale,
          .centerX = 0,
          .centerY = 0,
          .stepX = base.stepX,
          .stepY = base.stepY};
}

// Overwrites the view fields only, so state.expr survives and may be set before or after this
// call.
void setPlotView(const ViewSettings& view, PlotState& state) {
  state.minX = view.minX;
  state.maxX = view.maxX;
  state.precision = view.precision;
  state.scaleX = view.scaleX;
  state.scaleY = view.scaleY;
  state.centerX = view.centerX;
  state.centerY = view.centerY;
  state.stepX = view.stepX;
  state.stepY = view.stepY;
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

// Assigns defaults in place without going through baseView, so plotState has PlotState's own
// default view until setPlotView is called.
void resetGlobals() {
  plotState = PlotState{};
  baseSettings = BaseSettings{};
  cursorImage = CursorImage{};
}
