// grafelio with no arguments: the program in a window. When it ends with an
// error, the text screen is also printed on standard error, since the window
// (if there ever was one) is gone by then.
#include <cstdio>
#include <memory>
#include <string>

#include "app/commands.h"
#include "app/main_program.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/window_backend.h"

int windowCommand(const Args& args) {
  if (!args.empty()) {
    std::fprintf(stderr, "grafelio: the window takes no arguments (try grafelio --help)\n");
    return 2;
  }
  std::unique_ptr<Backend> window = makeWindowBackend();
  std::string message;
  const int code = runOnBackend(*window, runProgram, message);
  window.reset();
  if (code != 0) printTextScreen(stderr);
  if (!message.empty()) std::fprintf(stderr, "grafelio: %s\n", message.c_str());
  return code;
}
