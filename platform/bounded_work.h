// Work run apart from the program and stopped when its time is up, for work
// that cannot be interrupted from inside (a computer algebra system's
// arithmetic). On the desktop the work runs in a fresh process of the
// program's own executable (its hidden form, served by serveBoundedWork);
// in the browser in a Web Worker. Nothing here throws: work that cannot be
// started, or that does not end within its time, answers unfinished with
// whatever it had handed back by then.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What the work hands back as it goes; each call appends to the answer.
using BoundedEmit = std::function<void(std::string_view)>;
using BoundedWorkFunction = void (*)(std::string_view input, const BoundedEmit& emit);

// Makes work known by name to this executable; the module that runs the
// work registers it from a static initializer. Answers true.
bool registerBoundedWork(std::string_view name, BoundedWorkFunction work);
// The work registered as name, or nullptr.
BoundedWorkFunction boundedWork(std::string_view name);

struct BoundedOutcome {
  std::string output;     // everything the work handed back in time
  bool finished = false;  // the work ended, without failure, within its time
};

// Whether this build can run bounded work at all: a web page built without
// its worker cannot; the desktop can, unless kNoBoundedWorkVariable is set
// in the environment, which makes it show what such a page shows (the web
// test's reference shots).
inline constexpr const char* kNoBoundedWorkVariable = "GRAFELIO_NO_BOUNDED_WORK";
bool boundedWorkRuns();
// Where set, a list of work names parted by commas: the desktop runs only
// the works it names and answers any other as a page whose worker lacks it
// does, unfinished with nothing (the web test's reference shots while the
// page's worker holds only some of the works).
inline constexpr const char* kOnlyBoundedWorksVariable = "GRAFELIO_ONLY_BOUNDED_WORKS";

// Runs the work registered as name on input and ends it timeMs after it has
// received the input; starting it (loading a process or a module) is not
// counted, within kBoundedStartMs.
inline constexpr int kBoundedStartMs = 20000;
BoundedOutcome runBoundedWork(std::string_view name, std::string_view input, int timeMs);

// The hidden form of an executable that runs bounded work: argv[1] is
// kBoundedWorkArgument and argv[2] the work's name. Called first in main:
// for that form it runs the work on standard input, writing its answer to
// standard output, and gives the exit code; for any other command line no
// value.
inline constexpr std::string_view kBoundedWorkArgument = "--bounded-work";
std::optional<int> serveBoundedWork(int argc, char** argv);
