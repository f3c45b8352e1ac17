#include "app/main_program.h"

#include "app/startup.h"
#include "entry/function_entry.h"
#include "entry/parameter_entry.h"
#include "model/state.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "plot/plotter.h"
#include "tools/coordinates.h"
#include "tools/derivative_display.h"
#include "tools/integral.h"
#include "tools/parameter_box.h"
#include "tools/study_screen.h"
#include "tools/zoom.h"
#include "ui/menu.h"

namespace {

const char* const kChangeQuestion = "vuoi cambiare parametri (S): ";
constexpr int kQuestionColumn = 1;
constexpr int kQuestionRow = 9;
constexpr int kSettingsColumn = 3;
constexpr int kSettingsRow = 10;

// Main menu choices (function key number minus one).
constexpr std::uint8_t kMainExit = 0;
constexpr std::uint8_t kMainZoom = 1;
constexpr std::uint8_t kMainCoordinates = 2;
constexpr std::uint8_t kMainNewFunction = 3;
constexpr std::uint8_t kMainParameters = 4;
constexpr std::uint8_t kMainDerivative = 5;
constexpr std::uint8_t kMainIntegral = 6;
constexpr std::uint8_t kMainStudy = kBottomEntry;

// Zoom menu choices.
constexpr std::uint8_t kZoomCoordinates = 1;
constexpr std::uint8_t kZoomIntegral = 2;
constexpr std::uint8_t kZoomParameters = 3;
constexpr std::uint8_t kZoomOriginal = 4;

// The base view, then the plot; false when the expression could not be read
// (the error report has then been shown and the text screen is active).
bool plotBaseView() {
  setPlotView(baseView(baseSettings), plotState);
  return plotFunction(plotState) == PlotOutcome::Plotted;
}

// Function entry, the base parameters (changed on "S") and a fresh graphics
// start: everything of a new function before its plot.
void enterFunctionAndSettings() {
  enterFunction(plotState.expr);
  showBaseSettings(kSettingsColumn, kSettingsRow);
  gotoXY(kQuestionColumn, kQuestionRow);
  writeText(toCp437(kChangeQuestion));
  const std::uint8_t answer = readKey();
  if (answer == 'S' || answer == 's') enterParameters(kSettingsColumn, kSettingsRow);
  startGraphics();
}

// The zoom menu until a choice leaves it; the parameter box leaves the bar
// standing for the next choice.
void runZoomLoop() {
  MenuBar bar = MenuBar::Draw;
  std::uint8_t choice = 0;
  do {
    choice = readZoomMenu(bar);
    switch (choice) {
      case kZoomCoordinates:
        readCoordinates();
        break;
      case kZoomIntegral:
        integrate();
        resetView();
        break;
      case kZoomParameters:
        showParameterBox(plotState);
        break;
      case kZoomOriginal:
        resetView();
        break;
      default:
        break;
    }
    bar = choice == kZoomParameters ? MenuBar::Standing : MenuBar::Draw;
  } while (choice == kZoomCoordinates || choice == kZoomParameters);
}

}  // namespace

// Both routines loop instead of calling each other, so that any number of
// plot failures in a row leaves the stack as it was.
void resetView() {
  if (!plotBaseView()) newFunction();
}

void newFunction() {
  do {
    enterFunctionAndSettings();
  } while (!plotBaseView());
}

int runProgram() {
  registerLinkedGraphics();
  startGraphics();
  makeCursorImage();
  showTitle();
  setKeyboardRate();
  newFunction();
  // The parameter box leaves the bar standing for the next choice.
  MenuBar bar = MenuBar::Draw;
  std::uint8_t choice = 0;
  do {
    choice = readMainMenu(bar);
    switch (choice) {
      case kMainZoom:
        if (zoomView() == PlotOutcome::Refused) newFunction();
        runZoomLoop();
        break;
      case kMainCoordinates:
        readCoordinates();
        break;
      case kMainNewFunction:
        newFunction();
        break;
      case kMainParameters:
        showParameterBox(plotState);
        break;
      case kMainDerivative:
        showDerivative();
        break;
      case kMainIntegral:
        integrate();
        resetView();
        break;
      case kMainStudy:
        showStudy(plotState, startGraphics);
        break;
      default:
        break;
    }
    bar = choice == kMainParameters ? MenuBar::Standing : MenuBar::Draw;
  } while (choice != kMainExit);
  cursorImage = CursorImage{};
  closeGraph();
  return 0;
}
