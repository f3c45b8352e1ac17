/*
 * Replays a text script as the program's input and stands in for the display, the clock and the
 * speaker. loadScript turns the script into short records in lines_, whose texts lie end to end in
 * texts_, and the numbers of the graphics starts that are to fail. Replay then moves forward only:
 * pollInput takes lines at next_, pushes keys, moves the pointer or saves a shot, and ends the
 * program when no line is left. Time is simulated, so tones are stamped with a clock that only
 * delay and wait lines advance.
 */
#include "platform/headless_backend.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <sstream>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/key_map.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/platform.h"
#include "platform/program_exit.h"
#include "platform/whole_file.h"

namespace {

constexpr const char* kScriptEnded = "script ended while waiting for input";
// The longest piece of a bad line that a message repeats.
constexpr int kEchoCharacters = 80;
// A script is read up to kMaxScriptBytes, each line up to kMaxLineBytes
// (which keeps a line's text and its place within 32 bits).
constexpr std::size_t kMaxScriptBytes = std::size_t{64} << 20;
constexpr std::size_t kMaxLineBytes = std::size_t{16} << 20;
constexpr const char* kScriptTooLong = "script longer than 64 MiB";
constexpr std::size_t kReadBlock = 1 << 16;

std::string lineTooLong(int number) {
  return "line " + std::to_string(number) + ": longer than 16 MiB";
}

// The script's names of the keys; their codes are keyCodes'.
struct KeyName {
  const char* name;
  Key key;
};

constexpr KeyName kKeyNames[] = {
    {"F1", Key::F1},         {"F2", Key::F2},       {"F3", Key::F3},
    {"F4", Key::F4},         {"F5", Key::F5},       {"F6", Key::F6},
    {"F7", Key::F7},         {"F8", Key::F8},       {"F9", Key::F9},
    {"F10", Key::F10},       {"Enter", Key::Enter}, {"Backspace", Key::Backspace},
    {"Esc", Key::Escape},    {"Tab", Key::Tab},     {"Up", Key::Up},
    {"Down", Key::Down},     {"Left", Key::Left},   {"Right", Key::Right},
    {"Home", Key::Home},     {"End", Key::End},     {"PgUp", Key::PageUp},
    {"PgDn", Key::PageDown}, {"Ins", Key::Insert},  {"Del", Key::Delete},
};

// The casts to unsigned char are needed because std::tolower is undefined for negative values,
// which a plain char above 0x7F can have.
bool sameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The whole text must be the number: from_chars skips no blanks and takes no plus sign, so "+5", "
// 5" and "5 " all fail. An out-of-range number is still stored in value, so callers must not use
// it after false.
bool parseInt(std::string_view text, int low, int high, int& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && value >= low && value <= high;
}

// Splits "X Y" into two numbers within the screen.
bool parsePoint(std::string_view text, int& x, int& y) {
  // The split is at the first blank, so "10  20" fails: the second part still starts with a blank,
  // which parseInt refuses.
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return false;
  return parseInt(text.substr(0, blank), 0, kScreenWidth - 1, x) &&
         parseInt(text.substr(blank + 1), 0, kScreenHeight - 1, y);
}

// The name becomes part of a file path, so separators are not allowed, and a leading dot is
// refused, which also rules out "..".
bool validShotName(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char ch) {
    return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-' || ch == '.';
  });
}

// The UTF-8 text in code page 437; false when a character has no such form
// or is one that no key types: a control character (0 would also start an
// extended key's two codes) or DEL, as the window and the page drop them.
bool typedText(std::string_view utf8, std::string& cp437) {
  cp437 = toCp437(utf8);
  if (std::any_of(cp437.begin(), cp437.end(), [](char ch) {
        const auto code = static_cast<unsigned char>(ch);
        return code < 0x20 || code == 0x7F;
      }))
    return false;
  // A '?' that was not typed marks a character that could not be converted.
  return std::count(cp437.begin(), cp437.end(), '?') == std::count(utf8.begin(), utf8.end(), '?');
}

// A script's text as a message shows it: at most kEchoCharacters UTF-8
// characters, then "..." when there was more; a control character in caret
// form (^@ for 0, ^? for DEL), so that the message stays one printable line.
std::string echo(std::string_view utf8) {
  std::string shown;
  std::size_t end = 0;
  for (int characters = 0; end < utf8.size() && characters < kEchoCharacters; ++characters) {
    // Takes the lead byte, then the loop below takes the continuation bytes (10xxxxxx), so the
    // limit counts characters and the cut never falls inside one.
    const std::size_t start = end++;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
    const auto lead = static_cast<unsigned char>(utf8[start]);
    if (lead < 0x20 || lead == 0x7F) {
      shown += '^';
      // Flipping bit 6 gives the caret letter: a tab, 0x09, becomes 0x49 'I', and DEL, 0x7F,
      // becomes 0x3F '?'.
      shown += static_cast<char>(lead ^ 0x40);
    } else {
      shown.append(utf8.substr(start, end - start));
    }
  }
  return end == utf8.size() ? shown : shown + "...";
}

std::string hexByte(std::uint8_t value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[value >> 4], kDigits[value & 0x0F]};
}

}  // namespace

bool HeadlessBackend::loadScript(const std::string& script, std::string& error) {
  std::istringstream in(script);
  return loadScript(in, error);
}

bool HeadlessBackend::loadScript(std::istream& in, std::string& error) {
  // The assignment below replaces the whole object, dropping what an earlier script left. The
  // folder comes from setShotFolder and not from a script, so it is carried across.
  const std::string folder = shotFolder_;
  *this = HeadlessBackend{};
  shotFolder_ = folder;
  // A refused script leaves nothing to replay, not even the lines before the bad one. Some calls
  // pass error itself as the reason, which the assignment leaves unchanged.
  const auto fail = [&](const std::string& why) {
    error = why;
    lines_.clear();
    texts_.clear();
    failingStarts_.clear();
    return false;
  };
  // Read in blocks, each line taken from the block as it ends, so that
  // neither the script nor an overlong line is ever held whole.
  std::vector<char> block(kReadBlock);
  std::string partial;  // the start of a line that runs past the block
  std::size_t total = 0;
  int number = 1;
  // The last, short block makes read report failure although it delivered bytes, so gcount
  // decides. A script of 70000 bytes comes as 65536 and then 4464.
  while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
    const auto size = static_cast<std::size_t>(in.gcount());
    total += size;
    if (total > kMaxScriptBytes) return fail(kScriptTooLong);
    std::string_view rest(block.data(), size);
    for (std::size_t newline; (newline = rest.find('\n')) != std::string_view::npos; ++number) {
      std::string_view raw = rest.substr(0, newline);
      // From here raw may be a view of partial, so partial is cleared only after parseLine has
      // copied what it keeps.
      if (!partial.empty()) raw = partial.append(raw);
      if (raw.size() > kMaxLineBytes) return fail(lineTooLong(number));
      if (!parseLine(raw, number, error)) return fail(error);
      partial.clear();
      rest.remove_prefix(newline + 1);
    }
    // Checked before appending, so a line without an end is refused before partial grows past the
    // limit.
    if (partial.size() + rest.size() > kMaxLineBytes) return fail(lineTooLong(number));
    partial.append(rest);
  }
  // A last line without a newline is still in partial; after a final newline partial is empty.
  if (!partial.empty() && !parseLine(partial, number, error)) return fail(error);
  return true;
}

bool HeadlessBackend::parseLine(std::string_view raw, int number, std::string& error) {
  // Lets scripts with CR LF line ends work; otherwise the CR would become part of the argument.
  if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  std::string_view text = raw;
  const auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos || text[first] == '#') return true;
  text.remove_prefix(first);
  // Only the first blank separates, and the rest is kept as it is: "type  a" types a blank and
  // then an a, and trailing blanks count too.
  const std::size_t blank = text.find(' ');
  const std::string_view command = text.substr(0, blank);
  const std::string_view argument =
      blank == std::string_view::npos ? std::string_view{} : text.substr(blank + 1);
  // The bounds of the script and of a line keep both numbers in 32 bits.
  const auto keepText = [&](Line& line, std::string_view kept) {
    // Lines hold offsets and not views, because texts_ may move its storage as it grows.
    line.textStart = static_cast<std::uint32_t>(texts_.size());
    line.textSize = static_cast<std::uint32_t>(kept.size());
    texts_ += kept;
  };

  Line line{};
  if (command == "type" || command == "ahead") {
    line.kind = command == "type" ? Line::Kind::Type : Line::Kind::Ahead;
    if (argument.empty()) return fail(std::string(command) + " needs a text");
    std::string cp437;
    if (!typedText(argument, cp437))
      return fail("a character of '" + echo(argument) + "' cannot be typed");
    keepText(line, cp437);
  } else if (command == "key" || command == "ahead-key") {
    line.kind = command == "key" ? Line::Kind::Key : Line::Kind::AheadKey;
    // Key names match in either case, so "pgup" is PgUp, while the commands themselves must be in
    // lower case.
    const auto* found =
        std::find_if(std::begin(kKeyNames), std::end(kKeyNames),
                     [&](const KeyName& k) { return sameLetters(k.name, argument); });
    if (found == std::end(kKeyNames)) return fail("unknown key '" + echo(argument) + "'");
    line.key = found->key;
  } else if (command == "click" || command == "rclick") {
    line.kind = command == "click" ? Line::Kind::Click : Line::Kind::RightClick;
    int x = 0, y = 0;
    if (!parsePoint(argument, x, y))
      return fail(std::string(command) + " needs X Y within 0..639 and 0..479");
    // The bounds in parsePoint, at most 639 and 479, make the narrowing to 16 bits lossless.
    line.point = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  } else if (command == "wait") {
    line.kind = Line::Kind::Wait;
    int ms = 0;
    if (!parseInt(argument, 0, 1 << 30, ms)) return fail("wait needs milliseconds");
    line.ms = ms;
  } else if (command == "shot") {
    line.kind = Line::Kind::Shot;
    if (!validShotName(argument))
      return fail("shot needs a name of letters, digits, '_', '-' and '.'");
    keepText(line, argument);
  } else if (command == "fail-graphics") {
    int start;
    if (!parseInt(argument, 1, 1 << 30, start))
      return fail("fail-graphics needs a start number from 1");
    // Kept apart from lines_, since it applies by start number: its place in the script does not
    // matter, and replay never meets it.
    failingStarts_.push_back(start);
    return true;
  } else {
    return fail("unknown command '" + echo(command) + "'");
  }
  lines_.push_back(line);
  return true;
}

std::string_view HeadlessBackend::lineText(const Line& line) const {
  static_assert(sizeof(Line) <= 16);
  return std::string_view(texts_).substr(line.textStart, line.textSize);
}

void HeadlessBackend::setShotFolder(const std::string& folder) {
  shotFolder_ = folder;
}

const std::map<std::string, Shot>& HeadlessBackend::shots() const {
  return shots_;
}
const std::vector<ToneEvent>& HeadlessBackend::tones() const {
  return tones_;
}
int HeadlessBackend::graphicsStarts() const {
  return starts_;
}
// A type line counts as taken once it is begun, even while some of its characters are still
// pending.
std::size_t HeadlessBackend::linesLeft() const {
  return lines_.size() - next_;
}

// The count goes up before the search, so the first start is number 1. Failed starts count as
// well, so a retry has the next number.
bool HeadlessBackend::openGraphics(std::string& error) {
  ++starts_;
  if (std::find(failingStarts_.begin(), failingStarts_.end(), starts_) != failingStarts_.end()) {
    error = "graphics start " + std::to_string(starts_) + " fails by the script";
    return false;
  }
  return true;
}

// Returns once there is something for the caller, and throws in any mode if the script runs out
// first. A pointer line yields no key, so a blocking poll goes on to the next line while other
// modes return.
void HeadlessBackend::pollInput(PollMode mode) {
  for (;;) {
    if (pendingAt_ < pendingEnd_) {
      // One character per call, so the program meets the text as separate keystrokes.
      pushKey(static_cast<std::uint8_t>(texts_[pendingAt_++]));
      // Ahead lines after a type line wait for its last character; pushed sooner, their keys would
      // overtake the rest of the text.
      if (pendingAt_ == pendingEnd_) applyAheadLines();
      return;
    }
    switch (applyNextLine()) {
      case Applied::Nothing:
        throw ProgramExit{3, kScriptEnded};
      case Applied::Keys:
        return;
      case Applied::Pointer:
        if (mode != PollMode::Block) return;
        break;
      case Applied::Passive:
        break;
    }
  }
}

// Returns at once and only moves the clock; a negative time counts as 0, so the clock never runs
// back.
void HeadlessBackend::delay(int ms) {
  clockMs_ += std::max(0, ms);
}
void HeadlessBackend::tone(int hz) {
  tones_.push_back({clockMs_, hz});
}
void HeadlessBackend::silence() {
  tones_.push_back({clockMs_, 0});
}
long long HeadlessBackend::now() {
  return clockMs_;
}
void HeadlessBackend::runStarts() {
  applyAheadLines();
}

HeadlessBackend::Applied HeadlessBackend::applyNextLine() {
  if (next_ >= lines_.size()) return Applied::Nothing;
  const Line& line = lines_[next_++];
  switch (line.kind) {
    case Line::Kind::Type:
      // Pushes nothing yet: it marks the range in texts_, and Passive sends pollInput round its
      // loop to push the first character.
      pendingAt_ = line.textStart;
      pendingEnd_ = line.textStart + line.textSize;
      return Applied::Passive;
    case Line::Kind::Key:
    case Line::Kind::Ahead:
    case Line::Kind::AheadKey:
      // An ahead line gets here when no key, text or click came just before it, for example after
      // a wait; it then acts like a key line.
      pushLineKeys(line);
      applyAheadLines();
      return Applied::Keys;
    case Line::Kind::Click:
      recordLeftPress(line.point.x, line.point.y);
      applyAheadLines();
      return Applied::Pointer;
    case Line::Kind::RightClick:
      setMousePointerPosition(line.point.x, line.point.y);
      applyAheadLines();
      return Applied::Pointer;
    case Line::Kind::Wait:
      clockMs_ += line.ms;
      return Applied::Passive;
    case Line::Kind::Shot:
      takeShot(std::string(lineText(line)));
      return Applied::Passive;
  }
  return Applied::Passive;
}

// Takes the unbroken run of ahead lines at next_. With "key Enter", "ahead ab", "ahead-key F1" and
// "wait 5", one poll pushes Enter, a, b and F1, and the wait stays for a later poll.
void HeadlessBackend::applyAheadLines() {
  while (next_ < lines_.size() &&
         (lines_[next_].kind == Line::Kind::Ahead || lines_[next_].kind == Line::Kind::AheadKey))
    pushLineKeys(lines_[next_++]);
}

void HeadlessBackend::pushLineKeys(const Line& line) {
  if (line.kind == Line::Kind::Ahead) {
    pushKeys(lineText(line));
  } else {
    pushKeys(keyCodes(line.key));
  }
}

void HeadlessBackend::takeShot(const std::string& name) {
  Shot shot;
  shot.image = renderCurrentScreen(true);
  for (int row = 1; row <= kTextRows; ++row) {
    std::string cells;
    for (int column = 1; column <= kTextColumns; ++column) {
      const TextCell& cell = textCell(column, row);
      cells += static_cast<char>(cell.ch);
      // Two hex digits per cell, so column c of a row starts at offset 2 * (c - 1) of its line.
      shot.attr += hexByte(cell.attr);
    }
    shot.text += cp437ToUtf8(cells) + '\n';
    shot.attr += '\n';
  }
  // Without a folder the shot is kept in memory only.
  if (!shotFolder_.empty()) {
    const std::filesystem::path base = std::filesystem::path(shotFolder_) / name;
    std::error_code ignored;
    // A failure here is not reported by itself; it shows when the write below fails and ends the
    // program with code 2.
    std::filesystem::create_directories(shotFolder_, ignored);
    const std::string png = base.string() + ".png";
    if (!writePng(png, shot.image)) throw ProgramExit{2, "cannot write " + png};
    for (const auto& [suffix, contents] :
         {std::pair{".txt", &shot.text}, std::pair{".attr", &shot.attr}}) {
      const std::string path = base.string() + suffix;
      if (!writeWholeFile(path, *contents)) throw ProgramExit{2, "cannot write " + path};
    }
  }
  // The move comes last because the files are written from shot's own strings. A repeated name
  // replaces the earlier shot.
  shots_[name] = std::move(shot);
}
