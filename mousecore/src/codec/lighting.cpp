/*
 * Translates lighting between the caller's settings and the mouse's codes, and places it in
 * requests and profile images. Settings first become a DeviceLighting, which put_lighting writes
 * as two separate runs of bytes; get_lighting reads the same places back into the caller's form.
 * Only lighting_request limits param43, and the unsaved request skips the translation altogether.
 */
#include "codec/lighting.h"

#include <cstring>

#include "codec/table.h"

namespace mousecore {
namespace {

constexpr CodePair kEffects[] = {{0, 0x00}, {1, 0x10}, {2, 0x15}, {4, 0x06},  {5, 0x04},
                                 {6, 0x01}, {7, 0x11}, {9, 0x02}, {15, 0x0F}, {19, 0x13}};
// The two fallbacks are not a pair. A caller's effect 3 has no row, goes out as 0x01 and reads
// back as 6, while an unknown device code reads back as 2.
constexpr uint8_t kFallbackDeviceEffect = 0x01;
constexpr int32_t kFallbackHostEffect = 2;

// The places of the parameters within their run of bytes. Byte 1 is always 0.
constexpr size_t kParam44 = 0;
constexpr size_t kParam45 = 2;
constexpr size_t kParam46 = 3;
constexpr size_t kParam43 = 4;

// Tests the mouse's code, so the effect must already be translated. Caller's effect 1 is 0x10
// here: a param43 of 0 becomes 1, and 9 becomes 7.
uint8_t clamped_param43(const DeviceLighting& lighting) {
  switch (lighting.effect) {
    case 0x10: return std::clamp<uint8_t>(lighting.param43, 1, 7);
    case 0x13: return std::clamp<uint8_t>(lighting.param43, 1, 2);
    default: return lighting.param43;
  }
}

}  // namespace

DeviceLighting lighting_effect_to_device(const LightingSettings& settings) {
  DeviceLighting lighting{
      .effect = low_byte(to_device(kEffects, settings.effect).value_or(kFallbackDeviceEffect)),
      .param43 = settings.param43,
      .param44 = settings.param44,
      .param45 = settings.param45,
      .param46 = settings.param46};
  // Both arrays have the same size, because DeviceLighting takes its size from
  // LightingSettings::colours.
  std::memcpy(lighting.colours.data(), settings.colours, sizeof settings.colours);
  return lighting;
}

int32_t lighting_effect_from_device(uint8_t code) {
  return to_host(kEffects, code).value_or(kFallbackHostEffect);
}

// Does not write byte 1 of the parameters, so the buffer must be zero there beforehand.
void put_lighting(Bytes bytes, size_t effect_at, size_t parameters_at, const DeviceLighting& lighting) {
  bytes[effect_at] = lighting.effect;
  put_bytes(bytes, effect_at + 1, lighting.colours);
  bytes[parameters_at + kParam43] = lighting.param43;
  bytes[parameters_at + kParam44] = lighting.param44;
  bytes[parameters_at + kParam45] = lighting.param45;
  bytes[parameters_at + kParam46] = lighting.param46;
}

void get_lighting(ConstBytes bytes, size_t effect_at, size_t parameters_at, LightingSettings& settings) {
  settings.effect = lighting_effect_from_device(bytes[effect_at]);
  std::memcpy(settings.colours, &bytes[effect_at + 1], sizeof settings.colours);
  settings.param43 = bytes[parameters_at + kParam43];
  settings.param44 = bytes[parameters_at + kParam44];
  settings.param45 = bytes[parameters_at + kParam45];
  settings.param46 = bytes[parameters_at + kParam46];
}

ShortReport lighting_request(int32_t profile, const LightingSettings& settings) {
  DeviceLighting lighting = lighting_effect_to_device(settings);
  lighting.param43 = clamped_param43(lighting);
  ShortReport request = short_request(Command::Lighting, 0, profile);
  // The effect is at 16 and its colours follow from 17. The parameters land at 56 (param44), 58,
  // 59 and 60 (param43).
  put_lighting(request, 16, 56, lighting);
  return request;
}

ShortReport unsaved_lighting_request(int32_t profile, const LightingSettings& settings) {
  ShortReport request = short_request(Command::UnsavedLighting, 0, profile);
  request[16] = low_byte(settings.effect);  // This command takes the caller's code, untranslated.
  // Eight colours, three bytes apart, fill bytes 17 to 40, just short of param44 at 41. This
  // request carries neither param43 nor param46.
  for (size_t i = 0; i < 8; ++i) put_bytes(request, 17 + 3 * i, settings.colours[i]);
  request[41] = settings.param44;
  request[43] = settings.param45;
  return request;
}

}  // namespace mousecore
