// The smallest period of a function, on GiNaC and CLN: a candidate from the
// structure (the periods of its SIN, COS, TAN and COTAN of linear arguments
// and their least common multiple), accepted only when f(x+T) = f(x) to
// kPeriodDigits digits at kPeriodPoints points, then made as small as a
// divisor T/k lets it. No period is an empty optional; nothing here throws.
#pragma once

#include <ginac/ginac.h>

#include <optional>
#include <string>

// The numerical check: f(x+T) and f(x) agree to kPeriodDigits significant
// digits, worked out with kWorkingDigits, at kPeriodPoints points where f
// has a real value, out of at most kPeriodTries points tried.
inline constexpr int kPeriodDigits = 60;
inline constexpr int kWorkingDigits = 80;
inline constexpr int kPeriodPoints = 20;
inline constexpr int kPeriodTries = 60;
// The candidate T from the structure is a multiple of the smallest period;
// T/k is tried for k = 2 .. kLargestDivisor.
inline constexpr int kLargestDivisor = 24;

// The candidate from the structure alone: every X of f inside SIN, COS, TAN
// or COTAN of a*X+b with a a nonzero rational, or a rational multiple of
// pi; periods 2*pi/|a| (SIN, COS) and pi/|a| (TAN, COTAN), and their least
// common multiple where their ratios are rational. No value where an X
// stands outside such an argument, where the ratios are not rational, or
// where f holds no X.
std::optional<GiNaC::ex> structuralPeriod(const GiNaC::ex& f);

// Whether f(x+T) = f(x) by the check above.
bool passesPeriodCheck(const GiNaC::ex& f, const GiNaC::ex& period);

// The smallest period: the structural candidate, when it passes the check,
// divided by the largest k <= kLargestDivisor for which T/k passes too.
std::optional<GiNaC::ex> periodOf(const GiNaC::ex& f);

// A period (a rational, or a rational multiple of pi) as plain ASCII
// ("2*pi", "pi/2", "2*pi/3", "2") and as the report writes it («2π», «π/2»).
struct PeriodTexts {
  std::string text, reportText;
};
std::optional<PeriodTexts> periodTexts(const GiNaC::ex& period);
