// grafelio script FILE [--shots DIR]: the whole program, headless, with its
// input from the script FILE and its shots written to DIR (by default the
// current folder).
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/commands.h"
#include "app/main_program.h"
#include "platform/headless_backend.h"

namespace {

int usageError(const std::string& message) {
  std::fprintf(stderr, "grafelio: %s\n", message.c_str());
  return 2;
}

}  // namespace

int scriptCommand(const Args& args) {
  std::string file, shots = ".";
  bool haveFile = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--shots") {
      if (i + 1 == args.size()) return usageError("--shots needs a folder");
      shots = args[++i];
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      return usageError("unknown option '" + args[i] + "' (try grafelio --help)");
    } else if (haveFile) {
      return usageError("script takes one FILE");
    } else {
      file = args[i];
      haveFile = true;
    }
  }
  if (!haveFile) return usageError("script needs a FILE (try grafelio --help)");

  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) return usageError("cannot read script '" + file + "'");

  HeadlessBackend backend;
  backend.setShotFolder(shots);
  std::string error;
  if (!backend.loadScript(text.str(), error)) return usageError(file + ": " + error);

  std::string message;
  const int code = runHeadless(backend, runProgram, message);
  if (!message.empty()) std::fprintf(stderr, "grafelio: %s\n", message.c_str());
  return code;
}
