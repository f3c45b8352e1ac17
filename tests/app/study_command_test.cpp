// grafelio study, run as a user runs it: the report of the cubic the
// manual shows, the JSON keys, the batch from standard input, the graph and
// the refusals (exit 2, one line on standard error, nothing written).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render.h"
#include "tests/common/run_command.h"

namespace {

CommandOutcome study(const std::vector<std::string>& args, const std::string& input = "") {
  std::vector<std::string> all = {"study"};
  all.insert(all.end(), args.begin(), args.end());
  return runGrafelio(all, input);
}

std::string temporaryPath(const std::string& name) {
  return ::testing::TempDir() + "study_" + std::to_string(getpid()) + "_" + name;
}

TEST(StudyCommand, ReportsTheWholeStudyOfTheCubic) {
  const CommandOutcome out = study({"x^3-3*x"});
  ASSERT_EQ(out.exitCode, 0) << out.err;
  // Worked out by hand: zeros 0 and ±sqrt(3), f' = 3X^2-3, f'' = 6X.
  for (const char* line :
       {"Dominio           ℝ\n", "Intervallo        [-10, 10]\n",
        "                  dominio nell'intervallo: [-10, 10]\n", "Simmetria         dispari\n",
        "zeri: X = -1.73205, X = 0, X = 1.73205\n", "f'(X) = 3*X^2-3\n",
        "massimo relativo (-1, 2)\n", "minimo relativo (1, -2)\n", "f''(X) = 6*X\n",
        "flesso (0, 0) a tangente obliqua\n", "crescente in [-10, -1], [1, 10]\n",
        "decrescente in [-1, 1]\n", "Studio fatto sull'intervallo [-10, 10]"})
    EXPECT_NE(out.out.find(line), std::string::npos) << line << "\n" << out.out;
}

TEST(StudyCommand, WritesTheNaturalDomainAsAStudentDoes) {
  // Worked out by hand from the conditions of each function.
  const std::pair<const char*, const char*> cases[] = {
      {"LN(X)", "Dominio           X > 0\n"},
      {"SQRT(X+20)", "Dominio           X ≥ -20\n"},
      {"1/(X-2)", "Dominio           X ≠ 2\n"},
      {"SQRT(X^2-4)", "Dominio           X ≤ -2 ∨ X ≥ 2\n"},
      {"SQRT(4-X^2)", "Dominio           -2 ≤ X ≤ 2\n"},
      {"LN(X)/(X-1)", "Dominio           X > 0 ∧ X ≠ 1\n"},
      {"LN(X*(X-1)*(X-2))", "Dominio           0 < X < 1 ∨ X > 2\n"},
      {"1/(X^3-X)", "Dominio           (-∞, -1) ∪ (-1, 0) ∪ (0, 1) ∪ (1, +∞)\n"},
      {"LN(0-X^2)", "Dominio           vuoto: la funzione non ha valori\n"},
      {"TAN(X)", "Dominio           [-2, -1.5708) ∪ (-1.5708, 1.5708) ∪ (1.5708, 2]\n"},
  };
  for (const auto& [function, line] : cases) {
    const CommandOutcome out = study({function, "--from", "-2", "--to", "2"});
    ASSERT_EQ(out.exitCode, 0) << out.err;
    EXPECT_NE(out.out.find(line), std::string::npos) << function << "\n" << out.out;
  }
  const CommandOutcome tan = study({"TAN(X)", "--from", "-2", "--to", "2"});
  EXPECT_NE(tan.out.find("Nota: il dominio ha infinite lacune"), std::string::npos) << tan.out;
  const CommandOutcome json = study({"SQRT(X^2-4)", "--json"});
  EXPECT_NE(json.out.find("\"natural_domain\": [{\"from\": null, \"to\": -2, \"from_closed\": "
                          "false, \"to_closed\": true}, {\"from\": 2, \"to\": null, "
                          "\"from_closed\": true, \"to_closed\": false}], "
                          "\"natural_domain_within_interval\": false"),
            std::string::npos)
      << json.out;
  const CommandOutcome within = study({"TAN(X)", "--json", "--from", "0", "--to", "1"});
  EXPECT_NE(
      within.out.find("\"natural_domain\": [{\"from\": 0, \"to\": 1, \"from_closed\": "
                      "true, \"to_closed\": true}], \"natural_domain_within_interval\": true"),
      std::string::npos)
      << within.out;
}

TEST(StudyCommand, ReportsLimitsSidesAndDiscontinuities) {
  // ESP(1/X): 1 at both infinities, 0 from the left of 0, +inf from the right.
  const CommandOutcome out = study({"ESP(1/X)"});
  ASSERT_EQ(out.exitCode, 0) << out.err;
  for (const char* line :
       {"Asintoti          verticali: X = 0 (da destra)\n", "Limiti            lim X→-∞ f = 1\n",
        "                  lim X→0- f = 0\n", "                  lim X→0+ f = +∞\n",
        "                  lim X→+∞ f = 1\n", "Discontinuità     X = 0 infinita\n"})
    EXPECT_NE(out.out.find(line), std::string::npos) << line << "\n" << out.out;
  const CommandOutcome json = study({"ESP(1/X)", "--json"});
  for (const char* part :
       {"\"vertical_asymptotes\": [0], \"vertical_asymptotes_side\": [\"right\"]",
        "\"limits\": [{\"at\": \"-inf\", \"side\": null, \"value\": 1}, {\"at\": 0, \"side\": "
        "\"left\", \"value\": 0}, {\"at\": 0, \"side\": \"right\", \"value\": \"+inf\"}, "
        "{\"at\": \"+inf\", \"side\": null, \"value\": 1}]",
        "\"discontinuities\": [{\"x\": 0, \"kind\": \"infinite\"}]"})
    EXPECT_NE(json.out.find(part), std::string::npos) << part << "\n" << json.out;
  const std::pair<const char*, const char*> kinds[] = {{"SIN(X)/X", "X = 0 eliminabile"},
                                                       {"ARCTAN(1/X)", "X = 0 salto"},
                                                       {"SIN(1/X)", "X = 0 oscillante"},
                                                       {"SIN(X)", "lim X→+∞ f non esiste"}};
  for (const auto& [function, text] : kinds) {
    const CommandOutcome k = study({function});
    EXPECT_NE(k.out.find(text), std::string::npos) << function << "\n" << k.out;
  }
}

TEST(StudyCommand, JsonHasExactlyTheKeysInOrder) {
  const CommandOutcome out = study({"X^3-3*X", "--json", "--from", "-2", "--to", "3"});
  ASSERT_EQ(out.exitCode, 0) << out.err;
  const char* keys[] = {"function",
                        "from",
                        "to",
                        "domain",
                        "natural_domain",
                        "natural_domain_within_interval",
                        "parity",
                        "y_intercept",
                        "zeros",
                        "sign",
                        "vertical_asymptotes",
                        "vertical_asymptotes_side",
                        "horizontal_asymptotes",
                        "oblique_asymptotes",
                        "limits",
                        "discontinuities",
                        "derivative",
                        "second_derivative",
                        "extrema",
                        "increasing",
                        "decreasing",
                        "inflections",
                        "convex",
                        "concave",
                        "notes"};
  std::size_t at = 0;
  for (const char* key : keys) {
    const std::size_t found = out.out.find("\"" + std::string(key) + "\": ", at);
    ASSERT_NE(found, std::string::npos) << key;
    at = found;
  }
  EXPECT_EQ(out.out.rfind("{\"function\": \"X^3-3*X\", \"from\": -2, \"to\": 3, ", 0), 0u);
  // f(3) = 18 is above the maximum; f(-2) = -2 equals the minimum.
  EXPECT_NE(out.out.find("\"extrema\": [{\"x\": -1, \"y\": 2, \"kind\": \"max\", \"absolute\": "
                         "false, \"point\": \"stationary\"}, {\"x\": 1, \"y\": -2, \"kind\": "
                         "\"min\", \"absolute\": true, \"point\": \"stationary\"}]"),
            std::string::npos)
      << out.out;
  EXPECT_EQ(out.out.back(), '\n');
  EXPECT_EQ(std::count(out.out.begin(), out.out.end(), '\n'), 1);
}

TEST(StudyCommand, StandardInputGoesOnPastALineThatCannotBeStudied) {
  const CommandOutcome out = study({"--json"}, "X^2\nX+\nSIN(X)\n");
  EXPECT_EQ(out.exitCode, 2);
  EXPECT_EQ(std::count(out.out.begin(), out.out.end(), '\n'), 3);
  EXPECT_NE(
      out.out.find(
          "{\"function\": \"X+\", \"error\": \"the function 'X+' cannot be read (position 3)\"}\n"),
      std::string::npos)
      << out.out;
  EXPECT_NE(out.out.find("{\"function\": \"SIN(X)\""), std::string::npos);
}

TEST(StudyCommand, DrawsTheGraphWithItsMarks) {
  struct Case {
    std::vector<std::string> args;
    std::vector<int> colors;  // that must show on the plot
  };
  // (X^3-3X)/4 on [-2.5, 2.5]: zeros 0 and ±sqrt(3) (light green),
  // extrema (±1, ∓0.5) (light red), inflection (0, 0) (yellow); TAN(X) on
  // [-2, 2]: dashed asymptotes at ±pi/2 (light cyan).
  const Case cases[] = {{{"(X^3-3*X)/4", "--from", "-2.5", "--to", "2.5"}, {10, 12, 14}},
                        {{"TAN(X)", "--from", "-2", "--to", "2"}, {11}}};
  for (const Case& c : cases) {
    const std::string path = temporaryPath("graph.png");
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--png", path});
    const CommandOutcome out = study(args);
    ASSERT_EQ(out.exitCode, 0) << out.err;
    IndexedImage image;
    ASSERT_TRUE(readPng(path, image));
    std::remove(path.c_str());
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 480);
    int plotCount[16] = {}, topCount[16] = {};
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        (y < 10 ? topCount : plotCount)[image.pixels[static_cast<std::size_t>(y * 640 + x)]]++;
    for (int color : c.colors) EXPECT_GT(plotCount[color], 20) << c.args[0] << " " << color;
    // The legend on the top row, in the four colours.
    for (int color : {10, 11, 12, 14}) EXPECT_GT(topCount[color], 10) << color;
  }
}

// The README's example is what the program prints and draws.
TEST(StudyCommand, TheReadmeExampleIsTheProgramsOwn) {
  std::ifstream file(std::string(GRAFELIO_SOURCE_DIR) + "/README.md");
  std::stringstream readme;
  readme << file.rdbuf();
  const std::string text = readme.str();
  const std::string opening = "```text\nStudio di funzione: f(X) = X^3-3*X\n";
  const std::size_t first = text.find(opening);
  ASSERT_NE(first, std::string::npos);
  const std::size_t last = text.find("```", first + 7);
  const std::string shown = text.substr(first + 8, last - first - 8);
  const std::string path = temporaryPath("readme.png");
  const CommandOutcome out = study({"X^3-3*X", "--from", "-3", "--to", "3", "--png", path});
  ASSERT_EQ(out.exitCode, 0) << out.err;
  EXPECT_EQ(out.out, shown);
  IndexedImage drawn, committed;
  ASSERT_TRUE(readPng(path, drawn));
  std::remove(path.c_str());
  ASSERT_TRUE(readPng(std::string(GRAFELIO_SOURCE_DIR) + "/docs/screens/study.png", committed));
  EXPECT_EQ(drawn.pixels, committed.pixels) << "bash scripts/screenshots.sh draws it again";
  // The second example: natural domain, limits and a discontinuity.
  const std::string second = "```text\nStudio di funzione: f(X) = LN(X)/(X-1)\n";
  const std::size_t from = text.find(second);
  ASSERT_NE(from, std::string::npos);
  const std::string example = text.substr(from + 8, text.find("```", from + 7) - from - 8);
  EXPECT_EQ(study({"LN(X)/(X-1)", "--from", "0", "--to", "5"}).out, example);
}

TEST(StudyCommand, RefusesBadInputWithNothingWritten) {
  const std::string png = temporaryPath("refused.png");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"X+", "--png", png}, "grafelio: study: the function 'X+' cannot be read (position 3)\n"},
      {{"2X", "--png", png}, "grafelio: study: the function '2X' cannot be read (position 2)\n"},
      {{"X", "--from", "1", "--to", "1", "--png", png},
       "grafelio: study: --from must be less than --to\n"},
      {{"X", "--from", "3", "--to", "-3", "--png", png},
       "grafelio: study: --from must be less than --to\n"},
      {{"X", "--to", "dieci", "--png", png}, "grafelio: study: --to: not a number: 'dieci'\n"},
      {{"X", "--png", "/nonexistent/folder/f.png"},
       "grafelio: study: cannot write '/nonexistent/folder/f.png'\n"},
      {{"X", "--colour"},
       "grafelio: study: usage: grafelio study [EXPR] [--from A] [--to B] [--json] [--png "
       "FILE]\n"},
      {{"X", "--png"}, "grafelio: study: --png needs a value\n"},
  };
  for (const Case& c : cases) {
    const CommandOutcome out = study(c.args);
    EXPECT_EQ(out.exitCode, 2) << c.message;
    EXPECT_EQ(out.err, c.message);
    EXPECT_EQ(out.out, "");
    EXPECT_NE(access(png.c_str(), F_OK), 0) << c.message;
  }
}

}  // namespace
