#include "deriv/simplify.h"

#include <array>
#include <string_view>

#include "deriv/derivative_display.h"
#include "deriv/derive.h"

namespace {

// Sign and blank pass: "-+" and "+-" lose their "+", blanks go.
void signPass(std::string& text) {
  const std::size_t n = text.size();
  for (std::size_t p = 0; p < n; ++p) {
    if (p >= text.size()) continue;
    if (p >= 1 && text[p - 1] == '-' && text[p] == '+') text.erase(p, 1);
    if (p >= text.size()) continue;
    if (p >= 1 && text[p - 1] == '+' && text[p] == '-') text.erase(p - 1, 1);
    if (p >= text.size()) continue;
    if (text[p] == ' ') text.erase(p, 1);
  }
}

void replaceAll(std::string& text, std::string_view pattern, std::string_view replacement) {
  for (std::size_t k = text.find(pattern); k != std::string::npos; k = text.find(pattern))
    text.replace(k, pattern.size(), replacement);
}

}  // namespace

void simplify(std::string& text) {
  signPass(text);
  for (std::string_view pattern : {"(1)*", "*(1)", "((1))*", "*((1))", "^(1.0)"})
    replaceAll(text, pattern, "");
  replaceAll(text, "[", "(");
  replaceAll(text, "]", ")");
  replaceAll(text, "(X+X)", "2X");
  replaceAll(text, "(X*X)", "(X^2)");
}

std::string derivativeText(const std::string& expr) {
  derivationFailed = false;
  if (expr.find("ABS") != std::string::npos) return std::string(kCannotDerive);
  std::string text = derive(expr);
  if (derivationFailed) return std::string(kCannotDerive);
  simplify(text);
  return text;
}
