// Stub: replaced by the real conversion.
#include "platform/cp437.h"
std::string toCp437(std::string_view s) { return std::string(s); }
std::string cp437ToUtf8(std::string_view s) { return std::string(s); }
char32_t cp437ToUnicode(std::uint8_t c) { return c; }
int unicodeToCp437(char32_t c) { return c < 128 ? static_cast<int>(c) : -1; }
