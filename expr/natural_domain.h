// The natural domain of a function over the real line, read from its
// expression tree: the conditions on the arguments of SQRT, LN, TAN and
// COTAN, on the bases of powers and on divisors, their ends found by
// sampling the line and refined with Boost.Math. Nothing here fails: a
// domain with infinitely many gaps is given within the interval asked for.
#pragma once

#include <cstddef>
#include <vector>

#include "expr/compiled_tree.h"
#include "expr/expression_tree.h"

// What a part of the function must satisfy for it to have a value: part >= 0
// (SQRT, a base under a power with an even root), part > 0 (LN, a base under
// a power with X in its exponent or a negative even-root power), part != 0
// (a divisor, a base under a negative power), cos(part) != 0 (TAN),
// sin(part) != 0 (COTAN).
enum class ConditionKind { NonNegative, Positive, NonZero, CosineNonZero, SineNonZero };

struct DomainCondition {
  ExpressionTree part;
  ConditionKind kind = ConditionKind::NonZero;
  // The bases of the part's own powers with X in the exponent: the part has
  // no value where one is <= 0.
  std::vector<ExpressionTree> variableExponentBases;
  // part and the bases compiled, by domainReading: the values come from these.
  CompiledTree compiled;
  CompiledTrees compiledBases;
};

// A function as the natural domain reads it. Its value is the guard-free
// value of expr/expression_tree.h, except that a power with X in the
// exponent has no value where its base is <= 0 (X^X has the domain X > 0;
// the evaluator's 0^0 = 0 and its signed roots of negative bases are rules
// of the program's plotting, not of the real function).
struct DomainReading {
  ExpressionTree tree;
  std::vector<DomainCondition> conditions;  // only parts that hold X
  std::vector<ExpressionTree> variableExponentBases;
  bool constantFails = false;  // a part without X has no value: no domain at all
  // tree and the bases compiled, by domainReading.
  CompiledTree compiled;
  CompiledTrees compiledBases;
};

// The tree must have been read without error.
DomainReading domainReading(const ExpressionTree& tree);

// The value at x by the rules above.
TreeValue naturalValue(const DomainReading& f, double x);
// Whether f has a value at x (one too large for a double counts).
bool hasNaturalValue(const DomainReading& f, double x);

// One interval of the domain; from is -infinity or to is +infinity where it
// reaches them (then the end is open). A single point is [c, c].
struct DomainInterval {
  double from = 0, to = 0;
  bool fromClosed = false, toClosed = false;
};

struct NaturalDomain {
  std::vector<DomainInterval> intervals;  // increasing, disjoint, not touching
  // The domain has infinitely many gaps (TAN(X), LN(SIN(X))): the intervals
  // are those within the interval asked for, clipped to it.
  bool withinInterval = false;
};

// A condition whose part holds a periodic function is taken as having
// infinitely many gaps past this many ends on the line.
inline constexpr std::size_t kPeriodicEnds = 40;
// Any domain with more ends than this is given within the interval.
inline constexpr std::size_t kMostDomainEnds = 400;
// The line is sampled at kNearSamples + 1 even points on [-kNearLine,
// kNearLine], kIntervalSamples + 1 on [from, to], and at kPerDecade points
// per decade of |x| from kNearLine to 10^15.
inline constexpr double kNearLine = 100;
inline constexpr int kNearSamples = 8000;
inline constexpr int kIntervalSamples = 20000;
inline constexpr int kPerDecade = 100;
inline constexpr int kLastDecade = 15;

// The natural domain of f; from < to is the study's interval, sampled more
// finely, and the one the domain is clipped to when it has too many gaps.
NaturalDomain naturalDomain(const DomainReading& f, double from, double to);

// The domain's intervals within [from, to]; an end of [from, to] belongs to
// an interval when f has a value there.
std::vector<DomainInterval> clippedDomain(const DomainReading& f, const NaturalDomain& domain,
                                          double from, double to);

// Whether x lies in the domain (within the precision its ends have).
bool inDomain(const NaturalDomain& domain, double x);

// The subtree of node i as a tree of its own (the nodes of a subtree stand
// together in post-order, ending with it).
ExpressionTree subtreeOf(const ExpressionTree& tree, int i);
