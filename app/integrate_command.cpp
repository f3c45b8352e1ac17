// grafelio integrate EXPR A B: the status text of "F7 Integrale" for EXPR
// between A and B in the base view, computed (and shaded) on a headless
// screen exactly as the tool does it.
#include <cstdio>
#include <string>

#include "app/commands.h"
#include "expr/expression_tree.h"
#include "expr/number_text.h"
#include "model/state.h"
#include "platform/graphics.h"
#include "platform/headless_backend.h"
#include "tools/integral.h"

namespace {

const char* const kForm = "integrate";
const char* const kUsage = "usage: grafelio integrate EXPR A B";

// The status text of the integral of view's function from a to b.
std::string computeOnScreen(double a, double b, const PlotState& view) {
  initGraph("");
  const IntegralResult result = computeIntegral(a, b, view);
  std::string text = integralResultText(a, b, result);
  closeGraph();
  return text;
}

bool readViewBound(const std::string& name, const std::string& text, const PlotState& view,
                   double& bound, std::string& error) {
  if (!readBound(text, bound)) {
    error = name + " bound '" + text + "' is not a number";
    return false;
  }
  if (!boundInView(bound, view)) {
    error = name + " bound '" + text + "' lies outside the base view";
    return false;
  }
  return true;
}

}  // namespace

int integrateCommand(const Args& args) {
  if (args.size() != 3) return refuse(kForm, kUsage);
  std::string expr, error;
  if (!normaliseExpression(args[0], expr, error)) return refuse(kForm, error);

  PlotState view;
  view.expr = expr;
  setPlotView(baseView(BaseSettings{}), view);
  double a = 0, b = 0;
  if (!readViewBound("first", args[1], view, a, error)) return refuse(kForm, error);
  if (!readViewBound("second", args[2], view, b, error)) return refuse(kForm, error);
  if (a > b) std::swap(a, b);

  // The program never integrates a function it could not plot: the text is
  // read as the integral reads it, with the evaluator's grammar.
  const TreeReading reading = readExpressionTree(expr);
  if (reading.syntaxError)
    return refuse(kForm, "the function '" + expr + "' cannot be read (position " +
                             std::to_string(reading.errorPosition) + ")");

  HeadlessBackend screen;
  std::string message;
  if (!screen.loadScript("", message)) return refuse(kForm, message);
  std::string text;
  const int code = runHeadless(
      screen,
      [&] {
        text = computeOnScreen(a, b, view);
        return 0;
      },
      message);
  if (code != 0) return refuse(kForm, message.empty() ? "the computation did not finish" : message);
  std::puts(text.c_str());
  return 0;
}
