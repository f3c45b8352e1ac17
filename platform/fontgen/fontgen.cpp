// Placeholder generator: writes blank fonts until the real one lands.
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  FILE* out = std::fopen(argv[1], "w");
  if (!out) return 1;
  std::fputs(
      "#include \"platform/font.h\"\n"
      "static const std::uint8_t blank[16] = {};\n"
      "static const StrokeGlyph none = {0, 0, nullptr, 0};\n"
      "const std::uint8_t* glyph8x8(std::uint8_t) { return blank; }\n"
      "const std::uint8_t* glyph8x16(std::uint8_t) { return blank; }\n"
      "const StrokeGlyph& triplexGlyph(std::uint8_t) { return none; }\n",
      out);
  std::fclose(out);
  return 0;
}
