// What the study asks of its exact work and what comes back: the numbers it
// found (zeros, extrema, inflections, the domain's ends, values of f there,
// limits), each with how the work can refine it, and their exact forms as
// texts. The work runs apart within kExactTimeMs (platform/bounded_work.h);
// this header and its modules know nothing of GiNaC. Nothing here throws: a
// number not recognised in time has no exact text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expr/expression_tree.h"
#include "study/limits.h"

// An exact number in two spellings: plain ASCII with sqrt() pi e exp()
// log() atan() ^ * / and parentheses ("2-sqrt(3)"), and as the report
// writes it («2-√3»).
struct ExactText {
  std::string text;
  std::string report;
};

// What a point is a zero of, which says how the work refines it: of f, of
// f', of f'', of a part that bounds the domain or makes f lose its value
// (the argument of a root or a logarithm, a denominator), or a number that
// is exact as it stands (the shortest decimal of the double, as 0 for the
// y-intercept).
enum class PointOf { Function, First, Second, Part, Given };

// One number to recognise. A point is refined in arbitrary precision from
// the double (tried first as a zero of what it names, then of f's parts); a
// value is f at the point of an earlier request; a limit is decided again
// by GiNaC's series, its value, or the slope or intercept of the oblique
// line at infinity.
enum class ExactKind { Point, Value, Limit };
enum class LimitPart { Value, Slope, Intercept };
struct ExactRequest {
  ExactKind kind = ExactKind::Point;
  PointOf of = PointOf::Function;  // for a point
  double x = 0;                    // the point, or the limit's value, slope or intercept
  std::size_t point = 0;           // for a value: the index of its point's request
  LimitRequest limit;              // for a limit
  LimitPart part = LimitPart::Value;
  double slope = 0;  // for an intercept: the line's slope
};

// Points of a periodic function as x0 + kT: the requests (points of one
// PointOf) that belong to it.
struct ExactFamily {
  PointOf of = PointOf::Function;
  ExactText family;                  // "pi/4+k*pi", «π/4 + kπ»
  std::vector<std::size_t> members;  // request indices, increasing
};

struct ExactAnswers {
  std::vector<std::optional<ExactText>> values;  // parallel to the requests
  std::vector<ExactFamily> families;
  bool timedOut = false;  // the work began but did not end within its time
};

// Its own time, apart from the symbolic work's, at most kExactTimeMs and
// less where the study has taken long already (exact_study.h), never less
// than kLeastExactTimeMs, so that the study stays near a second.
inline constexpr int kExactTimeMs = 400;
inline constexpr int kLeastExactTimeMs = 100;
// period: the function's smallest period as an exact text in the ASCII
// spelling ("2*pi"), when it is known to be periodic: the points of each
// PointOf are then grouped into families.
ExactAnswers boundedExactValues(const ExpressionTree& tree, const std::vector<ExactRequest>& asked,
                                const std::optional<std::string>& period = std::nullopt,
                                int timeMs = kExactTimeMs);

// The name of the work and the texts that pass: the tree (as the symbolic
// work takes it), the period and one request a line as input; one line an
// answer, then one a family, as output.
inline constexpr std::string_view kExactWork = "exact";
std::string exactWorkInput(const ExpressionTree& tree, const std::vector<ExactRequest>& asked,
                           const std::optional<std::string>& period);
// The requests and the period of exactWorkInput (none where it holds none
// or a line cannot be read).
std::vector<ExactRequest> exactWorkRequests(std::string_view input);
std::optional<std::string> exactWorkPeriod(std::string_view input);
// The work's first line says it began (a build whose worker lacks the work
// answers nothing).
inline constexpr std::string_view kExactBegun = "E\n";
std::string exactAnswerLine(const std::optional<ExactText>& answer);
std::string exactFamilyLine(const ExactFamily& family);
// The answers and families read from the work's output, as far as they came
// whole; false where the output does not open with kExactBegun.
bool readExactAnswers(std::string_view output, ExactAnswers& answers);
