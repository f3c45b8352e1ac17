// grafelio study [EXPR] [--from A] [--to B] [--json] [--png FILE]: the
// study of EXPR on [A, B] (default -10 to 10) as a report in Italian, or as
// one JSON object; with --png also the graph that F8 shows (its features
// marked, its asymptotes dashed, numbers at the marks). With no EXPR each
// line of standard input is one function (a line longer than 64 KiB is
// refused without being held). Bad arguments, a function that cannot be
// read and a PNG that cannot be written give a one-line message on standard
// error and exit code 2, with nothing written.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "app/commands.h"
#include "expr/number_text.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/headless_backend.h"
#include "platform/render.h"
#include "plot/plotter.h"
#include "study/report.h"
#include "study/study.h"
#include "tools/study_graph.h"

namespace {

const char* const kForm = "study";
const char* const kUsage = "usage: grafelio study [EXPR] [--from A] [--to B] [--json] [--png FILE]";
// Standard input has no function entry to bound it: a line is held up to
// this length, a longer one is refused without being held, and a JSON error
// repeats at most kEchoCharacters characters of any line.
constexpr std::size_t kMaxLine = 64 * 1024;
const char* const kLineTooLong = "line longer than 65536 characters";
const char* const kCannotReadInput = "cannot read standard input";
constexpr int kEchoCharacters = 80;

// The graph of s, as F8 shows it, into screen.
int graphProgram(const std::string& expr, const StudyResult& s, IndexedImage& screen) {
  initGraph("");
  if (!drawStudyGraph(expr, s)) return 1;
  screen = renderGraphicsScreen();
  closeGraph();
  return 0;
}

bool drawGraph(const std::string& expr, const StudyResult& study, IndexedImage& image,
               std::string& error) {
  HeadlessBackend backend;
  if (!backend.loadScript("", error)) return false;
  const int code = runHeadless(
      backend, [&] { return graphProgram(expr, study, image); }, error);
  if (code != 0) {
    // The plot reads X as its number texts, which cannot hold every x of
    // a very narrow or very wide interval.
    error = "the graph of the function cannot be drawn on this interval";
    return false;
  }
  return true;
}

struct Options {
  std::optional<std::string> expr;
  double from = -10, to = 10;
  bool json = false;
  std::optional<std::string> png;
};

bool readOptions(const Args& args, Options& options, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--json") {
      options.json = true;
    } else if (arg == "--from" || arg == "--to" || arg == "--png") {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      const std::string& value = args[++i];
      if (arg == "--png") {
        options.png = value;
      } else if (!readBound(value, arg == "--from" ? options.from : options.to)) {
        error = arg + ": not a number: '" + value + "'";
        return false;
      }
    } else if (arg.rfind("--", 0) == 0 || options.expr) {
      error = kUsage;
      return false;
    } else {
      options.expr = arg;
    }
  }
  if (!(options.from < options.to)) {
    error = "--from must be less than --to";
    return false;
  }
  if (options.png && !options.expr) {
    error = "--png needs EXPR";
    return false;
  }
  return true;
}

// The study of one typed function, or the message that refuses it.
bool study(const std::string& typed, const Options& options, std::string& expr, StudyResult& result,
           std::string& error) {
  if (!normaliseExpression(typed, expr, error)) return false;
  return studyText(expr, options.from, options.to, result, error);
}

// The first kEchoCharacters characters of a line: a character is a byte
// with the (at most three) continuation bytes after it, so no cut splits one.
std::string echo(const std::string& line) {
  std::size_t end = 0;
  for (int characters = 0; end < line.size() && characters < kEchoCharacters; ++characters) {
    const std::size_t start = end++;
    while (end < line.size() && end - start < 4 &&
           (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
      ++end;
  }
  return line.substr(0, end);
}

void print(const StudyResult& result, bool json) {
  const std::string text = json ? studyJson(result) + "\n" : studyReport(result);
  std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace

int studyCommand(const Args& args) {
  Options options;
  std::string error;
  if (!readOptions(args, options, error)) return refuse(kForm, error);
  if (options.expr) {
    std::string expr;
    StudyResult result;
    if (!study(*options.expr, options, expr, result, error)) return refuse(kForm, error);
    if (options.png) {
      IndexedImage image;
      if (!drawGraph(expr, result, image, error)) return refuse(kForm, error);
      if (!writePng(*options.png, image))
        return refuse(kForm, "cannot write '" + *options.png + "'");
    }
    print(result, options.json);
    return 0;
  }
  int status = 0;
  BoundedLineReader reader(stdin, kMaxLine);
  std::string line;
  bool tooLong = false, first = true;
  while (reader.next(line, tooLong)) {
    std::string expr;
    StudyResult result;
    if (tooLong) error = kLineTooLong;
    if (tooLong || !study(line, options, expr, result, error)) {
      status = 2;
      if (options.json) {
        const std::string text = studyErrorJson(echo(line), error) + "\n";
        std::fwrite(text.data(), 1, text.size(), stdout);
      } else {
        refuse(kForm, error);
      }
      continue;
    }
    if (!options.json && !first) std::fputc('\n', stdout);
    first = false;
    print(result, options.json);
    std::fflush(stdout);
  }
  if (reader.failed()) return refuse(kForm, kCannotReadInput);
  return status;
}
