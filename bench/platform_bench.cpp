// The platform layer's hot paths: text in the default font and on the text
// console, lines and bars, single pixels over the plot area, and turning a
// screen into the picture that a present or a shot starts from.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/render.h"

namespace {

const std::string kLine60(60, 'W');

void BM_OutTextXY60Chars(benchmark::State& state) {
  resetPlatform();
  for (auto _ : state) {
    outTextXY(1, 472, kLine60);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_OutTextXY60Chars);

void BM_TriplexTitle(benchmark::State& state) {
  resetPlatform();
  setTextStyle(TextFont::Triplex, TextDirection::Horizontal, 4);
  for (auto _ : state) {
    outTextXY(10, 50, "GRAFELIO");
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TriplexTitle);

void BM_ConsoleWriteText80Chars(benchmark::State& state) {
  resetPlatform();
  const std::string row(80, 'x');
  for (auto _ : state) {
    gotoXY(1, 10);
    writeText(row);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 80);
}
BENCHMARK(BM_ConsoleWriteText80Chars);

void BM_LineFullWidth(benchmark::State& state) {
  resetPlatform();
  for (auto _ : state) {
    line(0, 240, 639, 240);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LineFullWidth);

void BM_LineFullHeight(benchmark::State& state) {
  resetPlatform();
  for (auto _ : state) {
    line(320, 0, 320, 479);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LineFullHeight);

void BM_LineDiagonal(benchmark::State& state) {
  resetPlatform();
  for (auto _ : state) {
    line(0, 0, 639, 479);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LineDiagonal);

// A shading line of a value far outside the view, as the integral draws.
void BM_LineHugeClipped(benchmark::State& state) {
  resetPlatform();
  setViewport(1, 10, 635, 470, true);
  for (auto _ : state) {
    line(300, 240, 300, -1500000);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LineHugeClipped);

void BM_BarFullScreen(benchmark::State& state) {
  resetPlatform();
  setFillStyleSolid(7);
  for (auto _ : state) {
    bar(0, 0, 639, 479);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BarFullScreen);

void BM_PutPixelPlotArea(benchmark::State& state) {
  resetPlatform();
  setViewport(1, 10, 635, 470, true);
  for (auto _ : state) {
    for (int y = 0; y <= 460; ++y)
      for (int x = 0; x <= 634; ++x) putPixel(x, y, 15);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 635 * 461);
}
BENCHMARK(BM_PutPixelPlotArea);

void BM_GetPixelPlotArea(benchmark::State& state) {
  resetPlatform();
  for (auto _ : state) {
    int lit = 0;
    for (int y = 10; y <= 470; ++y)
      for (int x = 1; x <= 635; ++x) lit += getPixel(x, y) != 0;
    benchmark::DoNotOptimize(lit);
  }
  state.SetItemsProcessed(state.iterations() * 635 * 461);
}
BENCHMARK(BM_GetPixelPlotArea);

// The full-screen part of a present: the screen as palette indices.
void BM_RenderGraphicsScreen(benchmark::State& state) {
  resetPlatform();
  for (auto _ : state) benchmark::DoNotOptimize(renderGraphicsScreen());
}
BENCHMARK(BM_RenderGraphicsScreen);

void BM_RenderTextScreen(benchmark::State& state) {
  resetPlatform();
  for (int row = 1; row <= kTextRows; ++row) {
    gotoXY(1, row);
    writeText(std::string(79, static_cast<char>('A' + row)));
  }
  for (auto _ : state) benchmark::DoNotOptimize(renderTextScreen(true));
}
BENCHMARK(BM_RenderTextScreen);

// A graph-like screen: lines over black, a row of text.
IndexedImage linesScreen() {
  resetPlatform();
  for (int y = 0; y < kScreenHeight; y += 20) line(0, y, 639, 479 - y);
  outTextXY(1, 1, kLine60);
  return renderGraphicsScreen();
}

// The PNG bytes alone, without the file.
void BM_EncodePngGraphicsScreen(benchmark::State& state) {
  const IndexedImage image = linesScreen();
  for (auto _ : state) benchmark::DoNotOptimize(encodePng(image));
  state.counters["bytes"] = static_cast<double>(encodePng(image).size());
}
BENCHMARK(BM_EncodePngGraphicsScreen);

// A full text screen: glyphs in every cell, the busiest picture there is.
void BM_EncodePngTextScreen(benchmark::State& state) {
  resetPlatform();
  for (int row = 1; row <= kTextRows; ++row) {
    gotoXY(1, row);
    textColor(row % 16);
    writeText(std::string(79, static_cast<char>('A' + row)));
  }
  const IndexedImage image = renderTextScreen(true);
  for (auto _ : state) benchmark::DoNotOptimize(encodePng(image));
  state.counters["bytes"] = static_cast<double>(encodePng(image).size());
}
BENCHMARK(BM_EncodePngTextScreen);

void BM_WritePngGraphicsScreen(benchmark::State& state) {
  resetPlatform();
  for (int y = 0; y < kScreenHeight; y += 20) line(0, y, 639, 479 - y);
  const IndexedImage image = renderGraphicsScreen();
  const std::string path =
      (std::filesystem::temp_directory_path() / "grafelio-bench-shot.png").string();
  for (auto _ : state) benchmark::DoNotOptimize(writePng(path, image));
  std::filesystem::remove(path);
}
BENCHMARK(BM_WritePngGraphicsScreen);

}  // namespace
