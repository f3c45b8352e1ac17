// The derivative of a function text as text, built by template rules while
// the text is scanned once from left to right. A text the engine cannot
// derive correctly is answered as refused, and the text that comes with the
// refusal is not a derivative.
#pragma once

#include <string>
#include <string_view>

// The raw derivative of text, in the expression language with two markers:
// "[ ]" around products and quotients taken as one operand, "{ }" around the
// factor of the variable-exponent rule. A group's parentheses
// are left out, as the templates have it, wherever that text has the same
// values; they are kept where the group's derivative would mix with what
// stands around it ("-(X+X)" gives "-((1)+(1))", not "-(1)+(1)").
// Refused where the text is not one the evaluator reads ("2X", "2+", "(X"
// without its ")"), holds a division by zero the evaluator would skip, a
// variable power of a constant base of 0 or less, "ABS", nests deeper than
// the engine follows, or where an output reaches 255 characters.
struct Derivation {
  std::string text;
  bool refused = false;
};
Derivation derive(std::string_view text);

// The operands of the operator at position p (counted from 1), read as the
// evaluator reads them: the power that ends at p - 1 (with the sign of its
// first operand, "-X" in "1+-X*X"; a marked "[...]" counts as one operand),
// the power that begins at p + 1 ("-2^2" in "X*-2^2"), and the one operand
// that a function name ending at p takes ("(X^2)", "X" in "SINX^2"). Each
// answers an empty text when no operand stands there.
std::string leftOperand(std::string_view text, int p);
std::string rightOperand(std::string_view text, int p);
std::string argumentText(std::string_view text, int p);
