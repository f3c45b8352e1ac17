// grafelio integrate EXPR A B: the status text of "F7 Integrale" for EXPR
// between A and B in the base view, computed (and shaded) on a headless
// screen exactly as the tool does it.
#include <cstdio>
#include <string>

#include "app/commands.h"
#include "app/state.h"
#include "expr/expression_tree.h"
#include "expr/number_text.h"
#include "platform/graphics.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "tools/integral.h"

namespace {

const char* const kUsage = "usage: grafelio integrate EXPR A B";

struct IntegralRun {
  PlotState view;
  double a = 0, b = 0;
  std::string text;
};
IntegralRun run;

int computeOnScreen() {
  initGraph("");
  const IntegralResult result = computeIntegral(run.a, run.b, run.view);
  run.text = integralResultText(run.a, run.b, result);
  closeGraph();
  return 0;
}

int refuse(const std::string& message) {
  std::fprintf(stderr, "grafelio: integrate: %s\n", message.c_str());
  return 2;
}

bool readBound(const std::string& name, const std::string& text, const PlotState& view,
               double& bound, std::string& error) {
  if (!textToReal(text, bound)) {
    error = name + " bound '" + text + "' is not a number";
    return false;
  }
  if (!boundInView(bound, view)) {
    error = name + " bound '" + text + "' lies outside the base view";
    return false;
  }
  bound += 0.0;  // "-0" counts as 0, as the entry on the status row takes it
  return true;
}

}  // namespace

int integrateCommand(const Args& args) {
  if (args.size() != 3) return refuse(kUsage);
  std::string expr, error;
  if (!normaliseExpression(args[0], expr, error)) return refuse(error);

  const BaseSettings base;
  run = IntegralRun{};
  run.view.expr = expr;
  setPlotView(base.minX, base.maxX, base.precision, base.scale, base.scale, 0, 0, base.stepX,
              base.stepY, run.view);
  double a = 0, b = 0;
  if (!readBound("first", args[1], run.view, a, error)) return refuse(error);
  if (!readBound("second", args[2], run.view, b, error)) return refuse(error);
  if (a > b) std::swap(a, b);
  run.a = a;
  run.b = b;

  // The program never integrates a function it could not plot: the text is
  // read as the integral reads it, with the evaluator's grammar.
  const TreeReading reading = readExpressionTree(expr);
  if (reading.syntaxError)
    return refuse("the function '" + expr + "' cannot be read (position " +
                  std::to_string(reading.errorPosition) + ")");

  HeadlessBackend screen;
  std::string message;
  if (!screen.loadScript("", message)) return refuse(message);
  const int code = runOnBackend(screen, computeOnScreen, message);
  if (code != 0) return refuse(message.empty() ? "the computation did not finish" : message);
  std::puts(run.text.c_str());
  return 0;
}
