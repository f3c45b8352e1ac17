// The window backend on SDL's dummy video driver: events are put into SDL's
// queue as a desktop would deliver them, and the tests look at what reaches
// the key queue, the mouse driver and the files. The display-free pieces are
// checked in tests/platform (window_geometry_test.cpp, key_map_test.cpp).
#include "platform/window_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/platform.h"
#include "platform/program_exit.h"
#include "platform/render.h"
#include "platform/window_geometry.h"

namespace {

std::string ext(int scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

// A window backend on the dummy driver, set as the current backend with the
// platform at its start state.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    resetPlatform();
    window_ = makeWindowBackend();
    setBackend(window_.get());
    std::string error;
    ASSERT_TRUE(window_->openGraphics(error)) << error;
    sdlWindow_ = SDL_GetWindowFromID(1);
    for (Uint32 id = 2; sdlWindow_ == nullptr && id < 16; ++id)
      sdlWindow_ = SDL_GetWindowFromID(id);
    ASSERT_NE(sdlWindow_, nullptr);
    drain();
  }
  void TearDown() override {
    setBackend(nullptr);
    window_.reset();
    unsetenv("SDL_VIDEODRIVER");
  }

  // Lets the backend take what is in SDL's queue.
  void drain() {
    for (int i = 0; i < 3; ++i) window_->pollInput(PollMode::Peek);
  }
  std::string queued() {
    std::string codes;
    while (!keyQueueEmpty()) codes += static_cast<char>(readKey());
    return codes;
  }
  void pushKey(SDL_Keycode sym, Uint16 mod = 0, Uint8 repeat = 0, Uint32 type = SDL_KEYDOWN) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = SDL_GetWindowID(sdlWindow_);
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
  }
  void pressKey(SDL_Keycode sym, Uint16 mod = 0) {
    pushKey(sym, mod);
    pushKey(sym, mod, 0, SDL_KEYUP);
  }
  void pushText(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SDL_GetWindowID(sdlWindow_);
    SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
    SDL_PushEvent(&event);
  }
  void pushButton(Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.windowID = SDL_GetWindowID(sdlWindow_);
    event.button.button = button;
    event.button.state = SDL_PRESSED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
  }
  static void lastPress(int& x, int& y) {
    MouseRegs regs;
    regs.ax = 5;
    regs.bx = 0;
    callMouseDriver(regs);
    x = regs.cx;
    y = regs.dx;
  }

  std::unique_ptr<Backend> window_;
  SDL_Window* sdlWindow_ = nullptr;
};

TEST_F(WindowTest, KeysReachTheQueueAsTheProgramReadsThem) {
  struct Case {
    SDL_Keycode sym;
    Uint16 mod;
    std::string codes;
  };
  const std::vector<Case> cases = {
      {SDLK_RETURN, 0, "\r"},
      {SDLK_KP_ENTER, 0, "\r"},
      {SDLK_BACKSPACE, 0, "\b"},
      {SDLK_ESCAPE, 0, "\x1b"},
      {SDLK_TAB, 0, "\t"},
      {SDLK_F1, 0, ext(0x3B)},
      {SDLK_F7, 0, ext(0x41)},
      {SDLK_F10, 0, ext(0x44)},
      {SDLK_UP, 0, ext(72)},
      {SDLK_LEFT, 0, ext(75)},
      {SDLK_RIGHT, 0, ext(77)},
      {SDLK_DOWN, 0, ext(80)},
      {SDLK_HOME, 0, ext(0x47)},
      {SDLK_END, 0, ext(0x4F)},
      {SDLK_PAGEUP, 0, ext(0x49)},
      {SDLK_PAGEDOWN, 0, ext(0x51)},
      {SDLK_INSERT, 0, ext(0x52)},
      {SDLK_DELETE, 0, ext(0x53)},
      {SDLK_KP_8, 0, ext(72)},
      {SDLK_KP_PERIOD, 0, ext(0x53)},
      {SDLK_KP_8, KMOD_NUM, ""},  // with Num Lock the digit comes as text
      {SDLK_LSHIFT, KMOD_LSHIFT, ""},
      {SDLK_a, 0, ""},  // a letter comes as text
      {SDLK_F11, 0, ""},
  };
  for (const Case& c : cases) {
    pressKey(c.sym, c.mod);
    drain();
    EXPECT_EQ(queued(), c.codes) << SDL_GetKeyName(c.sym);
  }
}

TEST_F(WindowTest, TypedTextArrivesInCodePage437) {
  struct Case {
    const char* utf8;
    std::string codes;
  };
  const std::vector<Case> cases = {
      {"x", "x"},    {"SIN(X)^2", "SIN(X)^2"}, {"è", "\x8A"}, {"à", "\x85"},
      {"a€b", "ab"},  // no code page 437 form
      {"☺", ""},      // shares byte 1 with a control code
      {"⌂", ""},      // shares byte 127 with Ctrl+Backspace
  };
  for (const Case& c : cases) {
    pushText(c.utf8);
    drain();
    EXPECT_EQ(queued(), c.codes) << c.utf8;
  }
}

TEST_F(WindowTest, RepeatsOfTheDesktopAreDropped) {
  pushKey(SDLK_LEFT);
  pushKey(SDLK_LEFT, 0, 1);
  pushKey(SDLK_a);
  pushText("a");
  pushKey(SDLK_a, 0, 1);
  pushText("a");
  pushKey(SDLK_a, 0, 1);
  pushText("a");
  pushKey(SDLK_a, 0, 0, SDL_KEYUP);
  drain();
  EXPECT_EQ(queued(), ext(75) + "a");
}

TEST_F(WindowTest, AHeldKeyRepeatsAtTheProgramsRateUntilReleased) {
  setTypematicFast();
  pushKey(SDLK_b);
  pushText("b");
  drain();
  // Whatever the load, 400 ms of holding is past the 250 ms delay.
  window_->delay(400);
  const std::string held = queued();
  ASSERT_GE(held.size(), 2u);
  EXPECT_EQ(held, std::string(held.size(), 'b'));
  pushKey(SDLK_b, 0, 0, SDL_KEYUP);
  drain();
  queued();
  window_->delay(400);
  EXPECT_EQ(queued(), "");
}

TEST_F(WindowTest, AltEnterIsTheWindowsOwn) {
  pressKey(SDLK_RETURN, KMOD_LALT);
  drain();
  EXPECT_EQ(queued(), "");
  EXPECT_NE(SDL_GetWindowFlags(sdlWindow_) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
  pressKey(SDLK_RETURN, KMOD_LALT);
  drain();
  EXPECT_EQ(SDL_GetWindowFlags(sdlWindow_) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
}

class CaptureTest : public WindowTest {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() / ("grafelio-capture-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    WindowTest::SetUp();
  }
  void TearDown() override {
    WindowTest::TearDown();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }
  std::vector<std::filesystem::path> captures() const {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
  }
  std::filesystem::path folder_, previous_;
};

TEST_F(CaptureTest, F12SavesTheGraphicsScreenAndTheProgramNeverSeesIt) {
  initGraph("");
  ASSERT_EQ(graphResult(), kGraphOk);
  setColor(12);
  line(0, 0, 639, 479);
  setFillStyleSolid(12);
  bar(600, 10, 630, 20);
  pressKey(SDLK_F12);
  drain();
  EXPECT_EQ(queued(), "");
  const auto files = captures();
  ASSERT_EQ(files.size(), 1u);
  const std::string name = files[0].filename().string();
  EXPECT_EQ(name.rfind("grafelio-", 0), 0u) << name;
  EXPECT_EQ(name.size(), std::string("grafelio-YYYYMMDD-HHMMSS.png").size()) << name;
  EXPECT_EQ(std::string(SDL_GetWindowTitle(sdlWindow_)), "Grafelio — saved " + name);
  IndexedImage saved;
  ASSERT_TRUE(readPng(files[0].string(), saved));
  const IndexedImage shown = renderCurrentScreen(true);
  EXPECT_EQ(saved.width, 640);
  EXPECT_EQ(saved.height, 480);
  EXPECT_EQ(saved.pixels, shown.pixels);
  EXPECT_EQ(saved.pixels[static_cast<std::size_t>(15 * 640 + 615)], 12);
}

TEST_F(CaptureTest, PrintScreenSavesTheTextScreenAndCapturesNeverOverwrite) {
  gotoXY(3, 6);
  textColor(14 + kBlink);
  writeText("SIN(X)");
  pressKey(SDLK_PRINTSCREEN);
  pressKey(SDLK_F12);
  drain();
  EXPECT_EQ(queued(), "");
  const auto files = captures();
  ASSERT_EQ(files.size(), 2u);
  IndexedImage saved;
  ASSERT_TRUE(readPng(files[1].string(), saved));
  EXPECT_EQ(saved.width, 640);
  EXPECT_EQ(saved.height, 400);
  // Blinking cells are saved lit, and without the text cursor.
  EXPECT_EQ(saved.pixels, renderTextScreen(true).pixels);
}

TEST_F(CaptureTest, ACaptureThatCannotBeWrittenSaysSo) {
  // The current folder is gone: nothing can be created in it.
  std::filesystem::remove_all(folder_);
  pressKey(SDLK_F12);
  drain();
  EXPECT_EQ(queued(), "");
  const std::string title = SDL_GetWindowTitle(sdlWindow_);
  EXPECT_EQ(title.rfind("Grafelio — could not save grafelio-", 0), 0u) << title;
}

TEST_F(WindowTest, LeftPressesBecomeScreenPixelsThroughTheLetterbox) {
  SDL_SetWindowSize(sdlWindow_, 1000, 600);  // picture 800x600 from x = 100
  drain();
  MouseRegs reset;  // function 0
  callMouseDriver(reset);
  int x = -1, y = -1;
  pushButton(SDL_BUTTON_LEFT, 500, 300);
  drain();
  lastPress(x, y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);
  pushButton(SDL_BUTTON_RIGHT, 899, 599);  // never reported
  pushButton(SDL_BUTTON_LEFT, 50, 300);    // on the bar beside the picture
  drain();
  lastPress(x, y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);
  pushButton(SDL_BUTTON_LEFT, 899, 599);
  drain();
  lastPress(x, y);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 479);
}

TEST_F(WindowTest, TheTextScreenTakesPressesOverTheSame480Lines) {
  ASSERT_EQ(screenMode(), ScreenMode::Text);
  int width = 0, height = 0;
  SDL_GetWindowSize(sdlWindow_, &width, &height);
  const PictureRect picture = letterbox(width, height);
  pushButton(SDL_BUTTON_LEFT, picture.x + picture.w - 1, picture.y + picture.h - 1);
  drain();
  int x = -1, y = -1;
  lastPress(x, y);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 479);
}

TEST_F(WindowTest, PointerMotionMovesTheDriversPointer) {
  SDL_SetWindowSize(sdlWindow_, 1280, 960);
  drain();
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = SDL_GetWindowID(sdlWindow_);
  event.motion.x = 201;
  event.motion.y = 99;
  SDL_PushEvent(&event);
  drain();
  int x = -1, y = -1;
  mousePointerPosition(x, y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 49);
}

TEST_F(WindowTest, BlockingPollReturnsWithTheFirstKeyNotWithAClick) {
  pushButton(SDL_BUTTON_LEFT, 10, 10);
  pressKey(SDLK_F2);
  window_->pollInput(PollMode::Block);
  EXPECT_EQ(queued(), ext(0x3C));
}

// A prompt's look (a menu watching keys and the mouse) returns with whatever
// arrived: a press for the loop's next mouse read, a key for its next look.
TEST_F(WindowTest, AnIdleLookReturnsWithAPressOrAKey) {
  pushButton(SDL_BUTTON_LEFT, 201, 99);  // the window is 640x480
  window_->pollInput(PollMode::Idle);
  int x = -1, y = -1;
  lastPress(x, y);
  EXPECT_EQ(x, 201);
  EXPECT_EQ(y, 99);
  EXPECT_EQ(queued(), "");
  pressKey(SDLK_F3);
  window_->pollInput(PollMode::Idle);
  EXPECT_EQ(queued(), ext(0x3D));
}

// A menu empties the keyboard buffer before it waits: a key typed while the
// program worked is thrown away, also when it has not left SDL's queue yet.
TEST_F(WindowTest, AFlushThrowsAwayTheKeysStillInSdlsQueue) {
  pressKey(SDLK_F2);
  pushText("a");
  flushKeys();
  window_->pollInput(PollMode::Peek);
  EXPECT_EQ(queued(), "");
  pressKey(SDLK_F3);
  window_->pollInput(PollMode::Peek);
  EXPECT_EQ(queued(), ext(0x3D));
}

// The close must end the program from wherever it waits or draws.
void expectCloseEnds(const std::function<void()>& wait, const char* where) {
  try {
    wait();
    ADD_FAILURE() << where << " did not end the program";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 0) << where;
    EXPECT_EQ(exit.message, "") << where;
  }
}

void pushQuit() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

TEST_F(WindowTest, ClosingTheWindowEndsTheProgramWithCodeZero) {
  pushQuit();
  expectCloseEnds([&] { window_->pollInput(PollMode::Peek); }, "a peek");
  pushQuit();
  expectCloseEnds([&] { window_->pollInput(PollMode::Idle); }, "a look at a prompt");
  pushQuit();
  expectCloseEnds([&] { window_->pollInput(PollMode::Block); }, "a blocking poll");
  pushQuit();
  expectCloseEnds([&] { window_->delay(5000); }, "a delay");
  // Long enough after the last present for the drawing to look at events.
  window_->delay(40);
  pushQuit();
  expectCloseEnds([&] { window_->drawingProgress(); }, "long drawing");
}

// SDL's disk audio driver writes what the device plays into a file: 16-bit
// mono samples here, at the rate the device took.
class ToneTest : public WindowTest {
 protected:
  void SetUp() override {
    file_ = std::filesystem::temp_directory_path() /
            ("grafelio-tone-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    WindowTest::SetUp();
  }
  void TearDown() override {
    WindowTest::TearDown();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::filesystem::remove(file_);
  }
  std::vector<Sint16> samples() const {
    std::vector<Sint16> out;
    std::FILE* in = std::fopen(file_.c_str(), "rb");
    if (in == nullptr) return out;
    Sint16 sample = 0;
    while (std::fread(&sample, sizeof sample, 1, in) == 1) out.push_back(sample);
    std::fclose(in);
    return out;
  }
  std::filesystem::path file_;
};

TEST_F(ToneTest, ASquareWaveAtTheFrequencyThenSilence) {
  window_->tone(1000);
  window_->delay(300);
  window_->silence();
  window_->delay(100);
  const std::vector<Sint16> played = samples();
  // The runs of equal samples between changes: the wave's half periods of
  // 44100 / 2000 = 22.05 samples, each a run of 22 or 23 (the first and last
  // may be cut short); the silence after it is zeros.
  std::vector<std::size_t> runs;
  std::size_t start = 0;
  int high = 0, low = 0;
  bool silenceSeen = false;
  for (std::size_t i = 0; i < played.size(); ++i) {
    if (played[i] == 0) {
      silenceSeen = silenceSeen || high + low > 0;
      continue;
    }
    ASSERT_FALSE(silenceSeen) << "the tone came back after silence, at sample " << i;
    (played[i] > 0 ? high : low) += 1;
    if (i > 0 && played[i - 1] != 0 && played[i] == -played[i - 1]) {
      runs.push_back(i - start);
      start = i;
    } else if (i == 0 || played[i - 1] == 0) {
      start = i;
    } else {
      ASSERT_EQ(played[i], played[i - 1]) << "not a square wave at sample " << i;
    }
  }
  ASSERT_GE(runs.size(), 20u) << played.size() << " samples";
  for (std::size_t i = 1; i < runs.size(); ++i) {
    EXPECT_TRUE(runs[i] == 22 || runs[i] == 23) << "half period " << i << ": " << runs[i];
  }
  // As much high as low: a square wave, not a pulse train.
  EXPECT_NEAR(high, low, (high + low) / 100);
}

std::size_t threadCount() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    ++count;
  return count;
}

// SDL's audio thread would wake for every buffer of a paused device: while
// silent there is none, and each tone has its own.
TEST_F(ToneTest, TheSoundDeviceIsOpenOnlyWhileATonePlays) {
  const std::size_t silent = threadCount();
  for (int hz : {1000, 440}) {
    window_->tone(hz);
    window_->delay(50);
    EXPECT_GT(threadCount(), silent) << "no audio thread for the tone at " << hz << " Hz";
    window_->silence();
    EXPECT_EQ(threadCount(), silent) << "a thread stays after the tone at " << hz << " Hz";
  }
  // The second tone was heard: the disk driver's file holds the last device's
  // samples, and they are not all silence.
  const std::vector<Sint16> played = samples();
  EXPECT_TRUE(std::any_of(played.begin(), played.end(), [](Sint16 s) { return s != 0; }));
}

TEST(WindowStart, NeverAnInvisibleWindowUnlessAskedFor) {
  // With no display SDL would fall back to its invisible drivers, and the
  // program would wait for keys nobody can type.
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display != nullptr ? display : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  resetPlatform();
  std::unique_ptr<Backend> window = makeWindowBackend();
  setBackend(window.get());
  std::string error;
  const bool opened = window->openGraphics(error);
  if (opened) {
    const std::string driver = SDL_GetCurrentVideoDriver();
    EXPECT_NE(driver, "offscreen");
    EXPECT_NE(driver, "dummy");
  } else {
    EXPECT_EQ(error, "No available video device");
    // Nothing can be typed without a window: a wait for a key ends the
    // program instead of hanging.
    try {
      window->pollInput(PollMode::Block);
      ADD_FAILURE() << "a wait without a window returned";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.code, 1);
    }
  }
  setBackend(nullptr);
  window.reset();
  if (display != nullptr) setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
