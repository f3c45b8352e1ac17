// Facts about the embedded fonts that hold for any faithful VGA or Hershey
// design: they catch a generator that picked the wrong glyphs, the wrong
// rows or nothing at all.
#include "platform/font.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/run_command.h"

namespace {

constexpr int kNarrowRows = 8, kTallRows = 16;

struct Bitmap {
  const char* name;
  const std::uint8_t* (*glyph)(std::uint8_t);
  int rows;
};
const Bitmap kBitmaps[] = {{"8x8", glyph8x8, kNarrowRows}, {"8x16", glyph8x16, kTallRows}};

bool blank(const std::uint8_t* g, int rows) {
  for (int r = 0; r < rows; ++r)
    if (g[r]) return false;
  return true;
}

TEST(Font, SpaceIsBlank) {
  for (const Bitmap& b : kBitmaps) {
    SCOPED_TRACE(b.name);
    EXPECT_TRUE(blank(b.glyph(0x20), b.rows));
  }
}

// 0x7F is left out: it converts to the DEL control code, which has no glyph.
TEST(Font, EveryVisibleByteHasAGlyph) {
  for (const Bitmap& b : kBitmaps)
    for (unsigned c = 0x21; c <= 0xFE; ++c) {
      if (c == 0x7F) continue;
      SCOPED_TRACE(std::string(b.name) + " byte " + std::to_string(c));
      EXPECT_FALSE(blank(b.glyph(static_cast<std::uint8_t>(c)), b.rows));
    }
}

// The top-left corner of a double frame opens to the right and downwards.
TEST(Font, DoubleTopLeftCornerReachesRightAndBottomEdges) {
  for (const Bitmap& b : kBitmaps) {
    SCOPED_TRACE(b.name);
    const std::uint8_t* g = b.glyph(0xC9);
    bool rightEdge = false;
    for (int r = 0; r < b.rows; ++r) rightEdge = rightEdge || (g[r] & 0x01);
    EXPECT_TRUE(rightEdge);
    EXPECT_NE(g[b.rows - 1], 0);
    EXPECT_EQ(g[0] & 0x80, 0);
  }
}

// A double horizontal line: at least two lit rows, each across the whole cell
// so that neighbouring cells join.
TEST(Font, DoubleHorizontalLineSpansTheCell) {
  for (const Bitmap& b : kBitmaps) {
    SCOPED_TRACE(b.name);
    const std::uint8_t* g = b.glyph(0xCD);
    int lit = 0;
    for (int r = 0; r < b.rows; ++r) {
      if (g[r] == 0) continue;
      ++lit;
      EXPECT_EQ(g[r], 0xFF) << "row " << r;
    }
    EXPECT_GE(lit, 2);
  }
}

TEST(Font, FullBlockIsAllOnes) {
  for (const Bitmap& b : kBitmaps) {
    SCOPED_TRACE(b.name);
    const std::uint8_t* g = b.glyph(0xDB);
    for (int r = 0; r < b.rows; ++r) EXPECT_EQ(g[r], 0xFF) << "row " << r;
  }
}

TEST(Font, CapitalAndSmallLettersDiffer) {
  for (const Bitmap& b : kBitmaps) {
    SCOPED_TRACE(b.name);
    const std::uint8_t* upper = b.glyph('A');
    const std::uint8_t* lower = b.glyph('a');
    bool differ = false;
    for (int r = 0; r < b.rows; ++r) differ = differ || upper[r] != lower[r];
    EXPECT_TRUE(differ);
  }
}

TEST(Triplex, LettersHaveStrokesAndWidth) {
  for (char c : std::string("GRAFELIO")) {
    SCOPED_TRACE(std::string(1, c));
    const StrokeGlyph& g = triplexGlyph(static_cast<std::uint8_t>(c));
    EXPECT_GT(g.count, 0);
    EXPECT_NE(g.points, nullptr);
    EXPECT_GT(g.right, g.left);
  }
}

TEST(Font, ControlCodesAreBlank) {
  for (const Bitmap& b : kBitmaps)
    for (unsigned c : {0x00u, 0x01u, 0x0Du, 0x1Fu, 0x7Fu}) {
      SCOPED_TRACE(std::string(b.name) + " byte " + std::to_string(c));
      EXPECT_TRUE(blank(b.glyph(static_cast<std::uint8_t>(c)), b.rows));
    }
}

TEST(Triplex, SpaceHasWidthButNoStrokes) {
  const StrokeGlyph& space = triplexGlyph(' ');
  EXPECT_EQ(space.count, 0);
  EXPECT_GT(space.right, space.left);
}

TEST(Triplex, CharactersOutsidePrintableAsciiAreTheSpace) {
  for (unsigned c : {0u, 0x1Fu, 0x7Fu, 0x80u, 0xC9u, 0xFFu}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(&triplexGlyph(static_cast<std::uint8_t>(c)), &triplexGlyph(' '));
  }
}

// Every stroke ends with a pen-up point, the glyph's last point included, so
// a drawer never joins the last point of one glyph's stroke to the next.
TEST(Triplex, StrokesEndWithPenUp) {
  for (unsigned c = 0x21; c <= 0x7E; ++c) {
    SCOPED_TRACE(c);
    const StrokeGlyph& g = triplexGlyph(static_cast<std::uint8_t>(c));
    ASSERT_GT(g.count, 0);
    EXPECT_TRUE(g.points[g.count - 1].penUp);
  }
}

// Hershey's roman capitals stand on the baseline y = 9 and reach the cap line
// y = -12, inside their own left and right bounds; a decoding off by a
// character, or with y flipped, would move them.
TEST(Triplex, CapitalsSpanCapLineToBaselineWithinBounds) {
  for (char c : std::string("GRAFELIO")) {
    SCOPED_TRACE(std::string(1, c));
    const StrokeGlyph& g = triplexGlyph(static_cast<std::uint8_t>(c));
    int top = 127, bottom = -128;
    for (int k = 0; k < g.count; ++k) {
      top = std::min<int>(top, g.points[k].y);
      bottom = std::max<int>(bottom, g.points[k].y);
      EXPECT_GE(g.points[k].x, g.left);
      EXPECT_LE(g.points[k].x, g.right);
    }
    EXPECT_EQ(top, -12);
    EXPECT_EQ(bottom, 9);
  }
}

// Distinct letters are distinct glyphs, not one glyph repeated.
TEST(Triplex, DistinctLettersHaveDistinctStrokes) {
  const StrokeGlyph& i = triplexGlyph('I');
  const StrokeGlyph& o = triplexGlyph('O');
  bool differ = i.count != o.count;
  for (int k = 0; !differ && k < i.count; ++k)
    differ = i.points[k].x != o.points[k].x || i.points[k].y != o.points[k].y;
  EXPECT_TRUE(differ);
}

// The generator, run on small fonts written here, so that each rule of the
// glyph choice and each refusal of a bad input shows on its own.
namespace fontgen {

namespace fs = std::filesystem;

struct FixtureGlyph {
  std::vector<char32_t> codePoints;
  std::vector<std::uint8_t> rows;
  std::vector<char32_t> sequence = {};  // a combining sequence, to be skipped
};

// A row pattern unlike any other font's, code point's or row's.
std::vector<std::uint8_t> pattern(int font, char32_t cp, unsigned rows) {
  std::vector<std::uint8_t> r(rows);
  for (unsigned i = 0; i < rows; ++i)
    r[i] = static_cast<std::uint8_t>(font * 37 + cp * 7 + i * 3 + 1);
  return r;
}

void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string psf1(unsigned rows, const std::vector<FixtureGlyph>& glyphs) {
  std::string out = {'\x36', '\x04', '\x02', static_cast<char>(rows)};
  for (unsigned g = 0; g < 256; ++g)
    for (unsigned r = 0; r < rows; ++r)
      out += static_cast<char>(g < glyphs.size() ? glyphs[g].rows[r] : 0);
  auto u16 = [&](unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
  };
  for (unsigned g = 0; g < 256; ++g) {
    if (g < glyphs.size()) {
      for (char32_t cp : glyphs[g].codePoints) u16(cp);
      if (!glyphs[g].sequence.empty()) {
        u16(0xFFFE);
        for (char32_t cp : glyphs[g].sequence) u16(cp);
      }
    }
    u16(0xFFFF);
  }
  return out;
}

std::string utf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | cp >> 6);
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | cp >> 12);
    s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

std::string psf2(unsigned rows, const std::vector<FixtureGlyph>& glyphs, bool unicodeTable = true) {
  std::string out = "\x72\xB5\x4A\x86";
  auto u32 = [&](unsigned v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i) & 0xFF);
  };
  const unsigned count = static_cast<unsigned>(glyphs.size());
  for (unsigned v : {0u, 32u, unicodeTable ? 1u : 0u, count, rows, rows, 8u}) u32(v);
  for (const FixtureGlyph& g : glyphs) out.append(g.rows.begin(), g.rows.end());
  for (const FixtureGlyph& g : glyphs) {
    for (char32_t cp : g.codePoints) out += utf8(cp);
    if (!g.sequence.empty()) {
      out += '\xFE';
      for (char32_t cp : g.sequence) out += utf8(cp);
    }
    out += '\xFF';
  }
  return out;
}

// Glyph 0 is blank; then printable ASCII, then the extra characters.
std::vector<FixtureGlyph> asciiFont(int font, unsigned rows, std::vector<char32_t> extra) {
  std::vector<FixtureGlyph> glyphs = {{{0x20}, std::vector<std::uint8_t>(rows)}};
  for (char32_t c = 0x21; c <= 0x7E; ++c) glyphs.push_back({{c}, pattern(font, c, rows)});
  for (char32_t c : extra) glyphs.push_back({{c}, pattern(font, c, rows)});
  return glyphs;
}

// A triplex file with one record per ASCII 32..126: 'A' is a known shape,
// 'B' the same shape written over two physical lines.
std::string jhf(unsigned glyphCount = 95) {
  std::string out;
  for (unsigned i = 0; i < glyphCount; ++i) {
    char number[8];
    std::snprintf(number, sizeof number, "%5u", 3000 + i);
    if (i == 0)
      out += std::string(number) + "  1JZ\n";
    else if (i == 'B' - 32)
      out += std::string(number) + "  6JZRFRb\n RLQZQ\n";
    else
      out += std::string(number) + "  6JZRFRb RLQZQ\n";
  }
  return out;
}

struct Inputs {
  std::string primary8, primary16, fallback8, fallback16, triplex;
};

// primary8 is PSF1 and lacks 'ò' and '∞'; fallback8 (PSF2) has 'ò' and a
// different 'A', which must lose; only primary16 (PSF2) has '∞'.
Inputs goodInputs() {
  std::vector<FixtureGlyph> p8 = asciiFont(1, 8, {0x2554});
  p8[1].sequence = {0x41, 0x301};               // a sequence naming 'A' + accent on '!'
  p8.push_back({{0x41}, pattern(9, 0x41, 8)});  // a later duplicate of 'A'
  std::vector<FixtureGlyph> f8 = {{{0x41}, pattern(2, 0x41, 8)}, {{0xF2}, pattern(2, 0xF2, 8)}};
  std::vector<FixtureGlyph> f16 = {{{0xF2}, pattern(4, 0xF2, 16)}};
  return {psf1(8, p8), psf2(16, asciiFont(3, 16, {0x221E})), psf2(8, f8), psf1(16, f16), jhf()};
}

struct GeneratorRun {
  int exitCode;
  std::string output, errors;
  bool outputExists;
};

GeneratorRun runGenerator(const Inputs& in, const std::string& name) {
  const fs::path dir = fs::path(::testing::TempDir()) /
                       ("grafelio_fontgen_" + std::to_string(getpid()) + "_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string files[] = {"p8.psf", "p16.psf", "f8.psf", "f16.psf", "triplex.jhf"};
  const std::string* texts[] = {&in.primary8, &in.primary16, &in.fallback8, &in.fallback16,
                                &in.triplex};
  std::vector<std::string> argv = {
      (fs::path(GRAFELIO_BINARY).parent_path() / "grafelio_fontgen").string(),
      (dir / "out.cpp").string()};
  for (int i = 0; i < 5; ++i) {
    if (!texts[i]->empty()) writeBytes(dir / files[i], *texts[i]);  // empty: left missing
    argv.push_back((dir / files[i]).string());
  }
  const CommandOutcome outcome = runCommand(argv);
  GeneratorRun run{outcome.exitCode, readText(dir / "out.cpp"), outcome.err,
                   fs::exists(dir / "out.cpp")};
  fs::remove_all(dir);
  return run;
}

// The rows the generated source gives one byte in one table.
std::vector<unsigned> tableRow(const std::string& source, const std::string& table, unsigned byte) {
  std::size_t at = source.find("static const std::uint8_t " + table + "[");
  if (at == std::string::npos) return {};
  char tag[16];
  std::snprintf(tag, sizeof tag, "// 0x%02X\n", byte);
  at = source.find(tag, at);
  if (at == std::string::npos) return {};
  const std::size_t open = source.rfind('{', at);
  std::vector<unsigned> rows;
  std::istringstream in(source.substr(open + 1, source.find('}', open) - open - 1));
  for (std::string item; std::getline(in, item, ',');)
    rows.push_back(std::stoul(item, nullptr, 16));
  return rows;
}

std::vector<unsigned> expectedRows(const std::vector<std::uint8_t>& rows) {
  return std::vector<unsigned>(rows.begin(), rows.end());
}

TEST(FontGenerator, PicksGlyphsByUnicodeWithFallbacks) {
  const GeneratorRun run = runGenerator(goodInputs(), "good");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::vector<std::uint8_t> infinity = pattern(3, 0x221E, 16);
  std::vector<std::uint8_t> halvedInfinity(8);
  for (int r = 0; r < 8; ++r) halvedInfinity[r] = infinity[2 * r] | infinity[2 * r + 1];
  const struct {
    const char* table;
    unsigned byte;
    std::vector<std::uint8_t> rows;
  } cases[] = {
      {"kGlyphs8x8", 0x41, pattern(1, 0x41, 8)},           // primary first, first mapping wins
      {"kGlyphs8x8", 0x21, pattern(1, 0x21, 8)},           // a sequence does not add a mapping
      {"kGlyphs8x8", 0xC9, pattern(1, 0x2554, 8)},         // '╔' through the code page table
      {"kGlyphs8x8", 0x95, pattern(2, 0xF2, 8)},           // 'ò' from the fallback
      {"kGlyphs8x8", 0xEC, halvedInfinity},                // '∞' squeezed from 8x16
      {"kGlyphs8x8", 0x82, std::vector<std::uint8_t>(8)},  // 'é' nowhere: blank
      {"kGlyphs8x8", 0x01, std::vector<std::uint8_t>(8)},  // control code: blank
      {"kGlyphs8x16", 0x41, pattern(3, 0x41, 16)},
      {"kGlyphs8x16", 0x95, pattern(4, 0xF2, 16)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " byte " + std::to_string(c.byte));
    EXPECT_EQ(tableRow(run.output, c.table, c.byte), expectedRows(c.rows));
  }
  // Bytes left without a glyph are named on stderr, 'é' (0x82) among them.
  EXPECT_NE(run.errors.find("0x82"), std::string::npos) << run.errors;
}

TEST(FontGenerator, DecodesTriplexRecordsAcrossLines) {
  const GeneratorRun run = runGenerator(goodInputs(), "triplex");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // "JZRFRb RLQZQ": bounds -8..8, then (0,-12)-(0,16), pen up, (-6,-1)-(8,-1).
  EXPECT_NE(run.output.find("{0,-12,false},{0,16,true},{-6,-1,false},{8,-1,true},"),
            std::string::npos);
  for (const char* tag : {"// 0x41\n", "// 0x42\n"}) {
    SCOPED_TRACE(tag);
    const std::size_t at = run.output.find(tag, run.output.find("kTriplex["));
    ASSERT_NE(at, std::string::npos);
    const std::string line =
        run.output.substr(run.output.rfind('\n', at) + 1, at - run.output.rfind('\n', at) - 1);
    EXPECT_EQ(line.find("  {-8, 8, kTriplexPoints + "), 0u) << line;
    EXPECT_NE(line.find(", 4},"), std::string::npos) << line;
  }
  const std::size_t space = run.output.find("// 0x20\n", run.output.find("kTriplex["));
  ASSERT_NE(space, std::string::npos);
  EXPECT_NE(run.output.rfind("{-8, 8, kTriplexPoints + 0, 0},", space), std::string::npos);
}

TEST(FontGenerator, RefusesMissingOrMalformedInput) {
  const Inputs good = goodInputs();
  std::string truncatedGlyphs = good.primary8.substr(0, 1000);
  std::string truncatedTable = good.primary8.substr(0, good.primary8.size() - 3);
  std::string cutJhf = good.triplex.substr(0, good.triplex.size() - 5);
  std::string badCount = good.triplex;
  badCount.replace(good.triplex.find("  6JZ"), 3, " x6");
  std::string longRecord = good.triplex;
  longRecord.insert(good.triplex.find('\n', 20), "QQ");
  const struct {
    const char* name;
    std::string Inputs::*field;
    std::string value;
    const char* message;
  } cases[] = {
      {"missing", &Inputs::fallback16, "", "cannot open"},
      {"not_psf", &Inputs::primary8, "hello\n", "not a PSF font"},
      {"truncated_glyphs", &Inputs::primary8, truncatedGlyphs, "truncated"},
      {"truncated_table", &Inputs::primary8, truncatedTable, "truncated"},
      {"no_table", &Inputs::primary16, psf2(16, asciiFont(3, 16, {}), false), "Unicode table"},
      {"wrong_height", &Inputs::primary8, psf1(16, asciiFont(1, 16, {})), "expected 8"},
      {"jhf_cut", &Inputs::triplex, cutJhf, "ends before its vertices"},
      {"jhf_count", &Inputs::triplex, badCount, "bad vertex count"},
      {"jhf_long", &Inputs::triplex, longRecord, "more coordinates"},
      {"jhf_short", &Inputs::triplex, jhf(94), "expected 95"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Inputs in = good;
    in.*c.field = c.value;
    const GeneratorRun run = runGenerator(in, c.name);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    EXPECT_FALSE(run.outputExists);
  }
}

}  // namespace fontgen

}  // namespace
