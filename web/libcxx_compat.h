// What the program takes from C++20's library and emscripten 3.1.6's libc++
// (version 13) lacks: std::bit_cast and the shortest round-trip conversions
// of doubles to and from text. Forced into every file of the web build only;
// the desktop build uses its library's own. The conversions give the same
// text and the same value as the library's: the shortest decimal that reads
// back as the value (the nearest of them when there are two), by fmt's
// Dragonbox from Debian's headers, and the value nearest to the decimal.
#pragma once

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <version>

#define FMT_HEADER_ONLY
#include <fmt/format.h>

// The web build puts them in std; the test of this header (tests/web/
// compat_test.cpp) in a namespace of its own, beside the library's.
#ifndef GRAFELIO_COMPAT_NAMESPACE
#define GRAFELIO_COMPAT_NAMESPACE std
#endif

namespace GRAFELIO_COMPAT_NAMESPACE {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

inline std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format) {
  char text[48];
  int length = 0;
  if (value != value || value - value != 0) {
    length = std::snprintf(text, sizeof text, "%s%s", std::signbit(value) ? "-" : "",
                           value != value ? "nan" : "inf");
  } else if (value == 0) {
    length = std::snprintf(text, sizeof text, "%se+00", std::signbit(value) ? "-0" : "0");
  } else {
    // fmt's Dragonbox: the shortest decimal that reads back, the nearest of
    // them when there are two, as digits * 10^exponent.
    const auto decimal = fmt::detail::dragonbox::to_decimal(value < 0 ? -value : value);
    std::uint64_t digits = decimal.significand;
    int exponent = decimal.exponent;
    while (digits % 10 == 0) digits /= 10, ++exponent;
    char written[24];
    int count = 0;
    std::uint64_t rest = digits;
    do {
      written[count++] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest != 0);
    std::reverse(written, written + count);
    exponent += count - 1;
    char* p = text;
    if (value < 0) *p++ = '-';
    *p++ = written[0];
    if (count > 1) {
      *p++ = '.';
      std::memcpy(p, written + 1, static_cast<std::size_t>(count - 1));
      p += count - 1;
    }
    *p++ = 'e';
    *p++ = exponent < 0 ? '-' : '+';
    const int e = exponent < 0 ? -exponent : exponent;
    if (e >= 100) *p++ = static_cast<char>('0' + e / 100);
    *p++ = static_cast<char>('0' + e / 10 % 10);
    *p++ = static_cast<char>('0' + e % 10);
    length = static_cast<int>(p - text);
  }
  if (length > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, text, static_cast<std::size_t>(length));
  return {first + length, std::errc()};
}

// The plain form: the shortest decimal that reads back, written fixed or
// scientific, whichever is shorter (fixed on a tie).
inline std::to_chars_result to_chars(char* first, char* last, double value) {
  char text[48];
  const std::to_chars_result sci = GRAFELIO_COMPAT_NAMESPACE::to_chars(
      text, text + sizeof text, value, std::chars_format::scientific);
  std::string scientific(text, sci.ptr);
  std::string out = scientific;
  const std::size_t e = scientific.find('e');
  if (e != std::string::npos) {
    const bool negative = scientific[0] == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
      if (scientific[i] != '.') digits += scientific[i];
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    const int count = static_cast<int>(digits.size());
    std::string fixed;
    if (digits == "0") {
      fixed = "0";
    } else if (exponent >= count - 1) {
      // A whole number is written fixed with all its digits, as %.0f does.
      char whole[400];
      std::snprintf(whole, sizeof whole, "%.0f", negative ? -value : value);
      fixed = whole;
    } else if (exponent >= 0) {
      fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
              digits.substr(static_cast<std::size_t>(exponent + 1));
    } else {
      fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    if (negative) fixed = "-" + fixed;
    if (fixed.size() <= scientific.size()) out = fixed;
  }
  if (static_cast<std::ptrdiff_t>(out.size()) > last - first)
    return {last, std::errc::value_too_large};
  std::memcpy(first, out.data(), out.size());
  return {first + out.size(), std::errc()};
}

inline std::from_chars_result from_chars(const char* first, const char* last, double& value,
                                         std::chars_format = std::chars_format::general) {
  // The longest prefix of the general form: [-] digits [. digits] [e [+-] digits],
  // at least one digit before the exponent; no blank, no '+' in front.
  const char* p = first;
  if (p < last && *p == '-') ++p;
  const auto startsWith = [&](const char* word) {
    const std::size_t n = std::strlen(word);
    if (static_cast<std::size_t>(last - p) < n) return false;
    for (std::size_t i = 0; i < n; ++i)
      if ((p[i] | 0x20) != word[i]) return false;
    return true;
  };
  if (startsWith("inf") || startsWith("nan")) {
    const bool infinite = startsWith("inf");
    const bool negative = *first == '-';
    p += startsWith("infinity") ? 8 : 3;
    value = infinite ? HUGE_VAL : NAN;
    if (negative) value = -value;
    return {p, std::errc()};
  }
  const char* digitsStart = p;
  while (p < last && *p >= '0' && *p <= '9') ++p;
  bool anyDigit = p > digitsStart;
  if (p < last && *p == '.') {
    const char* fraction = ++p;
    while (p < last && *p >= '0' && *p <= '9') ++p;
    anyDigit = anyDigit || p > fraction;
  }
  if (!anyDigit) return {first, std::errc::invalid_argument};
  if (p < last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q < last && (*q == '+' || *q == '-')) ++q;
    const char* exponentDigits = q;
    while (q < last && *q >= '0' && *q <= '9') ++q;
    if (q > exponentDigits) p = q;
  }
  char text[512];
  const std::size_t length = static_cast<std::size_t>(p - first);
  if (length >= sizeof text) return {first, std::errc::invalid_argument};
  std::memcpy(text, first, length);
  text[length] = '\0';
  errno = 0;
  const double converted = std::strtod(text, nullptr);
  // Beyond the range, not merely below the normal numbers.
  if (errno == ERANGE && (converted == 0 || converted - converted != 0))
    return {p, std::errc::result_out_of_range};
  value = converted;
  return {p, std::errc()};
}

}  // namespace GRAFELIO_COMPAT_NAMESPACE
