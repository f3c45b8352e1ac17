// F8: the study's report in pages on the text screen, its graph, the way
// back to the main menu; and the graph's view, numbers and asymptotes as
// study --png draws them too.
#include "tools/study_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/startup.h"
#include "model/state.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "plot/plotter.h"
#include "study/report.h"
#include "study/study.h"
#include "tests/common/graph_fixture.h"
#include "tests/common/scenario.h"
#include "tools/study_graph.h"

namespace {

TEST(ReportPageLines, SignsCodePage437LacksAreWrittenWithOnesItHas) {
  struct Row {
    std::string utf8, shown;
  };
  const Row rows[] = {
      {"ℝ", "R"},
      {"A ∪ B", "A U B"},
      {"X ≠ 2", "X <> 2"},
      {"a ∨ b", "a o b"},
      {"X > 0 ∧ X ≠ 1", "X > 0 e X <> 1"},
      {"∄ f'(0)", "/ f'(0)"},
      {"X → ±∞", "X -> \xF1\xEC"},
      // Signs code page 437 has stay as they are.
      {"√ π ≤ ≥ ≈ « »", "\xFB \xE3 \xF3 \xF2 \xF7 \xAE \xAF"},
  };
  for (const Row& row : rows) {
    const std::vector<std::string> lines = reportPageLines(row.utf8, 76);
    ASSERT_EQ(lines.size(), 1u) << row.utf8;
    EXPECT_EQ(lines[0], row.shown) << row.utf8;
  }
}

// Every sign the reports use has a form on the text screen: none becomes
// the '?' of a character code page 437 lacks.
TEST(ReportPageLines, EveryReportSignHasATextScreenForm) {
  for (const char* expr :
       {"LN(X)/(X-1)", "SQRT(X^2-4)", "TAN(X)", "SIN(1/X)", "X^(2/3)", "ABS(X)/X", "(X^2-1)/(X-2)",
        "ESP(1/X)", "-X^2+4", "ABS(X-1)+ABS(X+1)"}) {
    StudyResult study;
    std::string error;
    ASSERT_TRUE(studyText(expr, -10, 10, study, error)) << error;
    for (const std::string& line : reportPageLines(studyReport(study), 76))
      EXPECT_EQ(line.find('?'), std::string::npos) << expr << ": " << cp437ToUtf8(line);
  }
}

TEST(ReportPageLines, ListsAreCutBetweenTheirItems) {
  const std::string heading = "                  zeri: ";
  std::string items;
  for (int i = 0; i < 9; ++i) items += (i ? ", " : "") + std::string("X = -9.99") + char('1' + i);
  const std::vector<std::string> lines = reportPageLines(heading + items, 76);
  ASSERT_EQ(lines.size(), 2u);
  // Each line ends with a whole item and its comma; no "X =" is parted
  // from its number, and no interval "(1, 2)" from its end.
  EXPECT_EQ(lines[0].back(), ',');
  EXPECT_EQ(lines[1].substr(18, 4), "X = ");
  const std::vector<std::string> intervals = reportPageLines(
      "Segno             f > 0 in (1.5, 3.14159), (6.28319, 9.42478), (12.5664, 15.708)", 66);
  ASSERT_EQ(intervals.size(), 2u);
  EXPECT_EQ(intervals[0], "Segno             f > 0 in (1.5, 3.14159), (6.28319, 9.42478),");
  EXPECT_EQ(intervals[1], "                  (12.5664, 15.708)");
}

TEST(ReportPageLines, LongLinesGoOnUnderTheirText) {
  const std::string heading = "Dominio           ";
  std::string items;
  for (int i = 0; i < 12; ++i) items += (i ? ", " : "") + std::string("(1.23456, 2.34567)");
  const std::vector<std::string> lines = reportPageLines(heading + items + "\n\nAltro\n\n", 76);
  ASSERT_GE(lines.size(), 5u);
  std::string joined;
  std::size_t i = 0;
  for (; i < lines.size() && lines[i] != ""; ++i) {
    EXPECT_LE(lines[i].size(), 76u) << lines[i];
    if (i > 0) {
      ASSERT_EQ(lines[i].substr(0, heading.size()), std::string(heading.size(), ' '));
      joined += " " + lines[i].substr(heading.size());
    } else {
      joined = lines[i].substr(heading.size());
    }
  }
  EXPECT_EQ(joined, items);
  // The blank line stays, the blank lines at the end go.
  ASSERT_EQ(i + 2, lines.size());
  EXPECT_EQ(lines.back(), "Altro");
}

// The study of X^2 on the view's x range [1, 3], then keys.
int studyOfASquare() {
  startToolScreen();
  plotState.expr = "X^2";
  setPlotView({.minX = 1,
               .maxX = 3,
               .precision = 0.01,
               .scaleX = 100,
               .scaleY = 20,
               .centerX = 2,
               .centerY = 4,
               .stepX = 1,
               .stepY = 1},
              plotState);
  showStudy(plotState, startGraphics);
  // One more look, so that a shot sees the screen it left.
  keyPressed();
  return 0;
}

TEST(StudyScreen, TheReportOnTheViewsRangeThenTheMainGraph) {
  const ScenarioResult result = runScenario("shot report\nkey Esc\nshot after", studyOfASquare);
  // The script ends while the last look waits.
  ASSERT_EQ(result.exitCode, 3);
  const Shot& report = shotNamed(result, "report");
  EXPECT_EQ(shotRow(report, 1).rfind("╔══", 0), 0u);
  EXPECT_EQ(shotRow(report, 2), "║ Studio di funzione: f(X) = X^2" + std::string(47, ' ') + "║");
  bool domain = false;
  for (int row = 2; row < 24; ++row)
    domain = domain || shotRow(report, row).find("[1, 3]") != std::string::npos;
  EXPECT_TRUE(domain);
  EXPECT_EQ(shotRow(report, 24).rfind("╚══", 0), 0u);
  EXPECT_EQ(shotRow(report, 25), "PgDn/PgUp: pagine   F8: grafico   altro tasto: menu");
  // Back on the graphics screen with the view's own graph: the point of
  // (2, 4) at the plot's centre.
  const Shot& after = shotNamed(result, "after");
  EXPECT_EQ(shotPixel(after, kPlotCentreColumn, kPlotCentreRow), 15);
  EXPECT_TRUE(textDrawn(after, 1, 472, "Funzione: X^2"));
}

// A view as wide as the doubles allow: its width is no finite number.
int studyOfAHugeRange() {
  startToolScreen();
  plotState.expr = "X";
  setPlotView({.minX = -1e308,
               .maxX = 1e308,
               .precision = 1e306,
               .scaleX = 1e-306,
               .scaleY = 1e-306,
               .stepX = 1e307,
               .stepY = 1e307},
              plotState);
  showStudy(plotState, startGraphics);
  return 0;
}

TEST(StudyScreen, AViewWithoutAFiniteWidthIsNotStudied) {
  const ScenarioResult result = runScenario("shot report\nkey Esc", studyOfAHugeRange);
  EXPECT_EQ(shotRow(shotNamed(result, "report"), 2),
            "║ Intervallo di X troppo ampio per lo studio" + std::string(35, ' ') + "║");
}

// TAN(X) on [-10, 10] takes more than one page.
int studyOfATangent() {
  startToolScreen();
  setBaseView("TAN(X)");
  showStudy(plotState, startGraphics);
  // One more look, so that a shot sees the screen it left.
  keyPressed();
  return 0;
}

TEST(StudyScreen, PagesGoOnAndBackAndStopAtTheEnds) {
  const ScenarioResult result = runScenario(
      "shot first\nkey PgUp\nshot still-first\nkey PgDn\nshot second\nkey Up\nshot again\n"
      "key Right\nkey Down\nkey PgDn\nkey PgDn\nkey PgDn\nshot last\nkey Left\nshot before-last\n"
      "key Enter\nshot menu",
      studyOfATangent);
  ASSERT_EQ(result.exitCode, 3);
  const std::string first = shotRow(shotNamed(result, "first"), 1);
  ASSERT_NE(first.find(" 1/"), std::string::npos) << first;
  const int pages = std::stoi(first.substr(first.find(" 1/") + 3));
  ASSERT_GE(pages, 2);
  EXPECT_EQ(shotRow(shotNamed(result, "still-first"), 1), first);
  EXPECT_NE(shotRow(shotNamed(result, "second"), 1).find(" 2/"), std::string::npos);
  EXPECT_NE(shotRow(shotNamed(result, "second"), 2), shotRow(shotNamed(result, "first"), 2));
  EXPECT_EQ(shotRow(shotNamed(result, "again"), 2), shotRow(shotNamed(result, "first"), 2));
  const std::string last = " " + std::to_string(pages) + "/" + std::to_string(pages) + " ";
  EXPECT_NE(shotRow(shotNamed(result, "last"), 1).find(last), std::string::npos);
  EXPECT_NE(
      shotRow(shotNamed(result, "before-last"), 1).find(" " + std::to_string(pages - 1) + "/"),
      std::string::npos);
}

TEST(StudyScreen, F8ShowsTheGraphAndGoesBackToTheReport) {
  const ScenarioResult result = runScenario(
      "shot report\nkey F8\nshot graph\nkey F8\nshot report-again\nkey F8\ntype a\nshot menu",
      studyOfASquare);
  ASSERT_EQ(result.exitCode, 3);
  const Shot& graph = shotNamed(result, "graph");
  EXPECT_TRUE(textDrawn(graph, 1, 1, "■ zeri", 10, 0));
  EXPECT_EQ(shotRow(shotNamed(result, "report-again"), 2), shotRow(shotNamed(result, "report"), 2));
  // Another key on the graph goes to the view's graph, not to the report.
  EXPECT_TRUE(textDrawn(shotNamed(result, "menu"), 1, 472, "Funzione: X^2"));
  EXPECT_EQ(shotPixel(shotNamed(result, "menu"), kPlotCentreColumn, kPlotCentreRow), 15);
}

TEST(MainProgram, F8StudiesAndComesBackToTheGraphAsItWas) {
  const ScenarioResult result =
      runScenario(startScript("X^3-3*X") +
                  "shot graph\nkey F8\nshot report\nkey F8\nshot study\n"
                  "key Esc\nshot back\nclick 500 475\nshot report2\nkey Esc\nkey F1");
  ASSERT_EQ(result.exitCode, 0);
  EXPECT_EQ(shotNamed(result, "graph").image.pixels, shotNamed(result, "back").image.pixels);
  EXPECT_EQ(
      shotRow(shotNamed(result, "report"), 2).rfind("║ Studio di funzione: f(X) = X^3-3*X  ", 0),
      0u);
  EXPECT_EQ(shotRow(shotNamed(result, "report2"), 2), shotRow(shotNamed(result, "report"), 2));
}

// The view of the graph against the features worked out by hand.
struct ViewCase {
  std::string expr;
  double from, to;
  std::vector<std::pair<double, double>> inside;  // points the view must hold
  double lowestAllowed, highestAllowed;           // y the view may not pass
};

TEST(StudyView, HoldsEveryFeatureWithAMarginAndClipsBesideAsymptotes) {
  const double r3 = std::sqrt(3.0);
  const ViewCase cases[] = {
      // Extrema (2 -+ sqrt 3, 4 -+ 2 sqrt 3), zeros -1 and 1; unbounded at
      // X = 2, so y stays near the features: spread 4 + 2 sqrt 3.
      {"(X^2-1)/(X-2)",
       -10,
       10,
       {{2 - r3, 4 - 2 * r3}, {2 + r3, 4 + 2 * r3}, {-1, 0}, {1, 0}},
       -3 * (4 + 2 * r3),
       4 * (4 + 2 * r3)},
      // Bounded: every value, X^3-3X from -18 to 18 on [-3, 3].
      {"X^3-3*X", -3, 3, {{-3, -18}, {3, 18}, {-1, 2}, {1, -2}}, -25, 25},
      // SQRT(X) has values on [0, 10] only: x starts at 0.
      {"SQRT(X)", -10, 10, {{0, 0}, {10, std::sqrt(10.0)}}, -1, 5},
  };
  for (const ViewCase& c : cases) {
    StudyResult study;
    std::string error;
    ASSERT_TRUE(studyText(c.expr, c.from, c.to, study, error)) << error;
    const PlotState view = studyView(c.expr, study);
    const double xLow = plotX(kPlotLeft, view), xHigh = plotX(kPlotRight, view);
    const double yLow = plotY(kPlotBottom, view), yHigh = plotY(kPlotTop, view);
    const double margin = (yHigh - yLow) * 0.05;
    for (const auto& [x, y] : c.inside) {
      EXPECT_LE(xLow, x) << c.expr;
      EXPECT_GE(xHigh, x) << c.expr;
      EXPECT_LE(yLow + margin, y) << c.expr << " at " << x;
      EXPECT_GE(yHigh - margin, y) << c.expr << " at " << x;
    }
    EXPECT_GE(yLow, c.lowestAllowed) << c.expr;
    EXPECT_LE(yHigh, c.highestAllowed) << c.expr;
  }
  StudyResult root;
  std::string error;
  ASSERT_TRUE(studyText("SQRT(X)", -10, 10, root, error));
  EXPECT_GT(plotX(kPlotLeft, studyView("SQRT(X)", root)), -1);
}

}  // namespace
