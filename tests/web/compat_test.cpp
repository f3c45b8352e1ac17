// The web build's stand-ins for the double conversions its C++ library
// lacks (web/libcxx_compat.h), against this library's own std::to_chars and
// std::from_chars: the same text and the same value, for random doubles of
// every magnitude, the neighbours of every power of two (where the shortest
// decimal is not the nearest one) and texts that are not numbers or only
// begin with one.
#define GRAFELIO_COMPAT_NAMESPACE compat
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "web/libcxx_compat.h"

namespace {

std::string scientific(double value, bool ours) {
  char text[64];
  const auto result =
      ours ? compat::to_chars(text, text + sizeof text, value, std::chars_format::scientific)
           : std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
  EXPECT_EQ(result.ec, std::errc());
  return std::string(text, result.ptr);
}

void expectSameReading(const std::string& text) {
  double theirs = -7, ours = -7;
  const auto a = std::from_chars(text.data(), text.data() + text.size(), theirs);
  const auto b = compat::from_chars(text.data(), text.data() + text.size(), ours);
  EXPECT_EQ(b.ec, a.ec) << "'" << text << "'";
  EXPECT_EQ(b.ptr - text.data(), a.ptr - text.data()) << "'" << text << "'";
  if (!std::isnan(theirs)) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(ours), std::bit_cast<std::uint64_t>(theirs))
        << "'" << text << "'";
  }
}

std::string plain(double value, bool ours) {
  char text[400];
  const auto result = ours ? compat::to_chars(text, text + sizeof text, value)
                           : std::to_chars(text, text + sizeof text, value);
  EXPECT_EQ(result.ec, std::errc());
  return std::string(text, result.ptr);
}

void expectSame(double value) {
  const std::string text = scientific(value, false);
  ASSERT_EQ(scientific(value, true), text) << value;
  ASSERT_EQ(plain(value, true), plain(value, false)) << value;
  expectSameReading(text);
}

TEST(LibcxxCompat, RandomDoublesOfEveryMagnitude) {
  std::mt19937_64 random(20261224);
  std::uniform_real_distribution<double> view(-1000, 1000);
  for (int i = 0; i < 50000; ++i) {
    const double bits = std::bit_cast<double>(random());
    if (std::isfinite(bits)) expectSame(bits);
    const double x = view(random);
    expectSame(x);
    expectSame(std::round(x * 100) / 100);  // two decimals, as typed
  }
}

TEST(LibcxxCompat, PowersOfTwoAndTheirNeighbours) {
  for (int k = -1074; k < 1024; ++k) {
    const double power = std::ldexp(1.0, k);
    expectSame(power);
    expectSame(std::nextafter(power, 0.0));
    if (k < 1023) expectSame(std::nextafter(power, 2 * power));
  }
  expectSame(0.0);
  expectSame(-0.0);
}

TEST(LibcxxCompat, TextsThatAreNoNumberOrBeginWithOne) {
  for (const char* text :
       {"1.5",    " 1.5",     "+1",      "-2.5E3",    "1e",      "1e+",   "1E-",  ".5",    "5.",
        ".",      "-",        "-.5e-3x", "abc",       "",        "1E64",  "2E38", "1E-39", "1e400",
        "1e-400", "4.9e-324", "inf",     "-Infinity", "12.34.5", "0x1p3", "007"})
    expectSameReading(text);
}

}  // namespace
