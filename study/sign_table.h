// The sign tables of f' and f'' as students draw them: the points in order
// (the ends, where the derivative is 0, where it has no value, the holes of
// the domain) and the sign between each two, built from the study's
// intervals, and the table as rows of the report. Nothing here fails: a
// study without the derivative or its intervals gives an empty table.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "study/study.h"

// What stands under a point: nothing (an end of the interval, or a point
// where the derivative has a value other than 0), 0, or ∄.
enum class SignMark { Plain, Zero, NoValue };
// What stands between two points: a sign, 0 on a stretch where the
// derivative is 0 throughout, or the hatching of a part outside the domain.
enum class SignBetween { Plus, Minus, Zero, Outside };

struct SignPoint {
  double x = 0;
  SignMark mark = SignMark::Plain;
};

// points.size() == signs.size() + 1, or both empty.
struct SignTable {
  std::vector<SignPoint> points;
  std::vector<SignBetween> signs;
};

// The table of f' from increasing/decreasing, of f'' from convex/concave.
SignTable firstDerivativeSigns(const StudyResult& s);
SignTable secondDerivativeSigns(const StudyResult& s);

// At most this many points are written; a longer table is cut there, with a
// note of how many it has.
inline constexpr std::size_t kMostTablePoints = 16;

// The table as report rows of at most width columns (characters, not
// bytes): heading padded to headingWidth, then the items two blanks apart,
// each further row indented to the items. point writes a point's number
// (its decimal, or an exact form where the study has one). No rows for an
// empty table.
using PointText = std::function<std::string(double)>;
std::vector<std::string> signTableRows(const SignTable& table, const std::string& heading,
                                       std::size_t headingWidth, std::size_t width,
                                       const PointText& point);
