// The sign tables of f' and f'' as grafelio study prints them: the points
// and signs worked out by hand from the derivatives (2±√3 for
// (X^2-1)/(X-2), e and e^(3/2) for LN(X)/X, π/4 + kπ and -π/4 + kπ for
// SIN(X)+COS(X)), the marks where the derivative is 0 or has none, the part
// outside the domain, and the rows' width.
#include "study/sign_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/run_command.h"

namespace {

struct TableCase {
  std::vector<std::string> args;  // function and interval
  std::string first, second;      // the rows, joined by "\n"
};

// The rows of a table: its heading's line and the lines after it that go
// on with its items (indented, then a sign or a number).
std::string tableRows(const std::string& report, const std::string& heading) {
  const std::string indent(18, ' ');
  std::istringstream in(report);
  std::string line, rows;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.starts_with(heading + " ")) {
      rows = line, inside = true;
    } else if (inside && line.starts_with(indent) && line.size() > 18 && line[18] != ' ') {
      rows += "\n" + line;
    } else {
      inside = false;
    }
  }
  return rows;
}

// Columns of a UTF-8 line.
std::size_t columns(const std::string& line) {
  return static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

TEST(SignTable, TheStudyCommandPrintsTheTablesAsStudentsDrawThem) {
  const TableCase cases[] = {
      {{"(X^2-1)/(X-2)"},
       "Segno di f'       -10  +  2-√3: 0  -  2: ∄  -  2+√3: 0  +  10",
       "Segno di f''      -10  -  2: ∄  +  10"},
      {{"LN(X)/X"},
       "Segno di f'       0: ∄  +  e: 0  -  10",
       "Segno di f''      0: ∄  -  e^(3/2): 0  +  10"},
      {{"SIN(X)+COS(X)", "--from", "-7", "--to", "7"},
       "Segno di f'       -7  +  -7π/4: 0  -  -3π/4: 0  +  π/4: 0  -  5π/4: 0  +  7",
       "Segno di f''      -7  -  -5π/4: 0  +  -π/4: 0  -  3π/4: 0  +  7π/4: 0  -  7"},
      // Corners: f' has no value at ±2, nor has f''.
      {{"ABS(X^2-4)"},
       "Segno di f'       -10  -  -2: ∄  +  0: 0  -  2: ∄  +  10",
       "Segno di f''      -10  +  -2: ∄  -  2: ∄  +  10"},
      // A stationary point without a change of sign.
      {{"X^3"}, "Segno di f'       -10  +  0: 0  +  10", "Segno di f''      -10  -  0: 0  +  10"},
      // A closed end of the domain where f' is infinite.
      {{"SQRT(X)"}, "Segno di f'       0: ∄  +  10", "Segno di f''      0: ∄  -  10"},
      {{"3"}, "Segno di f'       -10  0  10", "Segno di f''      -10  0  10"},
      // The ends of the interval are unmarked, though f'(0) = 0.
      {{"X^2", "--from", "0", "--to", "3"},
       "Segno di f'       0  +  3",
       "Segno di f''      0  +  3"},
      // (-2, 2) is outside the domain.
      {{"SQRT(X^2-4)"},
       "Segno di f'       -10  -  -2: ∄  ///  2: ∄  +  10",
       "Segno di f''      -10  -  -2: ∄  ///  2: ∄  -  10"},
      // A constant stretch between two corners.
      {{"ABS(X-1)+ABS(X+1)"},
       "Segno di f'       -10  -  -1: ∄  0  1: ∄  +  10",
       "Segno di f''      -10  0  -1: ∄  0  1: ∄  0  10"},
      // A vertical tangent: f' infinite at 0, no change of sign.
      {{"X^(1/3)"},
       "Segno di f'       -10  +  0: ∄  +  10",
       "Segno di f''      -10  +  0: ∄  -  10"},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.args.front());
    std::vector<std::string> args = {"study"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandOutcome out = runGrafelio(args);
    ASSERT_EQ(out.exitCode, 0) << out.err;
    EXPECT_EQ(tableRows(out.out, "Segno di f'"), c.first);
    EXPECT_EQ(tableRows(out.out, "Segno di f''"), c.second);
  }
}

// SIN(X) on [-100, 100]: f' = COS(X) has 64 zeros ((k + 1/2)π for k = -32
// ... 31), f'' = -SIN(X) 63 (kπ for |k| <= 31); with the ends, 66 and 65
// points, of which 16 are written.
TEST(SignTable, ALongTableStopsWithANote) {
  const CommandOutcome out = runGrafelio({"study", "SIN(X)", "--from", "-100", "--to", "100"});
  ASSERT_EQ(out.exitCode, 0) << out.err;
  const struct {
    const char* heading;
    const char* note;
  } tables[] = {{"Segno di f'", "... (primi 16 punti su 66)"},
                {"Segno di f''", "... (primi 16 punti su 65)"}};
  for (const auto& t : tables) {
    SCOPED_TRACE(t.heading);
    const std::string rows = tableRows(out.out, t.heading);
    ASSERT_TRUE(rows.ends_with(t.note)) << rows;
    std::istringstream in(rows);
    std::string line;
    std::size_t count = 0, points = 0;
    while (std::getline(in, line)) {
      EXPECT_LE(columns(line), 78u) << line;
      for (std::size_t at = line.find(": 0"); at != std::string::npos;
           at = line.find(": 0", at + 1))
        ++points;
      ++count;
    }
    EXPECT_GE(count, 3u);
    EXPECT_LE(count, 6u);
    // -100 and 15 zeros.
    EXPECT_EQ(points, 15u) << rows;
  }
}

std::string decimal(double x) {
  std::ostringstream text;
  text << x;
  return text.str();
}

// A study made by hand: f' = X^2+1 is positive throughout, the intervals
// split at 0 and at the hole 5 of the domain.
StudyResult handMadeStudy() {
  StudyResult s;
  s.from = -10, s.to = 10;
  s.domain = {{-10, 5, true, false}, {5, 10, false, true}};
  s.derivative = "X^2+1";
  s.increasing = {{-10, 0}, {0, 5, true, false}, {5, 10, false, true}};
  return s;
}

TEST(SignTable, APointBetweenEqualSignsWithoutAMarkIsLeftOut) {
  const SignTable t = firstDerivativeSigns(handMadeStudy());
  ASSERT_EQ(t.points.size(), 3u);
  EXPECT_EQ(t.points[1].x, 5);
  EXPECT_EQ(t.points[1].mark, SignMark::NoValue);
  EXPECT_EQ(t.signs, (std::vector<SignBetween>{SignBetween::Plus, SignBetween::Plus}));
  EXPECT_EQ(signTableRows(t, "Segno di f'", 18, 78, decimal),
            std::vector<std::string>{"Segno di f'       -10  +  5: ∄  +  10"});
}

// Rows are cut between items, never within one («0.5: 0»), each further
// row under the items; at kMostTablePoints points the table stops.
TEST(SignTable, RowsAreCutBetweenItems) {
  SignTable t;
  for (std::size_t i = 0; i < kMostTablePoints + 4; ++i) {
    t.points.push_back({i + 0.5, i == 0 ? SignMark::Plain : SignMark::Zero});
    if (i > 0) t.signs.push_back(i % 2 ? SignBetween::Plus : SignBetween::Minus);
  }
  const std::vector<std::string> rows = signTableRows(t, "Segno di f''", 18, 46, decimal);
  ASSERT_GE(rows.size(), 3u);
  std::string joined;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_LE(columns(rows[i]), 46u) << rows[i];
    if (i > 0) {
      EXPECT_EQ(rows[i].substr(0, 18), std::string(18, ' '));
      EXPECT_NE(rows[i][18], ' ') << rows[i];
    }
    EXPECT_NE(rows[i].back(), ':') << rows[i];
    joined += (i > 0 ? "  " : "") + rows[i].substr(18);
  }
  EXPECT_EQ(rows[0].substr(0, 18), "Segno di f''      ");
  EXPECT_TRUE(joined.starts_with("0.5  +  1.5: 0  -  2.5: 0  +  3.5: 0")) << joined;
  EXPECT_TRUE(joined.ends_with("15.5: 0  ... (primi 16 punti su 20)")) << joined;
}

}  // namespace
