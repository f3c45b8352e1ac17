// Grafelio in a web page: the interactive program, run again from its start
// state each time the user asks for a fresh run after "F1 Exit".
#include <memory>
#include <string>

#include "app/main_program.h"
#include "model/state.h"
#include "platform/platform.h"
#include "platform/web_backend.h"

int main() {
  for (;;) {
    resetGlobals();
    {
      // The run's backend stops listening to the page before the question.
      const std::unique_ptr<Backend> page = makeWebBackend();
      std::string message;
      runOnBackend(*page, runProgram, message);
    }
    waitForRestart();
  }
}
