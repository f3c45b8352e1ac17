#include "platform/web_backend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/key_map.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/render.h"
#include "platform/shown_screen.h"
#include "platform/window_geometry.h"

// The page's JavaScript is left as it is written.
// clang-format off
// The page's side. Module.grafelio holds what lives between calls: the
// canvas context, the waiter that an event wakes, the audio nodes.

EM_JS(void, webInit, (), {
  const canvas = document.getElementById("screen");
  Module.grafelio = {
    context : canvas.getContext("2d", {alpha : false}),
    wake : null,
    audio : null,
  };
});

// Sleeps until webWake or timeoutMs (no timeout when negative).
EM_ASYNC_JS(void, webWait, (int timeoutMs), {
  await new Promise(resolve => {
    let timer = 0;
    Module.grafelio.wake = () => {
      Module.grafelio.wake = null;
      if (timer) clearTimeout(timer);
      resolve();
    };
    if (timeoutMs >= 0) timer = setTimeout(Module.grafelio.wake, timeoutMs);
  });
});

EM_JS(void, webWake, (), {
  if (Module.grafelio && Module.grafelio.wake) Module.grafelio.wake();
});

// One turn of the browser's event loop: it handles input and presents.
EM_ASYNC_JS(void, webYield, (), {
  await new Promise(resolve => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(0);
  });
});

EM_ASYNC_JS(void, webSleep, (int ms), { await new Promise(resolve => setTimeout(resolve, ms)); });

EM_JS(void, webPresent, (const std::uint8_t* rgba), {
  const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4);
  Module.grafelio.context.putImageData(new ImageData(pixels, 640, 480), 0, 0);
  Module.grafelio.presentedAt = performance.now();
});

EM_JS(void, webShowPointer, (int shown),
      { document.getElementById("screen").style.cursor = shown ? "default" : "none"; });

// Browsers play sound only after a user gesture: the oscillator is made on
// the first key or press, and the context sleeps while silent.
EM_JS(void, webStartAudio, (), {
  if (Module.grafelio.audio) return;
  try {
    const context = new AudioContext();
    const oscillator = context.createOscillator();
    const gain = context.createGain();
    oscillator.type = "square";
    gain.gain.value = 0;
    oscillator.connect(gain);
    gain.connect(context.destination);
    oscillator.start();
    context.suspend().catch(() => {});
    Module.grafelio.audio = {context, oscillator, gain};
  } catch (error) {
    Module.grafelio.audio = {};
  }
});

EM_JS(void, webTone, (int hz), {
  const audio = Module.grafelio.audio;
  if (!audio || !audio.context) return;
  if (hz > 0) {
    audio.oscillator.frequency.value = hz;
    audio.gain.gain.value = 0.05;
    audio.context.resume().catch(() => {});
  } else {
    audio.gain.gain.value = 0;
    audio.context.suspend().catch(() => {});
  }
});

// The capture's pixels as a PNG file offered for download.
EM_JS(void, webDownload, (const std::uint8_t* rgba, int width, int height, const char* name), {
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  const pixels = new Uint8ClampedArray(HEAPU8.slice(rgba, rgba + width * height * 4).buffer);
  canvas.getContext("2d").putImageData(new ImageData(pixels, width, height), 0, 0);
  const fileName = UTF8ToString(name);
  canvas.toBlob(
      blob =>
             {
               const link = document.createElement("a");
               link.href = URL.createObjectURL(blob);
               link.download = fileName;
               document.body.appendChild(link);
               link.click();
               link.remove();
               setTimeout(() => URL.revokeObjectURL(link.href), 10000);
             },
      "image/png");
});

EM_ASYNC_JS(void, webWaitForRestart, (), {
  const ended = document.getElementById("ended");
  const restart = document.getElementById("restart");
  ended.hidden = false;
  restart.focus();
  await new Promise(resolve => restart.addEventListener("click", resolve, {once : true}));
  ended.hidden = true;
  document.getElementById("screen").focus();
});

// clang-format on

namespace {

constexpr char kScreenSelector[] = "#screen";
// Long drawing yields this often: the browser renders a frame only when the
// page lets it run, and a yield at each 33 ms would let it render at most 30
// times a second. The canvas is drawn anew at most once a frame.
constexpr int kDrawingYieldMs = 8;
constexpr int kDrawingPresentMs = 16;

// The key a page key stands for when it delivers codes by itself, by the
// KeyboardEvent's key value; Key::None for the others. Without Num Lock the
// keypad's keys already come as the cursor keys.
Key webKey(const std::string& name) {
  struct Named {
    const char* name;
    Key key;
  };
  static constexpr Named kNames[] = {
      {"Enter", Key::Enter},    {"Backspace", Key::Backspace},
      {"Escape", Key::Escape},  {"Tab", Key::Tab},
      {"ArrowUp", Key::Up},     {"ArrowDown", Key::Down},
      {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right},
      {"Home", Key::Home},      {"End", Key::End},
      {"PageUp", Key::PageUp},  {"PageDown", Key::PageDown},
      {"Insert", Key::Insert},  {"Delete", Key::Delete},
      {"F1", Key::F1},          {"F2", Key::F2},
      {"F3", Key::F3},          {"F4", Key::F4},
      {"F5", Key::F5},          {"F6", Key::F6},
      {"F7", Key::F7},          {"F8", Key::F8},
      {"F9", Key::F9},          {"F10", Key::F10},
  };
  for (const Named& n : kNames)
    if (name == n.name) return n.key;
  return Key::None;
}

// A key value that is one character: typed text.
bool isOneCharacter(const std::string& name) {
  std::size_t at = 0;
  return !name.empty() && decodeUtf8(name, at) >= 0 && at == name.size();
}

bool isFunctionKeyName(const std::string& name) {
  return name.size() >= 2 && name.size() <= 3 && name[0] == 'F' &&
         name.find_first_not_of("0123456789", 1) == std::string::npos;
}

class WebBackend final : public Backend {
 public:
  WebBackend();
  ~WebBackend() override;
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  bool openGraphics(std::string&) override { return true; }
  void pollInput(PollMode mode) override;
  void delay(int ms) override;
  void tone(int hz) override;
  void silence() override;
  void drawingProgress() override;
  long long now() override { return static_cast<long long>(emscripten_get_now()) - startMs_; }

 private:
  static EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void* self) {
    return static_cast<WebBackend*>(self)->keyDown(*event);
  }
  static EM_BOOL onKeyUp(int, const EmscriptenKeyboardEvent* event, void* self) {
    stopKeyRepeat(static_cast<WebBackend*>(self)->repeat_,
                  static_cast<WebBackend*>(self)->keyNumber(event->code));
    return EM_FALSE;
  }
  static EM_BOOL onMouseDown(int, const EmscriptenMouseEvent* event, void* self) {
    return static_cast<WebBackend*>(self)->mouseDown(*event);
  }
  static EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* self) {
    static_cast<WebBackend*>(self)->repeat_ = {};
    return EM_FALSE;
  }

  EM_BOOL keyDown(const EmscriptenKeyboardEvent& event);
  EM_BOOL mouseDown(const EmscriptenMouseEvent& event);
  int keyNumber(const char* code);
  void arrived();
  void timers(long long ticks);
  void waitForInput(long long ticks);
  void refresh(long long ticks);
  void present(long long ticks);
  void saveCapture();

  long long startMs_;
  bool inputArrived_ = false;
  KeyRepeat repeat_;
  std::vector<std::string> keyNames_;  // KeyboardEvent.code of each key number
  long long lastYieldMs_ = 0;
  long long lastPresentMs_ = 0;
  bool pointerShown_ = true;

  ShownScreen shown_;               // what the canvas shows
  std::vector<std::uint8_t> rgba_;  // 640x480, what goes to the canvas
};

WebBackend::WebBackend()
    : startMs_(static_cast<long long>(emscripten_get_now())),
      rgba_(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 4, 0) {
  webInit();
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, onKeyDown);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, onKeyUp);
  emscripten_set_mousedown_callback(kScreenSelector, this, EM_FALSE, onMouseDown);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onBlur);
  pointerShown_ = mousePointerVisible();
  webShowPointer(pointerShown_ ? 1 : 0);
  refresh(now());
}

WebBackend::~WebBackend() {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousedown_callback(kScreenSelector, nullptr, EM_FALSE, nullptr);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  webTone(0);
  webShowPointer(1);
}

int WebBackend::keyNumber(const char* code) {
  const auto found = std::find(keyNames_.begin(), keyNames_.end(), code);
  if (found != keyNames_.end()) return static_cast<int>(found - keyNames_.begin());
  keyNames_.emplace_back(code);
  return static_cast<int>(keyNames_.size()) - 1;
}

// Answers whether the page's own action for the key is to be prevented.
EM_BOOL WebBackend::keyDown(const EmscriptenKeyboardEvent& event) {
  webStartAudio();
  const std::string name = event.key;
  // The browser's shortcuts (reload, copy, close...) stay the browser's.
  if (event.ctrlKey || event.metaKey) return EM_FALSE;
  if (name == "F12" || name == "PrintScreen") {
    if (!event.repeat) saveCapture();
    return EM_TRUE;
  }
  // The repeat is ours, at the program's rate: the browser's repeats are
  // dropped.
  if (event.repeat) return EM_TRUE;
  std::string codes = keyCodes(webKey(name));
  if (codes.empty() && !event.altKey && isOneCharacter(name)) codes = typedTextCodes(name);
  if (codes.empty()) return isFunctionKeyName(name) ? EM_TRUE : EM_FALSE;
  startKeyRepeat(repeat_, keyNumber(event.code), codes, now(),
                 keyRepeatRate(typematicFast()).delayMs);
  pushKeys(codes);
  arrived();
  return EM_TRUE;
}

EM_BOOL WebBackend::mouseDown(const EmscriptenMouseEvent& event) {
  webStartAudio();
  if (event.button != 0) return EM_FALSE;
  double width = 0, height = 0;
  emscripten_get_element_css_size(kScreenSelector, &width, &height);
  const PictureRect picture{0, 0, static_cast<int>(width), static_cast<int>(height)};
  int x = 0, y = 0;
  if (!windowToScreen(picture, static_cast<int>(event.targetX), static_cast<int>(event.targetY), x,
                      y))
    return EM_FALSE;
  recordLeftPress(x, y);
  arrived();
  return EM_TRUE;
}

void WebBackend::arrived() {
  inputArrived_ = true;
  webWake();
}

void WebBackend::timers(long long ticks) {
  const std::string codes = dueKeyRepeat(repeat_, ticks, keyRepeatRate(typematicFast()).intervalMs);
  if (!codes.empty()) {
    pushKeys(codes);
    inputArrived_ = true;
  }
  const bool visible = mousePointerVisible();
  if (visible != pointerShown_) {
    pointerShown_ = visible;
    webShowPointer(visible ? 1 : 0);
  }
}

// Sleeps until an event arrives or the next timed change of the screen or
// the keys: a blink of the text screen, a key repeat. Nothing else wakes it.
void WebBackend::waitForInput(long long ticks) {
  long long deadline = -1;  // none: only an event wakes it
  for (const long long at : {keyRepeatDueMs(repeat_), nextBlinkMs(shown_, ticks)})
    if (at >= 0 && (deadline < 0 || at < deadline)) deadline = at;
  webWait(deadline < 0 ? -1 : static_cast<int>(std::max(0LL, deadline - ticks)));
}

void WebBackend::pollInput(PollMode mode) {
  // Work that looks at the keyboard as it goes: keep the page alive as long
  // drawing does, and return.
  // Input that arrives meanwhile is kept for the next Idle look.
  if (mode == PollMode::Peek) {
    drawingProgress();
    return;
  }
  for (;;) {
    long long ticks = now();
    timers(ticks);
    refresh(ticks);
    if (mode == PollMode::Idle ? inputArrived_ : !keyQueueEmpty()) break;
    waitForInput(ticks);
    ticks = now();
    timers(ticks);
    if (mode == PollMode::Idle) {
      refresh(ticks);
      break;
    }
  }
  inputArrived_ = false;
  lastYieldMs_ = now();
}

void WebBackend::delay(int ms) {
  refresh(now());
  if (ms > 0) webSleep(ms);
  timers(now());
  refresh(now());
  lastYieldMs_ = now();
}

void WebBackend::tone(int hz) {
  webTone(hz > 0 ? hz : 0);
}

void WebBackend::silence() {
  webTone(0);
}

void WebBackend::drawingProgress() {
  const long long ticks = now();
  if (ticks - lastYieldMs_ < kDrawingYieldMs) return;
  timers(ticks);
  if (ticks - lastPresentMs_ >= kDrawingPresentMs) refresh(ticks);
  webYield();
  lastYieldMs_ = now();
}

void WebBackend::refresh(long long ticks) {
  if (!screenDiffers(shown_, ticks)) return;
  present(ticks);
}

void WebBackend::present(long long ticks) {
  IndexedImage image = showCurrentScreen(shown_, ticks);
  lastPresentMs_ = ticks;
  for (int y = 0; y < kScreenHeight; ++y) {
    // The text screen's 400 lines are stretched over the canvas's 480 by
    // nearest neighbour: canvas row y shows row floor((y + 0.5) * 400 / 480).
    const int from =
        image.height == kScreenHeight ? y : (2 * y + 1) * image.height / (2 * kScreenHeight);
    indexedToRgba(image.pixels.data() + static_cast<std::size_t>(from) * kScreenWidth, kScreenWidth,
                  rgba_.data() + static_cast<std::size_t>(y) * kScreenWidth * 4);
  }
  webPresent(rgba_.data());
}

void WebBackend::saveCapture() {
  const IndexedImage image = renderCurrentScreen(true);
  std::vector<std::uint8_t> rgba(image.pixels.size() * 4);
  indexedToRgba(image.pixels.data(), image.pixels.size(), rgba.data());
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  webDownload(rgba.data(), image.width, image.height, captureFileName(local).c_str());
}

}  // namespace

std::unique_ptr<Backend> makeWebBackend() {
  return std::make_unique<WebBackend>();
}

void waitForRestart() {
  webWaitForRestart();
}
