// Runs a program without a shell: standard input fed from a string, standard
// output and standard error captured whole. A program that cannot be executed
// exits with 127, as under a shell; one killed by a signal or never started, -1.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <vector>

struct CommandOutcome {
  int exitCode = -1;
  std::string out, err;
};

namespace run_command_detail {

inline void closeIfOpen(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Writes what it can of input from offset to fd, which does not block. A
// reader that has gone away ends the writing: the EPIPE is taken, and the
// SIGPIPE that came with it is swallowed so that it does not end the test.
inline bool feed(int fd, const std::string& input, std::size_t& offset) {
  sigset_t pipeSignal, previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  bool open = true;
  const ssize_t n = write(fd, input.data() + offset, input.size() - offset);
  if (n > 0) {
    offset += static_cast<std::size_t>(n);
  } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
    open = false;
    if (errno == EPIPE) {
      const timespec now{0, 0};
      while (sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {
      }
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return open && offset < input.size();
}

// Appends what fd has to text; false once it reaches the end or fails.
inline bool drain(int fd, std::string& text) {
  char buffer[4096];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0) {
    text.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  return n < 0 && (errno == EINTR || errno == EAGAIN);
}

}  // namespace run_command_detail

// Runs argv[0] (a path, not looked up in PATH) with the arguments argv[1..].
// The three streams are pipes served together, so a program that writes much
// to both outputs, or reads little of its input, cannot block on the test.
inline CommandOutcome runCommand(const std::vector<std::string>& argv,
                                 const std::string& input = "") {
  using namespace run_command_detail;
  CommandOutcome outcome;
  if (argv.empty()) return outcome;
  // Built before the fork: the child may only make async-signal-safe calls.
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    for (int* ends : {in, out, err}) {
      closeIfOpen(ends[0]);
      closeIfOpen(ends[1]);
    }
    return outcome;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    // Every other end closes at exec. dup2 onto the same number keeps the
    // close-on-exec flag, hence the fcntl.
    if (dup2(in[0], 0) < 0 || dup2(out[1], 1) < 0 || dup2(err[1], 2) < 0) _exit(127);
    for (int fd = 0; fd < 3; ++fd) fcntl(fd, F_SETFD, 0);
    execv(args[0], args.data());
    _exit(127);
  }
  closeIfOpen(in[0]);
  closeIfOpen(out[1]);
  closeIfOpen(err[1]);
  if (pid < 0) {
    closeIfOpen(in[1]);
    closeIfOpen(out[0]);
    closeIfOpen(err[0]);
    return outcome;
  }

  std::size_t written = 0;
  if (input.empty()) {
    closeIfOpen(in[1]);
  } else {
    fcntl(in[1], F_SETFL, fcntl(in[1], F_GETFL) | O_NONBLOCK);
  }
  while (in[1] >= 0 || out[0] >= 0 || err[0] >= 0) {
    pollfd fds[3] = {{in[1], POLLOUT, 0}, {out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    if (poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents != 0 && !feed(in[1], input, written)) closeIfOpen(in[1]);
    if (fds[1].revents != 0 && !drain(out[0], outcome.out)) closeIfOpen(out[0]);
    if (fds[2].revents != 0 && !drain(err[0], outcome.err)) closeIfOpen(err[0]);
  }
  closeIfOpen(in[1]);
  closeIfOpen(out[0]);
  closeIfOpen(err[0]);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return outcome;
  }
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

#ifdef GRAFELIO_BINARY
// Runs the built grafelio with args.
inline CommandOutcome runGrafelio(const std::vector<std::string>& args,
                                  const std::string& input = "") {
  std::vector<std::string> argv = {GRAFELIO_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  return runCommand(argv, input);
}

// What runWithLongLine saw: the outcome, whether every byte was written, and
// the program's peak resident size.
struct LongLineOutcome {
  CommandOutcome outcome;
  bool written = false;
  long maxRssKiB = 0;
};

// The built grafelio with args, fed on standard input one line of lineBytes
// characters ("X+X+..."), streamed so that the test never holds it, then
// tail. The answers must be short enough for a pipe to hold them while the
// input is written.
inline LongLineOutcome runWithLongLine(const std::vector<std::string>& args, std::size_t lineBytes,
                                       const std::string& tail) {
  LongLineOutcome result;
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return result;
  std::vector<std::string> argv = {GRAFELIO_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  for (std::string& a : argv) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return result;
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    execv(GRAFELIO_BINARY, pointers.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  signal(SIGPIPE, SIG_IGN);
  std::string chunk(1 << 16, 'X');
  for (std::size_t k = 1; k < chunk.size(); k += 2) chunk[k] = '+';
  bool written = true;
  for (std::size_t sent = 0; sent < lineBytes && written; sent += chunk.size())
    written = write(in[1], chunk.data(), chunk.size()) == static_cast<ssize_t>(chunk.size());
  written = written && write(in[1], tail.data(), tail.size()) == static_cast<ssize_t>(tail.size());
  close(in[1]);
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
    result.outcome.out.append(buffer, static_cast<std::size_t>(n));
  for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;)
    result.outcome.err.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  close(err[0]);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return result;
  result.written = written;
  result.maxRssKiB = usage.ru_maxrss;
  result.outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}
#endif
