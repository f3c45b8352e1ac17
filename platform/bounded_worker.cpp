// The browser's bounded work: a Web Worker (grafelio_study.js beside the
// page, a module of its own with the work in it) loaded at the first use.
// The page waits on a promise, so its ASYNCIFY build sleeps meanwhile; the
// worker says when it has the input, and is ended when the work's time is
// up from then, as the desktop ends its process. A page built without the
// worker (GRAFELIO_STUDY_WORKER undefined) runs no work.
#include <emscripten.h>

#include <string>

#include "platform/bounded_work.h"

namespace {

// The page's JavaScript is left as it is written.
// clang-format off

// Runs the work and keeps its answer in Module.grafelioWork.answer: "1" and
// the output when it finished, "0" and what arrived otherwise. Answers the
// answer's length in bytes.
EM_ASYNC_JS(int, webBoundedWork, (const char* name, const char* input, int timeMs, int startMs), {
  const work = Module.grafelioWork || (Module.grafelioWork = {worker : null, loaded : null});
  const end = () => {
    if (work.worker) work.worker.terminate();
    work.worker = null;
  };
  if (!work.worker) {
    work.worker = new Worker("grafelio_study.js");
    work.loaded = new Promise(resolve => {
      work.worker.onmessage = event => { if (event.data.kind === "loaded") resolve(true); };
      work.worker.onerror = () => resolve(false);
      setTimeout(() => resolve(false), startMs);
    });
  }
  let output = "";
  let finished = false;
  if (await work.loaded) {
    await new Promise(resolve => {
      let timer = setTimeout(resolve, startMs);
      work.worker.onerror = () => resolve();
      work.worker.onmessage = event => {
        const message = event.data;
        if (message.kind === "started") {
          clearTimeout(timer);
          timer = setTimeout(resolve, timeMs);
        } else if (message.kind === "part") {
          output += message.text;
        } else if (message.kind === "done") {
          finished = message.ok;
          clearTimeout(timer);
          resolve();
        }
      };
      work.worker.postMessage({name : UTF8ToString(name), input : UTF8ToString(input)});
    });
  }
  if (!finished) end();
  work.answer = (finished ? "1" : "0") + output;
  return lengthBytesUTF8(work.answer);
});

EM_JS(void, webTakeAnswer, (char* out, int size), {
  stringToUTF8(Module.grafelioWork.answer, out, size + 1);
  Module.grafelioWork.answer = "";
});

// clang-format on

}  // namespace

bool boundedWorkRuns() {
#ifdef GRAFELIO_STUDY_WORKER
  return true;
#else
  return false;
#endif
}

BoundedOutcome runBoundedWork(std::string_view name, std::string_view input, int timeMs) {
  BoundedOutcome outcome;
  if (!boundedWorkRuns()) return outcome;
  const int size = webBoundedWork(std::string(name).c_str(), std::string(input).c_str(), timeMs,
                                  kBoundedStartMs);
  std::string answer(static_cast<std::size_t>(size) + 1, '\0');
  webTakeAnswer(answer.data(), size);
  answer.resize(static_cast<std::size_t>(size));
  outcome.finished = !answer.empty() && answer[0] == '1';
  if (!answer.empty()) outcome.output = answer.substr(1);
  return outcome;
}

std::optional<int> serveBoundedWork(int, char**) {
  return std::nullopt;
}
