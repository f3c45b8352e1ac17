// The guard-free reading compiled: a tree that readExpressionTree read,
// turned once into a program whose equal parts are worked out once, then
// evaluated at one x or at many at once (each step over a column of points)
// with exactly evaluateTree's value and status, or evaluateTreeKeepingSign's.
// Nothing fails: a point without a value reports its status, as the tree does.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "expr/expression_tree.h"

enum class TreeUnderflow { ToZero, KeepsSign };

// One step: r[target] := op(r[left], r[right]); Fail sets the status
// failure at every point that has none yet.
enum class TreeOp : std::uint8_t {
  Negate,
  Add,
  Subtract,
  Multiply,
  Divide,
  Power,
  WholePower,  // a constant whole exponent that a column may raise to without pow
  Abs,
  Sqrt,
  Sqr,
  Sin,
  Cos,
  Tan,
  Cotan,
  Arctan,
  Ln,
  Esp,
  Fail
};

struct TreeInstruction {
  TreeOp op;
  ValueStatus failure;  // for Fail
  std::uint32_t target;
  std::uint32_t left;
  std::uint32_t right;
};

struct TreeConstant {
  std::uint32_t reg;
  double value;
};

// Register 0 is X; the others hold a constant or a step's result. An empty
// tree (a failed reading) has no value anywhere, as evaluateTree says.
struct CompiledTree {
  TreeUnderflow underflow = TreeUnderflow::ToZero;
  bool empty = true;
  std::vector<TreeConstant> constants;
  std::vector<TreeInstruction> program;
  std::uint32_t registers = 1;
  std::uint32_t result = 0;
};

CompiledTree compileTree(const ExpressionTree& tree, TreeUnderflow underflow);

// The value at x: evaluateTree(tree, x) for ToZero, evaluateTreeKeepingSign
// for KeepsSign, bit for bit.
TreeValue evaluateCompiledTree(const CompiledTree& compiled, double x);

// The same at every x of xs; out has the size of xs.
void evaluateCompiledTree(const CompiledTree& compiled, std::span<const double> xs,
                          std::span<TreeValue> out);

// Several trees compiled into one program, their equal parts worked out
// once, and read together: whether some tree has at x a value <= 0 (where
// evaluateTree's status is Defined and its value <= 0).
struct CompiledTrees {
  CompiledTree program;
  std::vector<std::uint32_t> roots;  // each tree's result
};

CompiledTrees compileTrees(const std::vector<ExpressionTree>& trees);

bool someValueAtMostZero(const CompiledTrees& compiled, double x);

// The same at every x of xs: out[i] is 1 where it holds, else 0.
void someValueAtMostZero(const CompiledTrees& compiled, std::span<const double> xs,
                         std::span<std::uint8_t> out);
