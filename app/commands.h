// The command-line forms besides the window: each takes the arguments after
// its name and answers the exit code (2 for bad arguments, with a one-line
// message on standard error).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

using Args = std::vector<std::string>;

int scriptCommand(const Args& args);     // script FILE [--shots DIR]
int evalCommand(const Args& args);       // eval [EXPR [X]]
int plotCommand(const Args& args);       // plot EXPR --png FILE [options]
int deriveCommand(const Args& args);     // derive [--raw] [EXPR]
int integrateCommand(const Args& args);  // integrate EXPR A B
int studyCommand(const Args& args);      // study [EXPR] [--from A] [--to B] [--json] [--png FILE]
int windowCommand(const Args& args);     // no arguments: the window

// The longest function text, as the function entry holds it.
inline constexpr std::size_t kMaxFunctionLength = 40;

// The function text as the function entry would store it: blanks removed,
// upper case. False with a message when a character is refused or the text
// is longer than kMaxFunctionLength characters.
bool normaliseExpression(const std::string& text, std::string& expr, std::string& error);
