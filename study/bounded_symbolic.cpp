#include <cstdio>
#include <cstdlib>

#include "platform/bounded_work.h"
#include "study/symbolic_texts.h"

namespace {

bool readText(std::string_view& in, std::optional<std::string>& text) {
  const std::size_t end = in.find('\n');
  if (end == std::string_view::npos || end == 0) return false;
  if (in[0] == '1') text = std::string(in.substr(1, end - 1));
  in.remove_prefix(end + 1);
  return true;
}

}  // namespace

// One node a line: its kind, function, value (exact, in hexadecimal) and
// operands.
std::string symbolicWorkInput(const ExpressionTree& tree) {
  std::string out;
  for (const ExpressionNode& node : tree.nodes) {
    char line[96];
    std::snprintf(line, sizeof line, "%d %d %a %d %d\n", static_cast<int>(node.kind),
                  static_cast<int>(node.function), node.value, node.left, node.right);
    out += line;
  }
  return out;
}

ExpressionTree symbolicWorkTree(std::string_view input) {
  ExpressionTree tree;
  const std::string copy(input);
  const char* at = copy.c_str();
  for (;;) {
    int kind = 0, function = 0, left = 0, right = 0, used = 0;
    char value[64];
    if (std::sscanf(at, "%d %d %63s %d %d\n%n", &kind, &function, value, &left, &right, &used) != 5)
      break;
    const int index = static_cast<int>(tree.nodes.size());
    if (kind < 0 || kind > static_cast<int>(NodeKind::Function) || left >= index || right >= index)
      return {};
    tree.nodes.push_back({static_cast<NodeKind>(kind), static_cast<Function>(function),
                          std::strtod(value, nullptr), left, right});
    at += used;
  }
  return tree;
}

// A presence mark and the text, which holds no line break.
std::string symbolicPartLine(const std::optional<std::string>& text) {
  return text ? "1" + *text + "\n" : "0\n";
}

SymbolicTexts boundedSymbolicTexts(const ExpressionTree& tree) {
  SymbolicTexts texts;
  texts.timedOut = true;
  const BoundedOutcome outcome =
      runBoundedWork(kSymbolicWork, symbolicWorkInput(tree), kSymbolicTimeMs);
  // Whatever parts arrived whole are kept.
  std::string_view in = outcome.output;
  if (!readText(in, texts.first) || !readText(in, texts.second)) return texts;
  const int symmetry = in.empty() ? 0 : in[0] - '0';
  if (symmetry >= 0 && symmetry <= 2) texts.symmetry = static_cast<Symmetry>(symmetry);
  texts.timedOut = !outcome.finished || in.empty();
  return texts;
}
