// Stub: replaced by the eval command.
#include <cstdio>
#include "app/commands.h"
int evalCommand(const Args&) { std::fputs("grafelio: eval is not available yet\n", stderr); return 2; }
