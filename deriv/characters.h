// The character classes of the derivative engine's texts: the digits and
// points of a number, the capital letters of names and X, and the brackets
// (parentheses, the product markers "[ ]", the variable-exponent markers
// "{ }"). Plain tests of one character; nothing here fails.
#pragma once

#include "expr/characters.h"  // isDigitOrPoint
inline bool isLetter(char ch) {
  return ch >= 'A' && ch <= 'Z';
}
inline bool opens(char ch) {
  return ch == '(' || ch == '[' || ch == '{';
}
inline bool closes(char ch) {
  return ch == ')' || ch == ']' || ch == '}';
}
// A character that can end an operand, so that a minus after it subtracts;
// an I ends one only as the last letter of PI (no function name ends so).
inline bool endsOperand(char ch) {
  return isDigitOrPoint(ch) || ch == 'X' || ch == 'I' || closes(ch);
}
