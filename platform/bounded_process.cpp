// The desktop's bounded work: a fresh process of the program's own
// executable (posix_spawn, never a fork of a process whose other threads
// hold locks), one socket for its standard input and output, killed when
// its time is up.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/bounded_work.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The child writes this byte once it has read its whole input.
constexpr char kStarted = '+';

// The executable of this process, by a name that reaches it even when its
// file has been replaced or removed since it started (a package upgrade).
constexpr const char* kOwnExecutable = "/proc/self/exe";

bool sendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

enum class ReadEnd { Data, Closed, TimeUp };

// Waits for data on fd until deadline and appends what arrived to out.
ReadEnd readUntil(int fd, Clock::time_point deadline, std::string& out) {
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return ReadEnd::TimeUp;
    pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
    const int polled = poll(&ready, 1, static_cast<int>(left));
    if (polled < 0 && errno == EINTR) continue;
    if (polled < 0) return ReadEnd::Closed;
    if (polled == 0) return ReadEnd::TimeUp;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return ReadEnd::Closed;
    out.append(buffer, static_cast<std::size_t>(n));
    return ReadEnd::Data;
  }
}

// Starts the hidden form on the child's end of the socket; no pid when it
// cannot be started.
std::optional<pid_t> spawnChild(std::string_view name, int childEnd) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return std::nullopt;
  posix_spawn_file_actions_adddup2(&actions, childEnd, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, childEnd, STDOUT_FILENO);
  std::string program(kOwnExecutable), flag(kBoundedWorkArgument), work(name);
  char* argv[] = {program.data(), flag.data(), work.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, kOwnExecutable, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return std::nullopt;
  return pid;
}

}  // namespace

bool boundedWorkRuns() {
  return std::getenv(kNoBoundedWorkVariable) == nullptr;
}

namespace {

bool namedToRun(std::string_view name) {
  const char* only = std::getenv(kOnlyBoundedWorksVariable);
  if (only == nullptr) return true;
  std::string_view list = only;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    if (list.substr(0, comma) == name) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

BoundedOutcome runBoundedWork(std::string_view name, std::string_view input, int timeMs) {
  BoundedOutcome outcome;
  if (!namedToRun(name)) return outcome;
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return outcome;
  std::fflush(nullptr);
  const std::optional<pid_t> child = spawnChild(name, ends[1]);
  close(ends[1]);
  if (!child) {
    close(ends[0]);
    return outcome;
  }
  const int fd = ends[0];
  std::string answer;
  bool closed = !sendAll(fd, input) || shutdown(fd, SHUT_WR) != 0;
  // The start, then the work's own time from the moment it has its input.
  const Clock::time_point startDeadline = Clock::now() + std::chrono::milliseconds(kBoundedStartMs);
  while (!closed && answer.empty()) closed = readUntil(fd, startDeadline, answer) != ReadEnd::Data;
  bool timeUp = answer.empty() || answer[0] != kStarted;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeMs);
  while (!closed && !timeUp) {
    const ReadEnd end = readUntil(fd, deadline, answer);
    closed = end == ReadEnd::Closed;
    timeUp = end == ReadEnd::TimeUp;
  }
  close(fd);
  if (!closed || timeUp) kill(*child, SIGKILL);
  int status = 0;
  while (waitpid(*child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!answer.empty() && answer[0] == kStarted) outcome.output = answer.substr(1);
  outcome.finished = closed && !timeUp && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return outcome;
}

std::optional<int> serveBoundedWork(int argc, char** argv) {
  if (argc < 3 || argv[1] != kBoundedWorkArgument) return std::nullopt;
  const BoundedWorkFunction work = boundedWork(argv[2]);
  if (work == nullptr) return 2;
  std::string input;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return 1;
    if (n == 0) break;
    input.append(buffer, static_cast<std::size_t>(n));
  }
  if (!writeAll(STDOUT_FILENO, std::string_view(&kStarted, 1))) return 1;
  bool written = true;
  work(input, [&](std::string_view part) { written = written && writeAll(STDOUT_FILENO, part); });
  // No destructors of static objects: the answer is out, and the parent
  // reads the end of the output as the end of the work.
  _exit(written ? 0 : 1);
}
