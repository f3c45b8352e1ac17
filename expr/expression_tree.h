// The guard-free reading of a function text: read once into a tree of nodes
// with the evaluator's grammar, then evaluated at any real x as the
// mathematical function the text stands for, with none of the plotting
// guards. Reading fails with a syntax error and its position; evaluation
// never fails, it reports through a status why a point has no value.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "expr/grammar.h"

// Node kinds, one for each form of the grammar. Number holds value; X is the
// variable; Pi the constant (value holds kPi); Negate has an operand (left); the operators have
// left and right; Function has its argument in left.
enum class NodeKind { Number, X, Pi, Negate, Add, Subtract, Multiply, Divide, Power, Function };

inline constexpr int kNoOperand = -1;

struct ExpressionNode {
  NodeKind kind = NodeKind::Number;
  Function function = Function::Abs;  // for NodeKind::Function
  double value = 0;                   // for NodeKind::Number
  int left = kNoOperand;              // operand, argument or left operand
  int right = kNoOperand;             // right operand of a binary operator
};

// Nodes in post-order: every operand stands before the node that uses it,
// the last node is the whole expression (root). An empty tree is the result
// of a failed reading.
struct ExpressionTree {
  std::vector<ExpressionNode> nodes;
  int root() const { return static_cast<int>(nodes.size()) - 1; }
};

struct TreeReading {
  ExpressionTree tree;
  bool syntaxError = false;
  // From 1: the character at which reading stopped, the first character of
  // a number token that is no number, or the first X glued to a number or
  // another X, whichever comes first; one past the end when the text ends
  // where an operand or a ")" is due.
  std::size_t errorPosition = 0;
  // Where a minus stands directly before the base of a power («-X^2» is
  // (-X)^2): the index of the minus and the index just past the base.
  struct SignedBase {
    std::size_t minus;
    std::size_t end;
  };
  std::vector<SignedBase> signedBases;
};

// Reads text with exactly the evaluator's grammar, X (or x) being the
// variable: a leading minus belongs to its primary and binds more tightly
// than ^ («-X^2» is (-X)^2), ^ goes left to right, a function takes one
// primary («SINX»), PI is the constant, a missing ")" is an error, only the
// first character may be "+", groups and functions nest at most
// kMaxNestingDepth deep. It
// refuses what the evaluator refuses: an unreadable or missing operand,
// reading stopping before the end, a number token of the wrong form or out
// of range, an X that touches a digit, a point, an E or another X.
TreeReading readExpressionTree(std::string_view text);

// The text with parentheses round each minus that stands directly before
// the base of a power, and that base: «-X^2+4» gives «(-X)^2+4», as the
// reading takes it. The text itself where there is none or it is unreadable.
std::string textAsRead(std::string_view text);

// For each node of tree, whether its part of the function holds X.
std::vector<bool> nodesWithX(const ExpressionTree& tree);

// Why a point has no value. Undefined: SQRT of a negative number, LN of a
// number <= 0, a negative base under a power whose exponent negativeBaseSign
// leaves without a real value. Singular: a division by zero, a zero base
// under a negative power, TAN or COTAN at an exact pole. Overflow: a step
// whose result is not a finite number. The first of these met in reading
// order decides; value is then 0.
enum class ValueStatus { Defined, Undefined, Singular, Overflow };

struct TreeValue {
  double value = 0;
  ValueStatus status = ValueStatus::Defined;
};

// The value at x of a tree that readExpressionTree read without error.
// «0^0» is 0, as in the evaluator.
TreeValue evaluateTree(const ExpressionTree& tree, double x);

// The same value, except that a step whose exact result is not 0 but which
// rounds to 0 (ESP(-1000), 1E-200*1E-200) keeps its sign as the smallest
// double of that sign: a zero of the result is then a zero of the function,
// not an underflow.
TreeValue evaluateTreeKeepingSign(const ExpressionTree& tree, double x);
