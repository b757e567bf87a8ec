// The binary interface of the public records, checked in every build.
#include <bit>
#include <cstddef>

#include "mousecore.h"

namespace {

constexpr size_t by_width(size_t in_64_bit, size_t in_32_bit) {
  return sizeof(void*) == 8 ? in_64_bit : in_32_bit;
}

static_assert(std::endian::native == std::endian::little);

static_assert(sizeof(DpiStage) == 8);
static_assert(offsetof(DpiStage, dpi_y) == 2);
static_assert(offsetof(DpiStage, red) == 4);
static_assert(offsetof(DpiStage, green) == 5);
static_assert(offsetof(DpiStage, blue) == 6);

static_assert(sizeof(PerformanceSettings) == 64);
static_assert(offsetof(PerformanceSettings, setting17) == 4);
static_assert(offsetof(PerformanceSettings, setting19) == 8);
static_assert(offsetof(PerformanceSettings, setting20) == 12);
static_assert(offsetof(PerformanceSettings, setting21) == 13);
static_assert(offsetof(PerformanceSettings, stages) == 14);

static_assert(sizeof(LightingSettings) == 47);
static_assert(offsetof(LightingSettings, colours) == 4);
static_assert(offsetof(LightingSettings, param43) == 43);
static_assert(offsetof(LightingSettings, param44) == 44);
static_assert(offsetof(LightingSettings, param45) == 45);
static_assert(offsetof(LightingSettings, param46) == 46);

static_assert(sizeof(MacroEntry) == 12);
static_assert(offsetof(MacroEntry, key) == 2);
static_assert(offsetof(MacroEntry, flag) == 4);
static_assert(offsetof(MacroEntry, delay) == 8);

static_assert(sizeof(ButtonSettings) == 908);
static_assert(offsetof(ButtonSettings, type) == 4);
static_assert(offsetof(ButtonSettings, op) == 8);
static_assert(offsetof(ButtonSettings, value) == 10);
static_assert(offsetof(ButtonSettings, macro_param) == 12);
static_assert(offsetof(ButtonSettings, macro_count) == 14);
static_assert(offsetof(ButtonSettings, param16) == 16);
static_assert(offsetof(ButtonSettings, macro_entries) == 20);

static_assert(sizeof(RunProgramRequest) == by_width(24, 16));
static_assert(offsetof(RunProgramRequest, button) == 4);
static_assert(offsetof(RunProgramRequest, data) == 8);
static_assert(offsetof(RunProgramRequest, length) == by_width(16, 12));

static_assert(sizeof(ProfileData) == 8288);
static_assert(offsetof(ProfileData, polling_rate) == 4);
static_assert(offsetof(ProfileData, setting17) == 8);
static_assert(offsetof(ProfileData, setting19) == 12);
static_assert(offsetof(ProfileData, setting20) == 16);
static_assert(offsetof(ProfileData, setting21) == 17);
static_assert(offsetof(ProfileData, stages) == 18);
static_assert(offsetof(ProfileData, lighting) == 68);
static_assert(offsetof(ProfileData, buttons) == 116);

static_assert(sizeof(HidDeviceInfo) == by_width(64, 36));
static_assert(offsetof(HidDeviceInfo, vendor_id) == by_width(8, 4));
static_assert(offsetof(HidDeviceInfo, product_id) == by_width(10, 6));
static_assert(offsetof(HidDeviceInfo, serial_number) == by_width(16, 8));
static_assert(offsetof(HidDeviceInfo, release_number) == by_width(24, 12));
static_assert(offsetof(HidDeviceInfo, manufacturer) == by_width(32, 16));
static_assert(offsetof(HidDeviceInfo, product) == by_width(40, 20));
static_assert(offsetof(HidDeviceInfo, usage_page) == by_width(48, 24));
static_assert(offsetof(HidDeviceInfo, usage) == by_width(50, 26));
static_assert(offsetof(HidDeviceInfo, interface_number) == by_width(52, 28));
static_assert(offsetof(HidDeviceInfo, next) == by_width(56, 32));

}  // namespace
