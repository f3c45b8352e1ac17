// Key codes as the keyboard layer delivers them: ordinary keys as their code
// page 437 character, extended keys as 0 followed by their scan code.
#pragma once

#include <cstdint>

// An extended key takes two entries in the queue, this 0 and then a scan code, so a reader that
// gets 0 must read once more to know the key.
inline constexpr std::uint8_t kKeyExtended = 0;
inline constexpr std::uint8_t kKeyBackspace = 8;
inline constexpr std::uint8_t kKeyTab = 9;
inline constexpr std::uint8_t kKeyEnter = 13;
inline constexpr std::uint8_t kKeyEsc = 27;

// These have their meaning only after kKeyExtended. Alone they are ordinary characters: 0x3B is
// also ';' and 72 is also 'H'.
inline constexpr std::uint8_t kScanF1 = 0x3B;
inline constexpr std::uint8_t kScanF2 = 0x3C;
inline constexpr std::uint8_t kScanF3 = 0x3D;
inline constexpr std::uint8_t kScanF4 = 0x3E;
inline constexpr std::uint8_t kScanF5 = 0x3F;
inline constexpr std::uint8_t kScanF6 = 0x40;
inline constexpr std::uint8_t kScanF7 = 0x41;
inline constexpr std::uint8_t kScanF8 = 0x42;
inline constexpr std::uint8_t kScanF9 = 0x43;
inline constexpr std::uint8_t kScanF10 = 0x44;
inline constexpr std::uint8_t kScanHome = 0x47;
// 72, 75, 77 and 80 are 0x48, 0x4B, 0x4D and 0x50, in one series with their hexadecimal
// neighbours.
inline constexpr std::uint8_t kScanUp = 72;
inline constexpr std::uint8_t kScanPgUp = 0x49;
inline constexpr std::uint8_t kScanLeft = 75;
inline constexpr std::uint8_t kScanRight = 77;
inline constexpr std::uint8_t kScanEnd = 0x4F;
inline constexpr std::uint8_t kScanDown = 80;
inline constexpr std::uint8_t kScanPgDn = 0x51;
inline constexpr std::uint8_t kScanIns = 0x52;
inline constexpr std::uint8_t kScanDel = 0x53;
