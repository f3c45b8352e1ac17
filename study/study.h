// The study of a function ("studio di funzione") on an interval [from, to]:
// domain, parity, intersections, sign, asymptotes, first and second
// derivative with extrema, monotonicity, inflections and concavity. The
// function is read with the program's grammar and evaluated without the
// plotting guards; the derivatives come from GiNaC, the zeros and extrema
// from Boost.Math. studyText fails only for a text it cannot read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct StudyInterval {
  double from = 0, to = 0;
  bool closedFrom = true, closedTo = true;  // whether the ends belong to it
};

struct SignInterval {
  double from = 0, to = 0;
  bool positive = true;
};

struct StudyPoint {
  double x = 0, y = 0;
};

struct Extremum {
  double x = 0, y = 0;
  bool maximum = false;
  bool absolute = false;  // against every other extremum and f(from), f(to)
  bool corner = false;    // where the derivative has no value
};

struct Asymptote {
  double slope = 0, intercept = 0;
};

enum class Parity { Even, Odd, None };

struct StudyResult {
  std::string function;
  double from = 0, to = 0;
  std::vector<StudyInterval> domain;
  Parity parity = Parity::None;
  std::optional<double> yIntercept;
  std::vector<double> zeros;
  std::vector<SignInterval> sign;
  std::vector<double> verticalAsymptotes;
  std::optional<double> horizontalLeft, horizontalRight;
  std::optional<Asymptote> obliqueLeft, obliqueRight;
  std::optional<std::string> derivative, secondDerivative;
  std::vector<Extremum> extrema;
  std::vector<StudyPoint> stationaryNeither;  // f' = 0, no extremum
  std::vector<StudyInterval> increasing, decreasing;
  std::vector<StudyPoint> inflections;
  std::vector<StudyInterval> convex, concave;
  std::vector<std::string> notes;
};

// At most this many points of one kind are listed; a note says so.
inline constexpr std::size_t kMostPoints = 200;

// The study of text (as the function entry stores it) on [from, to], with
// from < to. False with error naming the position when the text cannot be
// read.
bool studyText(const std::string& text, double from, double to, StudyResult& result,
               std::string& error);
