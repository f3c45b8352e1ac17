// The command-line forms besides the window: each takes the arguments after
// its name and answers the exit code (2 for bad arguments, with a one-line
// message on standard error).
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct Backend;

using Args = std::vector<std::string>;

int scriptCommand(const Args& args);     // script FILE [--shots DIR]
int evalCommand(const Args& args);       // eval [EXPR [X]]
int plotCommand(const Args& args);       // plot EXPR --png FILE [options]
int deriveCommand(const Args& args);     // derive [--raw] [EXPR]
int integrateCommand(const Args& args);  // integrate EXPR A B
int studyCommand(const Args& args);      // study [EXPR] [--from A] [--to B] [--json] [--png FILE]
int windowCommand(const Args& args);     // no arguments: the window

// The function text as the function entry would store it (storeFunctionText
// of expr/typed_text.h): blanks removed, upper case, the comma, the bars and
// the other spellings of the names rewritten. False with a message when a
// character is refused or the stored text is longer than the entry takes
// (kFunctionTooLong).
bool normaliseExpression(const std::string& text, std::string& expr, std::string& error);
inline constexpr const char* kFunctionTooLong = "function longer than 40 characters";

// A form's refusal: "grafelio: FORM: message" on standard error ("grafelio:
// message" when form is empty), and the exit code for bad arguments.
inline constexpr int kRefusedCode = 2;
int refuse(const char* form, const std::string& message);

// A bound typed on the command line, read as the status row's entry reads
// it ("-0" counts as 0); false when text is not a number.
bool readBound(const std::string& text, double& bound);

// program run on backend (runOnBackend of platform/platform.h), the shared
// state reset before and after, so that a form leaves none behind; answers
// the run's exit code, with the message it ended with in message.
int runHeadless(Backend& backend, const std::function<int()>& program, std::string& message);

// The rows of the text screen that hold something, blanks at their ends
// removed, as UTF-8 lines: what a failure left there, once no screen shows it.
void printTextScreen(std::FILE* out);

// Every form's end: standard output flushed and checked. A write that failed
// on the way (a full disk, a closed descriptor) or at the flush gives a
// message on standard error and exit code 2 (as a file that cannot be
// written) in place of a code 0.
int checkedOutput(int code);
inline constexpr int kOutputFailedCode = 2;
inline constexpr const char* kOutputFailed = "grafelio: cannot write standard output";

// Lines of a file (standard input) one at a time, holding at most limit
// characters of each: a longer line is read on to its end without being
// kept, so a line of any length costs the same memory. With Blanks::Drop the
// blanks are left out as they are read, and neither held nor counted.
enum class Blanks { Keep, Drop };
class BoundedLineReader {
 public:
  BoundedLineReader(std::FILE* in, std::size_t limit, Blanks blanks = Blanks::Keep);
  // The next line without its "\n" (and a "\r" at its end); tooLong when it
  // had more than limit characters, line then holding only the first ones.
  // False at the end of the input.
  bool next(std::string& line, bool& tooLong);
  // True once a read failed (not the end of the input): lines may be lost.
  bool failed() const;

 private:
  bool fill();

  std::FILE* in_;
  std::size_t limit_;
  Blanks blanks_;
  std::vector<char> buffer_;
  std::size_t size_ = 0, next_ = 0;
};
