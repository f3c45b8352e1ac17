// Numbers as text: formatReal (real to text, scientific or fixed form),
// substituteX (a number text in place of every X) and textToReal (a typed
// text to a real, refusing anything that is not wholly a number).
#pragma once

#include <string>
#include <string_view>

// Scientific form of 17 characters: sign place, one digit, point, ten
// digits, E, sign, two exponent digits (" 1.0000000000E+00").
std::string formatReal(double value, int width);
// Fixed form with the given decimals, blanks in front up to width, never cut.
std::string formatReal(double value, int width, int decimals);

// The first blank of numberText is dropped; negative number texts are put
// in parentheses so that a sign before X stays a valid expression.
std::string substituteX(std::string_view text, std::string_view numberText);

// True when the whole text is a valid number; value is 0 otherwise.
bool textToReal(std::string_view text, double& value);

// Rounds to the nearest integer, halves away from zero.
double roundHalfAway(double value);
