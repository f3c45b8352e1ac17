#include "platform/window_backend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/key_map.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/program_exit.h"
#include "platform/render.h"
#include "platform/shown_screen.h"
#include "platform/window_geometry.h"
#include "platform/window_system.h"

namespace {

constexpr char kTitle[] = "Grafelio";
constexpr char kSavedTitle[] = "Grafelio — saved ";
constexpr char kNotSavedTitle[] = "Grafelio — could not save ";
constexpr char kNoVideoDevice[] = "No available video device";
constexpr char kNoWindowExit[] = "no window to read the keyboard from: ";

constexpr int kTextHeight = kTextRows * 16;  // the 8x16 cells of the text screen

constexpr int kPresentIntervalMs = 16;  // at most about 60 presents a second
constexpr int kDrawingPresentMs = 33;   // long drawing shows at least 30 times a second
// A wait sleeps until an event or the next timed change of the screen; this
// is only a bound, for whatever no event announces.
constexpr int kLongestWaitMs = 1000;
constexpr int kActiveMs = 1000;   // input or a change this recent: the user is active
constexpr int kIdleCheckMs = 50;  // how often an idle screen is compared with the one shown
constexpr int kCaptureTitleMs = 3000;
constexpr int kMinimumWidth = 320, kMinimumHeight = 240;

constexpr int kToneSampleRate = 44100;
constexpr Sint16 kToneAmplitude = 6000;  // a square wave is loud; keep it well below full scale

// The sound of tone(): a square wave at hz, silence at 0. The audio thread
// reads hz and owns the phase.
struct ToneGenerator {
  std::atomic<int> hz{0};
  int sampleRate = kToneSampleRate;
  double phase = 0;
};

void fillTone(void* user, Uint8* stream, int length) {
  auto* tone = static_cast<ToneGenerator*>(user);
  auto* samples = reinterpret_cast<Sint16*>(stream);
  const int count = length / static_cast<int>(sizeof(Sint16));
  const int hz = tone->hz.load(std::memory_order_relaxed);
  if (hz <= 0) {
    std::memset(stream, 0, static_cast<std::size_t>(length));
    return;
  }
  const double step = static_cast<double>(hz) / tone->sampleRate;
  for (int i = 0; i < count; ++i) {
    samples[i] = tone->phase < 0.5 ? kToneAmplitude : static_cast<Sint16>(-kToneAmplitude);
    tone->phase += step;
    tone->phase -= std::floor(tone->phase);
  }
}

// The key a desktop key stands for when it delivers codes by itself (not
// through text input); Key::None for every other key.
Key sdlKey(SDL_Keycode key, Uint16 modifiers) {
  struct Named {
    SDL_Keycode key;
    Key is;
  };
  static constexpr Named kKeys[] = {
      {SDLK_RETURN, Key::Enter},
      {SDLK_KP_ENTER, Key::Enter},
      {SDLK_BACKSPACE, Key::Backspace},
      {SDLK_ESCAPE, Key::Escape},
      {SDLK_TAB, Key::Tab},
      {SDLK_UP, Key::Up},
      {SDLK_DOWN, Key::Down},
      {SDLK_LEFT, Key::Left},
      {SDLK_RIGHT, Key::Right},
      {SDLK_HOME, Key::Home},
      {SDLK_END, Key::End},
      {SDLK_PAGEUP, Key::PageUp},
      {SDLK_PAGEDOWN, Key::PageDown},
      {SDLK_INSERT, Key::Insert},
      {SDLK_DELETE, Key::Delete},
      {SDLK_F1, Key::F1},
      {SDLK_F2, Key::F2},
      {SDLK_F3, Key::F3},
      {SDLK_F4, Key::F4},
      {SDLK_F5, Key::F5},
      {SDLK_F6, Key::F6},
      {SDLK_F7, Key::F7},
      {SDLK_F8, Key::F8},
      {SDLK_F9, Key::F9},
      {SDLK_F10, Key::F10},
  };
  // Without Num Lock the keypad is the second set of cursor keys; with it the
  // digits come as text.
  static constexpr Named kKeypad[] = {
      {SDLK_KP_8, Key::Up},          {SDLK_KP_2, Key::Down},     {SDLK_KP_4, Key::Left},
      {SDLK_KP_6, Key::Right},       {SDLK_KP_7, Key::Home},     {SDLK_KP_1, Key::End},
      {SDLK_KP_9, Key::PageUp},      {SDLK_KP_3, Key::PageDown}, {SDLK_KP_0, Key::Insert},
      {SDLK_KP_PERIOD, Key::Delete},
  };
  for (const Named& n : kKeys)
    if (key == n.key) return n.is;
  if ((modifiers & KMOD_NUM) == 0)
    for (const Named& n : kKeypad)
      if (key == n.key) return n.is;
  return Key::None;
}

bool isModifier(SDL_Keycode key) {
  switch (key) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK:
      return true;
    default:
      return false;
  }
}

// SDL's X11 title goes through the C library's character type locale, which
// stays "C" unless the program sets one, and in "C" a title beyond ASCII is
// garbled (and the UTF-8 title property not updated). The title is set under
// a UTF-8 locale; the program's own locale is left as it was.
void setWindowTitle(SDL_Window* window, const std::string& title) {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current != nullptr ? current : "C";
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "");
  SDL_SetWindowTitle(window, title.c_str());
  std::setlocale(LC_CTYPE, saved.c_str());
}

std::string uniqueCaptureName() {
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  const std::string name = captureFileName(local);
  std::error_code error;
  if (!std::filesystem::exists(name, error)) return name;
  // Two captures in one second keep both.
  const std::string stem = name.substr(0, name.size() - 4);
  for (int n = 2;; ++n) {
    std::string next = stem + "-" + std::to_string(n) + ".png";
    if (!std::filesystem::exists(next, error)) return next;
  }
}

class WindowBackend final : public Backend {
 public:
  WindowBackend() : startTicks_(SDL_GetTicks64()) {}
  ~WindowBackend() override;
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  bool openGraphics(std::string& error) override;
  void pollInput(PollMode mode) override;
  void gatherInput() override;
  void delay(int ms) override;
  void tone(int hz) override;
  void silence() override;
  void drawingProgress() override;
  long long now() override { return static_cast<long long>(SDL_GetTicks64()) - startTicks_; }

  bool presentNow();

 private:
  bool openWindow(std::string& error);
  bool createTextures();
  void destroyTextures();
  void ensureWindow();
  void requireWindow();

  // Timers and presenting. Waits that the program has just entered compare
  // the screen whatever the pacing.
  void update(bool compare = false);
  void pumpEvents();
  void waitForEvents(long long capMs);
  void handleEvent(const SDL_Event& event);
  void keyDown(const SDL_KeyboardEvent& key);
  void textInput(const char* text);
  void mouseButton(const SDL_MouseButtonEvent& button);
  void mouseMotion(int x, int y);
  void timers(long long ticks);
  void syncPointer();
  void toggleFullScreen();
  void openAudio();
  void closeAudio();
  void saveCapture();

  void refresh(long long ticks, bool compare);
  void present(long long ticks);
  long long nextDeadline(long long ticks, long long capMs) const;
  PictureRect windowPicture() const;

  long long startTicks_;
  bool videoTried_ = false;
  std::string videoError_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* graphicsTexture_ = nullptr;  // 640x480
  SDL_Texture* textTexture_ = nullptr;      // 640x400
  std::array<Uint32, 16> colours_{};

  ShownScreen shown_;            // what the window shows
  bool presentWanted_ = true;    // whatever the screen holds (a new or exposed window)
  long long presentDueMs_ = -1;  // a change waits for the frame pacing until then
  long long lastPresentMs_ = -1000000;
  long long lastDrawingServiceMs_ = 0;
  long long lastCompareMs_ = -1000000;
  long long lastActivityMs_ = -1000000;  // the last input or change of the screen

  KeyRepeat repeat_;
  bool textForHeldKey_ = false;  // the held key's text is still to come
  bool textOfRepeat_ = false;    // the next text belongs to one of SDL's repeats

  bool pointerShown_ = true;
  int pointerX_ = -1, pointerY_ = -1;

  long long titleResetMs_ = -1;

  // Full screen (Alt+Enter): the window's place before it, to go back to;
  // covering: no window manager made it full screen, so the window itself
  // was moved and sized over the display.
  bool fullScreen_ = false;
  bool covering_ = false;
  SDL_Rect windowed_{0, 0, 0, 0};

  // The sound device is open only while a tone sounds.
  ToneGenerator toneGenerator_;
  SDL_AudioDeviceID audio_ = 0;
  bool audioUnavailable_ = false;
};

WindowBackend::~WindowBackend() {
  closeAudio();
  destroyTextures();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool WindowBackend::openGraphics(std::string& error) {
  return window_ != nullptr || openWindow(error);
}

bool WindowBackend::openWindow(std::string& error) {
  videoTried_ = true;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = videoError_ = SDL_GetError();
    return false;
  }
  // SDL falls back to its invisible drivers when no display answers; a
  // window nobody can see would wait for keys forever. They serve only when
  // asked for by name (tests, benchmarks).
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  const bool invisible = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 ||
                                               std::strcmp(driver, "dummy") == 0);
  if (invisible && (requested == nullptr || *requested == '\0')) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = videoError_ = kNoVideoDevice;
    return false;
  }
  SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, kScreenWidth, kScreenHeight};
  const int scale = startScale(usable.w, usable.h);
  window_ =
      SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                       kScreenHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (window_ == nullptr || renderer_ == nullptr || !createTextures()) {
    error = videoError_ = SDL_GetError();
    destroyTextures();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kMinimumWidth, kMinimumHeight);
  SDL_StartTextInput();
  mousePointerPosition(pointerX_, pointerY_);
  pointerShown_ = mousePointerVisible();
  SDL_ShowCursor(pointerShown_ ? SDL_ENABLE : SDL_DISABLE);
  presentWanted_ = true;
  refresh(static_cast<long long>(SDL_GetTicks64()), true);
  return true;
}

bool WindowBackend::createTextures() {
  SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
  if (format == nullptr) return false;
  for (std::size_t i = 0; i < colours_.size(); ++i) {
    const Rgb& rgb = palette()[i];
    colours_[i] = SDL_MapRGB(format, rgb.r, rgb.g, rgb.b);
  }
  SDL_FreeFormat(format);
  graphicsTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
  textTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   kScreenWidth, kTextHeight);
  if (graphicsTexture_ == nullptr || textTexture_ == nullptr) return false;
  SDL_SetTextureScaleMode(graphicsTexture_, SDL_ScaleModeNearest);
  SDL_SetTextureScaleMode(textTexture_, SDL_ScaleModeNearest);
  return true;
}

void WindowBackend::destroyTextures() {
  if (graphicsTexture_ != nullptr) SDL_DestroyTexture(graphicsTexture_);
  if (textTexture_ != nullptr) SDL_DestroyTexture(textTexture_);
  graphicsTexture_ = textTexture_ = nullptr;
}

void WindowBackend::ensureWindow() {
  if (window_ == nullptr && !videoTried_) {
    std::string error;
    openWindow(error);
  }
}

void WindowBackend::requireWindow() {
  ensureWindow();
  // Without a window no key can ever arrive: waiting would never end.
  if (window_ == nullptr) throw ProgramExit{1, kNoWindowExit + videoError_};
}

void WindowBackend::pollInput(PollMode mode) {
  requireWindow();
  switch (mode) {
    case PollMode::Peek:
      // Drawing work looks at the keyboard between its steps: take what has
      // arrived and go on at once.
      pumpEvents();
      update();
      return;
    case PollMode::Idle:
      // A prompt looks again: show the screen as it is, then sleep until an
      // event (a key, a press, a motion, the window's own) or a timed change.
      update(true);
      if (keyQueueEmpty()) waitForEvents(kLongestWaitMs);
      return;
    case PollMode::Block:
      break;
  }
  for (bool first = true;; first = false) {
    update(first);
    if (!keyQueueEmpty()) return;
    waitForEvents(kLongestWaitMs);
  }
}

void WindowBackend::gatherInput() {
  // Keys typed while the program worked may still be in SDL's queue.
  if (window_ != nullptr) pumpEvents();
}

void WindowBackend::delay(int ms) {
  ensureWindow();
  if (window_ == nullptr) {
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
    return;
  }
  const long long deadline = static_cast<long long>(SDL_GetTicks64()) + std::max(ms, 0);
  for (bool first = true;; first = false) {
    update(first);
    const long long left = deadline - static_cast<long long>(SDL_GetTicks64());
    if (left <= 0) return;
    waitForEvents(std::min<long long>(left, kLongestWaitMs));
  }
}

void WindowBackend::drawingProgress() {
  if (window_ == nullptr) return;
  const long long ticks = static_cast<long long>(SDL_GetTicks64());
  if (ticks - std::max(lastPresentMs_, lastDrawingServiceMs_) < kDrawingPresentMs) return;
  lastDrawingServiceMs_ = ticks;
  pumpEvents();
  update(true);
}

void WindowBackend::tone(int hz) {
  if (hz <= 0) {
    silence();
    return;
  }
  toneGenerator_.hz.store(hz, std::memory_order_relaxed);
  if (audio_ == 0 && !audioUnavailable_) openAudio();
  if (audio_ != 0) SDL_PauseAudioDevice(audio_, 0);
}

void WindowBackend::silence() {
  toneGenerator_.hz.store(0, std::memory_order_relaxed);
  closeAudio();
}

// Tones are a nicety: without a sound device they are left out, and not
// asked for again.
void WindowBackend::openAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    audioUnavailable_ = true;
    return;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kToneSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 512;
  wanted.callback = fillTone;
  wanted.userdata = &toneGenerator_;
  SDL_AudioSpec obtained{};
  audio_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (audio_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioUnavailable_ = true;
    return;
  }
  toneGenerator_.sampleRate = obtained.freq;
}

// SDL's audio thread wakes for every buffer, also while the device is paused
// and plays nothing: between tones there is no device, nor audio subsystem.
void WindowBackend::closeAudio() {
  if (audio_ == 0) return;
  SDL_CloseAudioDevice(audio_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audio_ = 0;
}

bool WindowBackend::presentNow() {
  if (window_ == nullptr) return false;
  present(static_cast<long long>(SDL_GetTicks64()));
  return true;
}

void WindowBackend::update(bool compare) {
  const long long ticks = static_cast<long long>(SDL_GetTicks64());
  timers(ticks);
  refresh(ticks, compare);
}

void WindowBackend::pumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handleEvent(event);
}

// Sleeps on the event queue until an event, the next timed change (a repeat,
// a blink, a delayed present, the title) or capMs, then handles every event
// that has arrived and brings the window up to date.
void WindowBackend::waitForEvents(long long capMs) {
  const long long ticks = static_cast<long long>(SDL_GetTicks64());
  const long long timeout = nextDeadline(ticks, capMs);
  SDL_Event event;
  const int got =
      timeout > 0 ? SDL_WaitEventTimeout(&event, static_cast<int>(timeout)) : SDL_PollEvent(&event);
  if (got != 0) {
    handleEvent(event);
    pumpEvents();
  }
  update();
}

long long WindowBackend::nextDeadline(long long ticks, long long capMs) const {
  long long deadline = ticks + capMs;
  for (const long long at :
       {presentDueMs_, keyRepeatDueMs(repeat_), titleResetMs_, nextBlinkMs(shown_, ticks)})
    if (at >= 0) deadline = std::min(deadline, at);
  return std::max(0LL, deadline - ticks);
}

void WindowBackend::handleEvent(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN || event.type == SDL_TEXTINPUT ||
      event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEMOTION) {
    lastActivityMs_ = static_cast<long long>(SDL_GetTicks64());
  }
  switch (event.type) {
    case SDL_QUIT:
      throw ProgramExit{0, ""};
    case SDL_KEYDOWN:
      keyDown(event.key);
      break;
    case SDL_KEYUP:
      stopKeyRepeat(repeat_, event.key.keysym.scancode);
      break;
    case SDL_TEXTINPUT:
      textInput(event.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
      mouseButton(event.button);
      break;
    case SDL_MOUSEMOTION:
      mouseMotion(event.motion.x, event.motion.y);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          throw ProgramExit{0, ""};
        case SDL_WINDOWEVENT_FOCUS_LOST:
          repeat_ = {};
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
          presentWanted_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_DEVICE_RESET:
      destroyTextures();
      if (!createTextures())
        throw ProgramExit{1, std::string("the window's renderer was lost: ") + SDL_GetError()};
      presentWanted_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
      presentWanted_ = true;
      break;
    default:
      break;
  }
}

void WindowBackend::keyDown(const SDL_KeyboardEvent& key) {
  // The repeat is ours, at the program's rate: SDL's repeats and the text
  // they bring are dropped.
  if (key.repeat != 0) {
    textOfRepeat_ = true;
    return;
  }
  textOfRepeat_ = false;
  textForHeldKey_ = false;
  const SDL_Keycode sym = key.keysym.sym;
  const Uint16 modifiers = key.keysym.mod;
  if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) != 0) {
    toggleFullScreen();
    return;
  }
  if (sym == SDLK_F12 || sym == SDLK_PRINTSCREEN) {
    saveCapture();
    return;
  }
  if (isModifier(sym)) return;
  const long long ticks = static_cast<long long>(SDL_GetTicks64());
  const std::string codes = keyCodes(sdlKey(sym, modifiers));
  startKeyRepeat(repeat_, key.keysym.scancode, codes, ticks,
                 keyRepeatRate(typematicFast()).delayMs);
  if (codes.empty()) {
    textForHeldKey_ = true;
    return;
  }
  pushKeys(codes);
}

void WindowBackend::textInput(const char* text) {
  if (textOfRepeat_) {
    textOfRepeat_ = false;
    return;
  }
  const std::string codes = typedTextCodes(text);
  if (textForHeldKey_) {
    textForHeldKey_ = false;
    if (repeat_.key >= 0) repeat_.codes = codes;
  }
  if (!codes.empty()) pushKeys(codes);
}

void WindowBackend::mouseButton(const SDL_MouseButtonEvent& button) {
  if (button.button != SDL_BUTTON_LEFT) return;
  int x = 0, y = 0;
  // A press on the black bars beside the picture is on no screen pixel.
  if (!windowToScreen(windowPicture(), button.x, button.y, x, y)) return;
  recordLeftPress(x, y);
}

void WindowBackend::mouseMotion(int x, int y) {
  const PictureRect picture = windowPicture();
  if (picture.w <= 0 || picture.h <= 0) return;
  x = std::clamp(x, picture.x, picture.x + picture.w - 1);
  y = std::clamp(y, picture.y, picture.y + picture.h - 1);
  int screenX = 0, screenY = 0;
  windowToScreen(picture, x, y, screenX, screenY);
  setMousePointerPosition(screenX, screenY);
  mousePointerPosition(pointerX_, pointerY_);
}

void WindowBackend::timers(long long ticks) {
  const std::string codes = dueKeyRepeat(repeat_, ticks, keyRepeatRate(typematicFast()).intervalMs);
  if (!codes.empty()) {
    pushKeys(codes);
    lastActivityMs_ = ticks;
  }
  if (titleResetMs_ >= 0 && ticks >= titleResetMs_) {
    setWindowTitle(window_, kTitle);
    titleResetMs_ = -1;
  }
  syncPointer();
}

void WindowBackend::syncPointer() {
  const bool visible = mousePointerVisible();
  if (visible != pointerShown_) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    pointerShown_ = visible;
  }
  int x = 0, y = 0;
  mousePointerPosition(x, y);
  if (x == pointerX_ && y == pointerY_) return;
  pointerX_ = x;
  pointerY_ = y;
  // The program placed the pointer. The system pointer follows only while
  // the window has the input focus: it is never taken from another window.
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) == 0) return;
  int windowX = 0, windowY = 0;
  screenToWindow(windowPicture(), x, y, windowX, windowY);
  SDL_WarpMouseInWindow(window_, windowX, windowY);
}

void WindowBackend::toggleFullScreen() {
  if (!fullScreen_) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    fullScreen_ = true;
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    int width = 0, height = 0, systemWidth = 0, systemHeight = 0;
    SDL_GetWindowSize(window_, &width, &height);
    if (systemWindowSize(window_, systemWidth, systemHeight) &&
        (systemWidth != width || systemHeight != height)) {
      // Nobody carried the request out, and SDL would now draw for a size
      // the window does not have: the window covers the display itself.
      SDL_SetWindowFullscreen(window_, 0);
      SDL_Rect display{0, 0, kScreenWidth, kScreenHeight};
      SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display);
      SDL_SetWindowPosition(window_, display.x, display.y);
      SDL_SetWindowSize(window_, display.w, display.h);
      covering_ = true;
    }
  } else {
    if (!covering_) SDL_SetWindowFullscreen(window_, 0);
    // Also with a window manager: SDL's record of the size is made right
    // again, so the picture is drawn for the size the window has.
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    if (covering_) SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    fullScreen_ = covering_ = false;
  }
  presentWanted_ = true;
}

void WindowBackend::saveCapture() {
  const std::string name = uniqueCaptureName();
  const bool saved = writePng(name, renderCurrentScreen(true));
  setWindowTitle(window_, (saved ? kSavedTitle : kNotSavedTitle) + name);
  titleResetMs_ = static_cast<long long>(SDL_GetTicks64()) + kCaptureTitleMs;
}

PictureRect WindowBackend::windowPicture() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return letterbox(width, height);
}

void WindowBackend::refresh(long long ticks, bool compare) {
  if (window_ == nullptr) return;
  // The comparison reads the whole framebuffer. While the user is active it
  // runs on every poll; a program idling in a polling loop changes its screen
  // only now and then, and a look every kIdleCheckMs is soon enough.
  const bool active = ticks - lastActivityMs_ < kActiveMs;
  if (!presentWanted_ && !compare && !active && ticks - lastCompareMs_ < kIdleCheckMs) return;
  lastCompareMs_ = ticks;
  if (!presentWanted_ && !screenDiffers(shown_, ticks)) {
    presentDueMs_ = -1;
    return;
  }
  lastActivityMs_ = ticks;
  presentWanted_ = true;
  if (ticks - lastPresentMs_ < kPresentIntervalMs) {
    presentDueMs_ = lastPresentMs_ + kPresentIntervalMs;
    return;
  }
  present(ticks);
}

void WindowBackend::present(long long ticks) {
  IndexedImage image = showCurrentScreen(shown_, ticks);
  presentWanted_ = false;
  presentDueMs_ = -1;
  lastPresentMs_ = ticks;

  SDL_Texture* texture = image.height == kScreenHeight ? graphicsTexture_ : textTexture_;
  const bool fits = image.width == kScreenWidth &&
                    (image.height == kScreenHeight || image.height == kTextHeight) &&
                    image.pixels.size() == static_cast<std::size_t>(image.width) *
                                               static_cast<std::size_t>(image.height);
  void* pixels = nullptr;
  int pitch = 0;
  if (fits && SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
    for (int y = 0; y < image.height; ++y) {
      auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) +
                                            static_cast<std::ptrdiff_t>(y) * pitch);
      const std::uint8_t* in = image.pixels.data() + static_cast<std::size_t>(y) * kScreenWidth;
      for (int x = 0; x < kScreenWidth; ++x) out[x] = colours_[in[x] & 15];
    }
    SDL_UnlockTexture(texture);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const PictureRect picture = letterbox(width, height);
  const SDL_Rect target{picture.x, picture.y, picture.w, picture.h};
  if (fits) SDL_RenderCopy(renderer_, texture, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

}  // namespace

std::unique_ptr<Backend> makeWindowBackend() {
  return std::make_unique<WindowBackend>();
}

bool presentWindowNow(Backend& backend) {
  auto* window = dynamic_cast<WindowBackend*>(&backend);
  return window != nullptr && window->presentNow();
}
