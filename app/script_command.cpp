// grafelio script FILE [--shots DIR]: the whole program, headless, with its
// input from the script FILE and its shots written to DIR (by default the
// current folder).
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/commands.h"
#include "app/main_program.h"
#include "app/startup.h"
#include "platform/headless_backend.h"

namespace {

// The script's messages name no form.
const char* const kForm = "";

}  // namespace

int scriptCommand(const Args& args) {
  std::string file, shots = ".";
  bool haveFile = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--shots") {
      if (i + 1 == args.size() || args[i + 1].empty())
        return refuse(kForm, "--shots needs a folder");
      shots = args[++i];
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      return refuse(kForm, "unknown option '" + args[i] + "' (try grafelio --help)");
    } else if (haveFile) {
      return refuse(kForm, "script takes one FILE");
    } else {
      file = args[i];
      haveFile = true;
    }
  }
  if (!haveFile) return refuse(kForm, "script needs a FILE (try grafelio --help)");

  // A folder opens as a stream that reads as empty: refused by name.
  const std::string cannotRead = "cannot read script '" + file + "'";
  std::error_code ignored;
  if (std::filesystem::is_directory(file, ignored)) return refuse(kForm, cannotRead);
  std::ifstream in(file, std::ios::binary);
  if (!in) return refuse(kForm, cannotRead);

  HeadlessBackend backend;
  backend.setShotFolder(shots);
  std::string error;
  const bool loaded = backend.loadScript(in, error);
  if (in.bad()) return refuse(kForm, cannotRead);
  if (!loaded) return refuse(kForm, file + ": " + error);

  std::string message;
  const int code = runHeadless(backend, runProgram, message);
  // As the window does: a start-up failure leaves its text on the screen.
  if (code == kStartupFailureCode) printTextScreen(stderr);
  if (!message.empty()) std::fprintf(stderr, "grafelio: %s\n", message.c_str());
  return code;
}
