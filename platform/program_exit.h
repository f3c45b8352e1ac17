// The program ends by throwing ProgramExit from wherever it is (a closed
// window, a start-up failure, the end of a headless script); main catches it
// and returns its code, so everything on the stack is released on the way.
#pragma once

#include <string>

struct ProgramExit {
  int code = 0;
  std::string message;  // printed on standard error when not empty
};
