/*
 * Holds what the command-line forms share: turning typed text into a stored function, reporting a
 * refusal, running a program on a backend and checking standard output at the end. A form returns
 * what refuse answers as its own exit code, and main passes that code through checkedOutput last.
 * BoundedLineReader keeps a block of input between calls; next consumes it and calls fill once it
 * is used up, so any other read of the same stream would miss what is already buffered.
 */
#include "app/commands.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "entry/function_entry.h"
#include "expr/number_text.h"
#include "expr/typed_text.h"
#include "model/state.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/platform.h"

namespace {

// The refused character as it was typed: a byte of a UTF-8 sequence (never
// accepted) stands with the continuation bytes after it, at most three, so
// that the message names the whole character.
std::string refusedCharacter(const std::string& text, char refused) {
  if ((static_cast<unsigned char>(refused) & 0x80) == 0) return std::string(1, refused);
  const std::size_t at = text.find(refused);
  if (at == std::string::npos) return std::string(1, refused);
  std::size_t end = at + 1;
  while (end < text.size() && end - at < 4 &&
         (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    ++end;
  return text.substr(at, end - at);
}

}  // namespace

bool normaliseExpression(const std::string& text, std::string& expr, std::string& error) {
  const StoredFunction stored =
      storeFunctionText(text, static_cast<std::size_t>(kFunctionMaxLength));
  // Set before the fault is looked at, so expr is overwritten on a refusal too; callers must test
  // the result before using it.
  expr = stored.text;
  switch (stored.fault) {
    case TypedFault::None:
      return true;
    case TypedFault::Refused:
      error =
          "character not accepted in a function: '" + refusedCharacter(text, stored.refused) + "'";
      return false;
    case TypedFault::Empty:
      error = "empty function";
      return false;
    case TypedFault::TooLong:
      error = kFunctionTooLong;
      return false;
  }
  return false;
}

int refuse(const char* form, const std::string& message) {
  if (*form == '\0') {
    std::fprintf(stderr, "grafelio: %s\n", message.c_str());
  } else {
    std::fprintf(stderr, "grafelio: %s: %s\n", form, message.c_str());
  }
  return kRefusedCode;
}

bool readBound(const std::string& text, double& bound) {
  if (!textToReal(text, bound)) return false;
  // Adding positive zero turns -0.0 into 0.0 and leaves every other number as it was.
  bound += 0.0;
  return true;
}

int runHeadless(Backend& backend, const std::function<int()>& program, std::string& message) {
  resetGlobals();
  const int code = runOnBackend(backend, program, message);
  resetGlobals();
  return code;
}

void printTextScreen(std::FILE* out) {
  for (int row = 1; row <= kTextRows; ++row) {
    std::string text;
    for (int column = 1; column <= kTextColumns; ++column)
      text += static_cast<char>(textCell(column, row).ch);
    // The explicit length 2 makes the NUL part of the set, so cells holding 0 count as blanks;
    // without it the set would end at the space.
    const std::size_t end = text.find_last_not_of(" \0", std::string::npos, 2);
    if (end == std::string::npos) continue;
    text.resize(end + 1);
    std::fprintf(out, "%s\n", cp437ToUtf8(text).c_str());
  }
}

int checkedOutput(int code) {
  // Cleared first so that a reason read after a failed flush belongs to that flush. The stream's
  // error flag also catches a write that failed earlier, even when this flush succeeds.
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  if (flushed && !std::ferror(stdout)) return code;
  // The reason of an earlier failed write is no longer known.
  const int reason = flushed ? 0 : errno;
  std::fprintf(stderr, "%s%s%s\n", kOutputFailed, reason ? ": " : "",
               reason ? std::strerror(reason) : "");
  // A form's own failure code wins: 0 becomes 2, but 1 stays 1.
  return code == 0 ? kOutputFailedCode : code;
}

namespace {
constexpr std::size_t kReadBlock = 1 << 16;
}  // namespace

BoundedLineReader::BoundedLineReader(std::FILE* in, std::size_t limit, Blanks blanks)
    : in_(in), limit_(limit), blanks_(blanks), buffer_(kReadBlock) {}

bool BoundedLineReader::fill() {
  // A count of 0 means end of input or a read error alike; failed tells them apart.
  size_ = std::fread(buffer_.data(), 1, buffer_.size(), in_);
  next_ = 0;
  return size_ > 0;
}

bool BoundedLineReader::failed() const {
  return std::ferror(in_) != 0;
}

bool BoundedLineReader::next(std::string& line, bool& tooLong) {
  line.clear();
  // One character more than the limit is held: a "\r" that may end the line.
  const std::size_t held = limit_ + 1;
  std::size_t length = 0;  // of the whole line, held or not
  bool any = false, ended = false;
  char last = '\0';
  while (!ended && (next_ < size_ || fill())) {
    any = true;
    const char* start = buffer_.data() + next_;
    const std::size_t available = size_ - next_;
    const void* newline = std::memchr(start, '\n', available);
    const std::size_t piece =
        newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - start) : available;
    if (blanks_ == Blanks::Keep || length > held) {
      // Past what is held, only the length's being over the limit matters.
      if (line.size() < held) line.append(start, std::min(piece, held - line.size()));
      length += piece;
    } else {
      for (std::size_t i = 0; i < piece; ++i) {
        if (start[i] == ' ') continue;
        if (line.size() < held) line += start[i];
        ++length;
      }
    }
    // Taken from the raw input and kept across blocks, so a "\r" ending one block is still known
    // when the "\n" opens the next.
    if (piece > 0) last = start[piece - 1];
    next_ += piece;
    if (newline) {
      ++next_;
      ended = true;
    }
  }
  // With limit 3, "abc\r" has length 4 and is held whole: the "\r" is popped and the line fits.
  // "abcd\r" has length 5 with "abcd" held: length drops to 4, nothing is popped, and the line is
  // too long, cut to "abc".
  if (length > 0 && last == '\r') {
    --length;
    if (line.size() > length) line.pop_back();
  }
  tooLong = length > limit_;
  if (line.size() > limit_) line.resize(limit_);
  // True for an empty line and for a last line without "\n"; false only when no byte was left.
  return any;
}
