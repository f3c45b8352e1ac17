// Saving a file as a user expects, by what the path names once its links
// are followed: regular files and new names replaced whole (mode kept, a
// link kept as a link), devices and FIFOs written directly, folders,
// sockets, hard-linked files and files in a folder without room for a
// temporary refused, and no temporary left behind by SIGINT or SIGTERM.
#include "platform/whole_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Puts something at a path, calls writeWholeFile on it, and checks the returned result, the bytes,
// the kind of file still there and that no temporary remains. The first test runs a table of such
// cases, each in a fresh folder. The FIFO and locked folder tests fork, as they need a second
// process to read or to give up root. The signal test saves in a child that is meant to die, with
// signalToSend telling signallingWriter what to raise, and the parent examines the files
// afterwards.
class WholeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("grafelio-whole-file-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // One test takes away write permission on this folder, which would stop remove_all from
    // emptying it. Elsewhere the folder does not exist, and the error goes into ignored_ instead
    // of being thrown.
    fs::permissions(folder_ / "locked", fs::perms::owner_all, fs::perm_options::add, ignored_);
    fs::remove_all(folder_);
  }
  fs::path folder_;
  std::error_code ignored_;
};

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporaries a save leaves in a folder.
std::vector<std::string> leftovers(const fs::path& folder) {
  // The search goes into subfolders because a save through a link may work in the folder of the
  // link's target.
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // rfind with position 0 can only match at the start of the name, so this is a prefix test.
    if (name.rfind(".grafelio-", 0) == 0) names.push_back(name);
  }
  return names;
}

// Returns false where the process lacks the privilege to create device nodes, which callers use to
// skip cases.
bool makeDevice(const fs::path& path, unsigned major, unsigned minor) {
  return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(major, minor)) == 0;
}

// lstat describes a link itself rather than its target. If it fails, the mode stays 0, which
// matches none of the file kinds tested for.
mode_t modeOf(const fs::path& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st.st_mode;
}

constexpr const char* kOld = "the older picture";
constexpr const char* kNew = "the new picture, longer than the old one";

TEST_F(WholeFileTest, ATargetIsSavedByWhatItsPathFinallyNames) {
  // Tried once up front, so that without the privilege only the cases marked needsDevices are
  // skipped and the rest still run.
  const bool devices = makeDevice(folder_ / "probe", 1, 3);
  struct Case {
    const char* what;
    std::function<fs::path(const fs::path&)> make;  // in a folder; the path to save to
    bool saved;
    std::function<void(const fs::path&)> check;  // on the same folder afterwards
    bool needsDevices = false;
  };
  const Case cases[] = {
      {"a new name", [](const fs::path& d) { return d / "new.png"; }, true,
       [](const fs::path& d) { EXPECT_EQ(fileText(d / "new.png"), kNew); }},
      {"a regular file",
       [](const fs::path& d) {
         std::ofstream(d / "old.png") << kOld;
         return d / "old.png";
       },
       true, [](const fs::path& d) { EXPECT_EQ(fileText(d / "old.png"), kNew); }},
      {"a file of mode 0600 keeps its mode",
       [](const fs::path& d) {
         std::ofstream(d / "private.png") << kOld;
         fs::permissions(d / "private.png", fs::perms::owner_read | fs::perms::owner_write);
         return d / "private.png";
       },
       true,
       [](const fs::path& d) {
         EXPECT_EQ(fileText(d / "private.png"), kNew);
         // The mask drops the bits for the kind of file and keeps the permissions with the setuid,
         // setgid and sticky bits.
         EXPECT_EQ(modeOf(d / "private.png") & 07777, 0600u);
       }},
      {"a link to a file in another folder: the file replaced, the link kept",
       [](const fs::path& d) {
         fs::create_directories(d / "elsewhere");
         std::ofstream(d / "elsewhere" / "real.png") << kOld;
         // The target is relative, so it counts from the folder that holds the link, not from the
         // current directory.
         fs::create_symlink("elsewhere/real.png", d / "link.png");
         return d / "link.png";
       },
       true,
       [](const fs::path& d) {
         EXPECT_TRUE(fs::is_symlink(d / "link.png"));
         EXPECT_EQ(fs::read_symlink(d / "link.png"), "elsewhere/real.png");
         EXPECT_EQ(fileText(d / "elsewhere" / "real.png"), kNew);
       }},
      {"a link to a link to a name not there yet: the name made, the links kept",
       [](const fs::path& d) {
         // first.png leads to second.png and that to made.png, which does not exist. The save must
         // follow both links and create the last name.
         fs::create_symlink("second.png", d / "first.png");
         fs::create_symlink("made.png", d / "second.png");
         return d / "first.png";
       },
       true,
       [](const fs::path& d) {
         EXPECT_TRUE(fs::is_symlink(d / "first.png"));
         EXPECT_TRUE(fs::is_symlink(d / "second.png"));
         EXPECT_EQ(fileText(d / "made.png"), kNew);
       }},
      {"a device that takes everything: written, never replaced",
       [](const fs::path& d) {
         // On Linux, character device 1, 3 is the null device, which accepts and discards every
         // write.
         makeDevice(d / "null", 1, 3);
         return d / "null";
       },
       true, [](const fs::path& d) { EXPECT_TRUE(S_ISCHR(modeOf(d / "null"))); }, true},
      {"a full device: the failed write is a failure",
       [](const fs::path& d) {
         // On Linux, character device 1, 7 opens normally but fails each write with ENOSPC, so the
         // failure shows only once bytes are written.
         makeDevice(d / "full", 1, 7);
         return d / "full";
       },
       false, [](const fs::path& d) { EXPECT_TRUE(S_ISCHR(modeOf(d / "full"))); }, true},
      {"a link to a full device: a failure, the link kept",
       [](const fs::path& d) {
         makeDevice(d / "full", 1, 7);
         fs::create_symlink("full", d / "full.png");
         return d / "full.png";
       },
       false,
       [](const fs::path& d) {
         EXPECT_TRUE(fs::is_symlink(d / "full.png"));
         EXPECT_TRUE(S_ISCHR(modeOf(d / "full")));
       },
       true},
      {"a folder is refused",
       [](const fs::path& d) {
         fs::create_directories(d / "folder.png");
         return d / "folder.png";
       },
       false, [](const fs::path& d) { EXPECT_TRUE(fs::is_directory(d / "folder.png")); }},
      {"a socket is refused",
       [](const fs::path& d) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         const std::string name = (d / "socket").string();
         // The address was zeroed, and copying one byte less than the array holds keeps the
         // terminating null.
         name.copy(address.sun_path, sizeof address.sun_path - 1);
         // Binding creates the socket's name in the folder, and the name stays after the
         // descriptor is closed.
         EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         ::close(fd);
         return d / "socket";
       },
       false, [](const fs::path& d) { EXPECT_TRUE(S_ISSOCK(modeOf(d / "socket"))); }},
      {"a file with another hard link is refused, both names left as they were",
       [](const fs::path& d) {
         std::ofstream(d / "one.png") << kOld;
         // Replacing one.png by a rename would give it the new bytes while two.png kept the old
         // ones, silently parting the two names.
         fs::create_hard_link(d / "one.png", d / "two.png");
         return d / "one.png";
       },
       false,
       [](const fs::path& d) {
         EXPECT_EQ(fileText(d / "one.png"), kOld);
         EXPECT_EQ(fs::hard_link_count(d / "two.png"), 2u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsDevices && !devices) {
      std::cout << "skipped (mknod is not allowed here): " << c.what << "\n";
      continue;
    }
    const fs::path dir = folder_ / "case";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path target = c.make(dir);
    EXPECT_EQ(writeWholeFile(target.string(), kNew), c.saved);
    c.check(dir);
    // Checked for refused saves as well as successful ones.
    EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
  }
}

// A FIFO is written as a stream: the reader gets the bytes, the FIFO stays.
TEST_F(WholeFileTest, AFifoIsWrittenDirectly) {
  const fs::path fifo = folder_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Carries what the child reads from the FIFO back to this process, as the two share no memory
  // after the fork.
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  // The reader has to exist before the save, because opening a FIFO for writing normally blocks
  // until someone opens it for reading.
  const pid_t reader = ::fork();
  ASSERT_GE(reader, 0);
  if (reader == 0) {
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    char buffer[256];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
      if (::write(pipeEnds[1], buffer, static_cast<std::size_t>(n)) != n) _exit(1);
    // _exit ends the child at once, without running the rest of the test or the test program's
    // exit handlers.
    _exit(0);
  }
  ::close(pipeEnds[1]);
  EXPECT_TRUE(writeWholeFile(fifo.string(), kNew));
  std::string received;
  char buffer[256];
  // read returns 0 only when every write end is closed: the parent's was closed above, and the
  // child's goes when it exits.
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    received.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(reader, &status, 0);
  EXPECT_EQ(received, kNew);
  EXPECT_TRUE(S_ISFIFO(modeOf(fifo)));
}

// A folder the process may not write holds no temporary: the file in it,
// which the process may write, is refused and left as it was. As root, the
// save runs in a child that has become another user; skipped where neither
// binds.
TEST_F(WholeFileTest, AFileInAFolderWithoutRoomForATemporaryIsRefused) {
  constexpr uid_t kOtherUser = 65534;
  const fs::path locked = folder_ / "locked";
  fs::create_directories(locked);
  std::ofstream(locked / "old.png") << kOld;
  // The file itself is writable by everyone, so only the folder's permissions can cause the
  // refusal.
  fs::permissions(locked / "old.png", fs::perms::all);
  fs::permissions(folder_, fs::perms::all);
  // Without the write bit no name can be added to the folder, while read and execute still let the
  // file in it be reached.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  const bool asRoot = ::geteuid() == 0;
  // The owner's bits must apply to the user the child becomes, so the folder and file are handed
  // over to that user.
  if (asRoot && (::chown(locked.c_str(), kOtherUser, kOtherUser) != 0 ||
                 ::chown((locked / "old.png").c_str(), kOtherUser, kOtherUser) != 0))
    GTEST_SKIP() << "cannot hand the folder to another user";
  // If a file can be created here in spite of the missing write bit, the save would have room for
  // its temporary.
  if (!asRoot && std::ofstream(locked / "probe")) GTEST_SKIP() << "permissions do not bind here";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group changes first, since after setuid the process would no longer have the right to
    // change it.
    if (asRoot && (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)) _exit(3);
    // The codes are turned round: a refused save is the expected outcome and exits with 0.
    _exit(writeWholeFile((locked / "old.png").string(), kNew) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: saved, 3: could not become another user";
  EXPECT_EQ(fileText(locked / "old.png"), kOld);
  EXPECT_EQ(leftovers(locked), std::vector<std::string>{});
}

// A writer that is sent a signal part way through, as a user's Ctrl+C or a
// kill would come: the write finishes, the temporary is renamed, and only
// then does the signal end the process.
int signalToSend = 0;
// Raises the signal on the first call, before any byte is written, and clears signalToSend so that
// it comes once. The 40 bytes of kNew then take eight calls of at most 5 bytes, all of them after
// the signal.
long signallingWriter(int fd, const void* data, std::size_t size) {
  if (signalToSend != 0) {
    std::raise(signalToSend);
    signalToSend = 0;
  }
  return systemWrite(fd, data, size < 5 ? size : 5);
}

TEST_F(WholeFileTest, SigintAndSigtermLeaveNoTemporary) {
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    const fs::path target = folder_ / "shot.png";
    // Puts the old text back for each signal, so the second round cannot pass on the first one's
    // result.
    std::ofstream(target) << kOld;
    // The statement runs in a child process, which alone receives the signal. The file on disk is
    // shared, so the parent can look at it afterwards.
    EXPECT_EXIT(
        {
          std::signal(signal, SIG_DFL);
          signalToSend = signal;
          writeWholeFile(target.string(), kNew, signallingWriter);
          std::_Exit(0);  // not reached: the signal ends the process first
        },
        ::testing::KilledBySignal(signal), "");
    // Finding the new text whole shows that the signal was held back until the rename was done.
    EXPECT_EQ(fileText(target), kNew);
    EXPECT_EQ(leftovers(folder_), std::vector<std::string>{});
  }
}

}  // namespace
