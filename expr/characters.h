// The characters of a number in a function text: its digits, and the digits
// and points that a number token is read from. Plain tests of one character
// (or of the end marker a reader may hold instead, which is neither).
#pragma once

inline bool isDigit(int ch) {
  return ch >= '0' && ch <= '9';
}
inline bool isDigitOrPoint(int ch) {
  return isDigit(ch) || ch == '.';
}
