// The headless backend: the program's input comes from a script, its screens
// stay in memory and shots go to PNG and text files. Waits and tones take no
// real time; tones are logged. Script lines:
//   type TEXT        characters, one delivered each time the program polls
//   key NAME         F1..F10 Enter Backspace Esc Tab Up Down Left Right Home
//                    End PgUp PgDn Ins Del (any letter case)
//   click X Y        left press at a screen pixel; rclick X Y: right press
//   wait MS          the user waits: the clock moves on by MS
//   shot NAME        NAME.png, NAME.txt (25 rows, UTF-8), NAME.attr (hex)
//   fail-graphics N  the Nth graphics start fails
//   ahead TEXT / ahead-key NAME   keys put into the buffer at once
//   # comment
// TEXT is everything after the one blank that follows the command, blanks
// included, in UTF-8; it must have a code page 437 form and be typed by a
// key (no control character or DEL, which the window drops). A line takes effect
// when the program has caught up: when it polls the keyboard and finds it
// empty, or blocks reading a key. Such a poll goes through the lines until it
// has delivered one input (a character, a key, a click); a blocked read goes
// on until a key is queued. Waits and shots are no input: a poll takes them
// and goes on. Ahead lines take effect together with the input line before
// them (at the start for leading ones), so their keys are already waiting
// when the program goes on. fail-graphics lines count wherever they stand,
// and every graphics start of the run counts. When the program waits after
// the last line, it ends with exit code 3 and the message "script ended while
// waiting for input". A malformed script is refused by loadScript with a
// message naming the line (and repeating at most 80 characters of it); a
// shot that cannot be written ends the run with exit code 2 and a message
// naming the file, leaving any file of that name as it was.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/key_map.h"
#include "platform/render.h"

struct ToneEvent {
  long long atMs;
  int hz;  // 0 for silence
};

struct Shot {
  IndexedImage image;  // lit phase of blinking cells; no mouse pointer or text cursor
  std::string text;    // 25 rows of UTF-8, each ending with '\n'
  std::string attr;    // 25 rows of 80 two-digit hex attributes, each ending with '\n'
};

class HeadlessBackend : public Backend {
 public:
  // Parses the script and starts afresh (no shots, tones or starts yet);
  // false with a message (naming the line) on a bad line, a line longer than
  // 16 MiB or a script longer than 64 MiB (both found without reading on).
  // The stream is read in blocks and kept compact (16 bytes a line besides
  // the texts), so a long script is never held twice.
  bool loadScript(std::istream& script, std::string& error);
  bool loadScript(const std::string& script, std::string& error);
  // Shots are kept in memory; with a folder they are also written there (the
  // folder is made when missing).
  void setShotFolder(const std::string& folder);

  const std::map<std::string, Shot>& shots() const;
  const std::vector<ToneEvent>& tones() const;
  int graphicsStarts() const;
  // Script lines not yet taken: more than 0 when the program ended early.
  std::size_t linesLeft() const;

  bool openGraphics(std::string& error) override;
  void pollInput(PollMode mode) override;
  void delay(int ms) override;
  void tone(int hz) override;
  void silence() override;
  long long now() override;
  // Leading ahead lines take effect: their keys wait when the program starts.
  void runStarts() override;

 private:
  // 16 bytes: a script of short lines costs little more than its size.
  struct Line {
    enum class Kind : std::uint8_t { Type, Key, Click, RightClick, Wait, Shot, Ahead, AheadKey };
    struct Point {
      std::int16_t x, y;
    };
    Kind kind;
    union {
      Key key = Key::None;  // Key and AheadKey
      Point point;          // Click and RightClick
      std::int32_t ms;      // Wait
    };
    std::uint32_t textSize = 0;   // Type and Ahead: code page 437; Shot: the name
    std::uint32_t textStart = 0;  // where the text begins in texts_
  };
  std::string_view lineText(const Line& line) const;
  // One script line into lines_; false with the message naming it.
  bool parseLine(std::string_view raw, int number, std::string& error);

  enum class Applied { Nothing, Passive, Pointer, Keys };
  Applied applyNextLine();
  void applyAheadLines();
  void pushLineKeys(const Line& line);
  void takeShot(const std::string& name);

  std::deque<Line> lines_;  // grows without moving what it holds
  std::string texts_;       // the texts of all lines, one after another
  std::size_t next_ = 0;
  std::vector<int> failingStarts_;
  int starts_ = 0;
  long long clockMs_ = 0;
  std::string shotFolder_;
  std::map<std::string, Shot> shots_;
  std::vector<ToneEvent> tones_;
  std::size_t pendingAt_ = 0, pendingEnd_ = 0;  // rest of a "type" line in texts_
};
