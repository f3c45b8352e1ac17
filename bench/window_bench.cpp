// The window's cost: a full present of the graphics and of the text screen
// (palette conversion, texture upload, scaled copy, present) at scale 1 and
// 2, and the processor time of one idle poll of a program waiting in a
// polling loop. Without SDL_VIDEODRIVER and without a display they run on
// SDL's offscreen driver; without any video they are skipped.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/window_backend.h"

namespace {

// One window backend for all the benchmarks, opened once: opening X11
// displays in quick succession in one process fails now and then on Xvfb.
struct BenchWindow {
  std::unique_ptr<Backend> backend;
  std::string error;

  BenchWindow() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if ((driver == nullptr || *driver == '\0') && std::getenv("DISPLAY") == nullptr) {
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    backend = makeWindowBackend();
    setBackend(backend.get());
    backend->openGraphics(error);
  }
  ~BenchWindow() { setBackend(nullptr); }
  static SDL_Window* window() {
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; window == nullptr && id < 16; ++id) window = SDL_GetWindowFromID(id);
    return window;
  }
  std::string label() const {
    SDL_Renderer* renderer = SDL_GetRenderer(window());
    SDL_RendererInfo info{};
    if (renderer != nullptr) SDL_GetRendererInfo(renderer, &info);
    return std::string(SDL_GetCurrentVideoDriver()) + "/" +
           (info.name != nullptr ? info.name : "?");
  }
};

// The window at scale times 640x480 with the platform at its start state;
// nullptr (and the benchmark skipped) when there is no window.
BenchWindow* startWindow(benchmark::State& state, int scale) {
  static BenchWindow bench;
  if (!bench.error.empty()) {
    state.SkipWithError(("no window: " + bench.error).c_str());
    return nullptr;
  }
  resetPlatform();
  setBackend(bench.backend.get());
  SDL_SetWindowSize(BenchWindow::window(), kScreenWidth * scale, kScreenHeight * scale);
  bench.backend->pollInput(PollMode::Peek);  // takes the resize
  state.SetLabel(bench.label());
  return &bench;
}

// A busy graph screen: every palette colour in stripes and lines.
void drawGraphicsScreen() {
  initGraph("");
  for (int x = 0; x < kScreenWidth; x += 8) {
    setFillStyleSolid(x / 8 % 16);
    bar(x, 0, x + 7, kScreenHeight - 1);
  }
  setColor(15);
  for (int y = 0; y < kScreenHeight; y += 3) line(0, y, kScreenWidth - 1, kScreenHeight - 1 - y);
}

void fillTextScreen() {
  closeGraph();
  for (int row = 1; row <= kTextRows; ++row) {
    gotoXY(1, row);
    textColor(row % 16 + (row % 5 == 0 ? kBlink : 0));
    textBackground(row % 8);
    for (int column = 1; column < kTextColumns; ++column)
      writeChar(static_cast<char>(32 + (row * column) % 200));
  }
}

void presentLoop(benchmark::State& state, void (*fill)()) {
  BenchWindow* window = startWindow(state, static_cast<int>(state.range(0)));
  if (window == nullptr) return;
  fill();
  for (auto _ : state) {
    if (!presentWindowNow(*window->backend)) {
      state.SkipWithError("the window closed");
      break;
    }
  }
}

void BM_WindowPresentGraphics(benchmark::State& state) {
  presentLoop(state, drawGraphicsScreen);
}
BENCHMARK(BM_WindowPresentGraphics)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_WindowPresentText(benchmark::State& state) {
  presentLoop(state, fillTextScreen);
}
BENCHMARK(BM_WindowPresentText)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// What drawing work pays for each look at the keyboard: a peek with nothing
// arrived, which never sleeps.
void BM_WindowPeek(benchmark::State& state) {
  BenchWindow* window = startWindow(state, 1);
  if (window == nullptr) return;
  drawGraphicsScreen();
  // Past the first present and the second after it, in which the screen is
  // compared on every poll as while the user is active.
  const long long start = window->backend->now();
  while (window->backend->now() - start < 1200) window->backend->pollInput(PollMode::Peek);
  for (auto _ : state) window->backend->pollInput(PollMode::Peek);
}
BENCHMARK(BM_WindowPeek)->Unit(benchmark::kMicrosecond)->Iterations(300);

// A menu's look with nothing happening: the wall time is the sleep on the
// event queue (up to the longest wait), the processor time what an idle
// program costs per wake-up.
void BM_WindowIdleLook(benchmark::State& state) {
  BenchWindow* window = startWindow(state, 1);
  if (window == nullptr) return;
  drawGraphicsScreen();
  window->backend->pollInput(PollMode::Idle);  // shows the screen
  for (auto _ : state) window->backend->pollInput(PollMode::Idle);
}
BENCHMARK(BM_WindowIdleLook)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
