// Build-time generator of build/generated/font_data.cpp: the 8x8 and 8x16
// glyphs of every code page 437 byte, picked from PSF console fonts through
// their Unicode tables, the Hershey triplex roman strokes, and the code page
// 437 to Unicode table as glibc's iconv knows it. Any missing or malformed
// input ends it with a message and a non-zero exit, so the build stops.
//
// Usage: grafelio_fontgen OUTPUT.cpp PRIMARY8.psf.gz PRIMARY16.psf.gz
//                         FALLBACK8.psf.gz FALLBACK16.psf.gz TRIPLEX.jhf
#include <iconv.h>
#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct GenError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A bitmap font, 8 pixels wide: one byte per row, bit 7 the leftmost pixel.
struct PsfFont {
  std::string name;
  unsigned height = 0;
  std::vector<std::vector<std::uint8_t>> glyphs;
  std::map<char32_t, unsigned> glyphOf;  // first glyph the Unicode table names
};

struct HersheyGlyph {
  int left = 0, right = 0;
  struct Point {
    int x, y;
    bool penUp;
  };
  std::vector<Point> points;
};

// gzread also reads files that are not compressed, so either form works.
std::vector<std::uint8_t> readGzFile(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) throw GenError(path + ": cannot open: " + std::strerror(errno));
  std::vector<std::uint8_t> data;
  std::uint8_t buffer[1 << 14];
  for (;;) {
    int n = gzread(file, buffer, sizeof buffer);
    if (n < 0) {
      int code = 0;
      std::string message = gzerror(file, &code);
      gzclose(file);
      throw GenError(path + ": read error: " + message);
    }
    if (n == 0) break;
    data.insert(data.end(), buffer, buffer + n);
  }
  gzclose(file);
  return data;
}

std::uint32_t le32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}

void addMapping(PsfFont& font, char32_t codePoint, unsigned glyph) {
  font.glyphOf.emplace(codePoint, glyph);  // keeps the first mapping
}

// psf1 -> 36 04 mode height glyphs{256|512 * height} { {u16} [FFFE {u16}] FFFF }
void parsePsf1(PsfFont& font, const std::vector<std::uint8_t>& d) {
  if (d.size() < 4) throw GenError(font.name + ": truncated PSF1 header");
  const unsigned mode = d[2];
  font.height = d[3];
  const unsigned count = (mode & 0x01) ? 512 : 256;
  if (!(mode & 0x06)) throw GenError(font.name + ": PSF1 font without a Unicode table");
  std::size_t at = 4;
  if (font.height == 0 || d.size() < at + std::size_t{count} * font.height)
    throw GenError(font.name + ": truncated PSF1 glyphs");
  for (unsigned g = 0; g < count; ++g, at += font.height)
    font.glyphs.emplace_back(d.begin() + at, d.begin() + at + font.height);
  for (unsigned g = 0; g < count; ++g) {
    bool inSequence = false;
    for (;;) {
      if (at + 2 > d.size()) throw GenError(font.name + ": truncated PSF1 Unicode table");
      const unsigned value = d[at] | d[at + 1] << 8;
      at += 2;
      if (value == 0xFFFF) break;
      // Sequences (a base character with combining marks) name no single
      // code point, so they are skipped.
      if (value == 0xFFFE)
        inSequence = true;
      else if (!inSequence)
        addMapping(font, value, g);
    }
  }
}

// Decodes one UTF-8 character of a PSF2 Unicode table.
char32_t decodeUtf8(const PsfFont& font, const std::vector<std::uint8_t>& d, std::size_t& at) {
  const std::uint8_t lead = d[at++];
  int extra = 0;
  char32_t cp = 0;
  if (lead < 0x80) return lead;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07;
  } else {
    throw GenError(font.name + ": bad UTF-8 in the Unicode table");
  }
  for (int i = 0; i < extra; ++i) {
    if (at >= d.size() || (d[at] & 0xC0) != 0x80)
      throw GenError(font.name + ": bad UTF-8 in the Unicode table");
    cp = cp << 6 | (d[at++] & 0x3F);
  }
  return cp;
}

// psf2 -> 72 B5 4A 86 version headersize flags count charsize height width
//         glyphs{count * charsize} { {utf8} [FE {utf8}] FF }
void parsePsf2(PsfFont& font, const std::vector<std::uint8_t>& d) {
  if (d.size() < 32) throw GenError(font.name + ": truncated PSF2 header");
  const std::uint32_t headerSize = le32(d, 8), flags = le32(d, 12), count = le32(d, 16),
                      charSize = le32(d, 20), height = le32(d, 24), width = le32(d, 28);
  if (width != 8) throw GenError(font.name + ": glyphs are not 8 pixels wide");
  if (!(flags & 1)) throw GenError(font.name + ": PSF2 font without a Unicode table");
  if (height == 0 || height > 64 || charSize != height || count == 0 || count > 65536 ||
      headerSize < 32 || d.size() < headerSize + std::size_t{count} * charSize)
    throw GenError(font.name + ": malformed PSF2 header or truncated glyphs");
  font.height = height;
  std::size_t at = headerSize;
  for (std::uint32_t g = 0; g < count; ++g, at += charSize)
    font.glyphs.emplace_back(d.begin() + at, d.begin() + at + height);
  for (std::uint32_t g = 0; g < count; ++g) {
    bool inSequence = false;
    for (;;) {
      if (at >= d.size()) throw GenError(font.name + ": truncated PSF2 Unicode table");
      if (d[at] == 0xFF) {
        ++at;
        break;
      }
      if (d[at] == 0xFE) {
        ++at;
        inSequence = true;
        continue;
      }
      const char32_t cp = decodeUtf8(font, d, at);
      if (!inSequence) addMapping(font, cp, g);
    }
  }
}

PsfFont loadPsf(const std::string& path, unsigned expectedHeight) {
  PsfFont font;
  font.name = path;
  const std::vector<std::uint8_t> d = readGzFile(path);
  if (d.size() >= 2 && d[0] == 0x36 && d[1] == 0x04)
    parsePsf1(font, d);
  else if (d.size() >= 4 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86)
    parsePsf2(font, d);
  else
    throw GenError(path + ": not a PSF font");
  if (font.height != expectedHeight)
    throw GenError(path + ": glyphs are " + std::to_string(font.height) + " rows, expected " +
                   std::to_string(expectedHeight));
  if (font.glyphOf.empty()) throw GenError(path + ": empty Unicode table");
  return font;
}

// The code point of each byte as glibc's iconv converts it. Control codes
// come back as themselves, not as the symbols a VGA screen shows for them.
std::vector<char32_t> cp437Table() {
  iconv_t cd = iconv_open("UTF-32LE", "CP437");
  if (cd == reinterpret_cast<iconv_t>(-1)) cd = iconv_open("UTF-32LE", "IBM437");
  if (cd == reinterpret_cast<iconv_t>(-1))
    throw GenError("iconv has no conversion from CP437 to UTF-32LE");
  std::vector<char32_t> table(256);
  for (unsigned b = 0; b < 256; ++b) {
    char in = static_cast<char>(b);
    unsigned char out[16];
    char* inPtr = &in;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1, outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
        inLeft != 0 || sizeof out - outLeft != 4) {
      iconv_close(cd);
      throw GenError("iconv cannot convert CP437 byte " + std::to_string(b));
    }
    table[b] = out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
  }
  iconv_close(cd);
  return table;
}

int hersheyValue(char c, const std::string& where) {
  if (c < ' ' || c > '~') throw GenError(where + ": bad coordinate character");
  return c - 'R';
}

// glyph -> number{5} vertices{3} left right { x y | " R" }   (vertices - 1 pairs)
// A record may go on over several physical lines; they are joined until it
// holds all its vertices.
std::vector<HersheyGlyph> loadJhf(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw GenError(path + ": cannot open: " + std::strerror(errno));
  std::vector<std::string> lines;
  std::string line;
  for (int c; (c = std::fgetc(file)) != EOF;) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += static_cast<char>(c);
    }
  }
  const bool readError = std::ferror(file);
  std::fclose(file);
  if (readError) throw GenError(path + ": read error");
  if (!line.empty()) lines.push_back(line);

  std::vector<HersheyGlyph> glyphs;
  for (std::size_t i = 0; i < lines.size();) {
    const std::string where = path + ":" + std::to_string(i + 1);
    std::string record = lines[i++];
    if (record.find_first_not_of(' ') == std::string::npos) continue;
    if (record.size() < 10) throw GenError(where + ": record too short");
    int vertices = 0;
    try {
      std::size_t used = 0;
      vertices = std::stoi(record.substr(5, 3), &used);
      if (record.substr(5, 3).find_first_not_of(' ', used) != std::string::npos) vertices = 0;
    } catch (const std::logic_error&) {
      vertices = 0;
    }
    if (vertices < 1) throw GenError(where + ": bad vertex count");
    const std::size_t needed = 8 + 2 * static_cast<std::size_t>(vertices);
    while (record.size() < needed && i < lines.size()) record += lines[i++];
    if (record.size() < needed) throw GenError(where + ": record ends before its vertices");
    if (record.find_first_not_of(' ', needed) != std::string::npos)
      throw GenError(where + ": more coordinates than its vertex count");

    HersheyGlyph glyph;
    glyph.left = hersheyValue(record[8], where);
    glyph.right = hersheyValue(record[9], where);
    for (std::size_t at = 10; at < needed; at += 2) {
      if (record[at] == ' ' && record[at + 1] == 'R') {
        if (!glyph.points.empty()) glyph.points.back().penUp = true;
        continue;
      }
      glyph.points.push_back(
          {hersheyValue(record[at], where), hersheyValue(record[at + 1], where), false});
    }
    if (!glyph.points.empty()) glyph.points.back().penUp = true;
    glyphs.push_back(std::move(glyph));
  }
  return glyphs;
}

const std::vector<std::uint8_t>* findGlyph(const PsfFont& font, char32_t cp) {
  auto it = font.glyphOf.find(cp);
  return it == font.glyphOf.end() ? nullptr : &font.glyphs[it->second];
}

std::string hexByte(unsigned v) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", v & 0xFF);
  return text;
}

// The 8x8 fonts lack a few characters (such as the infinity and the triple
// bar) that the 8x16 ones have: those are squeezed from the 8x16 glyph by
// merging each pair of rows.
std::vector<std::uint8_t> halved(const std::vector<std::uint8_t>& tall) {
  std::vector<std::uint8_t> rows(tall.size() / 2);
  for (std::size_t r = 0; r < rows.size(); ++r) rows[r] = tall[2 * r] | tall[2 * r + 1];
  return rows;
}

struct BitmapSources {
  const PsfFont& primary;
  const PsfFont& fallback;
  // Fonts twice as tall, halved for characters the two above lack.
  const PsfFont* tallPrimary = nullptr;
  const PsfFont* tallFallback = nullptr;
};

struct BitmapReport {
  std::vector<unsigned> missing, halved;
};

// One table of 256 glyphs of one size; reports the bytes left without a
// glyph and those halved from a taller one.
BitmapReport emitBitmaps(std::string& out, const char* name, unsigned height,
                         const std::vector<char32_t>& unicode, const BitmapSources& from) {
  BitmapReport report;
  out += "static const std::uint8_t " + std::string(name) + "[256][" + std::to_string(height) +
         "] = {\n";
  for (unsigned b = 0; b < 256; ++b) {
    const char32_t cp = unicode[b];
    const std::vector<std::uint8_t>* glyph = nullptr;
    std::vector<std::uint8_t> squeezed;
    // Control codes have no glyph of their own: their screen symbols would
    // need a hand-made table of their own, so they stay blank.
    if (cp >= 0x20 && cp != 0x7F) {
      glyph = findGlyph(from.primary, cp);
      if (!glyph) glyph = findGlyph(from.fallback, cp);
      const std::vector<std::uint8_t>* tall = nullptr;
      if (!glyph && from.tallPrimary) tall = findGlyph(*from.tallPrimary, cp);
      if (!glyph && !tall && from.tallFallback) tall = findGlyph(*from.tallFallback, cp);
      if (tall) {
        squeezed = halved(*tall);
        glyph = &squeezed;
        report.halved.push_back(b);
      }
      if (!glyph) report.missing.push_back(b);
    }
    out += "  {";
    for (unsigned row = 0; row < height; ++row) {
      out += hexByte(glyph ? (*glyph)[row] : 0);
      if (row + 1 < height) out += ",";
    }
    out += "},  // " + hexByte(b) + "\n";
  }
  out += "};\n\n";
  return report;
}

void emitTriplex(std::string& out, const std::vector<HersheyGlyph>& glyphs) {
  constexpr unsigned kFirst = 32, kLast = 126, kCount = kLast - kFirst + 1;
  if (glyphs.size() < kCount)
    throw GenError("the triplex font has " + std::to_string(glyphs.size()) + " glyphs, expected " +
                   std::to_string(kCount) + " for ASCII 32..126");
  out += "static const StrokePoint kTriplexPoints[] = {\n";
  std::size_t total = 0;
  for (unsigned i = 0; i < kCount; ++i) {
    if (glyphs[i].points.empty()) continue;
    out += "  ";
    for (const HersheyGlyph::Point& p : glyphs[i].points)
      out += "{" + std::to_string(p.x) + "," + std::to_string(p.y) + "," +
             (p.penUp ? "true" : "false") + "},";
    out += "\n";
    total += glyphs[i].points.size();
  }
  if (total == 0) out += "  {0, 0, true},\n";  // an array may not be empty
  out += "};\n\nstatic const StrokeGlyph kTriplex[" + std::to_string(kCount) + "] = {\n";
  std::size_t offset = 0;
  for (unsigned i = 0; i < kCount; ++i) {
    const HersheyGlyph& g = glyphs[i];
    if (g.points.size() > 65535) throw GenError("a triplex glyph has too many points");
    out += "  {" + std::to_string(g.left) + ", " + std::to_string(g.right) + ", kTriplexPoints + " +
           std::to_string(offset) + ", " + std::to_string(g.points.size()) + "},  // " +
           hexByte(kFirst + i) + "\n";
    offset += g.points.size();
  }
  out += "};\n\n";
}

void writeFile(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) throw GenError(temporary + ": cannot create: " + std::strerror(errno));
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) != 0 || !written) {
    std::remove(temporary.c_str());
    throw GenError(temporary + ": write error");
  }
  // Renaming last means a failed run never leaves a half-written source.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    throw GenError(path + ": cannot replace: " + std::strerror(errno));
  }
}

std::string missingList(const std::vector<unsigned>& bytes) {
  std::string text;
  for (unsigned b : bytes) text += " " + hexByte(b);
  return text;
}

void generate(char** argv) {
  const std::vector<char32_t> unicode = cp437Table();
  const PsfFont primary8 = loadPsf(argv[2], 8), primary16 = loadPsf(argv[3], 16);
  const PsfFont fallback8 = loadPsf(argv[4], 8), fallback16 = loadPsf(argv[5], 16);
  const std::vector<HersheyGlyph> triplex = loadJhf(argv[6]);

  std::string out =
      "// Generated by grafelio_fontgen from the console and Hershey fonts: do not edit.\n"
      "#include \"platform/font.h\"\n"
      "#include \"platform/font_data.h\"\n\n"
      "const char32_t kCp437ToUnicode[256] = {\n";
  for (unsigned b = 0; b < 256; ++b) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X,", static_cast<unsigned>(unicode[b]));
    out += (b % 8 == 0 ? "  " : " ") + std::string(text) + (b % 8 == 7 ? "\n" : "");
  }
  out += "};\n\n";
  const BitmapReport report8 =
      emitBitmaps(out, "kGlyphs8x8", 8, unicode, {primary8, fallback8, &primary16, &fallback16});
  const BitmapReport report16 =
      emitBitmaps(out, "kGlyphs8x16", 16, unicode, {primary16, fallback16});
  emitTriplex(out, triplex);
  out +=
      "const std::uint8_t* glyph8x8(std::uint8_t cp437) { return kGlyphs8x8[cp437]; }\n"
      "const std::uint8_t* glyph8x16(std::uint8_t cp437) { return kGlyphs8x16[cp437]; }\n"
      "const StrokeGlyph& triplexGlyph(std::uint8_t ch) {\n"
      "  return ch >= 32 && ch <= 126 ? kTriplex[ch - 32] : kTriplex[0];\n"
      "}\n";
  writeFile(argv[1], out);

  // A byte without a glyph still builds (it shows blank), but is worth seeing.
  if (!report8.halved.empty())
    std::printf("grafelio_fontgen: 8x8 glyphs halved from 8x16 for CP437%s\n",
                missingList(report8.halved).c_str());
  if (!report8.missing.empty())
    std::fprintf(stderr, "grafelio_fontgen: no 8x8 glyph for CP437%s\n",
                 missingList(report8.missing).c_str());
  if (!report16.missing.empty())
    std::fprintf(stderr, "grafelio_fontgen: no 8x16 glyph for CP437%s\n",
                 missingList(report16.missing).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr,
                 "usage: grafelio_fontgen OUTPUT.cpp PRIMARY8.psf.gz PRIMARY16.psf.gz "
                 "FALLBACK8.psf.gz FALLBACK16.psf.gz TRIPLEX.jhf\n");
    return 2;
  }
  try {
    generate(argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "grafelio_fontgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
