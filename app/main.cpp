// Command line of grafelio: no arguments opens the window; the other forms
// run headless or print one result.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/commands.h"

namespace {

const char* const kUsage =
    "usage: grafelio                         open the window\n"
    "       grafelio script FILE [--shots DIR]\n"
    "                                        run headless from a script\n"
    "       grafelio eval [EXPR [X]]         value and flags of an expression\n"
    "       grafelio plot EXPR --png FILE [--min A] [--max B] [--precision P]\n"
    "                 [--scale S] [--step-x SX] [--step-y SY]\n"
    "                                        the graph screen as a PNG\n"
    "       grafelio derive [--raw] [EXPR]   the derivative as F6 shows it\n"
    "       grafelio integrate EXPR A B      the integral as F7 shows it\n"
    "       grafelio study [EXPR] [--from A] [--to B] [--json] [--png FILE]\n"
    "                                        the study of the function\n"
    "       grafelio --help | --version\n";

// The form the arguments name, run; its exit code.
int runCommand(const Args& args) {
  // Must come before front, which is undefined on an empty vector.
  if (args.empty()) return windowCommand(args);
  const std::string command = args.front();
  // The form's name is dropped, so each form finds its own first argument at index 0.
  Args rest(args.begin() + 1, args.end());
  // Arguments after this one are ignored: "--help eval" prints the same text and gives 0.
  if (command == "--help" || command == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command == "--version") {
    // The macro has to expand to a string literal, since it is joined to the text before it at
    // compile time.
    std::puts("grafelio " GRAFELIO_VERSION);
    return 0;
  }
  if (command == "script") return scriptCommand(rest);
  if (command == "eval") return evalCommand(rest);
  if (command == "plot") return plotCommand(rest);
  if (command == "derive") return deriveCommand(rest);
  if (command == "integrate") return integrateCommand(rest);
  if (command == "study") return studyCommand(rest);
  // A leading "-" decides the wording: "-x" is an unknown option, "foo" an unknown command.
  std::fprintf(stderr, "grafelio: unknown %s '%s' (try grafelio --help)\n",
               command.rfind("-", 0) == 0 ? "option" : "command", command.c_str());
  return 2;
}

}  // namespace

// The program's own name in argv[0] is skipped. The form has finished before checkedOutput
// flushes, so a result that could not be written turns a code of 0 into 2.
int main(int argc, char** argv) {
  return checkedOutput(runCommand(Args(argv + 1, argv + argc)));
}
