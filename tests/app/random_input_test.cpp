// Long random sequences of typed text, keys, clicks and waits, from many
// seeds: the program must not crash, trip a sanitizer or hang, must end by
// waiting for more input (or by "F1 Exit"), and must stay within a memory
// bound. Each run is a child process, so a crash, a sanitizer report or a
// hang is reported with its seed and the script that caused it, and the
// other runs go on. Findings are kept as scripts in random_input_data/.
//
// GRAFELIO_RANDOM_SEEDS (200), GRAFELIO_RANDOM_EVENTS (5000) and
// GRAFELIO_RANDOM_FIRST_SEED (1) set the amount for a longer local run;
// GRAFELIO_RANDOM_KEEP=DIR writes every script to DIR/SEED.script and
// GRAFELIO_RANDOM_VERBOSE=1 prints a line per run.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_program.h"
#include "model/state.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GRAFELIO_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define GRAFELIO_ASAN 1
#endif
#ifdef GRAFELIO_ASAN
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr const char* kScriptEnded = "script ended while waiting for input";

// Shards run as separate tests, so that ctest -j spreads the seeds over the
// cores.
constexpr int kShards = 8;

// A run that has not ended after this long is taken for a hang: the longest
// legitimate runs (wide integrals at a small scale under the sanitizers) take
// a few seconds.
constexpr int kHangSeconds = 120;

// What one run may add to the resident memory it starts with (the test
// process's, shared with the child at the fork). The program itself needs
// well under a megabyte: framebuffer, text screen, at most 185 x 73 saved
// pixels of the parameter box and the rubber band's perimeter. The bound
// leaves room for the allocator and, under AddressSanitizer, for its shadow
// memory and the quarantine that keeps freed blocks (256 MB at most by
// default); a leak that grows with the input passes it within a few thousand
// events.
#ifdef GRAFELIO_ASAN
constexpr long kRunMemoryKb = 320 * 1024;
#else
constexpr long kRunMemoryKb = 32 * 1024;
#endif

// Resident memory of this process now.
long residentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int envInt(const char* name, int fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return fallback;
  return std::atoi(value);
}

// --- The script generator -------------------------------------------------

class Generator {
 public:
  Generator(std::uint64_t seed, int events) : rng_(seed), events_(events) {}

  std::string script() {
    // The title takes any key.
    typeChar(anyChar());
    while (count_ < events_) phrase();
    return out_.str();
  }

 private:
  // --- randomness, drawn from the engine's raw output so that a seed gives
  // the same script with every compiler and standard library
  int uniform(int low, int high) {
    return low + static_cast<int>(rng_() % static_cast<std::uint64_t>(high - low + 1));
  }
  bool chance(double p) { return static_cast<double>(rng_() >> 11) * 0x1p-53 < p; }
  template <typename T>
  const T& pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(uniform(0, static_cast<int>(items.size()) - 1))];
  }
  // Index into weights, drawn in proportion to them.
  int weighted(const std::vector<int>& weights) {
    int total = 0;
    for (int w : weights) total += w;
    int r = uniform(0, total - 1);
    int i = 0;
    while (r >= weights[static_cast<std::size_t>(i)]) r -= weights[static_cast<std::size_t>(i++)];
    return i;
  }

  // --- lines; every typed character, key, click and wait counts as an event
  void type(const std::string& cp437) {
    if (cp437.empty()) return;
    out_ << "type " << cp437ToUtf8(cp437) << '\n';
    count_ += static_cast<int>(cp437.size());
  }
  void typeChar(char ch) { type(std::string(1, ch)); }
  void key(const std::string& name) {
    out_ << "key " << name << '\n';
    ++count_;
  }
  // Draws x before y: the order of a call's arguments is up to the compiler,
  // and a seed must give the same script in every build.
  void clickAt(int xLow, int xHigh, int yLow, int yHigh) {
    const int x = uniform(xLow, xHigh);
    const int y = uniform(yLow, yHigh);
    click(x, y);
  }
  void click(int x, int y) {
    out_ << "click " << std::clamp(x, 0, kScreenWidth - 1) << ' '
         << std::clamp(y, 0, kScreenHeight - 1) << '\n';
    ++count_;
  }
  void rightClick(int x, int y) {
    out_ << "rclick " << x << ' ' << y << '\n';
    ++count_;
  }
  // Keys typed while the program is busy: they are all waiting at once when
  // it next looks.
  void ahead(const std::string& cp437) {
    out_ << "ahead " << cp437ToUtf8(cp437) << '\n';
    count_ += static_cast<int>(cp437.size());
  }
  void aheadKey(const std::string& name) {
    out_ << "ahead-key " << name << '\n';
    ++count_;
  }
  void wait(int ms) {
    out_ << "wait " << ms << '\n';
    ++count_;
  }

  // --- characters and keys
  // Any character the keyboard delivers as text (code page 437 without the
  // control codes), weighted towards the ones the screens react to.
  char anyChar() {
    static const std::string kDigits = "0123456789";
    static const std::string kSigns = "+-*/^().";
    static const std::string kNameLetters = "ABCEILNOPQRSTXabceilnopqrstx";
    static const std::string kCursorLetters = "HKMP";
    switch (weighted({30, 12, 22, 6, 5, 4, 21})) {
      case 0:
        return kDigits[static_cast<std::size_t>(uniform(0, 9))];
      case 1:
        return kSigns[static_cast<std::size_t>(uniform(0, 7))];
      case 2:
        return kNameLetters[static_cast<std::size_t>(uniform(0, 27))];
      case 3:
        return chance(0.5) ? 'S' : 's';
      case 4:
        return kCursorLetters[static_cast<std::size_t>(uniform(0, 3))];
      case 5:
        return ' ';
      default: {
        const int code = uniform(32, 254);
        return static_cast<char>(code == 127 ? 255 : code);
      }
    }
  }
  // Every named key; "F1" leaves the main menu and ends the run, so it is
  // kept rare everywhere (the help box still gets its share below).
  std::string anyKey() {
    static const std::vector<std::string> kNames = {
        "F2",   "F3",    "F4",        "F5",  "F6",   "F7",   "F8",   "F9",
        "F10",  "Enter", "Backspace", "Esc", "Tab",  "Home", "End",  "PgUp",
        "PgDn", "Ins",   "Del",       "Up",  "Down", "Left", "Right"};
    if (chance(0.001)) return "F1";
    if (chance(0.3)) return "Enter";
    if (chance(0.15)) return "Backspace";
    return pick(kNames);
  }
  std::string arrow() {
    static const std::vector<std::string> kArrows = {"Up", "Down", "Left", "Right"};
    return pick(kArrows);
  }

  // --- texts
  // A number as a user types it into a field: mostly plain short values,
  // sometimes refused forms. At most five characters, so that no precision
  // below 0.001 comes out (see numberField).
  std::string number() {
    static const std::vector<std::string> kNumbers = {
        "1",   "2",    "0.5", "-1",   "5",   "10",   "-3",   "0.1",   ".5", "3",
        "0",   "20",   "-15", "15",   "16",  "-16",  "2.5",  "1.2.3", "-",  "1e2",
        "0,5", "100",  "7",   "0.05", ".25", "-0.5", "4",    "1-2",   "8",  "0.2",
        "-10", "12.5", "5.",  "-.5",  "abc", "1E1",  "0.01", "99"};
    if (chance(0.5)) return pick(kNumbers);
    // A bound within a zoomed view: the zoom's corners move by 4 pixels, so
    // at the base scale its x range lies on tenths within about -15..15.
    if (chance(0.5)) {
      const int tenths = chance(0.5) ? uniform(-30, 30) : uniform(-80, 80);
      std::string text = tenths < 0 ? "-" : "";
      text += std::to_string(std::abs(tenths) / 10) + "." + std::to_string(std::abs(tenths) % 10);
      return text;
    }
    std::string text = chance(0.3) ? "-" : "";
    const int digits = uniform(1, 3);
    for (int i = 0; i < digits; ++i) text += static_cast<char>('0' + uniform(0, 9));
    if (chance(0.4)) {
      text += '.';
      text += static_cast<char>('0' + uniform(0, 9));
    }
    return text;
  }
  // One value typed into a field and ended by Enter, with the odd stray key.
  void numberField() {
    if (chance(0.1)) garbage(uniform(1, 3));
    type(number());
    if (chance(0.05)) key("Backspace");
    key("Enter");
  }

  // A function: a known one, a random one from the grammar, or a random
  // line of the characters the entry accepts.
  std::string function() {
    static const std::vector<std::string> kFunctions = {"SIN(X)*LN(X)",
                                                        "X^3-2*X",
                                                        "X",
                                                        "-X",
                                                        "1/X",
                                                        "SQRT(X)",
                                                        "LN(X)",
                                                        "ESP(X)",
                                                        "TAN(X)",
                                                        "COTAN(X)",
                                                        "ARCTAN(X)",
                                                        "ABS(X)",
                                                        "SQR(X)",
                                                        "1/SQR(X)",
                                                        "1/SQRT(X)",
                                                        "X^X",
                                                        "SIN(1/X)",
                                                        "X^2",
                                                        "COS(X)/X",
                                                        "ESP(-X^2)",
                                                        "LN(ABS(X))",
                                                        "X^0.5",
                                                        "2^X",
                                                        "(X-1)*(X+1)",
                                                        "sin(x)^2+cos(x)^2",
                                                        "ARCTAN(1/X)",
                                                        "-X^-2",
                                                        "X/0",
                                                        "0/0",
                                                        "1E30*X",
                                                        "ESP(ESP(X))",
                                                        "TAN(X)^3",
                                                        "X^-1",
                                                        "SIN(X)/(X-1)",
                                                        "SIN(X)+B",
                                                        "SINE(X)",
                                                        "2+",
                                                        "2**3",
                                                        "SIN(",
                                                        "X)",
                                                        "COTAN(X)+B",
                                                        "2SIN(X)",
                                                        ".",
                                                        "+X",
                                                        "--X",
                                                        "X^^2",
                                                        "1..2",
                                                        "1E",
                                                        "1E99",
                                                        "1E-99",
                                                        "ESP(1000)",
                                                        "SQRT(-X)",
                                                        "LN(-X)",
                                                        "(((((((((((((((((((X)))))))))))))))))))",
                                                        "X^1E38",
                                                        "-1^X",
                                                        "ABS(X)^-0.5",
                                                        "LN(0)",
                                                        "1/(X-X)",
                                                        "COTAN(X)^2",
                                                        "ESP(X)/X",
                                                        "X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X",
                                                        "SQRT(SQRT(SQRT(X)))",
                                                        "tan(x)/cotan(x)",
                                                        "SIN(COS(TAN(LN(ESP(SQRT(ABS(X)))))))",
                                                        "X^X^X^X^X^X^X^X^X^X",
                                                        "(X*X)^(X*X)^(X*X)",
                                                        "COTAN(COTAN(COTAN(COTAN(X))))",
                                                        "ARCTAN(ARCTAN(ARCTAN(ARCTAN(X))))",
                                                        "1/(1/(1/(1/(1/(1/X)))))",
                                                        "ESP(ESP(ESP(ESP(ESP(X)))))",
                                                        "LN(LN(LN(LN(LN(X)))))",
                                                        "X^-X^-X^-X",
                                                        "-(-(-(-(-(-X)))))",
                                                        "1E38*1E38*X",
                                                        "1E-38/1E38*X",
                                                        "X^1E-38",
                                                        "0^X",
                                                        "0^-X",
                                                        "(-8)^(1/3)",
                                                        "X^(1/3)",
                                                        "SQR(SQR(SQR(SQR(X))))"};
    switch (weighted({55, 30, 15})) {
      case 0:
        return pick(kFunctions);
      case 1: {
        std::string text;
        while (text.size() < 4) text = expression(0);
        return text.substr(0, 40);
      }
      default: {
        static const std::string kAccepted = "()*+-/^.0123456789ABCEILNOPQRSTXx";
        std::string text;
        const int length = uniform(1, 40);
        for (int i = 0; i < length; ++i)
          text += kAccepted[static_cast<std::size_t>(uniform(0, 32))];
        return text;
      }
    }
  }
  // expression -> term { op term }, depth-limited
  std::string expression(int depth) {
    static const std::vector<std::string> kOps = {"+", "-", "*", "/", "^"};
    std::string text = term(depth);
    while (chance(0.45) && text.size() < 40) {
      text += pick(kOps);
      text += term(depth);
    }
    return text;
  }
  // term -> number | X | name "(" expression ")" | "(" expression ")" | "-" term
  std::string term(int depth) {
    static const std::vector<std::string> kNames = {"SIN", "COS", "TAN", "COTAN", "ARCTAN",
                                                    "LN",  "ESP", "SQR", "SQRT",  "ABS"};
    static const std::vector<std::string> kConstants = {"1", "2", "0.5", "10",
                                                        "3", "0", "1E3", ".1"};
    const int choice = depth >= 4 ? uniform(0, 1) : uniform(0, 5);
    switch (choice) {
      case 0:
        return pick(kConstants);
      case 1:
        return "X";
      case 2:
      case 3: {
        const std::string name = pick(kNames);
        return name + "(" + expression(depth + 1) + ")";
      }
      case 4:
        return "(" + expression(depth + 1) + ")";
      default:
        return "-" + term(depth + 1);
    }
  }

  // --- clicks
  // A press on a top-row button of either menu, sometimes on the edges of
  // its hit area.
  void clickMenuButton() {
    struct Button {
      int left, width;
    };
    static const std::vector<Button> kButtons = {
        {0, 56},  {72, 104}, {192, 96}, {304, 96}, {416, 88}, {520, 96},  // main menu
        {0, 104}, {120, 96}, {232, 96}, {344, 168}};                      // zoom menu
    const Button& button = pick(kButtons);
    clickAt(button.left, button.left + button.width + 4, 0, 9);
  }
  void clickAnywhere() {
    switch (weighted({40, 15, 20, 1, 24})) {
      case 0:
        return clickMenuButton();
      case 1:
        return clickAt(236, 348, 0, 9);  // the zoom's "F2 Si" and "F3 No"
      case 2:
        return clickAt(4, 190, 19, 93);  // the parameter box
      case 3:
        return clickAt(570, 639, 468, 479);  // "F1 Exit"
      default:
        return clickAt(0, kScreenWidth - 1, 0, kScreenHeight - 1);
    }
  }

  // --- phrases: what a user would do on some screen. The generator does not
  // know which screen is showing, so a phrase often lands elsewhere; that is
  // part of the test.
  void garbage(int length) {
    for (int i = 0; i < length; ++i) {
      switch (weighted({50, 30, 10, 3, 7, 6})) {
        case 0: {
          std::string text;
          const int n = chance(0.7) ? 1 : chance(0.9) ? uniform(2, 6) : uniform(30, 60);
          for (int j = 0; j < n; ++j) text += anyChar();
          type(text);
          break;
        }
        case 1:
          key(anyKey());
          break;
        case 2:
          clickAnywhere();
          break;
        case 3: {
          const int x = uniform(0, kScreenWidth - 1);
          rightClick(x, uniform(0, kScreenHeight - 1));
          break;
        }
        case 4:
          wait(uniform(0, 3000));
          break;
        default: {
          if (chance(0.7)) {
            aheadKey(anyKey());
          } else {
            std::string text;
            const int n = uniform(1, 8);
            for (int j = 0; j < n; ++j) text += anyChar();
            ahead(text);
          }
          break;
        }
      }
    }
  }

  void menuKey(const std::string& name) {
    if (chance(0.2)) {
      clickMenuButton();
    } else {
      key(name);
    }
  }

  // "S" is rare: the parameter entry can make views of hundreds of thousands
  // of points, which are legitimate but slow.
  void answerQuestion() {
    if (chance(0.05)) {
      typeChar(chance(0.5) ? 'S' : 's');
      // Now and then extreme values: scales up to 1E63 give views whose
      // numbers no longer fit their texts and positions far outside 16 bits.
      // Each field takes only values within its bound, so such a scale keeps
      // the entry asking for a range until one as tiny comes.
      static const std::vector<std::string> kScales = {"20", "10", "40", "2.5", "5",  "2",
                                                       "1",  "0",  "-5", "30",  "100"};
      static const std::vector<std::string> kRanges = {"-10", "-5", "-15", "-16", "0", "5",
                                                       "-1",  "10", "1",   "15",  "-0"};
      static const std::vector<std::string> kPrecisions = {"0.01", "0.05", "0.1",  "0.02", "0.5",
                                                           "1",    ".005", ".001", "0"};
      static const std::vector<std::string> kSteps = {"1", "2",  "0.5", "0.1",
                                                      "5", "-1", "0",   "0.2"};
      static const std::vector<std::string> kExtremeScales = {"1E38", "1E63",  "2.0001",
                                                              "1E9",  "1E-63", "-1E63"};
      static const std::vector<std::string> kExtremeRanges = {"1E-30", "-1E-40", "1E63", "1E-62",
                                                              "-1E-62"};
      static const std::vector<std::string> kExtremePrecisions = {"0.999999", "1E-63", "-0.01",
                                                                  "0.0001"};
      static const std::vector<std::string> kExtremeSteps = {"1E38", "1E-20", "1E63", "1E-62"};
      const bool extreme = chance(0.15);
      const std::vector<const std::vector<std::string>*> fields =
          extreme ? std::vector{&kExtremeScales,     &kExtremeRanges, &kExtremeRanges,
                                &kExtremePrecisions, &kExtremeSteps,  &kExtremeSteps}
                  : std::vector{&kScales, &kRanges, &kRanges, &kPrecisions, &kSteps, &kSteps};
      for (const auto* values : fields) {
        if (chance(0.1)) garbage(uniform(1, 2));
        type(chance(0.85) ? pick(*values) : number());
        key("Enter");
      }
      return;
    }
    switch (weighted({50, 20, 20, 10})) {
      case 0:
        return typeChar(chance(0.5) ? 'n' : 'N');
      case 1:
        return key("Enter");
      case 2:
        return typeChar(anyChar());
      default:
        return key(anyKey());
    }
  }

  void newFunction() {
    // The help box's F1 in the main menu ends the run, so it follows "F4",
    // which opens the function entry from there.
    if (chance(0.7)) {
      menuKey("F4");
      if (chance(0.04)) help();
    }
    if (chance(0.1)) garbage(uniform(1, 4));
    type(function());
    if (chance(0.1)) key("Backspace");
    key("Enter");
    answerQuestion();
  }

  void help() {
    static const std::vector<std::string> kRequests = {
        "ESP", "tan", "SIN", "ARCTAN", "LN", "COS", "sqrt", "SQR", "ABS",  "/",    "*",
        "+",   "-",   "^",   ".",      "(",  ")",   "X",    "2",   "SINX", "COTAN"};
    key("F1");
    type(chance(0.8) ? pick(kRequests) : std::string(1, anyChar()));
    key("Enter");
    if (chance(0.5)) {
      typeChar(anyChar());
    } else {
      key(anyKey());
    }
  }

  void moves(int count, bool letters) {
    for (int i = 0; i < count; ++i) {
      if (letters && chance(0.15)) {
        static const std::string kCursorLetters = "HKMP";
        typeChar(kCursorLetters[static_cast<std::size_t>(uniform(0, 3))]);
      } else {
        key(arrow());
      }
    }
  }
  // Moves in two directions, interleaved at random.
  void movesTowards(const std::string& horizontal, int across, const std::string& vertical,
                    int down) {
    while (across + down > 0) {
      if (uniform(1, across + down) <= across) {
        key(horizontal);
        --across;
      } else {
        key(vertical);
        --down;
      }
    }
  }

  void zoom() {
    menuKey("F2");
    {
      const int left = uniform(0, 15);
      movesTowards("Left", left, "Up", uniform(0, 15));
    }
    if (chance(0.2)) moves(uniform(1, 5), true);
    key("Enter");
    // Rectangles of a few pixels give views in which hardly any typed
    // integral bound lies, so most are larger.
    {
      const int right = chance(0.05) ? uniform(0, 3) : uniform(6, 40);
      movesTowards("Right", right, "Down", chance(0.05) ? uniform(0, 3) : uniform(6, 30));
    }
    if (chance(0.2)) moves(uniform(1, 5), true);
    key("Enter");
    if (chance(0.3)) {
      if (chance(0.5)) {
        clickAt(240, 284, 0, 8);
      } else {
        clickAt(300, 344, 0, 8);
      }
    } else {
      key(chance(0.3) ? "F2" : "F3");
    }
    // The steps and the precision after "F2 Si".
    for (int i = 0; i < 3; ++i) numberField();
  }

  void coordinates() {
    // "F3" in the zoom menu is the integral, whose bounds hardly ever fit a
    // narrow zoomed view: "F2" there is the coordinates.
    menuKey(chance(0.5) ? "F3" : "F2");
    moves(uniform(0, 25), true);
    key("Enter");
  }

  void integral() {
    menuKey(chance(0.7) ? "F7" : "F3");
    numberField();
    numberField();
    if (chance(0.5)) {
      key(anyKey());
    } else {
      typeChar(anyChar());
    }
  }

  void parameterBox() {
    menuKey(chance(0.7) ? "F5" : "F4");
    switch (weighted({50, 30, 20})) {
      case 0:
        return typeChar(anyChar());
      case 1:
        return clickAt(4, 190, 19, 93);
      default:
        return key(anyKey());
    }
  }

  void derivative() {
    menuKey("F6");
    typeChar(anyChar());
  }

  void zoomMenuChoice() {
    static const std::vector<std::string> kZoomKeys = {"F2", "F2", "F3", "F4", "F4",
                                                       "F5", "F5", "F5", "F6", "F7"};
    menuKey(chance(0.01) ? "F1" : pick(kZoomKeys));
  }

  void phrase() {
    switch (weighted({14, 14, 12, 12, 9, 8, 8, 6, 10, 7})) {
      case 0:
        return garbage(uniform(1, 12));
      case 1:
        return newFunction();
      case 2:
        return zoom();
      case 3:
        return coordinates();
      case 4:
        return integral();
      case 5:
        return parameterBox();
      case 6:
        return derivative();
      case 7:
        return zoomMenuChoice();
      case 8:
        return numberField();
      default:
        return moves(uniform(1, 20), true);
    }
  }

  std::mt19937_64 rng_;
  int events_;
  int count_ = 0;
  std::ostringstream out_;
};

// --- Where the program waits, from the screen at each poll ----------------

enum class Place {
  Title,
  FunctionEntry,
  Help,
  Question,
  ParameterEntry,
  ErrorReport,
  MainMenu,
  ZoomMenu,
  Zoom,
  ZoomQuestion,
  Coordinates,
  Integral,
  ParameterBox,
  Derivative,
  Other,
  Count
};
constexpr int kPlaces = static_cast<int>(Place::Count);
constexpr std::array<const char*, kPlaces> kPlaceNames = {
    "title",        "function entry", "help box",      "question",   "parameter entry",
    "error report", "main menu",      "zoom menu",     "zoom",       "zoom yes/no",
    "coordinates",  "integral",       "parameter box", "derivative", "other"};

// Whether the status row shows text (white on black, the default font) from
// column x of pixel row 0.
bool statusShows(const std::uint8_t* screen, int x, const std::string& utf8) {
  const std::string cp437 = toCp437(utf8);
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    const std::uint8_t* glyph = glyph8x8(static_cast<std::uint8_t>(cp437[i]));
    for (int row = 0; row < 8; ++row)
      for (int column = 0; column < 8; ++column) {
        const bool set = (glyph[row] >> (7 - column)) & 1;
        const int px = x + static_cast<int>(i) * 8 + column;
        if (screen[row * kScreenWidth + px] != (set ? 15 : 0)) return false;
      }
  }
  return true;
}

bool textRowStarts(int row, const std::string& utf8) {
  const std::string cp437 = toCp437(utf8);
  for (std::size_t i = 0; i < cp437.size(); ++i)
    if (textCell(static_cast<int>(i) + 1, row).ch != static_cast<std::uint8_t>(cp437[i]))
      return false;
  return true;
}

class CensusBackend : public HeadlessBackend {
 public:
  std::array<std::uint64_t, kPlaces> polls{};
  std::array<std::uint64_t, kPlaces>
      visits{};  // polls in a place that the previous poll was not in

  void pollInput(PollMode mode) override {
    const Place here = place();
    ++polls[static_cast<int>(here)];
    if (here != previous_) ++visits[static_cast<int>(here)];
    previous_ = here;
    HeadlessBackend::pollInput(mode);
  }

 private:
  Place previous_ = Place::Count;

  Place place() {
    if (screenMode() == ScreenMode::Text) {
      if (textRowStarts(1, "Errore nel determinare")) return Place::ErrorReport;
      if (!textRowStarts(2, "║ Simboli riconosciuti:")) return Place::Other;
      if (textRowStarts(9, "vuoi cambiare parametri"))
        return whereY() == 9 ? Place::Question : Place::ParameterEntry;
      return textRowStarts(8, "╔") ? Place::Help : Place::FunctionEntry;
    }
    const std::uint8_t* screen = framebuffer();
    const auto pixel = [screen](int x, int y) { return screen[y * kScreenWidth + x]; };
    // The frame's left edge is there on every graph screen, not on the title.
    if (pixel(1, 200) != 15) return Place::Title;
    int boxFace = 0;
    for (int x = 6; x < 189; x += 7) boxFace += pixel(x, 90) == 7;
    if (boxFace > 20) return Place::ParameterBox;
    // Top rows of the button faces, where no label ink falls.
    if (pixel(30, 0) == 7 && pixel(66, 0) == 0 && pixel(100, 0) == 7) return Place::MainMenu;
    if (pixel(30, 0) == 7 && pixel(66, 0) == 7 && pixel(116, 0) == 0) return Place::ZoomMenu;
    if (pixel(262, 0) == 7 && pixel(322, 0) == 7) return Place::ZoomQuestion;
    // Each tool a menu opens writes its own first words on the status row.
    if (statusShows(screen, 1, "Posiziona il vertice")) return Place::Zoom;
    if (statusShows(screen, 200, "Premere invio per terminare")) return Place::Coordinates;
    if (statusShows(screen, 1, "Derivata: ") || statusShows(screen, 1, "Non riesco a visual"))
      return Place::Derivative;
    for (const char* words : {"Introduci il ", "Attendere calcolo", "L'integrale"})
      if (statusShows(screen, 1, words)) return Place::Integral;
    return Place::Other;
  }
};

// --- One run in a child process --------------------------------------------

enum class Outcome { Exit0, ScriptEnded, WrongEnd, Crash, Hang, BadScript };

struct ChildReport {
  int exitCode = -1;
  char message[240] = {};
  std::array<std::uint64_t, kPlaces> polls{};
  std::array<std::uint64_t, kPlaces> visits{};
  std::uint64_t linesLeft = 0;
};

struct RunResult {
  Outcome outcome = Outcome::Crash;
  ChildReport report;
  std::string detail;  // why a run failed
  long peakKb = 0;     // the child's peak resident memory
  long grownKb = 0;    // that peak less what the child started with
};

// Child exit statuses: a sanitizer report exits with 1, so these stay clear.
constexpr int kChildDone = 40;
constexpr int kChildBadScript = 41;

[[noreturn]] void runChild(const std::string& script, int fd) {
  ChildReport report;
  CensusBackend backend;
  std::string error;
  int status = kChildDone;
  if (!backend.loadScript(script, error)) {
    std::strncpy(report.message, error.c_str(), sizeof report.message - 1);
    status = kChildBadScript;
  } else {
    resetGlobals();
    std::string message;
    report.exitCode = runOnBackend(backend, runProgram, message);
    std::strncpy(report.message, message.c_str(), sizeof report.message - 1);
    report.polls = backend.polls;
    report.visits = backend.visits;
    report.linesLeft = backend.linesLeft();
  }
#ifdef GRAFELIO_ASAN
  // _exit skips the leak check that a normal end would make.
  if (__lsan_do_recoverable_leak_check() != 0) status = 1;
#endif
  const char* bytes = reinterpret_cast<const char*>(&report);
  std::size_t left = sizeof report;
  while (left > 0) {
    const ssize_t n = write(fd, bytes, left);
    if (n <= 0) break;
    bytes += n;
    left -= static_cast<std::size_t>(n);
  }
  _exit(status);
}

RunResult runInChild(const std::string& script) {
  RunResult result;
  int fds[2];
  if (pipe(fds) != 0) {
    result.detail = "pipe failed";
    return result;
  }
  std::cout.flush();
  std::cerr.flush();
  const long startKb = residentKb();
  const pid_t pid = fork();
  if (pid < 0) {
    result.detail = "fork failed";
    return result;
  }
  if (pid == 0) {
    close(fds[0]);
    runChild(script, fds[1]);
  }
  close(fds[1]);
  // The child writes its report just before it ends; no report in time is a
  // hang.
  std::string received;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kHangSeconds);
  bool hung = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      hung = true;
      break;
    }
    pollfd waiting{fds[0], POLLIN, 0};
    const int ready = poll(&waiting, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      hung = ready == 0;
      break;
    }
    char buffer[512];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    received.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  if (hung) kill(pid, SIGKILL);
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  result.peakKb = usage.ru_maxrss;
  result.grownKb = usage.ru_maxrss - startKb;
  if (received.size() == sizeof result.report)
    std::memcpy(&result.report, received.data(), sizeof result.report);
  result.report.message[sizeof result.report.message - 1] = '\0';

  if (hung) {
    result.outcome = Outcome::Hang;
    result.detail = "no end after " + std::to_string(kHangSeconds) + " s";
  } else if (WIFSIGNALED(status)) {
    result.outcome = Outcome::Crash;
    result.detail = std::string("killed by signal ") + strsignal(WTERMSIG(status));
  } else if (WEXITSTATUS(status) == kChildBadScript) {
    result.outcome = Outcome::BadScript;
    result.detail = std::string("generated script refused: ") + result.report.message;
  } else if (WEXITSTATUS(status) != kChildDone || received.size() != sizeof result.report) {
    result.outcome = Outcome::Crash;
    result.detail = "child ended with status " + std::to_string(WEXITSTATUS(status)) +
                    " (a sanitizer report or a leak: see its output above)";
  } else if (result.report.exitCode == 0) {
    result.outcome = Outcome::Exit0;
  } else if (result.report.exitCode == 3 && std::string(result.report.message) == kScriptEnded) {
    result.outcome = Outcome::ScriptEnded;
  } else {
    result.outcome = Outcome::WrongEnd;
    result.detail = "exit code " + std::to_string(result.report.exitCode) + ", message \"" +
                    result.report.message + "\"";
  }
  return result;
}

std::string keepScript(std::uint64_t seed, const std::string& script) {
  const std::string path =
      ::testing::TempDir() + "grafelio-random-" + std::to_string(seed) + ".script";
  std::ofstream(path) << script;
  return path;
}

class RandomInput : public ::testing::TestWithParam<int> {};

// Runs ending with "F1 Exit" (exit code 0) are as good as runs that use up
// their script (exit code 3): both ends are counted and reported.
TEST_P(RandomInput, NoCrashNoHangBoundedMemory) {
  const int shard = GetParam();
  const int seeds = envInt("GRAFELIO_RANDOM_SEEDS", 200);
  const int events = envInt("GRAFELIO_RANDOM_EVENTS", 5000);
  const int firstSeed = envInt("GRAFELIO_RANDOM_FIRST_SEED", 1);
  // For looking into the runs: every script kept in a folder, a line per run.
  const char* keep = std::getenv("GRAFELIO_RANDOM_KEEP");
  const std::string keepFolder = keep == nullptr ? "" : keep;
  const bool verbose = envInt("GRAFELIO_RANDOM_VERBOSE", 0) != 0;

  int runs = 0, exits = 0, ended = 0;
  long peakKb = 0, grownKb = 0;
  std::uint64_t unusedLines = 0;
  std::array<int, kPlaces> runsReaching{};
  std::array<std::uint64_t, kPlaces> polls{}, visits{};
  for (int i = shard; i < seeds; i += kShards) {
    const auto seed = static_cast<std::uint64_t>(firstSeed + i);
    const std::string script = Generator(seed, events).script();
    if (!keepFolder.empty())
      std::ofstream(keepFolder + "/" + std::to_string(seed) + ".script") << script;
    const RunResult run = runInChild(script);
    ++runs;
    if (verbose) {
      std::cout << "seed " << seed << ": exit " << run.report.exitCode << ", "
                << run.report.linesLeft << " lines left, " << run.peakKb << " kB peak, "
                << run.grownKb << " kB grown;";
      for (int p = 0; p < kPlaces; ++p) std::cout << ' ' << run.report.polls[p];
      std::cout << '\n';
    }
    peakKb = std::max(peakKb, run.peakKb);
    switch (run.outcome) {
      case Outcome::Exit0:
        ++exits;
        break;
      case Outcome::ScriptEnded:
        ++ended;
        break;
      default:
        ADD_FAILURE() << "seed " << seed << ": " << run.detail << "; script kept in "
                      << keepScript(seed, script) << " (replay with: grafelio script FILE)";
        continue;
    }
    grownKb = std::max(grownKb, run.grownKb);
    EXPECT_LT(run.grownKb, kRunMemoryKb) << "seed " << seed << ": memory grew by " << run.grownKb
                                         << " kB; script kept in " << keepScript(seed, script);
    unusedLines += run.report.linesLeft;
    for (int p = 0; p < kPlaces; ++p) {
      polls[p] += run.report.polls[p];
      visits[p] += run.report.visits[p];
      runsReaching[p] += run.report.polls[p] > 0;
    }
  }

  std::cout << "shard " << shard << ": " << runs << " runs of " << events << " events; " << ended
            << " used up their script, " << exits << " ended with F1 Exit (" << unusedLines
            << " script lines left unused); peak memory " << peakKb / 1024
            << " MB, of which at most " << grownKb / 1024 << " MB grown in a run\n";
  for (int p = 0; p < kPlaces; ++p)
    std::cout << "  " << kPlaceNames[p] << ": reached in " << runsReaching[p] << " runs, "
              << visits[p] << " times, " << polls[p] << " polls\n";

  // The generator must take the runs past the entry screens into every tool;
  // a shard of the default size reaches each of them many times.
  if (runs >= 10 && events >= 2000) {
    for (Place place :
         {Place::FunctionEntry, Place::Help, Place::Question, Place::ParameterEntry,
          Place::ErrorReport, Place::MainMenu, Place::ZoomMenu, Place::Zoom, Place::ZoomQuestion,
          Place::Coordinates, Place::Integral, Place::ParameterBox, Place::Derivative})
      EXPECT_GT(runsReaching[static_cast<int>(place)], 0)
          << kPlaceNames[static_cast<int>(place)] << " never reached";
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomInput, ::testing::Range(0, kShards));

}  // namespace
