// The headless backend: the program's input comes from a script, its screens
// stay in memory and shots go to PNG and text files. Waits and tones take no
// real time; tones are logged. Script lines:
//   type TEXT        characters, one delivered each time the program polls
//   key NAME         F1..F10 Enter Backspace Esc Tab Up Down Left Right Home
//                    End PgUp PgDn Ins Del
//   click X Y        left press at a screen pixel; rclick X Y: right press
//   wait MS          the user waits
//   shot NAME        NAME.png, NAME.txt (25 rows, UTF-8), NAME.attr (hex)
//   fail-graphics N  the Nth graphics start fails
//   ahead TEXT / ahead-key NAME   keys put into the buffer at once
//   # comment
// A line takes effect when the program has caught up: when it polls the
// keyboard and finds it empty, or blocks reading a key. When the program
// waits after the last line, it ends with exit code 3 and the message
// "script ended while waiting for input". A malformed script is refused by
// loadScript with a message naming the line.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/render.h"

struct ToneEvent {
  long long atMs;
  int hz;  // 0 for silence
};

struct Shot {
  IndexedImage image;
  std::string text;  // 25 rows of UTF-8, each ending with '\n'
  std::string attr;  // 25 rows of 80 two-digit hex attributes
};

class HeadlessBackend : public Backend {
 public:
  // Parses the script; false with a message (naming the line) on a bad line.
  bool loadScript(const std::string& script, std::string& error);
  // Shots are kept in memory; with a folder they are also written there.
  void setShotFolder(const std::string& folder);

  const std::map<std::string, Shot>& shots() const;
  const std::vector<ToneEvent>& tones() const;
  int graphicsStarts() const;

  bool openGraphics(std::string& error) override;
  void pollInput(PollMode mode) override;
  void delay(int ms) override;
  void tone(int hz) override;
  void silence() override;
  long long now() override;

 private:
  struct Line;
  bool applyNextLine();  // false at the end of the script
  void takeShot(const std::string& name);

  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  std::vector<int> failingStarts_;
  int starts_ = 0;
  long long clockMs_ = 0;
  std::string shotFolder_;
  std::map<std::string, Shot> shots_;
  std::vector<ToneEvent> tones_;
  std::string pendingText_;  // rest of a "type" line
};

// Runs program (normally the whole program) on backend, whose script is
// already loaded; answers the exit code. The platform layer's state (screens,
// key queue, mouse, screen mode) is reset first. A ProgramExit ends the run
// with its code, and its message is left in message.
int runHeadless(HeadlessBackend& backend, int (*program)(), std::string& message);
