// The texts that pass between the study and its symbolic work
// (symbolic_texts.h), apart from both so that the work's own module (the
// browser's worker) takes them without the study.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "study/symbolic_texts.h"

namespace {

// The line between the tree and the limits asked for in the work's input.
constexpr const char* kLimitsMark = "limits\n";
// The line before the interval of the study, at the end of the input.
constexpr const char* kIntervalMark = "interval\n";

}  // namespace

// One node a line: its kind, function, value (exact, in hexadecimal) and
// operands.
// Then, where limits are asked, the line kLimitsMark and one request a
// line: its place, point (in hexadecimal), side and whether the point is
// exact.
// Then, where an interval is given, the line kIntervalMark and its ends in
// hexadecimal; an input without it reads as before.
std::string symbolicWorkInput(const ExpressionTree& tree, const std::vector<LimitRequest>& limits,
                              const std::optional<WorkInterval>& interval) {
  std::string out;
  for (const ExpressionNode& node : tree.nodes) {
    char line[96];
    std::snprintf(line, sizeof line, "%d %d %a %d %d\n", static_cast<int>(node.kind),
                  static_cast<int>(node.function), node.value, node.left, node.right);
    out += line;
  }
  if (!limits.empty()) out += kLimitsMark;
  for (const LimitRequest& request : limits) {
    char line[96];
    std::snprintf(line, sizeof line, "%d %a %d %d\n", static_cast<int>(request.place), request.at,
                  request.side, request.exactPoint ? 1 : 0);
    out += line;
  }
  if (interval) {
    char line[96];
    std::snprintf(line, sizeof line, "%a %a\n", interval->from, interval->to);
    out += std::string(kIntervalMark) + line;
  }
  return out;
}

std::optional<WorkInterval> symbolicWorkInterval(std::string_view input) {
  const std::size_t mark = input.find(kIntervalMark);
  if (mark == std::string_view::npos) return std::nullopt;
  const std::string copy(input.substr(mark + std::string_view(kIntervalMark).size()));
  char from[64], to[64];
  if (std::sscanf(copy.c_str(), "%63s %63s", from, to) != 2) return std::nullopt;
  return WorkInterval{std::strtod(from, nullptr), std::strtod(to, nullptr)};
}

std::vector<LimitRequest> symbolicWorkLimits(std::string_view input) {
  std::vector<LimitRequest> limits;
  const std::size_t mark = input.find(kLimitsMark);
  if (mark == std::string_view::npos) return limits;
  const std::string copy(input.substr(mark + std::string_view(kLimitsMark).size()));
  const char* at = copy.c_str();
  for (;;) {
    int place = 0, side = 0, exact = 0, used = 0;
    char point[64];
    if (std::sscanf(at, "%d %63s %d %d\n%n", &place, point, &side, &exact, &used) != 4) break;
    if (place < 0 || place > static_cast<int>(LimitPlace::PlusInfinity)) return {};
    limits.push_back(
        {static_cast<LimitPlace>(place), std::strtod(point, nullptr), side, exact != 0});
    at += used;
  }
  return limits;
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

bool readSymbolicPartLine(std::string_view& in, std::optional<std::string>& text) {
  const std::size_t end = in.find('\n');
  if (end == std::string_view::npos || end == 0) return false;
  if (in[0] == '1') text = std::string(in.substr(1, end - 1));
  in.remove_prefix(end + 1);
  return true;
}

// Its kind, value, and the oblique line's slope and intercept (or "-"), the
// numbers in hexadecimal floating point.
std::string symbolicLimitLine(const LimitAnswer& a) {
  auto optional = [](const std::optional<double>& v) {
    char text[40] = "-";
    if (v) std::snprintf(text, sizeof text, "%a", *v);
    return std::string(text);
  };
  char line[160];
  std::snprintf(line, sizeof line, "%d %a %s %s\n", static_cast<int>(a.kind), a.value,
                optional(a.slope).c_str(), optional(a.intercept).c_str());
  return line;
}

bool readSymbolicLimitLine(std::string_view& in, LimitAnswer& a) {
  const std::size_t end = in.find('\n');
  if (end == std::string_view::npos) return false;
  const std::string line(in.substr(0, end));
  int kind = 0;
  double value = 0;
  char slope[40] = "", intercept[40] = "";
  if (std::sscanf(line.c_str(), "%d %la %39s %39s", &kind, &value, slope, intercept) != 4 ||
      kind < 0 || kind > static_cast<int>(LimitKind::Unknown))
    return false;
  in.remove_prefix(end + 1);
  a = {};
  a.kind = static_cast<LimitKind>(kind);
  a.value = value;
  if (std::string_view(slope) != "-") a.slope = std::strtod(slope, nullptr);
  if (std::string_view(intercept) != "-") a.intercept = std::strtod(intercept, nullptr);
  return true;
}

// "0" for no period, else "1", the value in hexadecimal floating point and
// the two texts, apart by tabs.
std::string symbolicPeriodLine(const SymbolicTexts& texts) {
  if (!texts.period) return "0\n";
  char value[40];
  std::snprintf(value, sizeof value, "%a", *texts.period);
  return "1" + std::string(value) + "\t" + texts.periodText + "\t" + texts.periodReport + "\n";
}

bool readSymbolicPeriodLine(std::string_view& in, SymbolicTexts& texts) {
  const std::size_t end = in.find('\n');
  if (end == std::string_view::npos || end == 0) return false;
  const std::string_view line = in.substr(0, end);
  if (line == "0") {
    in.remove_prefix(end + 1);
    return true;
  }
  const std::size_t tab = line.find('\t');
  const std::size_t second = tab == std::string_view::npos ? tab : line.find('\t', tab + 1);
  if (line[0] != '1' || second == std::string_view::npos) return false;
  const double period = std::strtod(std::string(line.substr(1, tab - 1)).c_str(), nullptr);
  if (!(period > 0) || !std::isfinite(period)) return false;
  texts.period = period;
  texts.periodText = std::string(line.substr(tab + 1, second - tab - 1));
  texts.periodReport = std::string(line.substr(second + 1));
  in.remove_prefix(end + 1);
  return true;
}

std::string symbolicCriticalLine(bool within) {
  return within ? "1\n" : "0\n";
}

bool readSymbolicCriticalLine(std::string_view& in, bool& within) {
  if (in.size() < 2 || in[1] != '\n' || (in[0] != '0' && in[0] != '1')) return false;
  within = in[0] == '1';
  in.remove_prefix(2);
  return true;
}
