// The texts that pass between the study and its exact work (exact_texts.h),
// apart from both so that the work's own module takes them without the
// study.
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "study/exact_texts.h"
#include "study/symbolic_texts.h"

namespace {

// The line between the tree and the period, then one request a line.
constexpr std::string_view kExactMark = "exact\n";
constexpr std::string_view kPeriodLead = "period ";
constexpr std::string_view kNoPeriod = "-";

// Finds the first kExactMark and gives what follows it. Where the mark is absent the result is an
// empty view, in which neither the period's lead nor a line break is found, so both readers below
// come back with nothing.
std::string_view afterMark(std::string_view input) {
  const std::size_t mark = input.find(kExactMark);
  if (mark == std::string_view::npos) return {};
  return input.substr(mark + kExactMark.size());
}

}  // namespace

// The tree's lines, kExactMark, the period's line, then each request: its
// kind and, in hexadecimal floating point, its numbers.
std::string exactWorkInput(const ExpressionTree& tree, const std::vector<ExactRequest>& asked,
                           const std::optional<std::string>& period) {
  std::string out = symbolicWorkInput(tree);
  out += kExactMark;
  // The line is written without a period too, as "period -", since exactWorkRequests skips the
  // first line after the mark whatever it holds.
  out += std::string(kPeriodLead) + (period ? *period : std::string(kNoPeriod)) + "\n";
  for (const ExactRequest& r : asked) {
    // Room for the longest line, a limit's: four integers and three doubles of about 24 characters
    // each. %a writes a double without rounding, so strtod gives back the same number.
    char line[200];
    if (r.kind == ExactKind::Point)
      std::snprintf(line, sizeof line, "0 %d %a\n", static_cast<int>(r.of), r.x);
    else if (r.kind == ExactKind::Value)
      std::snprintf(line, sizeof line, "1 %zu\n", r.point);
    else
      std::snprintf(line, sizeof line, "2 %d %a %d %d %d %a %a\n", static_cast<int>(r.limit.place),
                    r.limit.at, r.limit.side, r.limit.exactPoint ? 1 : 0, static_cast<int>(r.part),
                    r.x, r.slope);
    out += line;
  }
  return out;
}

std::optional<std::string> exactWorkPeriod(std::string_view input) {
  const std::string_view rest = afterMark(input);
  if (rest.substr(0, kPeriodLead.size()) != kPeriodLead) return std::nullopt;
  const std::size_t end = rest.find('\n');
  if (end == std::string_view::npos) return std::nullopt;
  // The lead holds no line break, so end lies at or past the lead's length and the subtraction
  // cannot wrap. "period 2*pi" gives "2*pi".
  const std::string_view text = rest.substr(kPeriodLead.size(), end - kPeriodLead.size());
  if (text == kNoPeriod || text.empty()) return std::nullopt;
  return std::string(text);
}

// One unreadable line empties the whole list instead of being skipped: values name their points by
// index and answers are matched to requests by position, so a dropped line would shift those after
// it.
std::vector<ExactRequest> exactWorkRequests(std::string_view input) {
  std::string_view rest = afterMark(input);
  const std::size_t periodEnd = rest.find('\n');
  if (periodEnd == std::string_view::npos) return {};
  std::istringstream lines{std::string(rest.substr(periodEnd + 1))};
  std::vector<ExactRequest> asked;
  for (std::string line; std::getline(lines, line);) {
    ExactRequest r;
    int kind = 0, of = 0, place = 0, side = 0, exact = 0, part = 0;
    // Doubles are read as words of up to 63 characters, which leaves room for the closing null,
    // and converted by strtod.
    char x[64], at[64], slope[64];
    std::size_t point = 0;
    if (std::sscanf(line.c_str(), "%d", &kind) != 1) return {};
    if (kind == 0 && std::sscanf(line.c_str(), "0 %d %63s", &of, x) == 2 && of >= 0 &&
        of <= static_cast<int>(PointOf::Given)) {
      r.of = static_cast<PointOf>(of);
      r.x = std::strtod(x, nullptr);
    } else if (kind == 1 && std::sscanf(line.c_str(), "1 %zu", &point) == 1 &&
               point < asked.size()) {
      // The index was checked against the requests read so far, so a value refers only to an
      // earlier line; exactWork needs the point refined before f is taken there.
      r.kind = ExactKind::Value;
      r.point = point;
    } else if (kind == 2 &&
               std::sscanf(line.c_str(), "2 %d %63s %d %d %d %63s %63s", &place, at, &side, &exact,
                           &part, x, slope) == 7 &&
               place >= 0 && place <= static_cast<int>(LimitPlace::PlusInfinity) && part >= 0 &&
               part <= static_cast<int>(LimitPart::Intercept)) {
      r.kind = ExactKind::Limit;
      r.limit = {static_cast<LimitPlace>(place), std::strtod(at, nullptr), side, exact != 0};
      r.part = static_cast<LimitPart>(part);
      r.x = std::strtod(x, nullptr);
      r.slope = std::strtod(slope, nullptr);
    } else {
      return {};
    }
    asked.push_back(r);
  }
  return asked;
}

// "0" for none; "1", the ASCII text, a tab and the report's text. Neither
// text holds a tab or a line break.
std::string exactAnswerLine(const std::optional<ExactText>& answer) {
  return answer ? "1" + answer->text + "\t" + answer->report + "\n" : "0\n";
}

// "F", the PointOf, the members, a tab, the ASCII text, a tab, the report's.
std::string exactFamilyLine(const ExactFamily& family) {
  // Zeros 0 and 2 in one family open the line with "F 0 0 2": the first number is
  // PointOf::Function, the others request indices. The F tells it from an answer, which opens with
  // a digit.
  std::string out = "F " + std::to_string(static_cast<int>(family.of));
  for (std::size_t m : family.members) out += " " + std::to_string(m);
  return out + "\t" + family.family.text + "\t" + family.family.report + "\n";
}

namespace {

// Expects a line that opens with "F ", which it skips unchecked, and a fresh family, since members
// are appended. False for fewer than two tabs, a PointOf out of range or no members.
bool readFamily(const std::string& line, ExactFamily& family) {
  const std::size_t first = line.find('\t');
  const std::size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
  if (second == std::string::npos) return false;
  std::istringstream head(line.substr(2, first - 2));
  int of = 0;
  if (!(head >> of) || of < 0 || of > static_cast<int>(PointOf::Given)) return false;
  family.of = static_cast<PointOf>(of);
  for (std::size_t m; head >> m;) family.members.push_back(m);
  family.family = {line.substr(first + 1, second - first - 1), line.substr(second + 1)};
  return !family.members.empty();
}

}  // namespace

// Answers carry no index: the n-th line that is not a family belongs to the n-th request, so
// answers.values must already have one slot per request. For two requests, "0" and then "1pi/4", a
// tab and "π/4" leave slot 0 empty and fill slot 1.
bool readExactAnswers(std::string_view output, ExactAnswers& answers) {
  if (output.substr(0, kExactBegun.size()) != kExactBegun) return false;
  output.remove_prefix(kExactBegun.size());
  std::size_t came = 0;
  while (!output.empty()) {
    const std::size_t end = output.find('\n');
    // A last line without its line break was cut off midway and is dropped; what came before it
    // stays.
    if (end == std::string_view::npos) return true;
    const std::string line(output.substr(0, end));
    output.remove_prefix(end + 1);
    if (line.rfind("F ", 0) == 0) {
      ExactFamily family;
      // An unreadable family is left out without ending the reading, and no family takes a slot
      // from the answers.
      if (readFamily(line, family)) answers.families.push_back(std::move(family));
      continue;
    }
    if (came >= answers.values.size() || line.empty()) return true;
    if (line[0] == '1') {
      const std::size_t tab = line.find('\t');
      if (tab == std::string::npos) return true;
      answers.values[came] = ExactText{line.substr(1, tab - 1), line.substr(tab + 1)};
    }
    // A number not recognised advances the count too, else later answers would land on the wrong
    // request.
    ++came;
  }
  return true;
}
