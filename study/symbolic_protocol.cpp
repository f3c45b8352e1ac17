// The texts that pass between the study and its symbolic work
// (symbolic_texts.h), apart from both so that the work's own module (the
// browser's worker) takes them without the study.
#include <cstdio>
#include <cstdlib>

#include "study/symbolic_texts.h"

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
