// Stub: replaced by the plot command.
#include <cstdio>
#include "app/commands.h"
int plotCommand(const Args&) { std::fputs("grafelio: plot is not available yet\n", stderr); return 2; }
