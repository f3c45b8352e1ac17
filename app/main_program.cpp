// Stub: replaced by the main program.
#include "app/main_program.h"
void resetView() {}
void newFunction() {}
int runProgram() { return 0; }
