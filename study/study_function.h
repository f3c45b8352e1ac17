// A function as the study reads it: the guard-free reading of its text,
// where also a variable exponent over a negative base has no value, and the
// parts of it whose zeros are points where it may lose its value or its
// smoothness. Evaluation never fails; it reports a status.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "expr/compiled_tree.h"
#include "expr/expression_tree.h"
#include "expr/natural_domain.h"

// What the zeros of a part mean: the part's own value (a divisor, the
// argument of LN, SQRT or ABS, the base of a power), or its cosine or sine
// (the argument of TAN or COTAN, at whose poles the cosine or sine is 0).
enum class PartZero { Value, Cosine, Sine };

struct CriticalPart {
  ExpressionTree tree;
  PartZero zero = PartZero::Value;
  CompiledTree compiled;  // tree, compiled by studyFunction
};

struct StudyFunction {
  ExpressionTree tree;
  // Bases of powers whose exponent holds X: no value where they are < 0.
  std::vector<ExpressionTree> variableExponentBases;
  std::vector<CriticalPart> parts;
  // tree (keeping the sign of an underflow) and the bases (together),
  // compiled once: the values below come from these.
  CompiledTree compiled;
  CompiledTrees compiledBases;
};

// The tree must have been read without error.
StudyFunction studyFunction(const ExpressionTree& tree);

TreeValue valueAt(const StudyFunction& f, double x);
// The value where it is defined (Overflow counts as no value here).
std::optional<double> definedValue(const StudyFunction& f, double x);
// The same where a step that underflows gives 0, as doubles do.
std::optional<double> roundedValue(const StudyFunction& f, double x);
// The value of a part whose zeros are sought, when it has one.
std::optional<double> partValue(const CriticalPart& part, double x);

// definedValue and partValue at every x of xs at once (out has the size of
// xs): the same answers, faster per point.
void definedValues(const StudyFunction& f, std::span<const double> xs,
                   std::span<std::optional<double>> out);
void partValues(const CriticalPart& part, std::span<const double> xs,
                std::span<std::optional<double>> out);
