// grafelio plot EXPR --png FILE [options]: the graph screen of EXPR in a view
// built as the base view is, drawn headless and written as a PNG as it shows
// once the plot is done, with the main menu bar.
#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "app/commands.h"
#include "app/startup.h"
#include "entry/parameter_entry.h"
#include "model/state.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/headless_backend.h"
#include "platform/render.h"
#include "plot/plotter.h"
#include "ui/menu.h"

namespace {

// The plot's messages name no form.
const char* const kForm = "";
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

constexpr const char* kPngRequired = "--png FILE is required";
constexpr const char* kMenuShot = "menu";
const std::string kPlotScript = std::string("shot ") + kMenuShot + "\nkey F1\n";

std::string textRow(int row) {
  std::string cp437;
  for (int column = 1; column <= kTextColumns; ++column)
    cp437 += static_cast<char>(textCell(column, row).ch);
  while (!cp437.empty() && cp437.back() == ' ') cp437.pop_back();
  return cp437ToUtf8(cp437);
}

// The plot of expr in view, then the main menu as the program shows it
// next: the script's shot is taken while the menu waits, and its F1 ends the
// menu (or, after a function that cannot be read, acknowledges the error
// report, whose first row is left in errorLine).
int plotProgram(const std::string& expr, const BaseSettings& view, std::string& errorLine) {
  startGraphics();
  plotState.expr = expr;
  setPlotView(baseView(view), plotState);
  if (plotFunction(plotState) == PlotOutcome::Refused) {
    errorLine = textRow(1);
    return 1;
  }
  readMainMenu(MenuBar::Draw);
  return 0;
}

}  // namespace

int plotCommand(const Args& args) {
  if (args.empty() || args.front().rfind("--", 0) == 0) {
    return refuse(kForm, "plot needs an expression: grafelio plot EXPR --png FILE [options]");
  }
  std::string message;
  std::string expr;
  if (!normaliseExpression(args.front(), expr, message)) return refuse(kForm, message);

  // arguments -> { option value | unexpected }; the first unexpected
  // argument is named, after the missing --png if that is missing too.
  std::string pngPath, unexpected;
  std::array<std::optional<std::string>, kViewOptions.size()> given;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option.rfind("--", 0) != 0) {
      if (unexpected.empty()) unexpected = option;
      continue;
    }
    std::size_t k = 0;
    while (k < kViewOptions.size() && option != kViewOptions[k].name) ++k;
    if (option != "--png" && k == kViewOptions.size()) {
      return refuse(kForm, "unknown option '" + option + "'");
    }
    if (i + 1 >= args.size()) return refuse(kForm, option + " needs a value");
    const std::string& value = args[++i];
    if (option == "--png") {
      pngPath = value;
    } else {
      given[k] = value;
    }
  }
  const std::string unexpectedText = "unexpected argument " + unexpected;
  if (pngPath.empty()) {
    return refuse(kForm,
                  std::string(kPngRequired) + (unexpected.empty() ? "" : "; " + unexpectedText));
  }
  if (!unexpected.empty()) return refuse(kForm, unexpectedText);

  BaseSettings view;
  for (std::size_t k = 0; k < kViewOptions.size(); ++k) {
    const ViewOption& option = kViewOptions[k];
    if (!given[k]) continue;
    double value = 0;
    if (!readBound(*given[k], value)) {
      return refuse(kForm, std::string(option.name) + ": not a number: '" + *given[k] + "'");
    }
    view.*option.value = value;
  }
  for (const ViewOption& option : kViewOptions) {
    if (!withinBound(option.field, view.*option.value, view.scale)) {
      return refuse(kForm, std::string(option.name) + " must " + option.bound);
    }
  }

  HeadlessBackend backend;
  std::string scriptError;
  if (!backend.loadScript(kPlotScript, scriptError)) return refuse(kForm, scriptError);
  std::string exitMessage, errorLine;
  const int code = runHeadless(
      backend, [&] { return plotProgram(expr, view, errorLine); }, exitMessage);
  if (code == 1 && !errorLine.empty()) {
    std::fprintf(stderr, "%s\n", errorLine.c_str());
    return 1;
  }
  const auto shot = backend.shots().find(kMenuShot);
  if (code != 0 || shot == backend.shots().end()) {
    std::fprintf(stderr, "grafelio: %s\n",
                 exitMessage.empty() ? "plot failed" : exitMessage.c_str());
    return code != 0 ? code : 1;
  }
  if (!writePng(pngPath, shot->second.image))
    return refuse(kForm, "cannot write '" + pngPath + "'");
  return 0;
}
