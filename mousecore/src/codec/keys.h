// Windows virtual-key codes and HID keyboard usages. A value that is not a known key passes unchanged.
#pragma once

#include <cstdint>

namespace mousecore {

uint16_t vk_to_hid_usage(uint16_t code);
uint16_t hid_usage_to_vk(uint16_t usage);

}  // namespace mousecore
