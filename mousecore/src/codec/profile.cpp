/*
 * Converts a profile between the caller's ProfileData, the DeviceProfile with its data blocks, and
 * the image that the mouse keeps. Going out, convert_profile_data fills the device form and
 * serialize_profile lays it out as bytes. Coming back, deserialize_profile goes straight from the
 * image to the caller's form. Both directions use the same table of offsets, so a change to one
 * offset moves the writing and the reading together.
 */
#include "codec/profile.h"

#include "codec/performance.h"

namespace mousecore {
namespace {

// Where the image keeps what. Every other byte is 0.
constexpr size_t kNumberAt = 0;
constexpr size_t kPollingRateAt = 5;
constexpr size_t kSetting21At = 30;
constexpr size_t kSetting20At = 31;
constexpr size_t kSetting19At = 51;
constexpr size_t kSetting17At = 53;
// Entries are seven bytes long, so the second button starts at 62. Ten entries end before
// kEffectAt; an eleventh would run into it.
constexpr size_t kButtonsAt = 55;
constexpr size_t kEffectAt = 131;
constexpr size_t kLightingParametersAt = 176;

struct StagePlaces {
  size_t colour;
  size_t resolution;
};
// The stages lie in two groups of three, so their places cannot be computed from one start.
// Resolutions are five bytes apart though each uses four.
constexpr StagePlaces kStagesAt[MOUSE_STAGE_COUNT] = {{15, 36},   {20, 41},   {25, 46},
                                                      {201, 241}, {206, 246}, {211, 251}};

}  // namespace

// The effect is already the mouse's code, 0x10, which the caller knows as 1. The colours stay
// zero, and the buttons keep the initial values of ButtonRecord.
DeviceProfile default_profile() {
  return {.profile = 1,
          .polling_rate = 1000,
          .setting17 = 10,
          .setting19 = 0,
          .setting20 = 6,
          .setting21 = 2,
          .stages = {{{400, 400, 255, 255, 0},
                      {800, 800, 0, 128, 0},
                      {1600, 1600, 255, 0, 0},
                      {3200, 3200, 0, 255, 0},
                      {5000, 5000, 160, 32, 240},
                      {10000, 10000, 0, 255, 255}}},
          .lighting = {.effect = 0x10, .param43 = 1, .param44 = 100, .param45 = 60, .param46 = 7}};
}

void encode_all_buttons(DeviceProfile& profile, DataBlocks& blocks, AllButtonSettings settings) {
  for (size_t i = 0; i < MOUSE_BUTTON_COUNT; ++i) {
    // encode_button needs a zeroed block, and callers may pass blocks that were never initialised.
    blocks[i] = {};
    profile.buttons[i] = encode_button(settings[i], blocks[i]);
  }
}

void convert_profile_data(DeviceProfile& profile, DataBlocks& blocks, const ProfileData& data) {
  profile = {.profile = data.profile,
             .polling_rate = polling_rate_in_hz(data.polling_rate),
             .setting17 = data.setting17,
             .setting19 = data.setting19,
             .setting20 = data.setting20,
             .setting21 = data.setting21,
             .stages = std::to_array(data.stages),
             .lighting = lighting_effect_to_device(data.lighting)};
  // Must follow the assignment above, which resets all button records.
  encode_all_buttons(profile, blocks, data.buttons);
}

ProfileBlob serialize_profile(const DeviceProfile& profile) {
  ProfileBlob blob{};
  blob[kNumberAt] = low_byte(profile.profile);
  blob[kPollingRateAt] = polling_rate_code(profile.polling_rate);
  blob[kSetting17At] = profile.setting17;
  blob[kSetting19At] = low_byte(profile.setting19);
  blob[kSetting20At] = profile.setting20;
  blob[kSetting21At] = profile.setting21;
  for (size_t i = 0; i < MOUSE_STAGE_COUNT; ++i) {
    put_stage_colour(blob, kStagesAt[i].colour, profile.stages[i], i + 1);
    put_stage_resolution(blob, kStagesAt[i].resolution, profile.stages[i]);
  }
  for (size_t i = 0; i < MOUSE_BUTTON_COUNT; ++i) {
    put_button_entry(blob, kButtonsAt + i * kButtonEntrySize, profile.buttons[i]);
  }
  put_lighting(blob, kEffectAt, kLightingParametersAt, profile.lighting);
  return blob;
}

void deserialize_profile(const ProfileBlob& blob, ProfileData& data) {
  const uint8_t number = blob[kNumberAt];
  // A number other than 2 or 3 reads as profile 1.
  data.profile = number == 2 || number == 3 ? number : 1;
  data.polling_rate = blob[kPollingRateAt];  // Callers rely on getting the code, not Hz.
  data.setting17 = blob[kSetting17At];
  // Only a stored 1 counts as 1; 255, for instance, reads as 0.
  data.setting19 = blob[kSetting19At] == 1 ? 1 : 0;
  data.setting20 = blob[kSetting20At];
  data.setting21 = blob[kSetting21At];
  for (size_t i = 0; i < MOUSE_STAGE_COUNT; ++i) {
    get_stage_colour(blob, kStagesAt[i].colour, data.stages[i]);
    get_stage_resolution(blob, kStagesAt[i].resolution, data.stages[i]);
  }
  for (size_t i = 0; i < MOUSE_BUTTON_COUNT; ++i) {
    // The entry does not hold the button's number, so it comes from the position, counted from 1.
    data.buttons[i].button = static_cast<int32_t>(i + 1);
    get_button_entry(blob, kButtonsAt + i * kButtonEntrySize, data.buttons[i]);
  }
  get_lighting(blob, kEffectAt, kLightingParametersAt, data.lighting);
}

}  // namespace mousecore
