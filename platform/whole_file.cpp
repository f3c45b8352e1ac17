#include "platform/whole_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

// Tries this many names before giving up on a folder full of leftovers.
constexpr int kNameAttempts = 100;
// Links followed before a chain counts as a loop, as the kernel's limit.
constexpr int kMaxLinks = 40;

// A short name of its own, so that even a target name at the length limit
// leaves room for it; O_EXCL keeps two writers from sharing one.
int openTemporary(const std::filesystem::path& folder, std::string& name) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string file = ".grafelio-" + std::to_string(::getpid()) + "-" +
                             std::to_string(counter.fetch_add(1)) + ".tmp";
    name = (folder / file).string();
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool writeAll(int fd, std::string_view bytes, FileWriter writeSome) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const long n = writeSome(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return false;  // an error, or a writer that makes no progress
    }
  }
  return true;
}

// The name a chain of symbolic links from path ends at, for a path that
// names nothing yet: a dangling link names the file a save makes. Empty on
// a loop or a link that cannot be read.
std::string newFileName(const std::string& path) {
  std::filesystem::path name = path;
  for (int link = 0; link < kMaxLinks; ++link) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return name.string();
    char target[PATH_MAX];
    const ssize_t size = ::readlink(name.c_str(), target, sizeof target);
    if (size < 0 || static_cast<std::size_t>(size) == sizeof target) return {};
    const std::filesystem::path next(std::string(target, static_cast<std::size_t>(size)));
    name = next.is_absolute() ? next : name.parent_path() / next;
  }
  errno = ELOOP;
  return {};
}

// SIGINT and SIGTERM held back for as long as it lives: one that arrives
// meanwhile takes effect once the temporary is renamed or removed.
class HeldSignals {
 public:
  HeldSignals() {
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
  }
  ~HeldSignals() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t previous_;
};

// The file at name (no link) replaced whole by way of a temporary beside it;
// old is what stands there now, if anything.
bool replaceWhole(const std::string& name, std::string_view bytes, FileWriter writeSome,
                  const std::optional<struct stat>& old) {
  const std::filesystem::path folder = std::filesystem::path(name).parent_path();
  const HeldSignals held;
  std::string temporary;
  const int fd = openTemporary(folder.empty() ? "." : folder, temporary);
  if (fd < 0) return false;
  bool written = true;
  if (old) {
    // The set-user and set-group bits only go with the owner they were for.
    mode_t mode = old->st_mode & 07777;
    if (::fchown(fd, old->st_uid, old->st_gid) != 0) mode &= ~mode_t{S_ISUID | S_ISGID};
    written = ::fchmod(fd, mode) == 0;
  }
  written = written && writeAll(fd, bytes, writeSome);
  if (::close(fd) != 0) written = false;
  if (written && std::rename(temporary.c_str(), name.c_str()) == 0) return true;
  ::unlink(temporary.c_str());
  return false;
}

// A device or a FIFO takes the bytes as they come; it cannot be replaced.
bool writeDirectly(const std::string& path, std::string_view bytes, FileWriter writeSome) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  bool written = writeAll(fd, bytes, writeSome);
  if (::close(fd) != 0) written = false;
  return written;
}

}  // namespace

long systemWrite(int fd, const void* data, std::size_t size) {
  return static_cast<long>(::write(fd, data, size));
}

bool writeWholeFile(const std::string& path, std::string_view bytes, FileWriter writeSome) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return false;
    const std::string name = newFileName(path);
    return !name.empty() && replaceWhole(name, bytes, writeSome, std::nullopt);
  }
  if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return writeDirectly(path, bytes, writeSome);
  if (!S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  // Replacing one name of several would split the file from its other names.
  if (st.st_nlink > 1) {
    errno = EMLINK;
    return false;
  }
  // realpath also reads /dev/fd/N and /proc/self/fd/N as the file they hold.
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return false;
  const std::string name = real;
  std::free(real);
  return replaceWhole(name, bytes, writeSome, st);
}
