#include "expr/compiled_tree.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <map>
#include <optional>
#include <tuple>
#include <type_traits>

#include "expr/compiled_expression.h"
#include "expr/tree_steps.h"

namespace {

constexpr std::uint32_t kX = 0;

// The function opcodes are the functions in the same order.
constexpr Function opFunction(TreeOp op) {
  return static_cast<Function>(static_cast<int>(op) - static_cast<int>(TreeOp::Abs));
}
static_assert(opFunction(TreeOp::Sqrt) == Function::Sqrt &&
              opFunction(TreeOp::Cotan) == Function::Cotan &&
              opFunction(TreeOp::Esp) == Function::Esp);

constexpr NodeKind opKind(TreeOp op) {
  switch (op) {
    case TreeOp::Negate:
      return NodeKind::Negate;
    case TreeOp::Add:
      return NodeKind::Add;
    case TreeOp::Subtract:
      return NodeKind::Subtract;
    case TreeOp::Multiply:
      return NodeKind::Multiply;
    case TreeOp::Divide:
      return NodeKind::Divide;
    case TreeOp::Power:
    case TreeOp::WholePower:
      return NodeKind::Power;
    default:
      return NodeKind::Function;
  }
}

TreeOp nodeOp(const ExpressionNode& node) {
  switch (node.kind) {
    case NodeKind::Negate:
      return TreeOp::Negate;
    case NodeKind::Add:
      return TreeOp::Add;
    case NodeKind::Subtract:
      return TreeOp::Subtract;
    case NodeKind::Multiply:
      return TreeOp::Multiply;
    case NodeKind::Divide:
      return TreeOp::Divide;
    case NodeKind::Power:
      return TreeOp::Power;
    case NodeKind::Function:
      return static_cast<TreeOp>(static_cast<int>(TreeOp::Abs) + static_cast<int>(node.function));
    case NodeKind::Number:
    case NodeKind::X:
    case NodeKind::Pi:
      break;
  }
  return TreeOp::Negate;
}

// The tree walk's step of a node of kind op on a and b, its value as the
// walk keeps it.
template <TreeOp kOp, TreeUnderflow kUnderflow>
[[gnu::always_inline]] inline TreeStep stepOf(double a, double b) {
  constexpr NodeKind kind = opKind(kOp);
  constexpr Function function = kind == NodeKind::Function ? opFunction(kOp) : Function::Abs;
  TreeStep step = treeStep(kind, function, a, b);
  if constexpr (kUnderflow == TreeUnderflow::KeepsSign)
    step.value = keptSign(kind, function, a, b, step.value);
  return step;
}

// Calls f with the opcode as a compile-time constant.
template <typename F>
[[gnu::always_inline]] inline decltype(auto) withOp(TreeOp op, F&& f) {
  using enum TreeOp;
  switch (op) {
#define GRAFELIO_TREE_OP(name) \
  case name:                   \
    return f(std::integral_constant<TreeOp, name>{});
    GRAFELIO_TREE_OP(Negate)
    GRAFELIO_TREE_OP(Add)
    GRAFELIO_TREE_OP(Subtract)
    GRAFELIO_TREE_OP(Multiply)
    GRAFELIO_TREE_OP(Divide)
    GRAFELIO_TREE_OP(Power)
    GRAFELIO_TREE_OP(WholePower)
    GRAFELIO_TREE_OP(Abs)
    GRAFELIO_TREE_OP(Sqrt)
    GRAFELIO_TREE_OP(Sqr)
    GRAFELIO_TREE_OP(Sin)
    GRAFELIO_TREE_OP(Cos)
    GRAFELIO_TREE_OP(Tan)
    GRAFELIO_TREE_OP(Cotan)
    GRAFELIO_TREE_OP(Arctan)
    GRAFELIO_TREE_OP(Ln)
    GRAFELIO_TREE_OP(Esp)
    GRAFELIO_TREE_OP(Fail)
#undef GRAFELIO_TREE_OP
  }
  return f(std::integral_constant<TreeOp, Negate>{});
}

// The points of a block go this many at a time, each step over all of them.
constexpr std::size_t kColumn = kWholePowerColumn;

// Statuses as bytes, 0 for Defined: a point keeps the first it meets.
static_assert(static_cast<int>(ValueStatus::Defined) == 0);

template <TreeOp kOp, TreeUnderflow kUnderflow>
[[gnu::always_inline]] inline void pointStep(const double* a, const double* b, double* target,
                                             std::uint8_t* status, std::size_t k) {
  const TreeStep step = stepOf<kOp, kUnderflow>(a[k], b[k]);
  const bool defined = step.status == ValueStatus::Defined;
  target[k] = defined ? step.value : 0;
  if (status[k] == 0) status[k] = static_cast<std::uint8_t>(step.status);
}

// One step over a column. A whole power goes by the column of
// wholePowerColumnOf where it settles, and by the step itself elsewhere:
// where it settles, the power is pow's answer, finite and not 0, so that
// the status is Defined and no sign is kept.
template <TreeOp kOp, TreeUnderflow kUnderflow>
void columnStep(const TreeInstruction& instruction, const double* a, const double* b,
                double* target, std::uint8_t* status, std::size_t count) {
  if constexpr (kOp == TreeOp::Fail) {
    const auto failure = static_cast<std::uint8_t>(instruction.failure);
    for (std::size_t k = 0; k < count; ++k)
      if (status[k] == 0) status[k] = failure;
    std::fill_n(target, count, 0.0);
    return;
  } else {
    if constexpr (kOp == TreeOp::WholePower) {
      const auto n = static_cast<int>(b[0]);
      const bool negate = negativeBaseSign(b[0]) == PowerSign::Negative;
      double unsettled[kColumn];
      if (wholePowerColumnOf(n, negate, a, target, unsettled, count)) {
        for (std::size_t k = 0; k < count; ++k)
          if (unsettled[k] != 0) pointStep<kOp, kUnderflow>(a, b, target, status, k);
        return;
      }
    }
    for (std::size_t k = 0; k < count; ++k) pointStep<kOp, kUnderflow>(a, b, target, status, k);
  }
}

template <TreeUnderflow kUnderflow>
void evaluateBlock(const CompiledTree& compiled, std::span<const double> xs,
                   std::span<TreeValue> out) {
  // One column for each register, kept from call to call.
  thread_local std::vector<double> columns;
  if (columns.size() < std::size_t{compiled.registers} * kColumn)
    columns.resize(std::size_t{compiled.registers} * kColumn);
  const auto column = [&](std::uint32_t reg) {
    return columns.data() + std::size_t{reg} * kColumn;
  };
  for (const TreeConstant& constant : compiled.constants)
    std::fill_n(column(constant.reg), kColumn, constant.value);
  std::uint8_t status[kColumn];
  for (std::size_t first = 0; first < xs.size(); first += kColumn) {
    const std::size_t count = std::min(kColumn, xs.size() - first);
    std::copy_n(xs.data() + first, count, column(kX));
    std::fill_n(status, count, std::uint8_t{0});
    for (const TreeInstruction& instruction : compiled.program) {
      withOp(instruction.op, [&](auto op) {
        columnStep<decltype(op)::value, kUnderflow>(instruction, column(instruction.left),
                                                    column(instruction.right),
                                                    column(instruction.target), status, count);
      });
    }
    const double* result = column(compiled.result);
    for (std::size_t k = 0; k < count; ++k) {
      const auto s = static_cast<ValueStatus>(status[k]);
      out[first + k] = {s == ValueStatus::Defined ? result[k] : 0, s};
    }
  }
}

// Programs of up to this many registers run at one point without
// allocating.
constexpr std::size_t kSmallProgram = 256;

template <TreeUnderflow kUnderflow>
TreeValue evaluatePoint(const CompiledTree& compiled, double x) {
  double small[kSmallProgram];
  std::vector<double> large;
  double* r = small;
  if (compiled.registers > kSmallProgram) {
    large.resize(compiled.registers);
    r = large.data();
  }
  r[kX] = x;
  for (const TreeConstant& constant : compiled.constants) r[constant.reg] = constant.value;
  for (const TreeInstruction& instruction : compiled.program) {
    const ValueStatus status = withOp(instruction.op, [&](auto op) {
      constexpr TreeOp kOp = decltype(op)::value;
      if constexpr (kOp == TreeOp::Fail) {
        return instruction.failure;
      } else {
        if constexpr (kOp == TreeOp::WholePower) {
          // As in a column: where the power settles, it is pow's answer.
          const double a = r[instruction.left], b = r[instruction.right];
          double power = 0;
          if (wholePowerOf(static_cast<int>(b), negativeBaseSign(b) == PowerSign::Negative, a,
                           power)) {
            r[instruction.target] = power;
            return ValueStatus::Defined;
          }
        }
        const TreeStep step = stepOf<kOp, kUnderflow>(r[instruction.left], r[instruction.right]);
        r[instruction.target] = step.value;
        return step.status;
      }
    });
    if (status != ValueStatus::Defined) return {0, status};
  }
  return {r[compiled.result], ValueStatus::Defined};
}

// The program's registers while it is built: each constant once by its
// bits, each step once by its operation and operands.
struct Builder {
  CompiledTree& compiled;
  std::map<std::uint64_t, std::uint32_t> constantRegisters;
  std::map<std::tuple<TreeOp, ValueStatus, std::uint32_t, std::uint32_t>, std::uint32_t>
      stepRegisters;

  std::uint32_t constant(double value) {
    const auto [at, added] =
        constantRegisters.try_emplace(std::bit_cast<std::uint64_t>(value), compiled.registers);
    if (added) {
      compiled.constants.push_back({compiled.registers, value});
      ++compiled.registers;
    }
    return at->second;
  }
  std::uint32_t step(TreeOp op, std::uint32_t left, std::uint32_t right,
                     ValueStatus failure = ValueStatus::Defined) {
    const auto [at, added] =
        stepRegisters.try_emplace({op, failure, left, right}, compiled.registers);
    if (added) {
      compiled.program.push_back({op, failure, compiled.registers, left, right});
      ++compiled.registers;
    }
    return at->second;
  }
};

}  // namespace

namespace {

// Adds the steps of tree to the program and answers the register of its
// result. The parts without X are worked out now, as the walk would at
// every point. One of them without a value: for a tree alone, it ends the
// program (since the walk stops there at every point that gets so far) and
// the answer is nothing; for trees read together, it is a Fail step, and
// the parts on it read its register.
std::optional<std::uint32_t> addTree(Builder& builder, const ExpressionTree& tree,
                                     TreeUnderflow underflow, bool alone) {
  const std::size_t n = tree.nodes.size();
  const std::vector<bool> withX = nodesWithX(tree);
  std::vector<double> value(n, 0);
  std::vector<bool> failed(n, false);
  std::vector<std::uint32_t> reg(n, kX);
  for (std::size_t i = 0; i < n; ++i) {
    const ExpressionNode& node = tree.nodes[i];
    const auto operand = [&](int index) { return index == kNoOperand ? 0.0 : value[index]; };
    const auto operandFailed = [&](int index) { return index != kNoOperand && failed[index]; };
    if (!withX[i]) {
      if (node.kind == NodeKind::Number || node.kind == NodeKind::Pi) {
        value[i] = node.value;
        continue;
      }
      const double a = operand(node.left), b = operand(node.right);
      const TreeStep step = treeStep(node.kind, node.function, a, b);
      if (operandFailed(node.left) || operandFailed(node.right) ||
          step.status != ValueStatus::Defined) {
        // (Trees read together ask only whether a part has a value.)
        const ValueStatus status =
            step.status == ValueStatus::Defined ? ValueStatus::Undefined : step.status;
        failed[i] = true;
        reg[i] = builder.step(TreeOp::Fail, kX, kX, status);
        if (alone) return std::nullopt;
        continue;
      }
      value[i] = underflow == TreeUnderflow::KeepsSign
                     ? keptSign(node.kind, node.function, a, b, step.value)
                     : step.value;
      continue;
    }
    if (node.kind == NodeKind::X) continue;
    const auto registerOf = [&](int index) {
      if (index == kNoOperand) return kX;  // read by no step
      return withX[index] || failed[index] ? reg[index] : builder.constant(value[index]);
    };
    TreeOp op = nodeOp(node);
    const std::uint32_t left = registerOf(node.left);
    const std::uint32_t right = registerOf(node.right);
    if (op == TreeOp::Power && !withX[node.right] && !failed[node.right] &&
        isWholePowerExponent(value[node.right]) &&
        negativeBaseSign(value[node.right]) != PowerSign::Undefined)
      op = TreeOp::WholePower;
    reg[i] = builder.step(op, left, right);
  }
  const std::size_t root = n - 1;
  return withX[root] || failed[root] ? reg[root] : builder.constant(value[root]);
}

}  // namespace

CompiledTree compileTree(const ExpressionTree& tree, TreeUnderflow underflow) {
  CompiledTree compiled;
  compiled.underflow = underflow;
  if (tree.nodes.empty()) return compiled;
  compiled.empty = false;
  Builder builder{compiled, {}, {}};
  const std::optional<std::uint32_t> result = addTree(builder, tree, underflow, true);
  // A part without X and without a value: the Fail step is the last.
  compiled.result = result ? *result : compiled.program.back().target;
  return compiled;
}

CompiledTrees compileTrees(const std::vector<ExpressionTree>& trees) {
  CompiledTrees compiled;
  compiled.program.empty = false;
  Builder builder{compiled.program, {}, {}};
  for (const ExpressionTree& tree : trees) {
    if (tree.nodes.empty()) continue;  // no value anywhere: never <= 0
    compiled.roots.push_back(*addTree(builder, tree, TreeUnderflow::ToZero, false));
  }
  return compiled;
}

TreeValue evaluateCompiledTree(const CompiledTree& compiled, double x) {
  if (compiled.empty) return {0, ValueStatus::Undefined};
  if (compiled.underflow == TreeUnderflow::KeepsSign)
    return evaluatePoint<TreeUnderflow::KeepsSign>(compiled, x);
  return evaluatePoint<TreeUnderflow::ToZero>(compiled, x);
}

void evaluateCompiledTree(const CompiledTree& compiled, std::span<const double> xs,
                          std::span<TreeValue> out) {
  if (compiled.empty) {
    std::fill_n(out.begin(), xs.size(), TreeValue{0, ValueStatus::Undefined});
    return;
  }
  if (compiled.underflow == TreeUnderflow::KeepsSign)
    evaluateBlock<TreeUnderflow::KeepsSign>(compiled, xs, out);
  else
    evaluateBlock<TreeUnderflow::ToZero>(compiled, xs, out);
}

bool someValueAtMostZero(const CompiledTrees& compiled, double x) {
  if (compiled.roots.empty()) return false;
  const CompiledTree& program = compiled.program;
  double smallValues[kSmallProgram];
  std::uint8_t smallFailed[kSmallProgram];
  std::vector<double> largeValues;
  std::vector<std::uint8_t> largeFailed;
  double* r = smallValues;
  std::uint8_t* failed = smallFailed;
  if (program.registers > kSmallProgram) {
    largeValues.resize(program.registers);
    largeFailed.resize(program.registers);
    r = largeValues.data();
    failed = largeFailed.data();
  }
  // X and the constants have their values.
  for (std::size_t reg = 0; reg < program.registers; ++reg) failed[reg] = 0;
  r[kX] = x;
  for (const TreeConstant& constant : program.constants) r[constant.reg] = constant.value;
  for (const TreeInstruction& instruction : program.program) {
    withOp(instruction.op, [&](auto op) {
      constexpr TreeOp kOp = decltype(op)::value;
      if constexpr (kOp == TreeOp::Fail) {
        failed[instruction.target] = 1;
      } else {
        const TreeStep step =
            stepOf<kOp, TreeUnderflow::ToZero>(r[instruction.left], r[instruction.right]);
        r[instruction.target] = step.status == ValueStatus::Defined ? step.value : 0;
        failed[instruction.target] = failed[instruction.left] | failed[instruction.right] |
                                     (step.status != ValueStatus::Defined);
      }
    });
  }
  for (const std::uint32_t root : compiled.roots)
    if (!failed[root] && r[root] <= 0) return true;
  return false;
}

void someValueAtMostZero(const CompiledTrees& compiled, std::span<const double> xs,
                         std::span<std::uint8_t> out) {
  std::fill_n(out.begin(), xs.size(), std::uint8_t{0});
  if (compiled.roots.empty()) return;
  const CompiledTree& program = compiled.program;
  // A column of values and one of flags (1 where the part has no value)
  // for each register.
  std::vector<double> values(std::size_t{program.registers} * kColumn, 0);
  std::vector<std::uint8_t> failed(std::size_t{program.registers} * kColumn, 0);
  const auto column = [&](std::uint32_t reg) { return values.data() + std::size_t{reg} * kColumn; };
  const auto flags = [&](std::uint32_t reg) { return failed.data() + std::size_t{reg} * kColumn; };
  for (const TreeConstant& constant : program.constants)
    std::fill_n(column(constant.reg), kColumn, constant.value);
  std::uint8_t status[kColumn];
  for (std::size_t first = 0; first < xs.size(); first += kColumn) {
    const std::size_t count = std::min(kColumn, xs.size() - first);
    std::copy_n(xs.data() + first, count, column(kX));
    for (const TreeInstruction& instruction : program.program) {
      std::fill_n(status, count, std::uint8_t{0});
      withOp(instruction.op, [&](auto op) {
        columnStep<decltype(op)::value, TreeUnderflow::ToZero>(
            instruction, column(instruction.left), column(instruction.right),
            column(instruction.target), status, count);
      });
      const std::uint8_t* left = flags(instruction.left);
      const std::uint8_t* right = flags(instruction.right);
      std::uint8_t* target = flags(instruction.target);
      for (std::size_t k = 0; k < count; ++k)
        target[k] = left[k] | right[k] | static_cast<std::uint8_t>(status[k] != 0);
    }
    for (const std::uint32_t root : compiled.roots) {
      const double* value = column(root);
      const std::uint8_t* rootFailed = flags(root);
      for (std::size_t k = 0; k < count; ++k)
        out[first + k] |= static_cast<std::uint8_t>(!rootFailed[k] && value[k] <= 0);
    }
  }
}
