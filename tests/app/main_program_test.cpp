// The whole program as a user meets it: title, function entry, question,
// graph, main menu; plot failures and their way back; the exit codes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/state.h"
#include "tests/common/scenario.h"

namespace {

// The key that ends the title screen.
const std::string kPastTitle = "type q\n";

std::string function(const std::string& text) {
  return "type " + text + "\nkey Enter\n";
}

void expectBaseView(const PlotState& state) {
  EXPECT_EQ(state.minX, -10);
  EXPECT_EQ(state.maxX, 10);
  EXPECT_EQ(state.precision, 0.01);
  EXPECT_EQ(state.scaleX, 20);
  EXPECT_EQ(state.scaleY, 20);
  EXPECT_EQ(state.centerX, 0);
  EXPECT_EQ(state.centerY, 0);
  EXPECT_EQ(state.stepX, 1);
  EXPECT_EQ(state.stepY, 1);
}

}  // namespace

TEST(MainProgram, TitleFunctionGraphAndExit) {
  const ScenarioResult result =
      runScenario("shot title\n" + kPastTitle + "shot entry\n" + function("sin(x)*ln(x)") +
                  "type n\nshot menu\nkey F1\n");
  EXPECT_EQ(result.exitCode, 0) << result.message;
  // The trial start, the start-up, and the start after the function entry.
  EXPECT_EQ(result.graphicsStarts, 3);
  EXPECT_EQ(plotState.expr, "SIN(X)*LN(X)");
  expectBaseView(plotState);

  // The key that ended the title is not on the function line.
  const Shot& entry = shotNamed(result, "entry");
  EXPECT_EQ(shotRow(entry, 6), "║" + std::string(62, ' ') + "║");

  const Shot& menu = shotNamed(result, "menu");
  EXPECT_EQ(menu.image.height, 480);
  for (const auto& [x, y] :
       std::vector<std::pair<int, int>>{{1, 10}, {635, 10}, {1, 470}, {635, 470}, {321, 250}})
    EXPECT_EQ(shotPixel(menu, x, y), 15) << x << "," << y;
  // A point of the curve: x = 5.005, sin(x) ln(x) = -0.9592 * 1.6104.
  const double x = 5.005, y = std::sin(x) * std::log(x);
  EXPECT_EQ(shotPixel(menu, 1 + 320 + static_cast<int>(std::lround(x * 20)),
                      10 + 240 - static_cast<int>(std::lround(y * 20))),
            15);
  // The main menu's bar is on the status row: the face of "F2 Zoom".
  EXPECT_EQ(shotPixel(menu, 60, 0), 7);
}

TEST(MainProgram, RepeatedPlotFailuresReturnToTheEntryUntilOnePlots) {
  struct Failure {
    std::string typed;
    int position;
  };
  const std::vector<Failure> failures = {
      {"SIN(X)+B", 8}, {"sine(x)", 4}, {"COTAN(X)+B", 10}, {"2SIN(X)", 2}, {"(", 2}};
  std::string script = kPastTitle;
  for (std::size_t i = 0; i < failures.size(); ++i) {
    script += function(failures[i].typed) + "type n\nshot report" + std::to_string(i) +
              "\nkey Enter\nshot entry" + std::to_string(i) + "\n";
  }
  script += function("x") + "type n\nshot menu\nkey F1\n";
  const ScenarioResult result = runScenario(script);
  EXPECT_EQ(result.exitCode, 0) << result.message;
  EXPECT_EQ(result.graphicsStarts, 2 + static_cast<int>(failures.size()) + 1);
  for (std::size_t i = 0; i < failures.size(); ++i) {
    SCOPED_TRACE(failures[i].typed);
    const Shot& report = shotNamed(result, "report" + std::to_string(i));
    EXPECT_EQ(shotRow(report, 1), "Errore nel determinare l'espressione nella posizione " +
                                      std::to_string(failures[i].position) + ":");
    const Shot& entry = shotNamed(result, "entry" + std::to_string(i));
    EXPECT_EQ(shotRow(entry, 5), "║ Introduci la funzione:" + std::string(39, ' ') + "║");
    EXPECT_EQ(shotRow(entry, 6), "║" + std::string(62, ' ') + "║");
  }
  EXPECT_EQ(plotState.expr, "X");
  expectBaseView(plotState);
  EXPECT_EQ(shotPixel(shotNamed(result, "menu"), 1 + 320 + 100, 10 + 240 - 100), 15);
}

TEST(MainProgram, NewFunctionFromTheMenuComesWithTheBaseView) {
  const ScenarioResult result =
      runScenario(kPastTitle + function("x") + "type n\nkey F4\n" + function("x^2") + "type S\n" +
                  "type 10\nkey Enter\ntype -5\nkey Enter\ntype 5\nkey Enter\n"
                  "type 0.05\nkey Enter\ntype 2\nkey Enter\ntype 3\nkey Enter\n" +
                  "shot second\nkey F4\n" + function("x") + "type k\nkey F1\n");
  EXPECT_EQ(result.exitCode, 0) << result.message;
  EXPECT_EQ(result.graphicsStarts, 5);
  EXPECT_EQ(plotState.expr, "X");
  // The changed base parameters stay for the next function.
  EXPECT_EQ(plotState.scaleX, 10);
  EXPECT_EQ(plotState.minX, -5);
  EXPECT_EQ(plotState.maxX, 5);
  EXPECT_EQ(plotState.precision, 0.05);
  EXPECT_EQ(plotState.stepX, 2);
  EXPECT_EQ(plotState.stepY, 3);
  // x^2 at scale 10: x = 2.025 at column 20, y = 4.1006 at row 41 above the
  // axis; x marks every 20 pixels, y marks every 30.
  const Shot& second = shotNamed(result, "second");
  EXPECT_EQ(shotPixel(second, 1 + 320 + 20, 10 + 240 - 41), 15);
  EXPECT_EQ(shotPixel(second, 1 + 320 + 40, 10 + 240 - 2), 15);
  EXPECT_EQ(shotPixel(second, 1 + 320 + 2, 10 + 240 - 30), 15);
  EXPECT_EQ(shotPixel(second, 1 + 320 + 2, 10 + 240 - 20), 0);
}

TEST(MainProgram, ExitCodes) {
  EXPECT_EQ(runScenario(kPastTitle + function("x") + "type n\nkey F1\n").exitCode, 0);
  EXPECT_EQ(runScenario("fail-graphics 1\n").exitCode, 1);
  EXPECT_EQ(runScenario("fail-graphics 2\nkey Enter\n").exitCode, 1);
  EXPECT_EQ(
      runScenario(kPastTitle + function("x") + "fail-graphics 3\ntype n\nkey Enter\n").exitCode, 1);
  // After a failed plot the next graphics start may fail just the same.
  EXPECT_EQ(runScenario(kPastTitle + function("x+b") + "fail-graphics 4\ntype n\nkey Enter\n" +
                        function("x") + "type n\nkey Enter\n")
                .exitCode,
            1);
}
