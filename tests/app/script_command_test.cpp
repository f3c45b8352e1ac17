// grafelio script FILE [--shots DIR], run as the built program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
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

// Gives each test an empty folder for its scripts and shots, and removes it with its contents
// afterwards.
class ScriptCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so the tests of this fixture do not share files.
    // Removing the folder before creating it clears what a run that never reached TearDown left
    // there.
    folder_ = std::filesystem::temp_directory_path() /
              ("grafelio-script-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = folder_ / name;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the command gets its path.
    std::ofstream(path) << text;
    return path.string();
  }
  std::filesystem::path folder_;
};

TEST_F(ScriptCommandTest, BadArgumentsEndWithCode2AndOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // This file is never created, so the command is given a path with nothing behind it.
  const std::string none = (folder_ / "none.txt").string();
  const Case cases[] = {
      {{"script"}, "grafelio: script needs a FILE (try grafelio --help)\n"},
      {{"script", none}, "grafelio: cannot read script '" + none + "'\n"},
      {{"script", write("ok.txt", ""), "--frob"},
       "grafelio: unknown option '--frob' (try grafelio --help)\n"},
      {{"script", write("ok.txt", ""), "--shots"}, "grafelio: --shots needs a folder\n"},
      {{"script", write("ok.txt", ""), "--shots", ""}, "grafelio: --shots needs a folder\n"},
      // A folder would read as an empty script.
      {{"script", folder_.string()}, "grafelio: cannot read script '" + folder_.string() + "'\n"},
      {{"script", "a", "b"}, "grafelio: script takes one FILE\n"},
  };
  for (const Case& c : cases) {
    std::string shown;
    // Brackets keep an empty argument visible: the case with an empty folder name ends in
    // [--shots][].
    for (const std::string& arg : c.args) shown += "[" + arg + "]";
    SCOPED_TRACE(shown);
    const CommandOutcome outcome = runGrafelio(c.args);
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.err, c.message);
    EXPECT_EQ(outcome.out, "");
  }
}

TEST_F(ScriptCommandTest, ABadScriptLineIsReportedWithItsFileAndLine) {
  // The first line is valid and the second is not, so the 2 in the message shows that lines count
  // from 1 and that the faulty one is named.
  const std::string file = write("bad.txt", "type sin(x)\npress F1\n");
  const CommandOutcome outcome = runGrafelio({"script", file});
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_EQ(outcome.err, "grafelio: " + file + ": line 2: unknown command 'press'\n");
  EXPECT_EQ(outcome.out, "");
}

TEST_F(ScriptCommandTest, ALongBadLineIsEchoedCutToEightyCharacters) {
  struct Case {
    std::string line;
    std::string message;
  };
  std::string accents;  // "é" is two bytes in UTF-8: the cut counts characters
  for (int i = 0; i < 100; ++i) accents += "é";
  std::string eightyAccents;
  for (int i = 0; i < 80; ++i) eightyAccents += "é";
  // The cases stand on both sides of the limit: 80 characters come back whole and without dots, 81
  // lose the last one and gain them. A cut at 80 bytes would keep only 40 of the accented letters,
  // so the last case tells the two ways of counting apart.
  const Case cases[] = {
      {std::string(100000, 'x'), "unknown command '" + std::string(80, 'x') + "...'"},
      {std::string(80, 'x'), "unknown command '" + std::string(80, 'x') + "'"},
      {"key " + std::string(81, 'y'), "unknown key '" + std::string(80, 'y') + "...'"},
      // U+4E00 has no code page 437 form.
      {"type " + accents + "\u4e00", "a character of '" + eightyAccents + "...' cannot be typed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const std::string file = write("long.txt", c.line + "\n");
    const CommandOutcome outcome = runGrafelio({"script", file});
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.err, "grafelio: " + file + ": line 1: " + c.message + "\n");
  }
}

TEST_F(ScriptCommandTest, AFailingGraphicsStartSaysSoOnStandardError) {
  // The trial start at start-up writes the library's text on the screen.
  const CommandOutcome trial = runGrafelio({"script", write("trial.txt", "fail-graphics 1\n")});
  EXPECT_EQ(trial.exitCode, 1);
  // With position 0, rfind can match only at the very start, which makes this a test of the
  // prefix.
  EXPECT_EQ(trial.err.rfind("Graphics init error: ", 0), 0u) << trial.err;
  // The first newline must also be the last character, so the message is a single line. Empty
  // output would pass here, as npos equals size() - 1 when the size is 0; the prefix check above
  // catches it.
  EXPECT_EQ(trial.err.find('\n'), trial.err.size() - 1) << trial.err;
  // A later start shows the failure box until a key, then clears the screen.
  const CommandOutcome box =
      runGrafelio({"script", write("box.txt", "fail-graphics 2\nkey Enter\n")});
  // Failed graphics end with 1, apart from the 2 of a refused script or argument and the 3 of a
  // script that runs out.
  EXPECT_EQ(box.exitCode, 1);
  EXPECT_EQ(box.err,
            "grafelio: Errore Grafico: impossibile eseguire correttamente il programma.\n");
  EXPECT_EQ(box.out, "");
}

TEST_F(ScriptCommandTest, ShotsGoToTheFolderAndAnEndedScriptEndsTheProgram) {
  // No key follows the shot, so the title is still waiting when the script runs out. The shot is
  // taken before that, and its files must be there although the run ends with code 3.
  const std::string file = write("title.txt", "# the title screen waits for a key\nshot title\n");
  const CommandOutcome outcome =
      runGrafelio({"script", file, "--shots", (folder_ / "shots").string()});
  EXPECT_EQ(outcome.exitCode, 3);
  EXPECT_EQ(outcome.err, "grafelio: script ended while waiting for input\n");
  EXPECT_EQ(outcome.out, "");
  IndexedImage title;
  ASSERT_TRUE(readPng((folder_ / "shots" / "title.png").string(), title));
  EXPECT_EQ(title.width, 640);
  EXPECT_TRUE(std::filesystem::exists(folder_ / "shots" / "title.txt"));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "shots" / "title.attr"));
}

// A script of `wait 1` lines (and a comment to fill it) exactly size bytes
// long.
void writeWaits(const std::filesystem::path& path, std::size_t size) {
  const std::string line = "wait 1\n";
  std::string block;
  for (int i = 0; i < 4096; ++i) block += line;
  std::ofstream out(path, std::ios::binary);
  std::size_t written = 0;
  while (written + block.size() <= size - 2) {
    out << block;
    written += block.size();
  }
  out << "#" << std::string(size - written - 2, ' ') << "\n";
}

struct MeasuredRun {
  int exitCode = -1;
  long peakKiB = 0;
  std::string err;
};

// grafelio script FILE with its standard error in a file, and the peak
// memory the kernel counted for it.
MeasuredRun runMeasured(const std::filesystem::path& script, const std::filesystem::path& err) {
  MeasuredRun run;
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || dup2(fd, 2) < 0) _exit(127);
    execl(GRAFELIO_BINARY, GRAFELIO_BINARY, "script", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid > 0 && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status))
    run.exitCode = WEXITSTATUS(status);
  run.peakKiB = usage.ru_maxrss;
  std::ifstream in(err);
  std::getline(in, run.err);
  return run;
}

// A script is read up to 64 MiB: that size of one-line waits is parsed in
// well under 4 times its size (16 bytes a line), one byte more is refused.
TEST_F(ScriptCommandTest, AScriptIsReadUpTo64MiB) {
  constexpr std::size_t kBound = std::size_t{64} << 20;
  const std::filesystem::path script = folder_ / "waits.txt", err = folder_ / "err.txt";
  writeWaits(script, kBound);
  ASSERT_EQ(std::filesystem::file_size(script), kBound);
  const MeasuredRun whole = runMeasured(script, err);
  EXPECT_EQ(whole.exitCode, 3) << whole.err;
  EXPECT_EQ(whole.err, "grafelio: script ended while waiting for input");
  EXPECT_LT(whole.peakKiB, static_cast<long>(4 * kBound / 1024));
  std::ofstream(script, std::ios::app) << "\n";
  const MeasuredRun over = runMeasured(script, err);
  EXPECT_EQ(over.exitCode, 2);
  EXPECT_EQ(over.err, "grafelio: " + script.string() + ": script longer than 64 MiB");
  EXPECT_LT(over.peakKiB, static_cast<long>(4 * kBound / 1024));
}

// A line is read up to 16 MiB: an endless one (a device of zeros, made with
// mknod where that is allowed; a file otherwise) is refused at that point.
TEST_F(ScriptCommandTest, AnOverlongLineIsRefusedWithoutReadingOn) {
  const std::filesystem::path zeros = folder_ / "zeros", err = folder_ / "err.txt";
  if (mknod(zeros.c_str(), S_IFCHR | 0666, makedev(1, 5)) != 0) {
    std::ofstream out(zeros, std::ios::binary);
    out << std::string((std::size_t{16} << 20) + 1, '\0');
  }
  const MeasuredRun run = runMeasured(zeros, err);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "grafelio: " + zeros.string() + ": line 1: longer than 16 MiB");
  // A few times the line's bound (the sanitizers keep freed blocks a while),
  // where reading on would take all there is.
  EXPECT_LT(run.peakKiB, 256 * 1024);
}

TEST_F(ScriptCommandTest, AnUntypableCharacterIsRefused) {
  const std::string file = write("nul.txt", std::string("type x\0^2\nkey Enter\n", 17));
  const CommandOutcome outcome = runGrafelio({"script", file});
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_EQ(outcome.err,
            "grafelio: " + file + ": line 1: a character of 'x^@^2' cannot be typed\n");
}

}  // namespace
