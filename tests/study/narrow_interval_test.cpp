// The study on intervals narrower than the distance at which two points
// are one elsewhere (1e-9 of their size): polynomials whose zeros, signs,
// monotonicity, concavity, extrema and inflections are worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "study/study.h"

namespace {

struct Piece {
  double from, to;
  int sign;  // +1 positive (rising, convex), -1 negative (falling, concave)
};

struct NarrowRow {
  const char* function;
  double from, to;
  std::vector<double> zeros;
  std::vector<Piece> sign;
  std::vector<Piece> monotonicity;
  std::vector<Piece> concavity;
  std::vector<double> extrema;      // their x
  std::vector<double> inflections;  // their x
};

// The pieces of two lists of intervals, in order: those of up with +1, of
// down with -1.
std::vector<Piece> pieces(const std::vector<StudyInterval>& up,
                          const std::vector<StudyInterval>& down) {
  std::vector<Piece> all;
  for (const StudyInterval& i : up) all.push_back({i.from, i.to, 1});
  for (const StudyInterval& i : down) all.push_back({i.from, i.to, -1});
  std::sort(all.begin(), all.end(), [](const Piece& a, const Piece& b) { return a.from < b.from; });
  return all;
}

void expectPoints(const std::vector<double>& actual, const std::vector<double>& expected,
                  double tolerance, const char* what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " " << i;
}

void expectPieces(const std::vector<Piece>& actual, const std::vector<Piece>& expected,
                  double tolerance, const char* what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(actual[i].from, expected[i].from, tolerance) << what << " " << i;
    EXPECT_NEAR(actual[i].to, expected[i].to, tolerance) << what << " " << i;
    EXPECT_EQ(actual[i].sign, expected[i].sign) << what << " " << i;
  }
}

// X^3 and (X-2)^3 rise through a horizontal inflection; X^2 has its
// minimum at 0; (X-1)*(X-1.0000000005) has two zeros 5e-10 apart and its
// minimum halfway between them. Each interval is at most 7e-10 wide, so
// every point in it is within 1e-9 of every other.
const double kA = 1.0000000005, kMiddle = 1.00000000025;
const NarrowRow kRows[] = {
    {"X^3",
     -1e-9,
     1e-9,
     {0},
     {{-1e-9, 0, -1}, {0, 1e-9, 1}},
     {{-1e-9, 0, 1}, {0, 1e-9, 1}},
     {{-1e-9, 0, -1}, {0, 1e-9, 1}},
     {},
     {0}},
    {"(X-2)^3",
     1.9999999999,
     2.0000000001,
     {2},
     {{1.9999999999, 2, -1}, {2, 2.0000000001, 1}},
     {{1.9999999999, 2, 1}, {2, 2.0000000001, 1}},
     {{1.9999999999, 2, -1}, {2, 2.0000000001, 1}},
     {},
     {2}},
    {"X^2",
     -1e-10,
     1e-10,
     {0},
     {{-1e-10, 0, 1}, {0, 1e-10, 1}},
     {{-1e-10, 0, -1}, {0, 1e-10, 1}},
     {{-1e-10, 1e-10, 1}},
     {0},
     {}},
    {"(X-1)*(X-1.0000000005)",
     0.9999999999,
     1.0000000006,
     {1, kA},
     {{0.9999999999, 1, 1}, {1, kA, -1}, {kA, 1.0000000006, 1}},
     {{0.9999999999, kMiddle, -1}, {kMiddle, 1.0000000006, 1}},
     {{0.9999999999, 1.0000000006, 1}},
     {kMiddle},
     {}},
};

TEST(StudyNarrowInterval, PointsCloserThanElsewhereStayApart) {
  for (const NarrowRow& row : kRows) {
    SCOPED_TRACE(std::string(row.function) + " on [" + std::to_string(row.from) + ", " +
                 std::to_string(row.to) + "]");
    StudyResult s;
    std::string error;
    ASSERT_TRUE(studyText(row.function, row.from, row.to, s, error)) << error;
    const double tolerance = 1e-3 * (row.to - row.from);
    expectPoints(s.zeros, row.zeros, tolerance, "zeros");
    std::vector<Piece> sign;
    for (const SignInterval& i : s.sign) sign.push_back({i.from, i.to, i.positive ? 1 : -1});
    expectPieces(sign, row.sign, tolerance, "sign");
    expectPieces(pieces(s.increasing, s.decreasing), row.monotonicity, tolerance, "monotonicity");
    expectPieces(pieces(s.convex, s.concave), row.concavity, tolerance, "concavity");
    std::vector<double> extrema, inflections;
    for (const Extremum& e : s.extrema) extrema.push_back(e.x);
    for (const StudyPoint& p : s.inflections) inflections.push_back(p.x);
    expectPoints(extrema, row.extrema, tolerance, "extrema");
    expectPoints(inflections, row.inflections, tolerance, "inflections");
    EXPECT_TRUE(s.notes.empty());
  }
}

}  // namespace
