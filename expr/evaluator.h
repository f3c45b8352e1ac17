// Evaluates an expression text by recursive descent, computing as it reads.
// Never fails: it always returns a finite value and reports through three
// flags that belong to the caller. syntaxError is written by every call;
// defined is only ever cleared (the caller sets it first); divisionByZero is
// only ever set (the caller clears it first).
//
// Language: numbers (no sign; "1.5", ".5", "5.", "2E5", "1.0000000000E+00"),
// + - * / ^, one minus in front of an operand ("-2^2" is 4, "2^-1" is 0.5),
// groups in parentheses, the constant PI, and the functions ABS, SQRT, SQR,
// SIN, COS, TAN, COTAN, ARCTAN, LN, ESP, each followed directly by one
// operand ("SIN1", "SIN(1)"). Letters may be lower case; nothing else,
// not even a blank, is skipped, and a carriage return is no end of the text.
// Only the first character may be a "+". Texts of any length are read whole.
//
// syntaxError is true when reading stops before the end of the text, when an
// operand is missing or unreadable ("2+", "2**3", "SIN-1", "", "(+3)"; that
// operand counts as 0), when a group lacks its ")" ("(1+2" is 3), when a number token is no number
// (of the wrong form, "1.2.3", "2E", "4E2.5", with an exponent outside -63..63, "1E64", or a value
// outside the real type's range, "1E39"; it counts as 0), or when groups and functions nest deeper
// than kMaxNestingDepth.
//
// Powers: 0^e is 0 for e >= 0 ("0^0" too); a negative base takes the sign that
// negativeBaseSign (expr/grammar.h) reads from the exponent as a fraction:
// "(-2)^-1" is -0.5, "(-8)^(2/3)" is 4, "(-8)^(1/3)" is -2.
//
// defined is cleared by: SQRT of a negative number, LN of a number <= 0, ESP
// of a number of magnitude 10 or more (each then gives its argument), a power
// b^e with |e * ln|b|| >= 85 (gives b), 0^e with e < 0 (gives 0), a
// negative base whose exponent is neither whole nor a fraction with an odd
// denominator ("(-4)^0.5", "(-2)^2.5": gives |b|^e), any step whose result
// is not a finite number (TAN or COTAN at an exact pole, an overflow in
// + - * / or SQR: that step is skipped, its left operand or argument
// stands), and a final value of magnitude above 480.
//
// divisionByZero is set by a "/" whose divisor equals zero; that division is
// skipped and reading goes on ("6/0*2" is 12).
#pragma once

#include <string_view>

inline constexpr int kMaxNestingDepth = 1000;

double evaluate(std::string_view text, bool& syntaxError, bool& defined, bool& divisionByZero);
