// Numbers as text: formatReal (real to text, scientific or fixed form),
// substituteX (a number text in place of every X) and textToReal (a typed
// text to a real, refusing anything that is not wholly a number). Nothing
// here fails: formatReal always gives a text, textToReal answers false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

// Rounding of both forms: the shortest decimal that reads back as the value
// (the decimal it was written as: 2.675, stored as 2.67499999..., is 2.675)
// is rounded half away from zero to the digits shown, so formatReal(2.675,
// 0, 2) is "2.68" and formatReal(-0.125, 0, 2) is "-0.13". A negative
// value keeps its sign even when it rounds to zero (formatReal(-0.001, 0, 2)
// is "-0.00"); only zero itself, negative zero included, has none.
// A value that is not a finite number is written "NAN", "INF" or "-INF"
// (with blanks in front up to width), which no expression reads as a number.

// Scientific form of 17 characters: sign place, one digit, point, ten
// digits, E, sign, two exponent digits (" 1.0000000000E+00"). Blanks go in
// front up to width. Values of 1E100 and above or below 1E-99 get three
// exponent digits (18 characters); the real type's range never needs them.
std::string formatReal(double value, int width);
// Fixed form with the given decimals, blanks in front up to width, never cut.
std::string formatReal(double value, int width, int decimals);

// The shortest decimal that reads back as a magnitude: digits d1 d2 ... dn
// (no leading zero, at most 17) worth d1.d2...dn * 10^exponent.
struct ShortestDecimal {
  char digits[24];
  int count;
  int exponent;
};
ShortestDecimal shortestDecimal(double magnitude);

// The digits of the scientific form of a magnitude above 0: the value
// rounded to 11 significant digits is digits * 10^(exponent - 10), digits in
// [1E10, 1E11).
void scientificDigits(double magnitude, std::uint64_t& digits, int& exponent);

// The same texts written into out, whose storage is reused: the plotter
// calls these once per point without allocating.
void formatRealInto(std::string& out, double value, int width);
void formatRealInto(std::string& out, double value, int width, int decimals);

// The first blank of numberText is dropped; negative number texts are put
// in parentheses so that a sign before X stays a valid expression ("-X" at
// x = -1 gives "-(-1.0000000000E+00)", which is 1). Only capital X is
// replaced. The result is never cut, however long it grows.
std::string substituteX(std::string_view text, std::string_view numberText);
void substituteXInto(std::string& out, std::string_view text, std::string_view numberText);

// True when the whole text is a valid number: blanks in front, one optional
// sign, then digits with an optional point (".5" and "5." are valid),
// optionally "E" or "e", an optional sign and digits, nothing after it. The
// exponent must lie within -63..63 and a value other than 0 within the real
// type's range (about 2.9E-39 to 1.7E38 in magnitude). value is 0 otherwise.
bool textToReal(std::string_view text, double& value);

// The value of an evaluator number token, which holds no sign: digits with an
// optional point, optionally "E" or "e", an optional sign and digits. False,
// with value 0, when the token has another form, its exponent lies outside
// -63..63 or its value outside the real type's range.
bool numberTokenValue(std::string_view token, double& value);
// The evaluator's number token that begins at first (a digit or a point) of
// text: digits and points, then after an "E" or "e" any one character and
// again digits and points. end is where it ends, never past the end of the
// text. False, with value 0, when the token is no number (numberTokenValue);
// a token at the very start of the text that begins with a point is read
// with a "0" in front, so "." and ".E5" there are 0.
bool readNumberToken(std::string_view text, std::size_t first, std::size_t& end, double& value);

// The magnitudes of the real type: 0 and the values from kRealMin to kRealMax.
inline constexpr double kRealMin = 0x1p-128;            // 2.94E-39
inline constexpr double kRealMax = 0x1.fffffffffep126;  // 1.70E38

// The powers of ten a double holds exactly: 10^0 to 10^22.
inline constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr int kLargestExactPowerOfTen = static_cast<int>(std::size(kExactPowersOfTen)) - 1;

// value * 10^scale in one operation, for |scale| <= 22: one rounding, so for
// a whole value below 2^53 the correctly rounded value of the decimal.
inline double timesPowerOfTen(double value, int scale) {
  return scale >= 0 ? value * kExactPowersOfTen[scale] : value / kExactPowersOfTen[-scale];
}

// Rounds to the nearest integer, halves away from zero.
double roundHalfAway(double value);
