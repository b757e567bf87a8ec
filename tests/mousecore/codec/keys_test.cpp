#include "codec/keys.h"

#include <gtest/gtest.h>

#include <map>

using namespace mousecore;

namespace {

// The virtual-key codes in the order of the HID keyboard page; 0 is a usage that the mouse has no key for.
std::map<uint16_t, uint16_t> codes_by_usage() {
  const std::map<uint16_t, std::vector<uint16_t>> runs = {
      {0x04, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R',
              'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '1', '2', '3', '4', '5', '6', '7', '8', '9', '0'}},
      {0x28, {13, 27, 8, 9, 32, 189, 187, 219, 221, 220, 0, 186, 222, 192, 188, 190, 191, 20}},
      {0x3A, {112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123}},
      {0x46, {44, 145, 19, 45, 36, 33, 46, 35, 34, 39, 37, 40, 38}},
      {0x53, {144, 111, 106, 109, 107, 0, 97, 98, 99, 100, 101, 102, 103, 104, 105, 96, 110, 0, 93}},
      {0x80, {175, 174}},
      {0xE0, {162, 160, 164, 91, 163, 161, 165, 92}}};
  std::map<uint16_t, uint16_t> codes;
  for (const auto& [first, run] : runs) {
    for (size_t i = 0; i < run.size(); ++i) {
      if (run[i] != 0) codes[first + i] = run[i];
    }
  }
  return codes;
}

TEST(Keys, KnownKeysTranslateAndEveryOtherValuePasses) {
  const auto codes = codes_by_usage();
  ASSERT_EQ(codes.size(), 105U);
  std::map<uint16_t, uint16_t> usages = {{3, 0x48}};  // Break goes out as Pause.
  for (const auto& [usage, code] : codes) usages[code] = usage;

  for (uint32_t value = 0; value <= 0xFFFF; ++value) {
    ASSERT_EQ(hid_usage_to_vk(value), codes.contains(value) ? codes.at(value) : value) << "usage " << value;
    ASSERT_EQ(vk_to_hid_usage(value), usages.contains(value) ? usages.at(value) : value) << "code " << value;
  }
}

}  // namespace
