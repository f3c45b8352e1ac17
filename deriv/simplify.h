// Textual clean-up of a raw derivative, and the derivative text shown to the
// user. Nothing here fails: a derivation the engine refuses becomes the text
// "Non posso derivare".
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text of a derivative the engine refuses.
inline constexpr std::string_view kCannotDerive = "Non posso derivare";

// Three stages, each once: "+-" and "-+" lose their "+" and blanks go; the
// factors "(1)*", "*(1)", "((1))*", "*((1))" and the exponent "^(1.0)" are
// deleted; brackets become parentheses, "(X+X)" becomes "2X" and "(X*X)"
// becomes "(X^2)". A pattern stays where deleting or replacing it would
// change the value: a function's argument ("SIN(1)*..."), an exponent or a
// divisor, a factor next to a sign that would then bind to a power base.
void simplify(std::string& text);
// The engine's derivative of expr before the clean-up; none, where the text
// shown is kCannotDerive, when expr holds "ABS" or the engine refused it.
std::optional<std::string> rawDerivative(const std::string& expr);
// The simplified derivative of expr, or kCannotDerive where rawDerivative
// is false.
std::string derivativeText(const std::string& expr);
