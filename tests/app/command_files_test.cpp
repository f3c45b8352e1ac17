// What every command form does with the files it writes, run as the built
// program: standard output that cannot be written (a full device, a
// descriptor open only for reading) is an error, never exit code 0, and the
// PNG of plot --png, study --png and a script's shot is saved by what its
// path names (a link to a file keeps the link, a full device is an error, a
// folder is refused). Devices are made with mknod in a temporary folder;
// those cases are skipped where that is not allowed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render.h"
#include "tests/common/run_command.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kOutputFailed = "grafelio: cannot write standard output";

class CommandFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("grafelio-command-files-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  // A character device like the system's full one (1, 7) in the folder.
  bool makeFullDevice(const fs::path& path) {
    return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
  }
  fs::path folder_;
};

struct Outcome {
  int exitCode = -1;
  std::string err;
};

// Runs grafelio with args, standard input read from the file input holds,
// standard output on out (a descriptor the child gets as 1), standard
// error captured.
Outcome runOnto(const std::vector<std::string>& args, const fs::path& inputFile, int out) {
  std::vector<std::string> argv = {GRAFELIO_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  for (std::string& arg : argv) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  int err[2];
  Outcome outcome;
  if (::pipe(err) != 0) return outcome;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open(inputFile.c_str(), O_RDONLY);
    if (in < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err[1], 2) < 0) _exit(127);
    ::close(err[0]);
    ::execv(pointers[0], pointers.data());
    _exit(127);
  }
  ::close(err[1]);
  char buffer[4096];
  for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;)
    outcome.err.append(buffer, static_cast<std::size_t>(n));
  ::close(err[0]);
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    outcome.exitCode = WEXITSTATUS(status);
  return outcome;
}

struct Form {
  std::vector<std::string> args;
  std::string input;  // standard input
};

const Form kForms[] = {
    {{"eval", "X", "1"}, ""},
    {{"eval"}, "X\n2*X\n"},
    {{"derive", "X^2"}, ""},
    {{"derive"}, "X^2\n"},
    {{"integrate", "X", "0", "1"}, ""},
    {{"study", "X^2"}, ""},
    {{"study", "X^2", "--json"}, ""},
    {{"study"}, "X^2\nX\n"},
    {{"study", "--json"}, "X^2\n"},
    {{"--help"}, ""},
    {{"--version"}, ""},
};

std::string shown(const Form& form) {
  std::string text;
  for (const std::string& arg : form.args) text += "[" + arg + "]";
  return text;
}

TEST_F(CommandFilesTest, OutputThatCannotBeWrittenIsAnError) {
  const fs::path input = folder_ / "input";
  const fs::path written = folder_ / "written";
  const fs::path full = folder_ / "full";
  const bool devices = makeFullDevice(full);
  if (!devices) std::cout << "the full device is skipped: mknod is not allowed here\n";
  for (const Form& form : kForms) {
    SCOPED_TRACE(shown(form));
    std::ofstream(input, std::ios::binary) << form.input;
    // A file that takes the output: the form succeeds, so the failures below
    // are the output's.
    {
      const int fd = ::open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const Outcome ok = runOnto(form.args, input, fd);
      ::close(fd);
      EXPECT_EQ(ok.exitCode, 0) << ok.err;
      EXPECT_EQ(ok.err, "");
      EXPECT_GT(fs::file_size(written), 0u);
    }
    std::vector<std::pair<const char*, int>> outputs;
    outputs.emplace_back("a descriptor open for reading", ::open(input.c_str(), O_RDONLY));
    if (devices) outputs.emplace_back("a full device", ::open(full.c_str(), O_WRONLY));
    for (const auto& [what, fd] : outputs) {
      SCOPED_TRACE(what);
      ASSERT_GE(fd, 0);
      const Outcome failed = runOnto(form.args, input, fd);
      ::close(fd);
      EXPECT_EQ(failed.exitCode, 2);
      EXPECT_EQ(failed.err.rfind(kOutputFailed, 0), 0u) << failed.err;
      EXPECT_EQ(failed.err.back(), '\n');
    }
  }
}

// The three ways to a PNG, each given the same kinds of path.
struct PngForm {
  const char* name;
  // The arguments that save to path; a script is written into folder.
  std::vector<std::string> (*args)(const fs::path& folder, const std::string& path);
  int savedCode;  // the exit code of a form that saved
};

std::vector<std::string> plotArgs(const fs::path&, const std::string& path) {
  return {"plot", "X", "--png", path};
}
std::vector<std::string> studyArgs(const fs::path&, const std::string& path) {
  return {"study", "X", "--png", path};
}
// The shot's name is fixed: path is the folder of shots, and shot.png in it
// is what the cases make.
std::vector<std::string> shotArgs(const fs::path& folder, const std::string& shots) {
  std::ofstream(folder / "shot.script") << "shot shot\n";
  return {"script", (folder / "shot.script").string(), "--shots", shots};
}

TEST_F(CommandFilesTest, APngIsSavedByWhatItsPathNames) {
  const PngForm forms[] = {
      {"plot --png", plotArgs, 0}, {"study --png", studyArgs, 0}, {"script shot", shotArgs, 3}};
  const fs::path probe = folder_ / "probe";
  const bool devices = makeFullDevice(probe);
  fs::remove(probe);
  for (const PngForm& form : forms) {
    SCOPED_TRACE(form.name);
    const bool shot = form.savedCode == 3;
    const fs::path dir = folder_ / "case";
    const auto fresh = [&] {
      fs::remove_all(dir);
      fs::create_directories(dir / "elsewhere");
    };
    // The path the form is given, and the file that the cases make at it.
    const std::string given = shot ? dir.string() : (dir / "shot.png").string();
    const fs::path png = dir / "shot.png";

    fresh();
    std::ofstream(dir / "elsewhere" / "real.png") << "old";
    fs::create_symlink("elsewhere/real.png", png);
    CommandOutcome outcome = runGrafelio(form.args(folder_, given));
    EXPECT_EQ(outcome.exitCode, form.savedCode) << outcome.err;
    EXPECT_TRUE(fs::is_symlink(png));
    IndexedImage image;
    EXPECT_TRUE(readPng((dir / "elsewhere" / "real.png").string(), image));

    fresh();
    fs::create_directories(png);
    outcome = runGrafelio(form.args(folder_, given));
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_NE(outcome.err.find("cannot write"), std::string::npos) << outcome.err;
    EXPECT_TRUE(fs::is_directory(png));

    if (!devices) continue;
    fresh();
    ASSERT_TRUE(makeFullDevice(dir / "elsewhere" / "full"));
    fs::create_symlink("elsewhere/full", png);
    outcome = runGrafelio(form.args(folder_, given));
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_NE(outcome.err.find("cannot write"), std::string::npos) << outcome.err;
    EXPECT_TRUE(fs::is_symlink(png));
    struct stat st {};
    ::stat((dir / "elsewhere" / "full").c_str(), &st);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
  }
}

// A shot's text files are saved the same way: a .txt that names a full
// device ends the run with exit code 2.
TEST_F(CommandFilesTest, AShotTextThatCannotBeWrittenEndsTheRun) {
  if (!makeFullDevice(folder_ / "full")) GTEST_SKIP() << "mknod is not allowed here";
  fs::create_directories(folder_ / "shots");
  fs::create_symlink("../full", folder_ / "shots" / "shot.txt");
  std::ofstream(folder_ / "shot.script") << "shot shot\n";
  const CommandOutcome outcome = runGrafelio(
      {"script", (folder_ / "shot.script").string(), "--shots", (folder_ / "shots").string()});
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_EQ(outcome.err,
            "grafelio: cannot write " + (folder_ / "shots" / "shot.txt").string() + "\n");
}

}  // namespace
