#include "platform/platform.h"

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/program_exit.h"

void resetPlatform() {
  resetTextScreen();
  resetGraphics();
  resetKeyboard();
  resetMouseDriver();
  setScreenMode(ScreenMode::Text);
  resetDrawingHeartbeat();
}

int runOnBackend(Backend& backend, const std::function<int()>& program, std::string& message) {
  // Set back on every way out, so that no later code calls a backend that is
  // gone.
  struct Restore {
    Backend& previous;
    ~Restore() { setBackend(&previous); }
  } restore{::backend()};
  resetPlatform();
  setBackend(&backend);
  try {
    backend.runStarts();
    return program();
  } catch (const ProgramExit& exit) {
    message = exit.message;
    return exit.code;
  }
}
