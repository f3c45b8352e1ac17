// The study's Web Worker (grafelio_study.js): a module of its own, built
// with wasm exceptions and without ASYNCIFY, that holds the bounded works
// linked into it (the study's symbolic work on GiNaC) and runs one for each
// message of the page: {name, input} in; "started", each "part" of the
// answer as it is handed back, and "done" out. platform/bounded_worker.cpp
// is the page's side.
#include <emscripten.h>

#include <string>
#include <string_view>

#include "platform/bounded_work.h"

namespace {

// clang-format off
EM_JS(void, workerPost, (const char* kind, const char* text, int ok), {
  postMessage({kind : UTF8ToString(kind), text : UTF8ToString(text), ok : ok !== 0});
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void grafelioRunWork(const char* name, const char* input) {
  workerPost("started", "", 1);
  const BoundedWorkFunction work = boundedWork(name);
  if (work != nullptr) {
    work(input, [](std::string_view part) { workerPost("part", std::string(part).c_str(), 1); });
  }
  workerPost("done", "", work != nullptr);
}

int main() {
  workerPost("loaded", "", 1);
  return 0;
}
