// The function entry on the text screen, with the box of recognised symbols
// and the F1 help box. Nothing here can fail: a line is asked for until a
// non-empty one is typed.
#pragma once

#include <string>

void enterFunction(std::string& expr);
void drawFunctionBox();
void editLine(std::string& text, int maxLength, int column, int row, bool helpAllowed);
void showSymbolHelp(int column, int row);
bool acceptedChar(char ch);
std::string helpText(const std::string& request);
