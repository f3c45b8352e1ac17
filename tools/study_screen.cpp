#include "tools/study_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "plot/plotter.h"
#include "study/report.h"
#include "study/study.h"
#include "tools/study_graph.h"

namespace {

const char* const kWaitMessage = "Attendere calcolo...";
// A view whose x range has no finite width (the zoom and the parameters
// allow ranges up to the largest doubles) cannot be studied.
const char* const kNoRange = "Intervallo di X troppo ampio per lo studio";
const char* const kPageHint = "PgDn/PgUp: pagine   F8: grafico   altro tasto: menu";

// The box of the entry screens around the page: its top and bottom rows,
// and the sides of each line between them.
const char* const kBoxTop = "╔";
const char* const kBoxTopRight = "╗";
const char* const kBoxBottom = "╚";
const char* const kBoxBottomRight = "╝";
const char* const kBoxLine = "═";
const char* const kBoxSide = "║";

constexpr int kBoxTopRow = 1;
constexpr int kBoxBottomRow = kTextRows - 1;
constexpr int kHintRow = kTextRows;
constexpr int kTextColumn = 3;
constexpr std::size_t kPageWidth = kTextColumns - 4;
constexpr std::size_t kPageLines = kBoxBottomRow - kBoxTopRow - 1;

// The signs of the report that code page 437 lacks, and what stands for
// them; the others it has (√ π ∞ ≤ ≥ ± ≈ « »).
struct Substitution {
  std::string_view sign, text;
};
constexpr std::array<Substitution, 7> kSubstitutions = {{
    {"ℝ", "R"},
    {"∪", "U"},
    {"≠", "<>"},
    {"∨", "o"},
    {"∧", "e"},
    {"∄", "/"},
    {"→", "->"},
}};

std::string substituted(std::string_view utf8) {
  std::string out;
  while (!utf8.empty()) {
    const auto found =
        std::find_if(kSubstitutions.begin(), kSubstitutions.end(),
                     [&](const Substitution& s) { return utf8.starts_with(s.sign); });
    if (found != kSubstitutions.end()) {
      out += found->text;
      utf8.remove_prefix(found->sign.size());
    } else {
      out += utf8.front();
      utf8.remove_prefix(1);
    }
  }
  return out;
}

// The first characters of the items of the report's lists.
constexpr std::string_view kItemStarts = "X([";

// Where a cut line goes on: under the text after the line's heading (the
// first run of two blanks), or two columns in.
std::size_t continuationIndent(const std::string& line, std::size_t width) {
  const std::size_t gap = line.find("  ");
  if (gap != std::string::npos) {
    const std::size_t text = line.find_first_not_of(' ', gap);
    if (text != std::string::npos && text < width / 2) return text;
  }
  return 2;
}

// Where a line of at most width columns ends: after the last ", " that
// opens the next item of a list ("X = ", an interval or a point), else at
// the last two blanks after the heading (the items of a sign table, «2: ∄»
// among them), else at the last blank, else at width; never within the
// first least columns.
std::size_t cutAt(const std::string& line, std::size_t width, std::size_t least,
                  std::size_t indent) {
  for (std::size_t comma = line.rfind(", ", width - 1);
       comma != std::string::npos && comma >= least;
       comma = comma == 0 ? std::string::npos : line.rfind(", ", comma - 1)) {
    if (comma + 2 < line.size() && kItemStarts.find(line[comma + 2]) != std::string_view::npos)
      return comma + 1;
  }
  const std::size_t gap = line.rfind("  ", width - 1);
  if (gap != std::string::npos && gap > std::max(least, indent)) return gap;
  const std::size_t blank = line.rfind(' ', width);
  if (blank != std::string::npos && blank >= least) return blank;
  return width;
}

void cutLine(const std::string& line, std::size_t width, std::vector<std::string>& out) {
  const std::size_t indent = std::min(continuationIndent(line, width), width / 2);
  std::string rest = line;
  bool first = true;
  while (rest.size() > width) {
    const std::size_t cut = cutAt(rest, width, first ? 1 : indent + 1, indent);
    out.push_back(rest.substr(0, cut));
    const std::size_t next = rest.find_first_not_of(' ', cut);
    rest = std::string(indent, ' ') + (next == std::string::npos ? "" : rest.substr(next));
    first = false;
  }
  out.push_back(rest);
}

void writeAt(int column, int row, const std::string& cp437) {
  gotoXY(column, row);
  writeText(cp437);
}

std::string repeated(const char* utf8, std::size_t count) {
  std::string out;
  const std::string one = toCp437(utf8);
  for (std::size_t i = 0; i < count; ++i) out += one;
  return out;
}

// The empty box, and the number of the page in its top row when there is
// more than one.
void drawBox(std::size_t page, std::size_t pages) {
  clrScr();
  std::string top = toCp437(kBoxTop) + repeated(kBoxLine, kTextColumns - 2) + toCp437(kBoxTopRight);
  if (pages > 1) {
    const std::string number = " " + std::to_string(page + 1) + "/" + std::to_string(pages) + " ";
    top.replace(top.size() - 3 - number.size(), number.size(), number);
  }
  writeAt(1, kBoxTopRow, top);
  for (int row = kBoxTopRow + 1; row < kBoxBottomRow; ++row) {
    writeAt(1, row, toCp437(kBoxSide));
    writeAt(kTextColumns, row, toCp437(kBoxSide));
  }
  writeAt(1, kBoxBottomRow,
          toCp437(kBoxBottom) + repeated(kBoxLine, kTextColumns - 2) + toCp437(kBoxBottomRight));
}

void showPage(const std::vector<std::string>& lines, std::size_t page) {
  const std::size_t pages = std::max<std::size_t>(1, (lines.size() + kPageLines - 1) / kPageLines);
  drawBox(page, pages);
  for (std::size_t i = 0; i < kPageLines && page * kPageLines + i < lines.size(); ++i)
    writeAt(kTextColumn, kBoxTopRow + 1 + static_cast<int>(i), lines[page * kPageLines + i]);
  writeAt(1, kHintRow, toCp437(kPageHint));
}

enum class PageKey { Next, Previous, Graph, Other };

PageKey readPageKey() {
  if (readKey() != kKeyExtended) return PageKey::Other;
  switch (readKey()) {
    case kScanPgDn:
    case kScanDown:
    case kScanRight:
      return PageKey::Next;
    case kScanPgUp:
    case kScanUp:
    case kScanLeft:
      return PageKey::Previous;
    case kScanF8:
      return PageKey::Graph;
    default:
      return PageKey::Other;
  }
}

// The study's graph until a key: true for F8 (back to the report).
bool showGraph(const std::string& expr, const StudyResult& study, void (*startGraphics)()) {
  startGraphics();
  if (!drawStudyGraph(expr, study)) return false;
  flushKeys();
  return readPageKey() == PageKey::Graph;
}

}  // namespace

std::vector<std::string> reportPageLines(const std::string& utf8Report, std::size_t width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < utf8Report.size()) {
    std::size_t end = utf8Report.find('\n', start);
    if (end == std::string::npos) end = utf8Report.size();
    cutLine(toCp437(substituted(utf8Report.substr(start, end - start))), width, lines);
    start = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

void showStudy(const PlotState& state, void (*startGraphics)()) {
  restoreCrtMode();
  drawBox(0, 1);
  writeAt(kTextColumn, kBoxTopRow + 1, toCp437(kWaitMessage));
  // Puts the message on view before the work, which does not look at the
  // keyboard.
  delayMs(1);
  StudyResult study;
  std::string error;
  const double width = state.maxX - state.minX;
  const bool studiable = std::isfinite(width) && width > 0;
  if (!studiable) error = kNoRange;
  const bool studied = studiable && studyText(state.expr, state.minX, state.maxX, study, error);
  const std::vector<std::string> lines =
      reportPageLines(studied ? studyReport(study) : error, kPageWidth);
  const std::size_t pages = std::max<std::size_t>(1, (lines.size() + kPageLines - 1) / kPageLines);
  std::size_t page = 0;
  for (;;) {
    showPage(lines, page);
    flushKeys();
    const PageKey key = readPageKey();
    if (key == PageKey::Next && page + 1 < pages) ++page;
    if (key == PageKey::Previous && page > 0) --page;
    if (key == PageKey::Other) break;
    if (key == PageKey::Graph && studied) {
      if (!showGraph(state.expr, study, startGraphics)) break;
      restoreCrtMode();
    }
  }
  startGraphics();
  plotFunction(state);
}
