// The range and the period of textbook functions, worked out by hand, and
// the exact pieces they rest on: the real roots Sturm's theorem counts, the
// critical points the interval holds, the period's check and its lines in
// the symbolic work's protocol.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "study/critical_points.h"
#include "study/period.h"
#include "study/study.h"
#include "study/symbolic.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kPi = std::acos(-1.0);

struct Span {
  double from, to;
  bool fromClosed, toClosed;
};

enum class Over { Domain, Interval, None };

struct RangeRow {
  const char* function;
  double from, to;
  Over over;
  std::vector<Span> range;
};

// By hand: the limits at the ends of each piece of the domain, the values
// at the extrema (f' = 0) and at closed ends.
const RangeRow kRanges[] = {
    // f' = (X^2-4X+1)/(X-2)^2: max at 2-√3 of value 4-2√3, min at 2+√3 of
    // 4+2√3; -∞ at both ends of (-∞, 2), +∞ at both of (2, +∞).
    {"(X^2-1)/(X-2)",
     -10,
     10,
     Over::Domain,
     {{-kInf, 4 - 2 * std::sqrt(3.0), false, true}, {4 + 2 * std::sqrt(3.0), kInf, true, false}}},
    {"X^2", -10, 10, Over::Domain, {{0, kInf, true, false}}},
    // The minimum lies at the interval's own end.
    {"X^2", 0, 5, Over::Domain, {{0, kInf, true, false}}},
    {"1/X", -10, 10, Over::Domain, {{-kInf, 0, false, false}, {0, kInf, false, false}}},
    {"ESP(X)", -10, 10, Over::Domain, {{0, kInf, false, false}}},
    // The limits ±π/2 at ±∞ are not attained.
    {"ARCTAN(X)", -10, 10, Over::Domain, {{-kPi / 2, kPi / 2, false, false}}},
    // f' = (1-X^2)/(X^2+1)^2: min -1/2 at -1, max 1/2 at 1.
    {"X/(X^2+1)", -10, 10, Over::Domain, {{-0.5, 0.5, true, true}}},
    // A whole period 2π inside [-7, 7].
    {"SIN(X)", -7, 7, Over::Domain, {{-1, 1, true, true}}},
    // Increasing on [0, 1]: f(0) to f(1).
    {"SIN(X)", 0, 1, Over::Interval, {{0, std::sin(1.0), true, true}}},
    {"TAN(X)", -10, 10, Over::Domain, {{-kInf, kInf, false, false}}},
    // Critical points ±1 outside [-1/2, 1/2]: decreasing there, f(∓1/2) = ±11/8.
    {"X^3-3*X", -0.5, 0.5, Over::Interval, {{-1.375, 1.375, true, true}}},
    {"X^3-3*X", -10, 10, Over::Domain, {{-kInf, kInf, false, false}}},
    {"SQRT(X)", -10, 10, Over::Domain, {{0, kInf, true, false}}},
    {"SQRT(4-X^2)", -10, 10, Over::Domain, {{0, 2, true, true}}},
    {"LN(X)", -10, 10, Over::Domain, {{-kInf, kInf, false, false}}},
    // f' = (1-X)e^(-X): max 1/e at 1; -∞ at -∞, 0 at +∞.
    {"X*ESP(-X)", -10, 10, Over::Domain, {{-kInf, std::exp(-1.0), false, true}}},
    // f' = 1/(3X^(2/3)) has no value at 0 only, inside the interval.
    {"X^(1/3)", -10, 10, Over::Domain, {{-kInf, kInf, false, false}}},
    {"5", -10, 10, Over::Domain, {{5, 5, true, true}}},
    // The limits 0 at ±∞ equal the minimum at 0, which is attained; the
    // maxima 1/e at ±1.
    {"X^2*ESP(0-X^2)", -10, 10, Over::Domain, {{0, std::exp(-1.0), true, true}}},
    // X+1 with a hole at 1: 2 is not attained.
    {"(X^2-1)/(X-1)", -10, 10, Over::Domain, {{-kInf, 2, false, false}, {2, kInf, false, false}}},
    // -1 left of 0, 1 right of it.
    {"ABS(X)/X", -10, 10, Over::Interval, {{-1, -1, true, true}, {1, 1, true, true}}},
    // f' = (1-LN(X))/X^2: max 1/e at e; -∞ at 0, 0 at +∞.
    {"LN(X)/X", -10, 10, Over::Domain, {{-kInf, std::exp(-1.0), false, true}}},
    // A corner: over the interval only, f(±10) = 10.
    {"ABS(X)", -10, 10, Over::Interval, {{0, 10, true, true}}},
    // No limit at 0: no range.
    {"SIN(1/X)", -1, 1, Over::None, {}},
};

bool near(double a, double b) {
  if (std::isinf(a) || std::isinf(b)) return a == b;
  return std::fabs(a - b) <= 1e-9 * std::fmax(1, std::fabs(b));
}

TEST(StudyRange, TextbookFunctionsHaveTheRangesWorkedOutByHand) {
  for (const RangeRow& row : kRanges) {
    StudyResult s;
    std::string error;
    ASSERT_TRUE(studyText(row.function, row.from, row.to, s, error)) << error;
    const std::string name = std::string(row.function) + " on [" + std::to_string(row.from) + ", " +
                             std::to_string(row.to) + "]";
    if (row.over == Over::None) {
      EXPECT_FALSE(s.range) << name;
      continue;
    }
    ASSERT_TRUE(s.range) << name;
    EXPECT_EQ(s.range->over == RangeOver::Domain, row.over == Over::Domain) << name;
    ASSERT_EQ(s.range->intervals.size(), row.range.size()) << name;
    for (std::size_t i = 0; i < row.range.size(); ++i) {
      const RangeInterval& got = s.range->intervals[i];
      const Span& want = row.range[i];
      EXPECT_TRUE(near(got.from.value, want.from)) << name << ": " << got.from.value;
      EXPECT_TRUE(near(got.to.value, want.to)) << name << ": " << got.to.value;
      EXPECT_EQ(got.from.closed, want.fromClosed) << name << " piece " << i;
      EXPECT_EQ(got.to.closed, want.toClosed) << name << " piece " << i;
    }
  }
}

TEST(StudyRange, EachEndSaysWhichNumberOfTheStudyItIs) {
  StudyResult s;
  std::string error;
  ASSERT_TRUE(studyText("(X^2-1)/(X-2)", -10, 10, s, error)) << error;
  ASSERT_TRUE(s.range);
  ASSERT_EQ(s.range->intervals.size(), 2u);
  const RangeEnd& low = s.range->intervals[0].from;
  EXPECT_EQ(low.source, RangeSource::Infinity);
  ASSERT_TRUE(low.exact);
  EXPECT_EQ(low.exact->text, "-inf");
  const RangeEnd& maximum = s.range->intervals[0].to;
  ASSERT_EQ(maximum.source, RangeSource::Extremum);
  ASSERT_LT(maximum.index, s.extrema.size());
  EXPECT_TRUE(s.extrema[maximum.index].maximum);
  // Its exact form is the maximum's, 4-2√3.
  ASSERT_TRUE(maximum.exact);
  EXPECT_EQ(maximum.exact->text, "4-2*sqrt(3)");
  // ARCTAN: the ends are the limits at ±∞.
  ASSERT_TRUE(studyText("ARCTAN(X)", -10, 10, s, error)) << error;
  ASSERT_TRUE(s.range);
  const RangeEnd& top = s.range->intervals[0].to;
  ASSERT_EQ(top.source, RangeSource::Limit);
  EXPECT_EQ(s.limits[top.index].place, LimitPlace::PlusInfinity);
  // SIN on [0, 1]: f at the interval's right end.
  ASSERT_TRUE(studyText("SIN(X)", 0, 1, s, error)) << error;
  ASSERT_TRUE(s.range);
  EXPECT_EQ(s.range->intervals[0].to.source, RangeSource::Value);
  EXPECT_EQ(s.range->intervals[0].to.at, 1);
}

TEST(StudyRange, NotesSayOverWhatTheRangeIsGiven) {
  StudyResult s;
  std::string error;
  ASSERT_TRUE(studyText("X^3-3*X", -0.5, 0.5, s, error)) << error;
  EXPECT_NE(std::find(s.notes.begin(), s.notes.end(),
                      "l'immagine è data nell'intervallo di studio: fuori potrebbero esserci "
                      "altri punti critici"),
            s.notes.end());
  ASSERT_TRUE(studyText("SIN(1/X)", -1, 1, s, error)) << error;
  EXPECT_NE(std::find(s.notes.begin(), s.notes.end(),
                      "l'immagine non è determinata: manca un limite o il calcolo simbolico"),
            s.notes.end());
  // A corner at each of the 255 zeros of SIN(50*X) in [-8, 8]: more extrema
  // than the study lists.
  ASSERT_TRUE(studyText("ABS(SIN(50*X))", -8, 8, s, error)) << error;
  EXPECT_FALSE(s.range);
  EXPECT_NE(std::find(s.notes.begin(), s.notes.end(),
                      "l'immagine non è determinata: non tutti i punti critici sono noti"),
            s.notes.end());
  ASSERT_TRUE(studyText("SIN(X)+COS(X)", -10, 10, s, error)) << error;
  EXPECT_NE(std::find(s.notes.begin(), s.notes.end(),
                      "la funzione è periodica: i punti sono elencati in [-10, 10]"),
            s.notes.end());
}

struct PeriodRow {
  const char* function;
  double period;  // NAN: not periodic
  const char* text;
  const char* report;
};

// By hand: the periods of the parts and their least common multiple, then
// the smallest that still fits (COS(X)^2 = (1+COS(2X))/2).
const PeriodRow kPeriods[] = {
    {"SIN(X)+COS(X)", 2 * kPi, "2*pi", "2π"},
    {"TAN(X)", kPi, "pi", "π"},
    {"COS(X)^2", kPi, "pi", "π"},
    {"SIN(2*X)", kPi, "pi", "π"},
    {"SIN(X)^2+COS(X)", 2 * kPi, "2*pi", "2π"},
    {"SIN(X/3)", 6 * kPi, "6*pi", "6π"},
    {"ABS(SIN(X))", kPi, "pi", "π"},
    {"SIN(X)*COS(X)", kPi, "pi", "π"},
    {"ESP(SIN(X))", 2 * kPi, "2*pi", "2π"},
    {"COTAN(3*X)", kPi / 3, "pi/3", "π/3"},
    // 3π and 4π: 12π.
    {"SIN(2*X/3)+COS(X/2)", 12 * kPi, "12*pi", "12π"},
    {"SIN(PI*X)", 2, "2", "2"},
    {"SIN(X-1)^3", 2 * kPi, "2*pi", "2π"},
    {"X*SIN(X)", NAN, "", ""},
    {"SIN(X^2)", NAN, "", ""},
    {"SIN(X)+SIN(PI*X)", NAN, "", ""},
    {"SIN(X)+X", NAN, "", ""},
    {"ESP(X)", NAN, "", ""},
    {"5", NAN, "", ""},
};

TEST(StudyPeriod, TheSmallestPeriodOfEachTextbookFunction) {
  for (const PeriodRow& row : kPeriods) {
    const TreeReading read = readExpressionTree(row.function);
    ASSERT_FALSE(read.syntaxError) << row.function;
    const SymbolicTexts texts = symbolicTexts(read.tree);
    if (std::isnan(row.period)) {
      EXPECT_FALSE(texts.period) << row.function;
      continue;
    }
    ASSERT_TRUE(texts.period) << row.function;
    EXPECT_NEAR(*texts.period, row.period, 1e-12) << row.function;
    EXPECT_EQ(texts.periodText, row.text) << row.function;
    EXPECT_EQ(texts.periodReport, row.report) << row.function;
  }
}

TEST(StudyPeriod, TheCheckRefusesWhatIsNoPeriod) {
  const GiNaC::realsymbol& x = symbolX();
  // SIN(X)^2+COS(X): 2π is a period, π is not (COS changes sign).
  const GiNaC::ex f = GiNaC::pow(GiNaC::sin(x), 2) + GiNaC::cos(x);
  EXPECT_TRUE(passesPeriodCheck(f, 2 * GiNaC::Pi));
  EXPECT_FALSE(passesPeriodCheck(f, GiNaC::Pi));
  // 2π·(1 + 10^-50) agrees to 50 digits only.
  EXPECT_FALSE(passesPeriodCheck(
      GiNaC::sin(x), 2 * GiNaC::Pi * (1 + GiNaC::numeric(1) / GiNaC::numeric(10).power(50))));
  // LN(SIN(X)) has values on half of each period only: still 2π.
  const GiNaC::ex partial = GiNaC::log(GiNaC::sin(x));
  EXPECT_TRUE(passesPeriodCheck(partial, 2 * GiNaC::Pi));
  ASSERT_TRUE(periodOf(partial));
  EXPECT_TRUE(periodOf(partial)->is_equal(2 * GiNaC::Pi));
}

struct RootRow {
  const char* polynomial;
  double from, to;
  int within, total;
};

// By hand: the distinct real roots, each counted once.
const RootRow kRoots[] = {
    {"X^2-2", -2, 2, 2, 2},
    {"X^2-2", 0, 2, 1, 2},
    {"X^2+1", -10, 10, 0, 0},
    {"(X-1)^2*(X+3)", 0, 5, 1, 2},
    {"(X-1)^2*(X+3)", -3, 1, 2, 2},  // both roots at the ends
    {"X-1", 1, 2, 1, 1},
    {"X-2", 1, 2, 1, 1},
    {"X^3-3*X", -0.5, 0.5, 1, 3},
    {"X^4-5*X^2+4", -1.5, 1.5, 2, 4},
    {"X^2-4*X+1", 0, 1, 1, 2},
};

TEST(CriticalPoints, SturmCountsTheRealRootsInTheInterval) {
  for (const RootRow& row : kRoots) {
    const TreeReading read = readExpressionTree(row.polynomial);
    const std::optional<GiNaC::ex> p = ginacExpression(read.tree);
    ASSERT_TRUE(p) << row.polynomial;
    const RootCount count = realRootCount(*p, exactNumber(row.from), exactNumber(row.to));
    EXPECT_EQ(count.within, row.within) << row.polynomial << " on " << row.from;
    EXPECT_EQ(count.total, row.total) << row.polynomial;
  }
}

struct CriticalRow {
  const char* function;
  double from, to;
  bool within;
};

const CriticalRow kCritical[] = {
    {"X^2*ESP(X)", -3, 1, true},  // f' = X(X+2)e^X
    {"X^2*ESP(X)", -1, 1, false},
    {"X/(X^2+1)", -1, 1, true},
    {"X/(X^2+1)", -0.5, 2, false},
    {"1/X", 1, 5, false},  // 0, where f' has no value, lies outside
    {"1/X", -1, 5, true},
    {"SQRT(X)", 0, 1, true},
    {"ARCTAN(X)", 5, 6, true},  // f' = 1/(X^2+1) never vanishes
    {"ABS(X)", -1, 1, false},
    {"SIN(X)", -10, 10, false},
    {"LN(X)/X", -10, 10, true},  // f' = (1-LN(X))/X^2: e
    {"LN(X)/X", -10, 2.7, false},
    // f' = X*(2*LN(X)+1): 0 (outside the domain, counted all the same) and
    // e^(-1/2) = 0.6065...
    {"X^2*LN(X)", -1, 1, true},
    {"X^2*LN(X)", -1, 0.6, false},
    {"X^2*LN(X)", 0.5, 1, false},
    {"LN(X)^2", -1, 1, true},  // f' = 2*LN(X)/X: 1
    {"SIN(LN(X))", 0, 100, false},
};

TEST(CriticalPoints, TheIntervalHoldsEveryCriticalPointOnlyWhereThatIsShown) {
  for (const CriticalRow& row : kCritical) {
    const std::optional<GiNaC::ex> f = ginacExpression(readExpressionTree(row.function).tree);
    ASSERT_TRUE(f) << row.function;
    EXPECT_EQ(criticalPointsWithin(*f, exactNumber(row.from), exactNumber(row.to)), row.within)
        << row.function << " on [" << row.from << ", " << row.to << "]";
  }
}

TEST(SymbolicProtocol, ThePeriodAndTheIntervalTravelWithTheWork) {
  const ExpressionTree tree = readExpressionTree("SIN(X)^2+X^0").tree;
  const std::vector<LimitRequest> limits{{LimitPlace::PlusInfinity, 0, 0, true}};
  // An input without the interval reads as before.
  const std::string old = symbolicWorkInput(tree, limits);
  EXPECT_FALSE(symbolicWorkInterval(old));
  const std::string input = symbolicWorkInput(tree, limits, WorkInterval{-0.1, 7.25});
  EXPECT_EQ(input.rfind(old, 0), 0u);
  ASSERT_TRUE(symbolicWorkInterval(input));
  EXPECT_EQ(symbolicWorkInterval(input)->from, -0.1);
  EXPECT_EQ(symbolicWorkInterval(input)->to, 7.25);
  EXPECT_EQ(symbolicWorkLimits(input).size(), 1u);
  EXPECT_EQ(symbolicWorkTree(input).nodes.size(), tree.nodes.size());
  SymbolicTexts sent;
  sent.period = 2 * kPi;
  sent.periodText = "2*pi";
  sent.periodReport = "2π";
  const std::string line = symbolicPeriodLine(sent) + symbolicCriticalLine(true);
  std::string_view in = line;
  SymbolicTexts read;
  bool within = false;
  ASSERT_TRUE(readSymbolicPeriodLine(in, read));
  ASSERT_TRUE(readSymbolicCriticalLine(in, within));
  EXPECT_TRUE(in.empty());
  EXPECT_EQ(read.period, sent.period);
  EXPECT_EQ(read.periodText, "2*pi");
  EXPECT_EQ(read.periodReport, "2π");
  EXPECT_TRUE(within);
  std::string_view none = "0\n";
  read = {};
  ASSERT_TRUE(readSymbolicPeriodLine(none, read));
  EXPECT_FALSE(read.period);
  for (const char* bad : {"1", "1\t\t\n", "10x1p+1\tpi\n", "2\n"}) {
    std::string_view cut = bad;
    EXPECT_FALSE(readSymbolicPeriodLine(cut, read)) << bad;
    EXPECT_EQ(cut, bad);
  }
}

TEST(SymbolicProtocol, TheBoundedWorkAnswersAsTheWorkHere) {
  for (const char* function : {"COS(X)^2", "X/(X^2+1)", "X^2*ESP(X)"}) {
    const ExpressionTree tree = readExpressionTree(function).tree;
    const WorkInterval interval{-3, 1};
    const SymbolicTexts bounded = boundedSymbolicTexts(tree, {}, interval);
    const SymbolicTexts here = symbolicTexts(tree, {}, interval);
    EXPECT_FALSE(bounded.periodTimedOut) << function;
    EXPECT_EQ(bounded.period, here.period) << function;
    EXPECT_EQ(bounded.periodText, here.periodText) << function;
    EXPECT_EQ(bounded.criticalWithin, here.criticalWithin) << function;
  }
}

}  // namespace
