// What the study's derivative tests ask of a derivative's text, shared by
// the tests of the teacher's form and of the study's texts: its value where
// it has one, and the readability rules (it reads without error and without
// a signed base, no decimal point where the function has none, no sum with
// a fraction of X among its top-level terms). Failures are gtest
// expectations.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "expr/expression_tree.h"

inline std::optional<double> valueAt(const ExpressionTree& tree, double x) {
  const TreeValue v = evaluateTree(tree, x);
  if (v.status != ValueStatus::Defined || !std::isfinite(v.value)) return std::nullopt;
  return v.value;
}

// Whether node i, within its product (down through * and /), divides by
// something with X.
inline bool dividesByX(const ExpressionTree& tree, const std::vector<bool>& hasX, int i) {
  const ExpressionNode& n = tree.nodes[static_cast<std::size_t>(i)];
  if (n.kind == NodeKind::Divide && hasX[static_cast<std::size_t>(n.right)]) return true;
  if (n.kind == NodeKind::Multiply || n.kind == NodeKind::Divide)
    return dividesByX(tree, hasX, n.left) ||
           (n.kind == NodeKind::Multiply && dividesByX(tree, hasX, n.right));
  return false;
}

// Whether a term of the top-level sum is a fraction with X below.
inline bool sumWithFraction(const ExpressionTree& tree, const std::vector<bool>& hasX, int i,
                            bool inSum) {
  const ExpressionNode& n = tree.nodes[static_cast<std::size_t>(i)];
  if (n.kind == NodeKind::Add || n.kind == NodeKind::Subtract)
    return sumWithFraction(tree, hasX, n.left, true) || sumWithFraction(tree, hasX, n.right, true);
  if (n.kind == NodeKind::Negate) return sumWithFraction(tree, hasX, n.left, inSum);
  return inSum && dividesByX(tree, hasX, i);
}

// The readability rules on text; the tree of the text (empty where it
// cannot be read).
inline ExpressionTree readableDerivative(const std::string& text, bool functionHasDecimals) {
  const TreeReading reading = readExpressionTree(text);
  EXPECT_FALSE(reading.syntaxError) << text;
  EXPECT_TRUE(reading.signedBases.empty()) << text;
  if (!functionHasDecimals) {
    EXPECT_EQ(text.find('.'), std::string::npos) << text;
  }
  if (reading.syntaxError) return {};
  EXPECT_FALSE(sumWithFraction(reading.tree, nodesWithX(reading.tree), reading.tree.root(), false))
      << text;
  return reading.tree;
}
