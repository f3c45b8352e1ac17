// Conversions between UTF-8 and code page 437 over the table the font
// generator derived from iconv at build time.
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/font_data.h"

namespace {

using ReverseEntry = std::pair<char32_t, std::uint8_t>;

// Sorted by code point once, so a lookup is a binary search over 256 entries.
const std::array<ReverseEntry, 256>& reverseTable() {
  static const std::array<ReverseEntry, 256> table = [] {
    std::array<ReverseEntry, 256> t{};
    for (unsigned b = 0; b < 256; ++b) t[b] = {kCp437ToUnicode[b], static_cast<std::uint8_t>(b)};
    // Ties keep the lowest byte, so a code point that two bytes share always
    // converts the same way.
    std::sort(t.begin(), t.end());
    return t;
  }();
  return table;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

long decodeUtf8(std::string_view s, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(s[at++]);
  if (lead < 0x80) return lead;
  // Continuation bytes, payload bits of the lead byte, and the smallest code
  // point that needs this length (anything below is an overlong form).
  int extra = 0;
  char32_t cp = 0, least = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, least = 0x10000;
  } else {
    return -1;
  }
  std::size_t next = at;
  for (int i = 0; i < extra; ++i, ++next) {
    if (next >= s.size() || (static_cast<unsigned char>(s[next]) & 0xC0) != 0x80) return -1;
    cp = cp << 6 | (static_cast<unsigned char>(s[next]) & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  at = next;
  return static_cast<long>(cp);
}

char32_t cp437ToUnicode(std::uint8_t ch) {
  return kCp437ToUnicode[ch];
}

int unicodeToCp437(char32_t codePoint) {
  const auto& table = reverseTable();
  auto it = std::lower_bound(table.begin(), table.end(), ReverseEntry{codePoint, 0});
  return it != table.end() && it->first == codePoint ? it->second : -1;
}

std::string toCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    if (static_cast<unsigned char>(utf8[at]) < 0x80) {
      out += utf8[at++];
      continue;
    }
    const long cp = decodeUtf8(utf8, at);
    const int byte = cp < 0 ? -1 : unicodeToCp437(static_cast<char32_t>(cp));
    out += byte < 0 ? '?' : static_cast<char>(byte);
  }
  return out;
}

std::string cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 2);
  for (char c : cp437) appendUtf8(out, cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}
