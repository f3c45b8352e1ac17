// Feeds arbitrary bytes to the headless script reader, and runs every script
// it accepts against a small program that polls, reads keys and looks at the
// mouse, so that the whole of the script's delivery is exercised.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/headless_backend.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "ui/mouse.h"

namespace {

int pollingProgram() {
  for (int i = 0; i < 200; ++i) {
    if (keyPressed()) readKey();
    int x = 0, y = 0;
    mouseReadPress(x, y);
    if (i % 7 == 0) readKey();
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const std::string script(reinterpret_cast<const char*>(data), size);
  HeadlessBackend backend;
  std::string error;
  if (!backend.loadScript(script, error)) return 0;
  std::string message;
  const int code = runOnBackend(backend, pollingProgram, message);
  if (code != 0 && code != 3) __builtin_trap();
  return 0;
}
