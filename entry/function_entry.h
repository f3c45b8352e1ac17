// The function entry on the text screen, with the box of recognised symbols
// and the F1 help box. Nothing here can fail: a line is asked for until a
// non-empty one is typed.
#pragma once

#include <string>

// The longest function text the entry takes.
inline constexpr int kFunctionMaxLength = 40;

// Leaves graphics, lets the user type the function; expr receives it without
// blanks and in upper case.
void enterFunction(std::string& expr);
void drawFunctionBox();
// What a line holds: a function, whose characters go through appendTyped
// (expr/typed_text.h: the line shows the text as stored) and where F1 opens
// the help box; or a help request, whose characters are kept as typed.
enum class LineKind { Function, Request };
// Reads a non-empty line of accepted characters, at most maxLength, echoed
// from (column, row).
void editLine(std::string& text, int maxLength, int column, int row, LineKind kind);
void showSymbolHelp(int column, int row);
// Whether the line editor takes ch (tested in upper case).
bool acceptedChar(char ch);
// The help box's explanation (UTF-8) for a request, in any case.
std::string helpText(const std::string& request);
