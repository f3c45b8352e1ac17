/*
 * Turns a rectangle picked with the keyboard on the current graph into the next view and plots it.
 * zoomView runs the corner loop, in which updateRubberBand keeps the graph intact under the moving
 * rectangle. The two corners are then read through the mapping still held in plotState, and the
 * scales found that way decide which grid steps askSteps accepts. plotState is overwritten only
 * after every answer is in, just before the plot.
 */
#include "tools/zoom.h"

#include <cmath>
#include <string>

#include "expr/number_text.h"
#include "model/state.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "plot/plotter.h"
#include "tools/cross_hair.h"
#include "ui/menu.h"
#include "ui/mouse.h"

namespace {

const std::string kCorner1Prompt =
    toCp437("Posiziona il vertice in alto a sinistra del rettangolo da ingrandire");
const std::string kCorner2Prompt =
    toCp437("Posiziona il vertice in basso a destra del rettangolo da ingrandire");
const std::string kQuestion = toCp437("Vuoi cambiare le condizioni");
const std::string kYesLabel = toCp437("F2 Si");
const std::string kNoLabel = toCp437("F3 No");
const std::string kStepXPrompt = toCp437("Quale passo x vuoi: ");
const std::string kStepYPrompt = toCp437("Quale passo y vuoi: ");
const std::string kPrecisionPrompt = toCp437("Quale precisione vuoi: ");

// The size the rectangle is stretched to.
constexpr double kPlotWidth = 630, kPlotHeight = 470;

// The cursor moves by 4 pixels and stays within columns 21..625 and rows
// 22..454.
constexpr int kCursorStep = 4;
// These are not the end positions: moving by 4 from column 321, the cursor goes from 25 to 21 and
// so passes the limit 23 by 2.
constexpr CrossHairLimits kLimits = {23, 623, 23, 453};

// The yes/no bar's buttons, as faces and hit areas on rows 0..8.
constexpr int kYesLeft = 240, kYesRight = 284;
constexpr int kNoLeft = 300, kNoRight = 344;
constexpr int kButtonBottom = 8;
constexpr std::uint8_t kAnswerYes = 1, kAnswerNo = 2;

// The character typed in the ith place echoes at x = 8 * i + 200.
constexpr int kEchoOrigin = 200;

constexpr int kLit = 15;

// With no sign among the kept characters, a negative number cannot be typed.
bool isEchoed(char ch) {
  return ch == '.' || (ch >= '0' && ch <= '9');
}

// Reads one number on the status row after prompt: only digits and "." are
// kept, at most seven (other keys are dropped); Enter ends the text. A text that is not a number is
// asked again.
double readStatusNumber(const std::string& prompt) {
  for (;;) {
    showStatus(prompt);
    // showStatus puts the caller's viewport back, so the full screen is set again before the
    // digits echo on the status row.
    graphDefaults();
    double value = 0;
    if (textToReal(readStatusField(kEchoOrigin, isEchoed), value)) return value;
  }
}

}  // namespace

ZoomRectangleView zoomRectangleView(int x1, int y1, int x2, int y2, const PlotState& shown) {
  const double scaleX = getScaleX(shown), scaleY = getScaleY(shown);
  ZoomRectangleView view{};
  view.minX = plotX(x1, shown);
  view.maxX = plotX(x2, shown);
  view.centerX = plotX((x1 + x2) / 2.0, shown);
  view.centerY = plotY((y1 + y2) / 2.0, shown);
  // Pixels are first turned into units of the shown view: 60 pixels at scale 20 are 3 units, which
  // gives 630 / 3 = 210 pixels per unit. The two axes are stretched independently. Corners sharing
  // a column or row would divide by zero; zoomView does not accept them.
  view.scaleX = kPlotWidth / (std::abs(x1 - x2) / scaleX);
  view.scaleY = kPlotHeight / (std::abs(y1 - y2) / scaleY);
  return view;
}

// Needs x >= x1 and y >= y1, since the sampling loops run upwards. The old band must be gone and
// its pixels relit before sampling, or the band itself would be saved as part of the graph.
void updateRubberBand(int x1, int y1, int x, int y, BandPixelList& list, int& prevX, int& prevY) {
  if (prevX != kNoRubberBand) {
    setColor(0);
    rectangle(x1, y1, prevX, prevY);
  }
  setColor(kLit);
  while (!list.empty()) {
    putPixel(list.front().x, list.front().y, kLit);
    list.pop_front();
  }
  // Only the position is kept, so a saved pixel comes back in kLit. Corners are saved twice, which
  // merely lights them twice.
  auto save = [&list](int px, int py) {
    if (getPixel(px, py) != 0) {
      list.push_front(BandPixel{static_cast<std::int16_t>(px), static_cast<std::int16_t>(py)});
    }
  };
  for (int i = x1; i <= x; ++i) {
    save(i, y1);
    save(i, y);
  }
  for (int j = y1; j <= y; ++j) {
    save(x1, j);
    save(x, j);
  }
  setColor(kLit);
  rectangle(x1, y1, x, y);
  prevX = x;
  prevY = y;
}

void askSteps(double& stepX, double& stepY, double scaleX, double scaleY) {
  do {
    stepX = readStatusNumber(kStepXPrompt);
  } while (!(stepX * scaleX > 3));
  do {
    stepY = readStatusNumber(kStepYPrompt);
  } while (!(stepY * scaleY > 3));
}

void askPrecision(double& precision) {
  do {
    precision = readStatusNumber(kPrecisionPrompt);
  } while (!(precision > 0.00001 && precision < 1));
}

std::uint8_t askZoomConditions(double& stepX, double& stepY, double& precision, double scaleX,
                               double scaleY) {
  showStatus(kQuestion);
  // The reset forgets earlier presses. readButtonBar judges a press only by its position, so an
  // old one lying on these buttons would otherwise answer at once.
  mouseResetAtHome();
  graphDefaults();
  drawFlatButton(kYesLeft, kYesRight, kYesLabel);
  drawFlatButton(kNoLeft, kNoRight, kNoLabel);
  // A pressed face reaches 5 pixels right of its x2 argument, one beyond
  // the flat face.
  const std::uint8_t answer = readButtonBar({
      {kAnswerYes, kYesLeft, 0, kYesRight, kButtonBottom,
       [] { drawPressedButton(kYesLeft, kYesRight - 4, kYesLabel); }},
      {kAnswerNo, kNoLeft, 0, kNoRight, kButtonBottom,
       [] { drawPressedButton(kNoLeft, kNoRight - 4, kNoLabel); }},
  });
  if (answer == kAnswerYes) {
    askSteps(stepX, stepY, scaleX, scaleY);
    askPrecision(precision);
  } else {
    stepX = baseSettings.stepX;
    stepY = baseSettings.stepY;
    precision = baseSettings.precision;
  }
  return answer;
}

PlotOutcome zoomView() {
  showStatus(kCorner1Prompt);
  graphDefaults();
  int px = kPlotCentreColumn, py = kPlotCentreRow;
  drawCrossHair(px, py);
  BandPixelList band;
  int prevX = kNoRubberBand, prevY = 0;
  bool secondCorner = false;
  int x1 = 0, y1 = 0;
  for (;;) {
    const std::uint8_t key = readKey();
    // Drawing at the old place again removes the cross-hair, so that updateRubberBand does not
    // sample it as graph pixels.
    drawCrossHair(px, py);
    moveCrossHair(key, px, py, kCursorStep, kLimits);
    if (secondCorner) {
      // Only an up or a left move can cross corner 1's row or column.
      if (px < x1 || py < y1) {
        // Takes back the step just made, which keeps corner 2 from passing corner 1: with x1 =
        // 321, a left move to 317 returns to 321.
        if (key == kScanUp) py += kCursorStep;
        if (key == kScanLeft) px += kCursorStep;
      }
      updateRubberBand(x1, y1, px, py, band, prevX, prevY);
    }
    drawCrossHair(px, py);
    if (key != kKeyEnter) continue;
    if (!secondCorner) {
      showStatus(kCorner2Prompt);
      graphDefaults();
      x1 = px;
      y1 = py;
      secondCorner = true;
    } else if (px != x1 && py != y1) {
      break;
    }
  }
  const int x2 = px, y2 = py;

  const ZoomRectangleView view = zoomRectangleView(x1, y1, x2, y2, plotState);
  double stepX = 0, stepY = 0, precision = 0;
  // The new view's scales are passed, not the shown ones, because the marks will be spaced by
  // them.
  askZoomConditions(stepX, stepY, precision, view.scaleX, view.scaleY);
  setPlotView({.minX = view.minX,
               .maxX = view.maxX,
               .precision = precision,
               .scaleX = view.scaleX,
               .scaleY = view.scaleY,
               .centerX = view.centerX,
               .centerY = view.centerY,
               .stepX = stepX,
               .stepY = stepY},
              plotState);
  return plotFunction(plotState);
}
