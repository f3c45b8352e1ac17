// Stub: replaced by the integrate command.
#include <cstdio>
#include "app/commands.h"
int integrateCommand(const Args&) { std::fputs("grafelio: integrate is not available yet\n", stderr); return 2; }
