// Stub: replaced by the parameter entry.
#include "entry/parameter_entry.h"
void showBaseSettings(int, int) {}
void enterParameters(int, int) {}
std::string editField(int, int, int) { return "1"; }
void clearField(int, int) {}
