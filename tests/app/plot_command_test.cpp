// grafelio plot: the PNG of the graph screen, and its refusals.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render.h"
#include "tests/common/run_command.h"
#include "tests/common/scenario.h"

namespace {

namespace fs = std::filesystem;

// Runs the program with "plot" placed before args, so each test lists only what follows the
// subcommand.
CommandOutcome runPlot(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"plot"};
  all.insert(all.end(), args.begin(), args.end());
  return runGrafelio(all);
}

// The pixels of an indexed PNG as palette indices; empty when unreadable.
std::vector<std::uint8_t> readPng(const fs::path& path, int& width, int& height) {
  // libpng's simplified API needs the struct zeroed and its version set before the read begins.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // Asking for RGB makes libpng expand the indexed file to three bytes a pixel, which also fixes
  // the buffer size computed next, so the format has to be set first.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  // Set only after a complete read: on failure the caller's width and height keep their values,
  // here 0, and its size checks stop the test.
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  // Each colour back to its palette index; 255 for a colour not in it.
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * height, 255);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    for (std::uint8_t k = 0; k < 16; ++k) {
      const Rgb& c = palette()[k];
      // Pixel i takes bytes 3i to 3i+2, so pixel 2 is bytes 6, 7 and 8. The loop has no break:
      // were two palette entries the same colour, the higher index would win.
      if (rgb[3 * i] == c.r && rgb[3 * i + 1] == c.g && rgb[3 * i + 2] == c.b) indices[i] = k;
    }
  }
  return indices;
}

}  // namespace

TEST(PlotCommand, WritesTheGraphScreenAsTheMainMenuShowsIt) {
  const fs::path png = fs::temp_directory_path() / "grafelio-plot-test.png";
  // A file left by an earlier run must not pass for this run's output.
  fs::remove(png);
  // These six values must match the ones typed in the scenario below, or the two pictures differ.
  const CommandOutcome run =
      runPlot({"sin(x) * ln(x)", "--png", png.string(), "--scale", "25", "--min", "-12", "--max",
               "12", "--precision", "0.02", "--step-x", "0.5", "--step-y", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  int width = 0, height = 0;
  const std::vector<std::uint8_t> pixels = readPng(png, width, height);
  // These have to be fatal: the loops below index pixels as 640 x 480, and an unreadable file
  // gives an empty vector.
  ASSERT_EQ(width, 640);
  ASSERT_EQ(height, 480);

  // The same function and view typed by a user into the whole program, shot
  // when the main menu waits after the plot.
  const ScenarioResult result = runScenario(
      "type q\ntype sin(x)*ln(x)\nkey Enter\ntype s\ntype 25\nkey Enter\ntype -12\nkey Enter\n"
      "type 12\nkey Enter\ntype 0.02\nkey Enter\ntype 0.5\nkey Enter\ntype 2\nkey Enter\n"
      "shot menu\nkey F1\n");
  ASSERT_EQ(result.exitCode, 0) << result.message;
  const Shot& shot = shotNamed(result, "menu");
  int differing = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) differing += pixels[y * 640 + x] != shotPixel(shot, x, y);
  EXPECT_EQ(differing, 0);
  // The menu bar's faces cover the status row; the waiting message alone
  // would leave most of the row black.
  int litOnStatusRow = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 640; ++x) litOnStatusRow += pixels[y * 640 + x] != 0;
  // The row's 10 pixel lines hold 6400 pixels, so more than 3200 must be lit. The comparison above
  // shows only that both pictures agree, not that the menu is in them.
  EXPECT_GT(litOnStatusRow, 640 * 10 / 2);
  fs::remove(png);
}

TEST(PlotCommand, Refusals) {
  const std::string png = (fs::temp_directory_path() / "grafelio-plot-refused.png").string();
  // Code 1 goes with an expression that fails to parse, its position counted from 1 (the B of
  // SIN(X)+B is character 8); code 2 goes with refused arguments.
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string message;  // part of the one line on standard error
  };
  // Scale 40 is refused by way of --min: 320 pixels on each side of the centre leave only 320 / 40
  // = 8 units. The long sum has 21 terms and 20 signs, 41 characters against a limit of 40.
  const std::vector<Case> cases = {
      {{"SIN(X)+B", "--png", png}, 1, "Errore nel determinare l'espressione nella posizione 8:\n"},
      {{"2SIN(X)", "--png", png}, 1, "Errore nel determinare l'espressione nella posizione 2:\n"},
      {{"sin(x)", "--png", png, "--scale", "2"}, 2, "--scale must be greater than 2"},
      {{"sin(x)", "--png", png, "--scale", "2,5"}, 2, "--scale"},
      {{"sin(x)", "--png", png, "--min", "-15.5"}, 2, "--min"},
      {{"sin(x)", "--png", png, "--max", "16"}, 2, "--max"},
      {{"sin(x)", "--png", png, "--scale", "40"}, 2, "--min"},
      {{"sin(x)", "--png", png, "--precision", "1"}, 2, "--precision"},
      {{"sin(x)", "--png", png, "--precision", "0.000005"}, 2, "--precision"},
      {{"sin(x)", "--png", png, "--step-x", "0.1"}, 2, "--step-x"},
      {{"sin(x)", "--png", png, "--step-y", "-1"}, 2, "--step-y"},
      {{"sin(x)", "--png", png, "--min", ""}, 2, "--min"},
      {{"sin(x);", "--png", png}, 2, "';'"},
      {{"sin(y)", "--png", png}, 2, "'y'"},
      {{"x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x", "--png", png}, 2, "40"},
      {{"", "--png", png}, 2, "empty"},
      {{"sin(x)"}, 2, "--png"},
      {{"sin(x)", "--png"}, 2, "--png"},
      {{"X", "out.png"}, 2, "--png FILE is required; unexpected argument out.png"},
      {{"X", "out.png", "--png", png}, 2, "unexpected argument out.png"},
      {{"X", "--png", png, "--min", "-5", "5"}, 2, "unexpected argument 5"},
      {{"sin(x)", "--png", png, "--zoom", "2"}, 2, "--zoom"},
      {{}, 2, "expression"},
  };
  for (const Case& c : cases) {
    std::string shown;
    // The brackets keep an empty argument visible in the trace, as [].
    for (const std::string& arg : c.args) shown += "[" + arg + "] ";
    SCOPED_TRACE(shown);
    const CommandOutcome run = runPlot(c.args);
    EXPECT_EQ(run.exitCode, c.code);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // One line.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    // All cases share one path, so a refusal that still wrote a picture shows here.
    EXPECT_FALSE(fs::exists(png));
  }
}
