// Little-endian fields and byte sums.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <span>

#include "mousecore.h"

namespace mousecore {

using Bytes = std::span<uint8_t>;
using ConstBytes = std::span<const uint8_t>;

// The unit of everything large that the mouse takes: a profile, a button's data, a piece of firmware.
using Block = std::array<uint8_t, MOUSE_BLOCK_SIZE>;

// Keeps the value modulo 256, so an int32_t passed in loses its upper 24 bits without notice:
// 0x1F4 gives 0xF4.
constexpr uint8_t low_byte(uint32_t value) { return static_cast<uint8_t>(value); }
constexpr uint8_t high_byte(uint16_t value) { return static_cast<uint8_t>(value >> 8); }
constexpr uint16_t make_word(uint8_t low, uint8_t high) { return static_cast<uint16_t>(low | high << 8); }

constexpr uint16_t get_u16(ConstBytes bytes, size_t at) { return make_word(bytes[at], bytes[at + 1]); }
// The top byte is promoted to int before the shift, so 0xFF << 16 still fits and the result has no
// sign to spread.
constexpr uint32_t get_u24(ConstBytes bytes, size_t at) { return get_u16(bytes, at) | bytes[at + 2] << 16; }

// Takes 32 bits but stores only the low 16, low byte first: 0x12345 becomes 45 23. put_u32 relies
// on this for its lower half, as does a byte sum that outgrows its field.
constexpr void put_u16(Bytes bytes, size_t at, uint32_t value) {
  bytes[at] = low_byte(value);
  bytes[at + 1] = low_byte(value >> 8);
}

constexpr void put_u24(Bytes bytes, size_t at, uint32_t value) {
  put_u16(bytes, at, value);
  bytes[at + 2] = low_byte(value >> 16);
}

constexpr void put_u32(Bytes bytes, size_t at, uint32_t value) {
  put_u16(bytes, at, value);
  put_u16(bytes, at + 2, value >> 16);
}

// The source must fit between `at` and the end of `bytes`, since subspan does not check the range.
constexpr void put_bytes(Bytes bytes, size_t at, ConstBytes source) {
  std::ranges::copy(source, bytes.subspan(at, source.size()).begin());
}

// The 0U start makes the running total 32 bits wide.
constexpr uint32_t byte_sum(ConstBytes bytes) { return std::accumulate(bytes.begin(), bytes.end(), 0U); }

}  // namespace mousecore
