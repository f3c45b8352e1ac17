#include "app/commands.h"

#include <cctype>

#include "entry/function_entry.h"

bool normaliseExpression(const std::string& text, std::string& expr, std::string& error) {
  expr.clear();
  for (char ch : text) {
    if (ch == ' ') continue;
    if (!acceptedChar(ch)) {
      error = std::string("character not accepted in a function: '") + ch + "'";
      return false;
    }
    expr += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  }
  if (expr.empty()) {
    error = "empty function";
    return false;
  }
  if (expr.size() > kMaxFunctionLength) {
    error = "function longer than 40 characters";
    return false;
  }
  return true;
}
