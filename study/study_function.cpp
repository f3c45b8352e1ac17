/*
 * Builds a StudyFunction from an expression tree and reads values from it, at one point or over a
 * span of points. studyFunction goes through the nodes once, gathering the operands whose zeros
 * matter and the bases under exponents with X, and compiles them along with the whole tree.
 * Readings of the whole function check those bases before trusting the tree's value; readings of a
 * part skip that check.
 */
#include "study/study_function.h"

#include <cmath>
#include <cstdint>

StudyFunction studyFunction(const ExpressionTree& tree) {
  StudyFunction f;
  f.tree = tree;
  const std::vector<bool> withX = nodesWithX(tree);
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    const ExpressionNode& node = tree.nodes[i];
    // An operand without X is constant, so it has no zeros to look for along the line.
    auto addPart = [&](int operand, PartZero zero) {
      if (!withX[operand]) return;
      f.parts.push_back({subtreeOf(tree, operand), zero, {}});
      f.parts.back().compiled = compileTree(f.parts.back().tree, TreeUnderflow::ToZero);
    };
    if (node.kind == NodeKind::Divide) addPart(node.right, PartZero::Value);
    // X^X records its base twice, as a part and as a base to check. 2^X records 2 only as a base,
    // since addPart drops it.
    if (node.kind == NodeKind::Power) {
      addPart(node.left, PartZero::Value);
      if (withX[node.right]) f.variableExponentBases.push_back(subtreeOf(tree, node.left));
    }
    if (node.kind == NodeKind::Function) {
      switch (node.function) {
        case Function::Ln:
        case Function::Sqrt:
        case Function::Abs:
          addPart(node.left, PartZero::Value);
          break;
        // TAN(2*X) stores 2*X, and partValue then gives cos(2x), which crosses zero at the pole x
        // = π/4.
        case Function::Tan:
          addPart(node.left, PartZero::Cosine);
          break;
        case Function::Cotan:
          addPart(node.left, PartZero::Sine);
          break;
        default:
          break;
      }
    }
  }
  f.compiled = compileTree(tree, TreeUnderflow::KeepsSign);
  f.compiledBases = compileTrees(f.variableExponentBases);
  return f;
}

namespace {

bool baseFails(const StudyFunction& f, double x) {
  return someValueAtMostZero(f.compiledBases, x);
}

}  // namespace

TreeValue valueAt(const StudyFunction& f, double x) {
  // For (-8)^X at x = 2 the tree alone could give 64; the check makes it undefined there too.
  if (baseFails(f, x)) return {0, ValueStatus::Undefined};
  return evaluateCompiledTree(f.compiled, x);
}

std::optional<double> roundedValue(const StudyFunction& f, double x) {
  if (baseFails(f, x)) return std::nullopt;
  // Reads the tree itself, because f.compiled keeps the sign of an underflow instead of giving 0.
  const TreeValue v = evaluateTree(f.tree, x);
  if (v.status != ValueStatus::Defined) return std::nullopt;
  return v.value;
}

std::optional<double> definedValue(const StudyFunction& f, double x) {
  const TreeValue v = valueAt(f, x);
  if (v.status != ValueStatus::Defined) return std::nullopt;
  return v.value;
}

namespace {

std::optional<double> partValueOf(const CriticalPart& part, TreeValue v) {
  if (v.status != ValueStatus::Defined) return std::nullopt;
  switch (part.zero) {
    case PartZero::Value:
      return v.value;
    case PartZero::Cosine:
      return std::cos(v.value);
    case PartZero::Sine:
      return std::sin(v.value);
  }
  return v.value;
}

}  // namespace

std::optional<double> partValue(const CriticalPart& part, double x) {
  return partValueOf(part, evaluateCompiledTree(part.compiled, x));
}

void definedValues(const StudyFunction& f, std::span<const double> xs,
                   std::span<std::optional<double>> out) {
  // Bytes rather than vector<bool>, whose packed bits cannot be viewed as a span.
  std::vector<std::uint8_t> fails(xs.size());
  someValueAtMostZero(f.compiledBases, xs, fails);
  std::vector<TreeValue> values(xs.size());
  evaluateCompiledTree(f.compiled, xs, values);
  for (std::size_t i = 0; i < xs.size(); ++i) {
    // Every slot is either reset or assigned, so nothing left in out from an earlier call
    // survives.
    if (fails[i] || values[i].status != ValueStatus::Defined)
      out[i].reset();
    else
      out[i] = values[i].value;
  }
}

void partValues(const CriticalPart& part, std::span<const double> xs,
                std::span<std::optional<double>> out) {
  std::vector<TreeValue> values(xs.size());
  evaluateCompiledTree(part.compiled, xs, values);
  for (std::size_t i = 0; i < xs.size(); ++i) out[i] = partValueOf(part, values[i]);
}
