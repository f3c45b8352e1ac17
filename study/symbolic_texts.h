// What the study takes from its symbolic side, and that work run apart
// within its time (bounded work: a process of its own on the desktop, a
// worker in the browser). This header and its module know nothing of
// GiNaC, so that a build without it can ask for the work. Nothing here
// throws: work that does not end in time answers with what it had.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expr/expression_tree.h"
#include "study/limits.h"

// What the study takes from GiNaC: the texts of the first and second
// derivative and what GiNaC tells of f(-X) against f(X).
enum class Symmetry { Unknown, Even, Odd };
struct SymbolicTexts {
  std::optional<std::string> first;
  std::optional<std::string> second;
  Symmetry symmetry = Symmetry::Unknown;
  bool timedOut = false;  // the work did not end within its time
  // The limits asked for, in their order, as far as they came in time (the
  // rest Unknown; limitsTimedOut says so).
  std::vector<LimitAnswer> limits;
  bool limitsTimedOut = false;
  // After the limits: the smallest period, when f is periodic
  // (study/period.h), its value and its exact texts in ASCII ("2*pi") and
  // as the report writes it («2π»); then whether every critical point of f
  // lies in the interval the work was given (study/critical_points.h).
  std::optional<double> period;
  std::string periodText, periodReport;
  bool criticalWithin = false;
  bool periodTimedOut = false;  // these two parts did not come
};

// The interval of the study, which the work needs for criticalWithin.
struct WorkInterval {
  double from = 0, to = 0;
};

// The same work within kSymbolicTime: GiNaC's arithmetic cannot be
// interrupted, and the size caps on expand and normal cannot foresee every
// exact number it builds ((X-9^99)^20 has coefficients of 1900 digits), so
// the work runs apart (platform/bounded_work.h) and is ended when its time
// is up.
// Then, or when no child can be made, the answer has no texts and timedOut.
inline constexpr int kSymbolicTimeMs = 600;
// The work is the derivatives, the symmetry, then the limits asked for
// (study/limits.h), then the period and, where an interval is given, the
// critical points.
SymbolicTexts boundedSymbolicTexts(const ExpressionTree& tree,
                                   const std::vector<LimitRequest>& limits = {},
                                   const std::optional<WorkInterval>& interval = std::nullopt);

// The name the work is registered under, and the texts that pass between
// the study and the work: the tree as input (exact numbers), each part of
// the answer as one line.
inline constexpr std::string_view kSymbolicWork = "symbolic";
std::string symbolicWorkInput(const ExpressionTree& tree,
                              const std::vector<LimitRequest>& limits = {},
                              const std::optional<WorkInterval>& interval = std::nullopt);
// The tree of symbolicWorkInput; an empty tree for a text that is not one.
ExpressionTree symbolicWorkTree(std::string_view input);
// The limits asked for in symbolicWorkInput; none where it asks none or a
// request cannot be read.
std::vector<LimitRequest> symbolicWorkLimits(std::string_view input);
// The interval given in symbolicWorkInput; none where it gives none.
std::optional<WorkInterval> symbolicWorkInterval(std::string_view input);
std::string symbolicPartLine(const std::optional<std::string>& text);
// A part's line read from the front of in (false where the front is not a
// whole such line); text is set where the line carries one.
bool readSymbolicPartLine(std::string_view& in, std::optional<std::string>& text);
// A limit's answer as one line, and its reading from the front of in (false,
// in as it was, where the front is not a whole such line).
std::string symbolicLimitLine(const LimitAnswer& answer);
bool readSymbolicLimitLine(std::string_view& in, LimitAnswer& answer);
// The period's line and the critical points' line, and their readings
// (false, in as it was, where the front is not a whole such line).
std::string symbolicPeriodLine(const SymbolicTexts& texts);
bool readSymbolicPeriodLine(std::string_view& in, SymbolicTexts& texts);
std::string symbolicCriticalLine(bool within);
bool readSymbolicCriticalLine(std::string_view& in, bool& within);
