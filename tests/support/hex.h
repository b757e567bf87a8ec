// Bytes written by hand, and printed so that a difference is easy to see.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <sstream>
#include <string>
#include <vector>

// "A1 0D @5 02" is A1 and 0D at bytes 0 and 1, and 02 at byte 5 (decimal). Every other byte is 0. An
// offset counts from the last "+", as in "+16 @5" for byte 21.
inline std::vector<uint8_t> hex(const std::string& text, size_t size) {
  std::vector<uint8_t> bytes(size);
  std::istringstream words(text);
  size_t base = 0;
  size_t at = 0;
  for (std::string word; words >> word;) {
    if (word[0] == '+') {
      at = base = std::stoul(word.substr(1));
    } else if (word[0] == '@') {
      at = base + std::stoul(word.substr(1));
    } else {
      bytes.at(at++) = static_cast<uint8_t>(std::stoul(word, nullptr, 16));
    }
  }
  return bytes;
}

// In the notation that hex() reads, without the zeros.
inline std::string to_hex(std::span<const uint8_t> bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == 0) continue;
    if (i > 0 && bytes[i - 1] == 0) text += "@" + std::to_string(i) + " ";
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02X ", bytes[i]);
    text += digits;
  }
  return text + "(" + std::to_string(bytes.size()) + " bytes)";
}

#define EXPECT_BYTES(bytes, text) EXPECT_EQ(to_hex(bytes), to_hex(hex(text, std::size(bytes))))

template <typename Record>
std::span<const uint8_t> bytes_of(const Record& record) {
  return {reinterpret_cast<const uint8_t*>(&record), sizeof record};
}
