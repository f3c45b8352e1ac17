#include "expr/number_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "expr/characters.h"

namespace {

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
constexpr std::uint64_t kElevenDigitsLow = 10000000000ULL;       // 1E10
constexpr std::uint64_t kElevenDigitsHigh = 100000000000ULL;     // 1E11
constexpr int kMaxExponentDigitsValue = 10000;                   // saturation while reading
constexpr std::uint64_t kMantissaLimit = 100000000000000000ULL;  // 1E17: one more digit fits
constexpr std::uint64_t kExactMantissa = 1ULL << 53;

}  // namespace

ShortestDecimal shortestDecimal(double magnitude) {
  char text[40];
  const auto result =
      std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
  ShortestDecimal decimal{};
  const char* p = text;
  for (; p < result.ptr && *p != 'e'; ++p)
    if (*p != '.') decimal.digits[decimal.count++] = *p;
  int exponent = 0;
  for (const char* q = p + 2; q < result.ptr; ++q) exponent = exponent * 10 + (*q - '0');
  decimal.exponent = p[1] == '-' ? -exponent : exponent;
  return decimal;
}

namespace {

// The first keep digits of the decimal, rounded half away from zero, as an
// integer; keep is at most 18.
std::uint64_t roundedDigits(const ShortestDecimal& decimal, int keep) {
  std::uint64_t value = 0;
  for (int i = 0; i < keep; ++i)
    value =
        value * 10 + static_cast<std::uint64_t>(i < decimal.count ? decimal.digits[i] - '0' : 0);
  if (keep >= 0 && keep < decimal.count && decimal.digits[keep] >= '5') ++value;
  return value;
}

// The scaled value is exact to a few units in its last place, and so is the
// shortest decimal of the value. Unless it lies that close to a half, the
// rounding of the scaled value is the rounding of the shortest decimal.
// scaled is below 1E15.
bool clearOfAHalf(double scaled) {
  const double fraction = scaled - static_cast<double>(static_cast<std::int64_t>(scaled));
  return std::fabs(fraction - 0.5) > scaled * 0x1p-46;
}

void writeFiveDigits(char* out, std::uint32_t value) {
  const std::uint32_t high = value / 1000;
  const std::uint32_t low = value % 1000;
  out[0] = static_cast<char>('0' + high / 10);
  out[1] = static_cast<char>('0' + high % 10);
  out[2] = static_cast<char>('0' + low / 100);
  std::memcpy(out + 3, kDigitPairs + 2 * (low % 100), 2);
}

// Writes the decimal digits of value, most significant first, and returns
// their number (at least one).
int writeDigits(char* out, std::uint64_t value) {
  char reversed[20];
  int count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
  return count;
}

// A number text of 16 to 32 characters, as the plotter's are, goes as two
// overlapping blocks of 16, which compilers copy without a call.
void copyText(char* to, std::string_view text) {
  const std::size_t n = text.size();
  if (n >= 16 && n <= 32) {
    std::memcpy(to, text.data(), 16);
    std::memcpy(to + n - 16, text.data() + n - 16, 16);
  } else {
    std::memcpy(to, text.data(), n);
  }
}

void padInFront(std::string& out, int width, std::size_t length) {
  out.clear();
  if (width > 0 && static_cast<std::size_t>(width) > length)
    out.append(static_cast<std::size_t>(width) - length, ' ');
}

bool writeNonFinite(std::string& out, double value, int width) {
  if (std::isfinite(value)) return false;
  const std::string_view text = std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF";
  padInFront(out, width, text.size());
  out += text;
  return true;
}

// The digits of the decimal rounded half away to the given decimals, in
// units of 10^-decimals, without leading zeros (but at least one digit).
std::string fixedDigits(const ShortestDecimal& decimal, int decimals) {
  // The digits worth 10^-decimals or more.
  const int keep = decimal.exponent + decimals + 1;
  if (keep <= 0) return keep == 0 && decimal.digits[0] >= '5' ? "1" : "0";
  std::string digits(decimal.digits, static_cast<std::size_t>(std::min(keep, decimal.count)));
  if (keep > decimal.count) digits.append(static_cast<std::size_t>(keep - decimal.count), '0');
  if (keep < decimal.count && decimal.digits[keep] >= '5') {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(digits.begin(), '1');
    } else {
      ++digits[i - 1];
    }
  }
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

}  // namespace

void scientificDigits(double magnitude, std::uint64_t& digits, int& exponent) {
  // log10(2) times the binary exponent is the decimal one or one below it
  // (78913 / 2^18 is log10(2) closely enough for every exponent of a double).
  const int binaryExponent =
      static_cast<int>((std::bit_cast<std::uint64_t>(magnitude) >> 52) & 0x7ff) - 1023;
  int estimate = (binaryExponent * 78913) >> 18;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int shift = 10 - estimate;
    if (std::abs(shift) > kLargestExactPowerOfTen) break;
    // One operation with an exact power of ten, so one rounding error.
    const double scaled = timesPowerOfTen(magnitude, shift);
    if (scaled >= 1e11) {
      ++estimate;
      continue;
    }
    if (scaled < 1e10) {
      --estimate;
      continue;
    }
    if (!clearOfAHalf(scaled)) break;
    // Below 2^52 adding a half is exact, so this is rounding half away.
    digits = static_cast<std::uint64_t>(static_cast<std::int64_t>(scaled + 0.5));
    exponent = estimate;
    if (digits == kElevenDigitsHigh) {
      digits = kElevenDigitsLow;
      ++exponent;
    }
    return;
  }
  const ShortestDecimal decimal = shortestDecimal(magnitude);
  digits = roundedDigits(decimal, 11);
  exponent = decimal.exponent;
  if (digits == kElevenDigitsHigh) {
    digits = kElevenDigitsLow;
    ++exponent;
  }
}

void formatRealInto(std::string& out, double value, int width) {
  if (writeNonFinite(out, value, width)) return;
  std::uint64_t digits = 0;  // eleven digits, the first one not 0 unless the value is 0
  int exponent = 0;
  if (value != 0) scientificDigits(std::fabs(value), digits, exponent);
  int magnitude = std::abs(exponent);
  const std::size_t length = magnitude >= 100 ? 18 : 17;
  const std::size_t blanks = width > 0 && static_cast<std::size_t>(width) > length
                                 ? static_cast<std::size_t>(width) - length
                                 : 0;
  out.resize(blanks + length);
  char* p = out.data();
  for (std::size_t i = 0; i < blanks; ++i) *p++ = ' ';
  *p++ = value < 0 ? '-' : ' ';
  *p++ = static_cast<char>('0' + digits / kElevenDigitsLow);
  *p++ = '.';
  // The ten decimals as two halves of five, written independently.
  const std::uint64_t decimals = digits % kElevenDigitsLow;
  writeFiveDigits(p, static_cast<std::uint32_t>(decimals / 100000));
  writeFiveDigits(p + 5, static_cast<std::uint32_t>(decimals % 100000));
  p += 10;
  *p++ = 'E';
  *p++ = exponent < 0 ? '-' : '+';
  if (magnitude >= 100) {
    *p++ = static_cast<char>('0' + magnitude / 100);
    magnitude %= 100;
  }
  p[0] = kDigitPairs[2 * magnitude];
  p[1] = kDigitPairs[2 * magnitude + 1];
}

namespace {

// The fixed form's digits of a magnitude, when they come quickly: the value in
// units of 10^-decimals, rounded, below 1E15 and not so close to a half that
// the shortest decimal could round otherwise. False: the fixed form finds
// them from the shortest decimal instead.
bool fixedUnits(double magnitude, int decimals, std::uint64_t& units) {
  if (decimals < 0 || decimals > kLargestExactPowerOfTen) return false;
  const double scaled = timesPowerOfTen(magnitude, decimals);
  if (!(scaled < 1e15) || !clearOfAHalf(scaled)) return false;
  // Below 2^52 adding a half is exact, so this is rounding half away.
  units = static_cast<std::uint64_t>(static_cast<std::int64_t>(scaled + 0.5));
  return true;
}

}  // namespace

void formatRealInto(std::string& out, double value, int width, int decimals) {
  if (writeNonFinite(out, value, width)) return;
  if (decimals < 0) decimals = 0;
  // The magnitude in units of 10^-decimals, rounded, as decimal digits.
  const double magnitude = std::fabs(value);
  char fastDigits[24];
  std::string slowDigits;
  std::string_view digits;
  if (std::uint64_t units = 0; fixedUnits(magnitude, decimals, units)) {
    digits = std::string_view(fastDigits, static_cast<std::size_t>(writeDigits(fastDigits, units)));
  } else {
    slowDigits = fixedDigits(shortestDecimal(magnitude), decimals);
    digits = slowDigits;
  }
  const std::size_t count = digits.size();
  const std::size_t places = static_cast<std::size_t>(decimals);
  const std::size_t leadingZeros = count <= places ? places + 1 - count : 0;
  const bool negative = value < 0;  // -0.0 is not below 0
  const std::size_t length = (negative ? 1 : 0) + leadingZeros + count + (places > 0 ? 1 : 0);
  padInFront(out, width, length);
  out.reserve(out.size() + length);
  if (negative) out += '-';
  out.append(leadingZeros, '0');
  out += digits;
  if (places > 0) out.insert(out.size() - places, 1, '.');
}

std::string formatReal(double value, int width) {
  std::string text;
  formatRealInto(text, value, width);
  return text;
}

std::string formatReal(double value, int width, int decimals) {
  std::string text;
  formatRealInto(text, value, width, decimals);
  return text;
}

void substituteXInto(std::string& out, std::string_view text, std::string_view numberText) {
  if (!numberText.empty() && numberText.front() == ' ') numberText.remove_prefix(1);
  // Two signs in a row would make the evaluator stop at the second one, so a
  // negative number goes in as a group: "-X", "2*-X" and "X^-X" stay valid.
  const bool group = !numberText.empty() && numberText.front() == '-';
  const std::size_t count = static_cast<std::size_t>(std::count(text.begin(), text.end(), 'X'));
  const std::size_t inserted = numberText.size() + (group ? 2 : 0);
  out.resize(text.size() - count + count * inserted);
  char* p = out.data();
  for (const char ch : text) {
    if (ch != 'X') {
      *p++ = ch;
      continue;
    }
    if (group) *p++ = '(';
    copyText(p, numberText);
    p += numberText.size();
    if (group) *p++ = ')';
  }
}

std::string substituteX(std::string_view text, std::string_view numberText) {
  std::string result;
  substituteXInto(result, text, numberText);
  return result;
}

bool numberTokenValue(std::string_view token, double& value) {
  value = 0;
  const std::size_t n = token.size();
  std::size_t i = 0;
  // The digits as an integer while they fit, and the power of ten it is worth.
  std::uint64_t mantissa = 0;
  int scale = 0;
  bool inexact = false;
  std::size_t mantissaDigits = 0;
  const auto takeDigit = [&](char ch, bool afterPoint) {
    ++mantissaDigits;
    if (mantissa < kMantissaLimit) {
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(ch - '0');
      if (afterPoint) --scale;
    } else {
      inexact = true;
    }
  };
  while (i < n && isDigit(token[i])) takeDigit(token[i++], false);
  if (i < n && token[i] == '.') {
    ++i;
    while (i < n && isDigit(token[i])) takeDigit(token[i++], true);
  }
  if (mantissaDigits == 0) return false;
  int exponent = 0;
  if (i < n && (token[i] == 'E' || token[i] == 'e')) {
    ++i;
    bool negative = false;
    if (i < n && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
    const std::size_t first = i;
    while (i < n && isDigit(token[i])) {
      if (exponent < kMaxExponentDigitsValue) exponent = exponent * 10 + (token[i] - '0');
      ++i;
    }
    if (i == first) return false;
    if (negative) exponent = -exponent;
  }
  if (i != n || exponent < -63 || exponent > 63) return false;
  double converted = 0;
  scale += exponent;
  if (!inexact && mantissa <= kExactMantissa && std::abs(scale) <= kLargestExactPowerOfTen) {
    // An exact integer and one operation with an exact power of ten: the
    // result is correctly rounded, as the library's would be.
    const double digits = static_cast<double>(static_cast<std::int64_t>(mantissa));
    converted = timesPowerOfTen(digits, scale);
  } else {
    const auto result = std::from_chars(token.data(), token.data() + n, converted);
    if (result.ec != std::errc() || result.ptr != token.data() + n) return false;
  }
  if (converted != 0 && (converted < kRealMin || converted > kRealMax)) return false;
  value = converted;
  return true;
}

bool readNumberToken(std::string_view text, std::size_t first, std::size_t& end, double& value) {
  const auto digitOrPoint = [&](std::size_t i) {
    return i < text.size() && isDigitOrPoint(text[i]);
  };
  std::size_t i = first;
  while (digitOrPoint(i)) ++i;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    i += 2;  // past the E and the exponent's sign, whatever that is
    while (digitOrPoint(i)) ++i;
  }
  end = i < text.size() ? i : text.size();
  const std::string_view token = text.substr(first, end - first);
  if (numberTokenValue(token, value)) return true;
  return first == 0 && token.front() == '.' && numberTokenValue("0" + std::string(token), value);
}

bool textToReal(std::string_view text, double& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  double magnitude = 0;
  if (!numberTokenValue(text.substr(i), magnitude)) {
    value = 0;
    return false;
  }
  value = negative && magnitude != 0 ? -magnitude : magnitude;
  return true;
}

double roundHalfAway(double value) {
  return std::round(value);
}
