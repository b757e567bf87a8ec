// Lighting, in the caller's form and in the mouse's.
#pragma once

#include "codec/report.h"

namespace mousecore {

struct DeviceLighting {
  uint8_t effect = 0;
  std::array<uint8_t, sizeof(LightingSettings::colours)> colours{};
  uint8_t param43 = 0;
  uint8_t param44 = 0;
  uint8_t param45 = 0;
  uint8_t param46 = 0;
};

DeviceLighting lighting_effect_to_device(const LightingSettings& settings);
int32_t lighting_effect_from_device(uint8_t code);

// The effect with its colours, and the parameters, are two runs of bytes in requests and profiles alike.
void put_lighting(Bytes bytes, size_t effect_at, size_t parameters_at, const DeviceLighting& lighting);
void get_lighting(ConstBytes bytes, size_t effect_at, size_t parameters_at, LightingSettings& settings);

ShortReport lighting_request(int32_t profile, const LightingSettings& settings);
ShortReport unsaved_lighting_request(int32_t profile, const LightingSettings& settings);

}  // namespace mousecore
