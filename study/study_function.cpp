#include "study/study_function.h"

#include <cmath>

StudyFunction studyFunction(const ExpressionTree& tree) {
  StudyFunction f;
  f.tree = tree;
  const std::vector<bool> withX = nodesWithX(tree);
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    const ExpressionNode& node = tree.nodes[i];
    auto addPart = [&](int operand, PartZero zero) {
      if (withX[operand]) f.parts.push_back({subtreeOf(tree, operand), zero});
    };
    if (node.kind == NodeKind::Divide) addPart(node.right, PartZero::Value);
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
  return f;
}

TreeValue valueAt(const StudyFunction& f, double x) {
  for (const ExpressionTree& base : f.variableExponentBases) {
    const TreeValue b = evaluateTree(base, x);
    if (b.status == ValueStatus::Defined && b.value <= 0) return {0, ValueStatus::Undefined};
  }
  return evaluateTree(f.tree, x);
}

std::optional<double> definedValue(const StudyFunction& f, double x) {
  const TreeValue v = valueAt(f, x);
  if (v.status != ValueStatus::Defined) return std::nullopt;
  return v.value;
}

std::optional<double> partValue(const CriticalPart& part, double x) {
  const TreeValue v = evaluateTree(part.tree, x);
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
