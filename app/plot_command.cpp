// grafelio plot EXPR --png FILE [options]: the graph screen of EXPR in a view
// built as the base view is, drawn headless and written as a PNG.
#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "app/commands.h"
#include "app/startup.h"
#include "app/state.h"
#include "entry/parameter_entry.h"
#include "expr/number_text.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/headless_backend.h"
#include "platform/render.h"
#include "plot/plotter.h"

namespace {

struct ViewOption {
  const char* name;
  BaseField field;
  double BaseSettings::*value;
  const char* bound;  // completes "--NAME must ..."
};
// Scale comes first: the bounds of the others are measured with it.
constexpr std::array<ViewOption, 6> kViewOptions = {{
    {"--scale", BaseField::Scale, &BaseSettings::scale, "be greater than 2"},
    {"--min", BaseField::MinX, &BaseSettings::minX, "satisfy |min * scale| < 310"},
    {"--max", BaseField::MaxX, &BaseSettings::maxX, "satisfy |max * scale| < 310"},
    {"--precision", BaseField::Precision, &BaseSettings::precision,
     "lie strictly between 0.00001 and 1"},
    {"--step-x", BaseField::StepX, &BaseSettings::stepX, "satisfy step-x * scale > 3"},
    {"--step-y", BaseField::StepY, &BaseSettings::stepY, "satisfy step-y * scale > 3"},
}};

// What the headless run plots and what it leaves behind; a plain function
// pointer is all the run takes.
struct PlotRun {
  std::string expr;
  BaseSettings view;
  IndexedImage screen;
  std::string errorLine;  // the first row of the error report
};
PlotRun run;

int error(const std::string& message) {
  std::fprintf(stderr, "grafelio: %s\n", message.c_str());
  return 2;
}

std::string textRow(int row) {
  std::string cp437;
  for (int column = 1; column <= kTextColumns; ++column)
    cp437 += static_cast<char>(textCell(column, row).ch);
  while (!cp437.empty() && cp437.back() == ' ') cp437.pop_back();
  return cp437ToUtf8(cp437);
}

int plotProgram() {
  startGraphics();
  plotState.expr = run.expr;
  setPlotView(run.view.minX, run.view.maxX, run.view.precision, run.view.scale, run.view.scale, 0,
              0, run.view.stepX, run.view.stepY, plotState);
  if (plotFunction(plotState)) {
    run.errorLine = textRow(1);
    return 1;
  }
  run.screen = renderGraphicsScreen();
  return 0;
}

}  // namespace

int plotCommand(const Args& args) {
  if (args.empty() || args.front().rfind("--", 0) == 0) {
    return error("plot needs an expression: grafelio plot EXPR --png FILE [options]");
  }
  std::string message;
  run = PlotRun{};
  if (!normaliseExpression(args.front(), run.expr, message)) return error(message);

  std::string pngPath;
  std::array<std::optional<std::string>, kViewOptions.size()> given;
  for (std::size_t i = 1; i < args.size(); i += 2) {
    const std::string& option = args[i];
    if (i + 1 >= args.size()) return error(option + " needs a value");
    const std::string& value = args[i + 1];
    if (option == "--png") {
      pngPath = value;
      continue;
    }
    std::size_t k = 0;
    while (k < kViewOptions.size() && option != kViewOptions[k].name) ++k;
    if (k == kViewOptions.size()) return error("unknown option '" + option + "'");
    given[k] = value;
  }
  if (pngPath.empty()) return error("plot needs --png FILE");

  for (std::size_t k = 0; k < kViewOptions.size(); ++k) {
    const ViewOption& option = kViewOptions[k];
    if (!given[k]) continue;
    double value = 0;
    if (!textToReal(*given[k], value)) {
      return error(std::string(option.name) + ": not a number: '" + *given[k] + "'");
    }
    run.view.*option.value = value;
  }
  for (const ViewOption& option : kViewOptions) {
    if (!withinBound(option.field, run.view.*option.value, run.view.scale)) {
      return error(std::string(option.name) + " must " + option.bound);
    }
  }

  HeadlessBackend backend;
  std::string scriptError;
  // The one key acknowledges the error report of an expression that cannot
  // be read; a successful plot never reads it.
  if (!backend.loadScript("key Enter\n", scriptError)) return error(scriptError);
  resetGlobals();
  std::string exitMessage;
  const int code = runHeadless(backend, plotProgram, exitMessage);
  resetGlobals();
  if (code == 1 && !run.errorLine.empty()) {
    std::fprintf(stderr, "%s\n", run.errorLine.c_str());
    return 1;
  }
  if (code != 0) {
    std::fprintf(stderr, "grafelio: %s\n",
                 exitMessage.empty() ? "plot failed" : exitMessage.c_str());
    return code;
  }
  if (!writePng(pngPath, run.screen)) return error("cannot write '" + pngPath + "'");
  return 0;
}
