#include "expr/expression_tree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "expr/characters.h"
#include "expr/evaluator.h"
#include "expr/number_text.h"
#include "expr/tree_steps.h"

namespace {

// Lies outside the 0 to 255 that capital returns, so no byte of the text can pass for the end.
constexpr int kEnd = -1;

// The reader walks the text as the evaluator does: the same current
// character, letters taken as capitals, nothing skipped. It stops at the
// first fault, since a text with one is refused whole.
struct TreeReader {
  std::string_view text;
  std::size_t position = 0;
  int current = kEnd;
  int depth = 0;
  bool failed = false;
  std::size_t failedAt = 0;  // index of the fault
  ExpressionTree tree{};
  std::vector<TreeReading::SignedBase> signedBases;

  static int capital(char ch) {
    // Without the cast a byte of 255 would become -1 where char is signed, which is kEnd.
    const auto byte = static_cast<unsigned char>(ch);
    return byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : byte;
  }
  void moveTo(std::size_t index) {
    position = index;
    current = position < text.size() ? capital(text[position]) : kEnd;
  }
  void next() { moveTo(position + 1); }
  bool holdsName(std::string_view name) const {
    if (text.size() - position < name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
      if (capital(text[position + i]) != name[i]) return false;
    return true;
  }
  // Marks the first fault; every level returns at once after it.
  int fail(std::size_t index) {
    // Only the first call records its index, so a level that fails again while unwinding cannot
    // move the reported position.
    if (!failed) {
      failed = true;
      failedAt = index;
    }
    return kNoOperand;
  }
  int add(ExpressionNode node) {
    tree.nodes.push_back(node);
    return tree.root();
  }
};

int expression(TreeReader& reader);
int primary(TreeReader& reader);

// number -> ("0".."9" | ".") {"0".."9" | "."} ["E" any {"0".."9" | "."}]
int number(TreeReader& reader) {
  const std::size_t first = reader.position;
  std::size_t end = first;
  double value = 0;
  if (!readNumberToken(reader.text, first, end, value)) return reader.fail(first);
  reader.moveTo(end);
  return reader.add({.kind = NodeKind::Number, .value = value});
}

// Groups and function arguments are the only recursion of a primary.
struct NestingGuard {
  TreeReader& reader;
  explicit NestingGuard(TreeReader& r) : reader(r) {
    // The 1000th open level is still read and the 1001st fails, at its parenthesis or the first
    // letter of its name. A constructor cannot end its caller, so whoever creates a guard must
    // test failed next.
    if (++reader.depth > kMaxNestingDepth) reader.fail(reader.position);
  }
  ~NestingGuard() { --reader.depth; }
};

// group -> "(" expression ")"
int group(TreeReader& reader) {
  const NestingGuard guard(reader);
  if (reader.failed) return kNoOperand;
  reader.next();
  const int inside = expression(reader);
  if (reader.failed) return kNoOperand;
  if (reader.current != ')') return reader.fail(reader.position);
  reader.next();
  return inside;
}

// function -> name primary
int function(TreeReader& reader) {
  for (const FunctionName& name : kFunctionNames) {
    if (!reader.holdsName(name.text)) continue;
    const NestingGuard guard(reader);
    if (reader.failed) return kNoOperand;
    reader.moveTo(reader.position + name.text.size());
    const int argument = primary(reader);
    if (reader.failed) return kNoOperand;
    return reader.add({.kind = NodeKind::Function, .function = name.function, .left = argument});
  }
  if (reader.holdsName(kPiName)) {
    reader.moveTo(reader.position + kPiName.size());
    return reader.add({.kind = NodeKind::Pi, .value = kPi});
  }
  return reader.fail(reader.position);
}

// primary -> number | group | "X" | function | "PI"
int primary(TreeReader& reader) {
  const int ch = reader.current;
  if (isDigit(ch) || ch == '.') return number(reader);
  if (ch == '(') return group(reader);
  // Has to come before the test for letters, which would look for a function name. A lower-case x
  // arrives here as a capital too.
  if (ch == 'X') {
    reader.next();
    return reader.add({.kind = NodeKind::X});
  }
  if (ch >= 'A' && ch <= 'Z') return function(reader);
  return reader.fail(reader.position);
}

// signed -> ["-"] primary
int signedPrimary(TreeReader& reader) {
  // The minus belongs to the operand and binds tighter than "^": "-X^2" at 3 is 9. Only one is
  // taken, so "--X" fails at the second.
  if (reader.current != '-') return primary(reader);
  reader.next();
  const int operand = primary(reader);
  if (reader.failed) return kNoOperand;
  return reader.add({.kind = NodeKind::Negate, .left = operand});
}

// The right operand is read while the caller's arguments are evaluated, so its nodes are in place
// before this one is added, and a fault in it is seen here.
int binary(TreeReader& reader, NodeKind kind, int left, int right) {
  if (reader.failed) return kNoOperand;
  return reader.add({.kind = kind, .left = left, .right = right});
}

// power -> signed {"^" signed}
int powerLevel(TreeReader& reader) {
  const std::size_t first = reader.position;
  const bool signedBase = reader.current == '-';
  int value = signedPrimary(reader);
  if (signedBase && !reader.failed && reader.current == '^')
    reader.signedBases.push_back({first, reader.position});
  while (!reader.failed && reader.current == '^') {
    reader.next();
    value = binary(reader, NodeKind::Power, value, signedPrimary(reader));
  }
  return value;
}

// term -> power {("*" | "/") power}
int term(TreeReader& reader) {
  int value = powerLevel(reader);
  while (!reader.failed && (reader.current == '*' || reader.current == '/')) {
    const NodeKind kind = reader.current == '*' ? NodeKind::Multiply : NodeKind::Divide;
    reader.next();
    value = binary(reader, kind, value, powerLevel(reader));
  }
  return value;
}

// expression -> term {("+" | "-") term}
int expression(TreeReader& reader) {
  int value = term(reader);
  while (!reader.failed && (reader.current == '+' || reader.current == '-')) {
    const NodeKind kind = reader.current == '+' ? NodeKind::Add : NodeKind::Subtract;
    reader.next();
    value = binary(reader, kind, value, term(reader));
  }
  return value;
}

// The step of a node on the values of the nodes before it.
[[gnu::always_inline]] inline TreeStep apply(const ExpressionNode& node, const double* values,
                                             double x) {
  switch (node.kind) {
    case NodeKind::Number:
    case NodeKind::Pi:
      return definedStep(node.value);
    case NodeKind::X:
      return definedStep(x);
    default:
      break;
  }
  const double a = values[node.left];
  const double b = node.right == kNoOperand ? 0 : values[node.right];
  return treeStep(node.kind, node.function, a, b);
}

// Trees of up to this many nodes are evaluated without allocating.
constexpr std::size_t kSmallTree = 128;

}  // namespace

TreeReading readExpressionTree(std::string_view text) {
  TreeReading reading;
  TreeReader reader{.text = text, .tree = {}, .signedBases = {}};
  // Only the very first character may be a "+", and only one.
  reader.moveTo(!text.empty() && text.front() == '+' ? 1 : 0);
  expression(reader);
  if (!reader.failed && reader.current != kEnd) reader.fail(reader.position);
  // An X glued to a number is a fault wherever it stands, since the number
  // text put in its place would join its neighbour: the reading above takes
  // X as the variable and may stop only after it ("X2" stops at the 2).
  const std::size_t glued = firstGluedX(text);
  if (glued != std::string_view::npos && (!reader.failed || glued < reader.failedAt))
    reader.failedAt = glued, reader.failed = true;
  if (reader.failed) {
    reading.syntaxError = true;
    reading.errorPosition = reader.failedAt + 1;
    return reading;
  }
  reading.tree = std::move(reader.tree);
  reading.signedBases = std::move(reader.signedBases);
  return reading;
}

std::string textAsRead(std::string_view text) {
  const TreeReading reading = readExpressionTree(text);
  std::string shown(text);
  // From the last place backwards, so that the earlier indices still hold.
  std::vector<std::pair<std::size_t, char>> inserts;
  for (const TreeReading::SignedBase& base : reading.signedBases) {
    inserts.push_back({base.minus, '('});
    inserts.push_back({base.end, ')'});
  }
  std::sort(inserts.begin(), inserts.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [index, ch] : inserts)
    shown.insert(shown.begin() + static_cast<long>(index), ch);
  return shown;
}

// One pass is enough because operands come first: "2*X+1" is stored as 2, X, product, 1, sum and
// gives false, true, true, false, true.
std::vector<bool> nodesWithX(const ExpressionTree& tree) {
  std::vector<bool> withX(tree.nodes.size(), false);
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    const ExpressionNode& n = tree.nodes[i];
    withX[i] = n.kind == NodeKind::X || (n.left != kNoOperand && withX[n.left]) ||
               (n.right != kNoOperand && withX[n.right]);
  }
  return withX;
}

namespace {

enum class Underflow { ToZero, KeepsSign };

// The mode is a template argument: the plain reading is the hot one.
template <Underflow underflow>
TreeValue evaluateSteps(const ExpressionTree& tree, double x) {
  const std::size_t n = tree.nodes.size();
  if (n == 0) return {0, ValueStatus::Undefined};
  double small[kSmallTree];
  std::vector<double> large;
  double* values = small;
  if (n > kSmallTree) {
    large.resize(n);
    values = large.data();
  }
  for (std::size_t i = 0; i < n; ++i) {
    const ExpressionNode& node = tree.nodes[i];
    const TreeStep step = apply(node, values, x);
    if (step.status != ValueStatus::Defined) return {0, step.status};
    if constexpr (underflow == Underflow::KeepsSign) {
      if (node.left == kNoOperand)
        values[i] = step.value;
      else
        values[i] = keptSign(node.kind, node.function, values[node.left],
                             node.right == kNoOperand ? 0 : values[node.right], step.value);
    } else
      values[i] = step.value;
  }
  return {values[n - 1], ValueStatus::Defined};
}

}  // namespace

TreeValue evaluateTree(const ExpressionTree& tree, double x) {
  return evaluateSteps<Underflow::ToZero>(tree, x);
}

TreeValue evaluateTreeKeepingSign(const ExpressionTree& tree, double x) {
  return evaluateSteps<Underflow::KeepsSign>(tree, x);
}
