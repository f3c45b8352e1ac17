#include "platform/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace {

// Tries this many names before giving up on a folder full of leftovers.
constexpr int kNameAttempts = 100;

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

}  // namespace

long systemWrite(int fd, const void* data, std::size_t size) {
  return static_cast<long>(::write(fd, data, size));
}

bool writeWholeFile(const std::string& path, std::string_view bytes, FileWriter writeSome) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::string temporary;
  const int fd = openTemporary(folder.empty() ? "." : folder, temporary);
  if (fd < 0) return false;
  bool written = writeAll(fd, bytes, writeSome);
  if (::close(fd) != 0) written = false;
  if (written && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  ::unlink(temporary.c_str());
  return false;
}
