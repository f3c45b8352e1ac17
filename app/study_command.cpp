// grafelio study [EXPR] [--from A] [--to B] [--json] [--png FILE]: the
// study of EXPR on [A, B] (default -10 to 10) as a report in Italian, or as
// one JSON object; with --png also the graph screen with its zeros, extrema,
// inflections and vertical asymptotes marked. With no EXPR each line of
// standard input is one function. Bad arguments, a function that cannot be
// read and a PNG that cannot be written give a one-line message on standard
// error and exit code 2, with nothing written.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "app/commands.h"
#include "app/state.h"
#include "expr/number_text.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "platform/render.h"
#include "plot/plotter.h"
#include "study/report.h"
#include "study/study.h"
#include "ui/menu.h"

namespace {

const char* const kUsage = "usage: grafelio study [EXPR] [--from A] [--to B] [--json] [--png FILE]";
// Standard input has no function entry to bound it: a line is held up to
// this length, a longer one is refused without being held, and a JSON error
// repeats at most kEchoCharacters characters of any line.
constexpr std::size_t kMaxLine = 64 * 1024;
const char* const kLineTooLong = "line longer than 65536 characters";
const char* const kCannotReadInput = "cannot read standard input";
constexpr int kEchoCharacters = 80;

// The graph: the plot's own view, as large as both ends allow (the plot
// area reaches 310 pixels on either side of the origin), marks every 1, 2 or
// 5 times a power of ten at least kMarkPixels apart, a trace step of
// kTracePixels.
constexpr double kHalfWidth = 310;
constexpr double kMarkPixels = 20;
constexpr double kTracePixels = 0.2;
constexpr int kZeroColor = 10;        // light green
constexpr int kExtremumColor = 12;    // light red
constexpr int kInflectionColor = 14;  // yellow
constexpr int kAsymptoteColor = 11;   // light cyan
constexpr int kMarkerHalf = 3;        // markers are 7 x 7 pixels
constexpr int kDash = 4;              // asymptotes: 4 pixels drawn, 4 left out

struct LegendItem {
  const char* text;
  int color;
};
const LegendItem kLegend[] = {{"■ zeri", kZeroColor},
                              {"■ massimi e minimi", kExtremumColor},
                              {"■ flessi", kInflectionColor},
                              {"│ asintoti verticali", kAsymptoteColor}};

int refuse(const std::string& message) {
  std::fprintf(stderr, "grafelio: study: %s\n", message.c_str());
  return 2;
}

double markStep(double scale) {
  double step = std::pow(10.0, std::floor(std::log10(kMarkPixels / scale)));
  for (double factor : {1.0, 2.0, 5.0, 10.0})
    if (factor * step * scale >= kMarkPixels) return factor * step;
  return 10 * step;
}

void marker(double x, double y, int color) {
  const auto column = plotColumn(x, plotState);
  const auto row = plotRow(y, plotState);
  if (!column || !row) return;
  setFillStyleSolid(color);
  bar(*column - kMarkerHalf, *row - kMarkerHalf, *column + kMarkerHalf, *row + kMarkerHalf);
}

// The graph of s with its marks and legend, into screen.
int graphProgram(const std::string& expr, const StudyResult& s, IndexedImage& screen) {
  initGraph("");
  const double scale = kHalfWidth / std::fmax(std::fabs(s.from), std::fabs(s.to)) * (1 - 1e-9);
  const double step = markStep(scale);
  plotState.expr = expr;
  setPlotView(s.from, s.to, kTracePixels / scale, scale, scale, 0, 0, step, step, plotState);
  if (plotFunction(plotState)) return 1;
  for (double v : s.verticalAsymptotes) {
    const auto column = plotColumn(v, plotState);
    if (!column) continue;
    setColor(kAsymptoteColor);
    for (int row = 0; row <= kPlotBottom - kPlotTop; row += 2 * kDash)
      line(*column, row, *column, row + kDash - 1);
  }
  for (double z : s.zeros) marker(z, 0, kZeroColor);
  for (const Extremum& e : s.extrema) marker(e.x, e.y, kExtremumColor);
  for (const StudyPoint& p : s.inflections) marker(p.x, p.y, kInflectionColor);
  // The legend in the menu bar's place.
  graphDefaults();
  setFillStyleSolid(0);
  bar(0, 0, kStatusRight, kStatusBottom);
  int x = 1;
  for (const LegendItem& item : kLegend) {
    setColor(item.color);
    const std::string text = toCp437(item.text);
    outTextXY(x, 1, text);
    x += textWidth(text) + 3 * 8;
  }
  screen = renderGraphicsScreen();
  closeGraph();
  return 0;
}

bool drawGraph(const std::string& expr, const StudyResult& study, IndexedImage& image,
               std::string& error) {
  HeadlessBackend backend;
  if (!backend.loadScript("", error)) return false;
  resetGlobals();
  const int code = runOnBackend(
      backend, [&] { return graphProgram(expr, study, image); }, error);
  resetGlobals();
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

bool readBound(const std::string& name, const std::string& text, double& bound,
               std::string& error) {
  if (!textToReal(text, bound)) {
    error = name + ": not a number: '" + text + "'";
    return false;
  }
  bound += 0.0;
  return true;
}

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
      } else if (!readBound(arg, value, arg == "--from" ? options.from : options.to, error)) {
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
  if (!readOptions(args, options, error)) return refuse(error);
  if (options.expr) {
    std::string expr;
    StudyResult result;
    if (!study(*options.expr, options, expr, result, error)) return refuse(error);
    if (options.png) {
      IndexedImage image;
      if (!drawGraph(expr, result, image, error)) return refuse(error);
      if (!writePng(*options.png, image)) return refuse("cannot write '" + *options.png + "'");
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
        refuse(error);
      }
      continue;
    }
    if (!options.json && !first) std::fputc('\n', stdout);
    first = false;
    print(result, options.json);
    std::fflush(stdout);
  }
  if (reader.failed()) return refuse(kCannotReadInput);
  return status;
}
