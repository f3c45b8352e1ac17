// Stub: replaced by the function entry.
#include "entry/function_entry.h"
void enterFunction(std::string& expr) { expr = "X"; }
void drawFunctionBox() {}
void editLine(std::string& text, int, int, int, bool) { text = "X"; }
void showSymbolHelp(int, int) {}
bool acceptedChar(char) { return true; }
std::string helpText(const std::string&) { return "Non conosco"; }
