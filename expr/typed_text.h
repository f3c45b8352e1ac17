// What a student types, read as the function text the program stores: a
// comma is a decimal point, a bar opens or closes an absolute value (stored
// as "ABS(" and ")"), and the other spellings of the names (SEN, TG, LOG,
// EXP) become the program's own. The function entry takes each character
// through appendTyped as it is typed, the command forms take a whole text
// through storeFunctionText, so both store the same text. Nothing fails: a
// character that cannot be taken is answered false (or named in the result).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Whether ch, in either case, may be typed into a function: the letters of
// the names, of their other spellings, of PI and X, the digits, "." and ",",
// "( ) * + - / ^" and "|".
bool typedCharAccepted(char ch);

// Takes one typed character into stored (which keeps the case of what was
// typed; rewritten parts are capitals): a comma as ".", a bar where an
// operand is due as "ABS(", a bar after an operand as the ")" of the
// innermost open parenthesis when that is an ABS's, and a letter that ends
// one of kNameSpellings rewrites it ("SE" then "N" is "SIN"). False, with
// stored unchanged, when the character is not accepted, a bar has no
// absolute value to close, or the result would be longer than maxLength.
bool appendTyped(std::string& stored, char typed, std::size_t maxLength);

enum class TypedFault { None, Refused, Empty, TooLong };
struct StoredFunction {
  std::string text;  // blanks left out, capitals
  TypedFault fault = TypedFault::None;
  char refused = '\0';  // for Refused: the character not taken
};
// A whole typed text as the entry would store it, blanks left out: the
// first character appendTyped does not take, an empty result, or a result
// longer than maxLength is the fault.
StoredFunction storeFunctionText(std::string_view typed, std::size_t maxLength);

// The same rewriting with nothing refused: a character that would not be
// taken stays as it was typed, for the evaluator to find. Case is kept.
std::string rewrittenFunctionText(std::string_view typed);
