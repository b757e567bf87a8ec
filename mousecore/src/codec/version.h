#pragma once

#include <cstdint>

namespace mousecore {

// Reads the hexadecimal digits of `word` as a decimal number, up to the first letter: 0x0123 gives 123,
// and 0x01A2 gives 1.
constexpr uint16_t version_from_word(uint16_t word) {
  int version = 0;
  for (int shift = 12; shift >= 0; shift -= 4) {
    const int digit = word >> shift & 0xF;
    if (digit > 9) break;
    version = version * 10 + digit;
  }
  return static_cast<uint16_t>(version);
}

}  // namespace mousecore
