// grafelio study, run as a user runs it: the report of the cubic the
// manual shows, the JSON keys, the batch from standard input, the graph and
// the refusals (exit 2, one line on standard error, nothing written).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render.h"
#include "tests/common/run_command.h"
#include "tests/common/scenario.h"
#include "tools/study_screen.h"

namespace {

// Puts "study" ahead of the arguments and hands input to the command as its standard input.
CommandOutcome study(const std::vector<std::string>& args, const std::string& input = "") {
  std::vector<std::string> all = {"study"};
  all.insert(all.end(), args.begin(), args.end());
  return runGrafelio(all, input);
}

std::string temporaryPath(const std::string& name) {
  // The process id keeps test processes that run at the same time from using each other's files.
  return ::testing::TempDir() + "study_" + std::to_string(getpid()) + "_" + name;
}

TEST(StudyCommand, ReportsTheWholeStudyOfTheCubic) {
  const CommandOutcome out = study({"x^3-3*x"});
  ASSERT_EQ(out.exitCode, 0) << out.err;
  // Worked out by hand: zeros 0 and ±sqrt(3), f' = 3X^2-3, f'' = 6X.
  for (const char* line :
       {"Dominio           ℝ\n", "Intervallo        [-10, 10]\n",
        "                  dominio nell'intervallo: [-10, 10]\n", "Simmetria         dispari\n",
        "zeri: X = -√3 ≈ -1.73205, X = 0, X = √3 ≈ 1.73205\n", "f'(X) = 3*X^2-3\n",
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
      {"TAN(X)",
       "Dominio           [-2, -π/2 ≈ -1.5708) ∪ (-π/2 ≈ -1.5708, π/2 ≈ 1.5708) ∪ (π/2 ≈ 1.5708, "
       "2]\n"},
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
        "\"limits\": [{\"at\": \"-inf\", \"side\": null, \"value\": 1, \"at_exact\": \"-inf\", "
        "\"value_exact\": \"1\"}, {\"at\": 0, \"side\": \"left\", \"value\": 0, \"at_exact\": "
        "\"0\", \"value_exact\": \"0\"}, {\"at\": 0, \"side\": \"right\", \"value\": \"+inf\", "
        "\"at_exact\": \"0\", \"value_exact\": \"+inf\"}, {\"at\": \"+inf\", \"side\": null, "
        "\"value\": 1, \"at_exact\": \"+inf\", \"value_exact\": \"1\"}]",
        "\"discontinuities\": [{\"x\": 0, \"kind\": \"infinite\", \"x_exact\": \"0\"}]",
        "\"vertical_asymptotes_exact\": [\"0\"]"})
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

// The exact forms beside the decimals, worked out by hand: f' of
// (X^2-1)/(X-2) is (X^2-4X+1)/(X-2)^2, zero at 2±√3, where f is 4±2√3; the
// asymptote Y = X+2; LN(X)/X has its maximum at (e, 1/e). SIN(X)*LN(X) has
// none for its extrema.
TEST(StudyCommand, WritesTheExactValuesBesideTheDecimals) {
  const CommandOutcome out = study({"(X^2-1)/(X-2)"});
  ASSERT_EQ(out.exitCode, 0) << out.err;
  for (const char* line : {"massimo relativo (2-√3 ≈ 0.267949, 4-2√3 ≈ 0.535898)\n",
                           "minimo relativo (2+√3 ≈ 3.73205, 4+2√3 ≈ 7.4641)\n",
                           "asse Y: f(0) = 1/2 ≈ 0.5\n", "obliqui: Y = X + 2 per X → ±∞\n"})
    EXPECT_NE(out.out.find(line), std::string::npos) << line << "\n" << out.out;
  const CommandOutcome json = study({"(X^2-1)/(X-2)", "--json"});
  for (const char* part :
       {"\"x_exact\": \"2-sqrt(3)\", \"y_exact\": \"4-2*sqrt(3)\"}",
        "\"x_exact\": \"2+sqrt(3)\", \"y_exact\": \"4+2*sqrt(3)\"}",
        "\"zeros_exact\": [\"-1\", \"1\"]", "\"y_intercept_exact\": \"1/2\"",
        "\"vertical_asymptotes_exact\": [\"2\"]",
        "\"slope_exact\": \"1\", \"intercept_exact\": \"2\"",
        "\"natural_domain_exact\": [{\"from\": \"-inf\", \"to\": \"2\"}, {\"from\": \"2\", \"to\": "
        "\"+inf\"}]",
        "\"horizontal_asymptotes_exact\": {\"left\": null, \"right\": null}"})
    EXPECT_NE(json.out.find(part), std::string::npos) << part << "\n" << json.out;
  const CommandOutcome e = study({"LN(X)/X", "--json"});
  EXPECT_NE(e.out.find("\"x_exact\": \"e\", \"y_exact\": \"1/e\"}"), std::string::npos) << e.out;
  const CommandOutcome ends = study({"LN(X)/(X-1)", "--json"});
  EXPECT_NE(ends.out.find("\"natural_domain_exact\": [{\"from\": \"0\", \"to\": \"1\"}, "
                          "{\"from\": \"1\", \"to\": \"+inf\"}]"),
            std::string::npos)
      << ends.out;
  const CommandOutcome none = study({"SIN(X)*LN(X)", "--json", "--from", "0", "--to", "10"});
  const std::size_t extrema = none.out.find("\"extrema\": [");
  const std::size_t after = none.out.find("\"increasing\"");
  ASSERT_NE(extrema, std::string::npos);
  const std::string list = none.out.substr(extrema, after - extrema);
  EXPECT_EQ(list.find("_exact\": \""), std::string::npos) << list;
  EXPECT_NE(list.find("\"x_exact\": null, \"y_exact\": null"), std::string::npos) << list;
  EXPECT_NE(none.out.find("\"zeros_exact\": [\"1\", \"pi\", \"2*pi\", \"3*pi\"]"),
            std::string::npos)
      << none.out;
}

TEST(StudyCommand, JsonHasExactlyTheKeysInOrder) {
  const CommandOutcome out = study({"X^3-3*X", "--json", "--from", "-2", "--to", "3"});
  ASSERT_EQ(out.exitCode, 0) << out.err;
  const char* keys[] = {"function",
                        "as_read",
                        "from",
                        "to",
                        "domain",
                        "natural_domain",
                        "natural_domain_within_interval",
                        "natural_domain_exact",
                        "parity",
                        "y_intercept",
                        "y_intercept_exact",
                        "zeros",
                        "zeros_exact",
                        "sign",
                        "vertical_asymptotes",
                        "vertical_asymptotes_side",
                        "vertical_asymptotes_exact",
                        "horizontal_asymptotes",
                        "horizontal_asymptotes_exact",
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
                        "period",
                        "period_exact",
                        "range",
                        "range_over",
                        "range_exact",
                        "notes"};
  std::size_t at = 0;
  for (const char* key : keys) {
    const std::size_t found = out.out.find("\"" + std::string(key) + "\": ", at);
    ASSERT_NE(found, std::string::npos) << key;
    at = found;
  }
  EXPECT_EQ(
      out.out.rfind("{\"function\": \"X^3-3*X\", \"as_read\": null, \"from\": -2, \"to\": 3, ", 0),
      0u);
  // f(3) = 18 is above the maximum; f(-2) = -2 equals the minimum.
  EXPECT_NE(out.out.find("\"extrema\": [{\"x\": -1, \"y\": 2, \"kind\": \"max\", \"absolute\": "
                         "false, \"point\": \"stationary\", \"x_exact\": \"-1\", \"y_exact\": "
                         "\"2\"}, {\"x\": 1, \"y\": -2, \"kind\": \"min\", \"absolute\": true, "
                         "\"point\": \"stationary\", \"x_exact\": \"1\", \"y_exact\": \"-2\"}]"),
            std::string::npos)
      << out.out;
  EXPECT_EQ(out.out.back(), '\n');
  EXPECT_EQ(std::count(out.out.begin(), out.out.end(), '\n'), 1);
}

// A minus directly before the base of a power: the title shows the function
// as read, with the note; JSON says it in as_read (null where the function
// reads as it stands).
TEST(StudyCommand, SaysHowItReadsAMinusBeforeAPower) {
  const std::string note = "-X^2 si legge (-X)^2: per -(X^2) scrivi 0-X^2\n";
  struct Case {
    const char* typed;
    const char* title;
    const char* json;  // the opening of the JSON line
  };
  const Case cases[] = {
      {"-x^2+4", "Studio di funzione: f(X) = (-X)^2+4\n",
       "{\"function\": \"-X^2+4\", \"as_read\": \"(-X)^2+4\", "},
      {"X*-X^3", "Studio di funzione: f(X) = X*(-X)^3\n",
       "{\"function\": \"X*-X^3\", \"as_read\": \"X*(-X)^3\", "},
      {"1+-(X+1)^2", "Studio di funzione: f(X) = 1+(-(X+1))^2\n",
       "{\"function\": \"1+-(X+1)^2\", \"as_read\": \"1+(-(X+1))^2\", "},
      {"0-X^2+4", "Studio di funzione: f(X) = 0-X^2+4\n\n",
       "{\"function\": \"0-X^2+4\", \"as_read\": null, "},
      {"-X+X^2", "Studio di funzione: f(X) = -X+X^2\n\n",
       "{\"function\": \"-X+X^2\", \"as_read\": null, "},
      {"2^-X", "Studio di funzione: f(X) = 2^-X\n\n",
       "{\"function\": \"2^-X\", \"as_read\": null, "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const CommandOutcome text = study({c.typed});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out.rfind(c.title, 0), 0u) << text.out;
    const bool asRead = std::string(c.json).find("null") == std::string::npos;
    EXPECT_EQ(text.out.find(note) == std::string(c.title).size(), asRead) << text.out;
    if (!asRead) {
      EXPECT_EQ(text.out.find("si legge"), std::string::npos);
    }
    const CommandOutcome json = study({c.typed, "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(json.out.rfind(c.json, 0), 0u) << json.out;
  }
}

// The typed forms are read as the entry reads them, and the study prints the
// program's own names: the derivative of sin(pi x) is pi cos(pi x), |x| - 1
// has its zeros at -1 and 1, ln has its zero at 1.
TEST(StudyCommand, ReadsTheTypedForms) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {{"sen(pi*x)", "--from", "-2", "--to", "2"},
       {"f(X) = SIN(PI*X)\n", "f'(X) = COS(X*PI)*PI\n", "zeri: X = -1, X = 0, X = 1\n"}},
      {{"|x|-1", "--from", "-2", "--to", "2"}, {"f(X) = ABS(X)-1\n", "zeri: X = -1, X = 1\n"}},
      {{"log(x)"}, {"f(X) = LN(X)\n", "zeri: X = 1\n"}},
      {{"0,5*x^2-2"}, {"f(X) = 0.5*X^2-2\n", "zeri: X = -2, X = 2\n", "f'(X) = X\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const CommandOutcome out = study(c.args);
    ASSERT_EQ(out.exitCode, 0) << out.err;
    for (const std::string& line : c.lines)
      EXPECT_NE(out.out.find(line), std::string::npos) << line << "\n" << out.out;
  }
  const CommandOutcome open = study({"(x^2-1/(x-2)"});
  EXPECT_EQ(open.exitCode, 2);
  EXPECT_NE(open.err.find("(position 13)"), std::string::npos) << open.err;
}

TEST(StudyCommand, StandardInputGoesOnPastALineThatCannotBeStudied) {
  // Three lines go in and three must come out, the broken one as an object with an error in its
  // own place. The exit code is still 2, although SIN(X) after it was studied.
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
    // The case is const, so the --png option is added to a copy of its arguments.
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--png", path});
    const CommandOutcome out = study(args);
    ASSERT_EQ(out.exitCode, 0) << out.err;
    IndexedImage image;
    ASSERT_TRUE(readPng(path, image));
    // The image is in memory by now; deleting the file here comes before the size checks, which
    // can leave the test.
    std::remove(path.c_str());
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 480);
    // Pixels are counted by palette index, with rows 0 to 9 apart from the rest. The legend there
    // uses the same colours as the marks, so in a single count it could hide a mark missing from
    // the plot.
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
  // Every other example: the command in its sh block, its report in the
  // text block after it.
  const std::string command = "```sh\ngrafelio study ";
  int examples = 0;
  for (std::size_t at = text.find(command); at != std::string::npos;
       at = text.find(command, at + 1)) {
    const std::size_t end = text.find('\n', at + command.size());
    std::istringstream words(text.substr(at + command.size(), end - at - command.size()));
    std::vector<std::string> args;
    for (std::string w; words >> std::quoted(w);) args.push_back(w);
    if (std::find(args.begin(), args.end(), "--png") != args.end()) continue;
    const std::string opening = "```\n\n```text\n";
    ASSERT_EQ(text.compare(end + 1, opening.size(), opening), 0) << args.front();
    const std::size_t from = end + 1 + opening.size();
    EXPECT_EQ(study(args).out, text.substr(from, text.find("```", from) - from)) << args.front();
    ++examples;
  }
  // LN(X)/(X-1), (X^2-1)/(X-2), SIN(X)+COS(X).
  EXPECT_GE(examples, 3);
}

// --png draws the very graph that F8 shows in the window for the same
// interval (the base view's -10..10).
TEST(StudyCommand, ThePngIsTheGraphF8Shows) {
  const std::string path = temporaryPath("f8.png");
  const CommandOutcome out = study({"(X^2-1)/(X-2)", "--png", path});
  ASSERT_EQ(out.exitCode, 0) << out.err;
  IndexedImage drawn;
  ASSERT_TRUE(readPng(path, drawn));
  std::remove(path.c_str());
  const ScenarioResult result =
      runScenario(startScript("(X^2-1)/(X-2)") + "key F8\nkey F8\nshot graph");
  EXPECT_EQ(shotNamed(result, "graph").image.pixels, drawn.pixels);
}

TEST(StudyCommand, RefusesBadInputWithNothingWritten) {
  const std::string png = temporaryPath("refused.png");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Positions count from 1: 'X+' fails at 3, just past its two characters, and '2X' at 2, on the
  // X. Equal bounds are refused like reversed ones.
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
    // This holds for the unwritable PNG too: the report may not be printed before the picture is
    // known to be written.
    EXPECT_EQ(out.out, "");
    // access returns 0 for a file that exists, so any other value means that the refused command
    // did not create the picture.
    EXPECT_NE(access(png.c_str(), F_OK), 0) << c.message;
  }
}

// Every line of a JSON output read by Python's own JSON parser, after a
// strict UTF-8 decoding: for each line, its "function" and "error" again as
// JSON (ASCII only), or the parser's complaint.
std::string parsedJson(const std::string& output) {
  const char* const kParse =
      "import json, sys\n"
      "for line in sys.stdin.buffer.read().decode('utf-8').splitlines():\n"
      "    value = json.loads(line)\n"
      "    print(json.dumps([value['function'], value.get('error')]))\n";
  const CommandOutcome parsed = runCommand({"/usr/bin/python3", "-c", kParse}, output);
  return parsed.exitCode == 0 ? parsed.out : "not JSON: " + parsed.err;
}

TEST(StudyCommand, EveryJsonLineIsValidJson) {
  struct Case {
    std::string line;
    std::string parsed;  // function and error, ASCII JSON
  };
  std::string eightyEscapes;
  for (int i = 0; i < 80; ++i) eightyEscapes += "\\u00e9";
  std::string accents;
  for (int i = 0; i < 100; ++i) accents += "\u00e9";
  const std::string kNotAccepted = "character not accepted in a function: '";
  const Case cases[] = {
      // Bytes that are no UTF-8 stand for their Latin-1 characters.
      {"\xff\xfeX", R"j(["\u00ff\u00feX", ")j" + kNotAccepted + R"j(\u00ff'"])j"},
      {"X\xe2\x82", R"j(["X\u00e2\u0082", ")j" + kNotAccepted + R"j(\u00e2\u0082'"])j"},
      {"\xed\xa0\x80X",
       R"j(["\u00ed\u00a0\u0080X", ")j" + kNotAccepted + R"j(\u00ed\u00a0\u0080'"])j"},
      {"\xc0\xafX", R"j(["\u00c0\u00afX", ")j" + kNotAccepted + R"j(\u00c0\u00af'"])j"},
      // Control characters, quotes and backslashes are escaped.
      {"\x01X", R"j(["\u0001X", ")j" + kNotAccepted + R"j(\u0001'"])j"},
      {"\"\\", R"j(["\"\\", ")j" + kNotAccepted + R"j(\"'"])j"},
      {"X+", R"j(["X+", "the function 'X+' cannot be read (position 3)"])j"},
      {"", R"j(["", "empty function"])j"},
      {std::string(41, 'X'),
       "[\"" + std::string(41, 'X') + R"j(", "function longer than 40 characters"])j"},
      // A long line is repeated to its first 80 characters, whole ones.
      {accents, "[\"" + eightyEscapes + "\", \"" + kNotAccepted + "\\u00e9'\"]"},
      {std::string(70000, 'X'),
       "[\"" + std::string(80, 'X') + R"j(", "line longer than 65536 characters"])j"},
      {"X^2", R"j(["X^2", null])j"},
      {"LN(X)", R"j(["LN(X)", null])j"},
      {"SIN(X)/X", R"j(["SIN(X)/X", null])j"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 40));
    const CommandOutcome out = study({"--json"}, c.line + "\n");
    EXPECT_EQ(out.exitCode, c.parsed.find("null]") == std::string::npos ? 2 : 0) << out.err;
    EXPECT_EQ(parsedJson(out.out), c.parsed + "\n") << out.out.substr(0, 200);
  }
}

// The range and the period of one JSON line as words: the range's "over",
// the period and its exact text, then for each interval its ends, whether
// they are closed and their exact texts ("none" for null, an infinite end
// "-inf" or "+inf").
std::vector<std::string> rangeWords(const std::string& output) {
  const char* const kFields =
      "import json, sys\n"
      "d = json.loads(sys.stdin.read())\n"
      "w = lambda v: 'none' if v is None else str(v).lower()\n"
      "words = [w(d['range_over']), w(d['period']), w(d['period_exact'])]\n"
      "for r, e in zip(d['range'] or [], d['range_exact'] or []):\n"
      "    words += [w(r['from']) if r['from'] is not None else '-inf',\n"
      "              w(r['to']) if r['to'] is not None else '+inf',\n"
      "              w(r['from_closed']), w(r['to_closed']), w(e['from']), w(e['to'])]\n"
      "print(' '.join(words))\n";
  const CommandOutcome parsed = runCommand({"/usr/bin/python3", "-c", kFields}, output);
  std::vector<std::string> words;
  std::istringstream in(parsed.out);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST(StudyCommand, JsonHasTheRangeAndThePeriodWorkedOutByHand) {
  const double inf = HUGE_VAL, pi = std::acos(-1.0);
  struct Case {
    std::vector<std::string> args;
    const char* over;
    double period;  // NAN: none
    const char* periodExact;
    std::vector<double> ends;         // from, to, ...
    std::vector<const char*> closed;  // "true"/"false" for each end
    std::vector<const char*> exact;   // the exact text of each end
  };
  const Case cases[] = {
      // Max 4-2√3 at 2-√3, min 4+2√3 at 2+√3, -∞ and +∞ on either side of 2.
      {{"(X^2-1)/(X-2)"},
       "domain",
       NAN,
       "none",
       {-inf, 4 - 2 * std::sqrt(3.0), 4 + 2 * std::sqrt(3.0), inf},
       {"false", "true", "true", "false"},
       {"-inf", "4-2*sqrt(3)", "4+2*sqrt(3)", "+inf"}},
      // ±√2 at π/4 + kπ; period 2π.
      {{"SIN(X)+COS(X)"},
       "domain",
       2 * pi,
       "2*pi",
       {-std::sqrt(2.0), std::sqrt(2.0)},
       {"true", "true"},
       {"-sqrt(2)", "sqrt(2)"}},
      {{"TAN(X)"}, "domain", pi, "pi", {-inf, inf}, {"false", "false"}, {"-inf", "+inf"}},
      {{"X*ESP(-X)"},
       "domain",
       NAN,
       "none",
       {-inf, std::exp(-1.0)},
       {"false", "true"},
       {"-inf", "1/e"}},
      {{"X^3-3*X", "--from", "-0.5", "--to", "0.5"},
       "interval",
       NAN,
       "none",
       {-1.375, 1.375},
       {"true", "true"},
       {"-11/8", "11/8"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back("--json");
    const CommandOutcome out = study(args);
    ASSERT_EQ(out.exitCode, 0) << out.err;
    const std::vector<std::string> words = rangeWords(out.out);
    SCOPED_TRACE(c.args.front() + ": " + out.out);
    ASSERT_EQ(words.size(), 3 + 3 * c.ends.size());
    EXPECT_EQ(words[0], c.over);
    if (std::isnan(c.period))
      EXPECT_EQ(words[1], "none");
    else
      EXPECT_NEAR(std::strtod(words[1].c_str(), nullptr), c.period, 1e-9);
    EXPECT_EQ(words[2], c.periodExact);
    for (std::size_t i = 0; i < c.ends.size(); i += 2) {
      const std::size_t at = 3 + 3 * i;
      for (std::size_t k = 0; k < 2; ++k) {
        const double got = std::strtod(words[at + k].c_str(), nullptr);
        if (std::isinf(c.ends[i + k]))
          EXPECT_EQ(got, c.ends[i + k]);
        else
          EXPECT_NEAR(got, c.ends[i + k], 1e-9);
        EXPECT_EQ(words[at + 2 + k], c.closed[i + k]);
        EXPECT_EQ(words[at + 4 + k], c.exact[i + k]);
      }
    }
  }
}

TEST(StudyCommand, ReportsTheRangeAndThePeriod) {
  const std::pair<std::vector<std::string>, std::vector<const char*>> cases[] = {
      {{"(X^2-1)/(X-2)"}, {"\nImmagine          (-∞, 4-2√3 ≈ 0.535898] ∪ [4+2√3 ≈ 7.4641, +∞)\n"}},
      {{"SIN(X)+COS(X)"},
       {"\nImmagine          [-√2 ≈ -1.41421, √2 ≈ 1.41421]\n",
        "\nSimmetria         né pari né dispari\n"
        "Periodo           2π\n",
        "\nNota: la funzione è periodica: i punti sono elencati in [-10, 10]\n"}},
      {{"SIN(X)", "--from", "0", "--to", "1"},
       {"\nImmagine          [0, 0.841471] (nell'intervallo di studio)\n",
        "\nNota: l'immagine è data nell'intervallo di studio: fuori potrebbero esserci altri "
        "punti critici\n"}},
      {{"1/X"}, {"\nImmagine          (-∞, 0) ∪ (0, +∞)\n"}},
      {{"LN(X)"}, {"\nImmagine          ℝ\n"}},
      {{"SIN(1/X)", "--from", "-1", "--to", "1"},
       {"\nImmagine          non determinata\n",
        "\nNota: l'immagine non è determinata: manca un limite o il calcolo simbolico\n"}},
  };
  for (const auto& [args, lines] : cases) {
    const CommandOutcome out = study(args);
    ASSERT_EQ(out.exitCode, 0) << out.err;
    for (const char* line : lines)
      EXPECT_NE(out.out.find(line), std::string::npos) << line << out.out;
  }
  // No period row for a function that has none.
  EXPECT_EQ(study({"X*SIN(X)"}).out.find("Periodo"), std::string::npos);
}

// A line of standard input longer than the bound is refused without being
// held: a line of 1 GiB passes through a pipe while the program stays far
// below that size, its JSON error repeats 80 characters, and the line after
// it is still studied.
TEST(StudyCommand, AVeryLongLineIsRefusedWithoutBeingHeld) {
  const LongLineOutcome run = runWithLongLine({"study", "--json"}, std::size_t{1} << 30, "\nX\n");
  EXPECT_TRUE(run.written);
  EXPECT_EQ(run.outcome.exitCode, 2);
  std::string echoed;
  for (int k = 0; k < 40; ++k) echoed += "X+";
  EXPECT_EQ(parsedJson(run.outcome.out), "[\"" + echoed +
                                             "\", \"line longer than 65536 characters\"]\n"
                                             "[\"X\", null]\n");
  // ru_maxrss is in KiB: the program stays under a tenth of the line.
  EXPECT_LT(run.maxRssKiB, 100 * 1024);
}

// F8's page, narrower than the report, cuts a sign table's rows between
// its items too: never «2:» on one line and its «∄» on the next.
TEST(StudyCommand, TheTextScreenCutsSignTablesBetweenItems) {
  const CommandOutcome out = study({"SIN(X)+COS(X)", "--from", "-7", "--to", "7"});
  ASSERT_EQ(out.exitCode, 0) << out.err;
  for (std::size_t width : {50, 61, 66, 76}) {
    bool seen = false;
    for (const std::string& line : reportPageLines(out.out, width)) {
      if (line.starts_with("Segno di f'")) seen = true;
      if (!seen || line.empty() || line.starts_with("Derivata")) continue;
      EXPECT_LE(line.size(), width) << line;
      EXPECT_NE(line.back(), ':') << width << ": " << line;
      // A point's mark alone at the start (this function has no stretch
      // where f' is 0 throughout).
      const std::string items = line.substr(std::min<std::size_t>(18, line.size()));
      EXPECT_FALSE(items == "0" || items.starts_with("0  ")) << width << ": " << line;
    }
    EXPECT_TRUE(seen);
  }
}

}  // namespace
