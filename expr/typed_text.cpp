#include "expr/typed_text.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "expr/characters.h"
#include "expr/grammar.h"

namespace {

// A bar that opens an absolute value is stored as ABS and "(".
constexpr std::string_view kAbs = functionName(Function::Abs);
constexpr std::string_view kOtherChars = "()*+-/^.,|0123456789X";

constexpr char capital(char ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - ('a' - 'A')) : ch;
}

// The letters of every name the text may hold, and the other characters.
constexpr auto kAccepted = [] {
  std::array<bool, 256> accepted{};
  const auto take = [&](std::string_view letters) {
    for (char ch : letters) accepted[static_cast<std::uint8_t>(ch)] = true;
  };
  for (const FunctionName& name : kFunctionNames) take(name.text);
  for (const NameSpelling& spelling : kNameSpellings) take(spelling.typed);
  take(kPiName);
  take(kOtherChars);
  return accepted;
}();

// Whether the text so far ends with an operand, so that a bar closes: a
// number, X, a ")" or PI.
bool endsWithOperand(const std::string& stored) {
  if (stored.empty()) return false;
  const char last = capital(stored.back());
  if (isDigitOrPoint(last) || last == 'X' || last == ')') return true;
  return last == kPiName.back() && stored.size() >= 2 &&
         capital(stored[stored.size() - 2]) == kPiName.front();
}

// Whether the first `end` characters of stored end with name, in any case.
bool endsWith(const std::string& stored, std::size_t end, std::string_view name) {
  if (end < name.size()) return false;
  const std::size_t first = end - name.size();
  for (std::size_t i = 0; i < name.size(); ++i)
    if (capital(stored[first + i]) != name[i]) return false;
  return true;
}

// Whether the "(" at index open of stored is an ABS's.
bool opensAbs(const std::string& stored, std::size_t open) {
  return stored[open] == '(' && endsWith(stored, open, kAbs);
}

// Whether the innermost parenthesis still open is an ABS's, by a walk back
// over the text: the entry's line is short.
bool innermostOpenIsAbs(const std::string& stored) {
  int level = 0;
  for (std::size_t i = stored.size(); i-- > 0;) {
    if (stored[i] == ')') ++level;
    if (stored[i] != '(') continue;
    if (level == 0) return opensAbs(stored, i);
    --level;
  }
  return false;
}

void rewriteSpelling(std::string& stored) {
  for (const NameSpelling& spelling : kNameSpellings) {
    if (!endsWith(stored, stored.size(), spelling.typed)) continue;
    stored.replace(stored.size() - spelling.typed.size(), spelling.typed.size(), spelling.stored);
    return;
  }
}

// The open parentheses of a whole text, kept as it grows (true: an ABS's),
// so that a long text costs no walk back per bar.
using OpenParentheses = std::vector<bool>;

// Takes an accepted character; false for a bar with nothing to close. With
// open, the innermost parenthesis is read from it, and it is kept.
bool take(std::string& stored, char typed, OpenParentheses* open = nullptr) {
  if (typed == ',') {
    stored += '.';
  } else if (typed != '|') {
    stored += typed;
    rewriteSpelling(stored);
  } else if (!endsWithOperand(stored)) {
    stored += kAbs;
    stored += '(';
  } else if (open ? !open->empty() && open->back() : innermostOpenIsAbs(stored)) {
    stored += ')';
  } else {
    return false;
  }
  if (open && stored.back() == '(') open->push_back(opensAbs(stored, stored.size() - 1));
  if (open && stored.back() == ')' && !open->empty()) open->pop_back();
  return true;
}

}  // namespace

bool typedCharAccepted(char ch) {
  return kAccepted[static_cast<std::uint8_t>(capital(ch))];
}

bool appendTyped(std::string& stored, char typed, std::size_t maxLength) {
  if (!typedCharAccepted(typed)) return false;
  std::string next = stored;
  if (!take(next, typed) || next.size() > maxLength) return false;
  stored = std::move(next);
  return true;
}

StoredFunction storeFunctionText(std::string_view typed, std::size_t maxLength) {
  StoredFunction result;
  OpenParentheses open;
  for (char ch : typed) {
    if (ch == ' ') continue;
    if (!typedCharAccepted(ch) || !take(result.text, ch, &open)) {
      result.fault = TypedFault::Refused;
      result.refused = ch;
      return result;
    }
  }
  for (char& ch : result.text) ch = capital(ch);
  if (result.text.empty()) result.fault = TypedFault::Empty;
  if (result.text.size() > maxLength) result.fault = TypedFault::TooLong;
  return result;
}

std::string rewrittenFunctionText(std::string_view typed) {
  std::string text;
  OpenParentheses open;
  for (char ch : typed) {
    if (!typedCharAccepted(ch) || !take(text, ch, &open)) text += ch;
  }
  return text;
}
