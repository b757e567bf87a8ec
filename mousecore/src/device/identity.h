// How the mouse shows itself on the bus. The MOUSE_... values come from cmake/identity.cmake.
#pragma once

#include <cstdint>

namespace mousecore {

constexpr uint16_t kVendorId = MOUSE_VENDOR_ID;
constexpr uint16_t kNormalProductId = MOUSE_PRODUCT_ID;
constexpr uint16_t kBootloaderProductId = MOUSE_BOOTLOADER_PRODUCT_ID;

// Goes with every request to start the bootloader.
constexpr uint8_t kBootloaderGuard[] = {MOUSE_BOOTLOADER_GUARD};
static_assert(sizeof kBootloaderGuard == 3);

// A top-level HID collection.
struct Collection {
  uint16_t usage_page;
  uint16_t usage;

  bool operator==(const Collection&) const = default;
};

constexpr Collection kConfigCollection{0xFF01, 2};
constexpr Collection kEventCollection{0xFF02, 1};

}  // namespace mousecore
