// Whole profiles: the caller's record, its device form, and the image that the mouse keeps.
#pragma once

#include "codec/button.h"
#include "codec/lighting.h"

namespace mousecore {

using ProfileBlob = Block;

// Block k belongs to button record k.
using DataBlocks = std::array<Block, MOUSE_BUTTON_COUNT>;

using AllButtonSettings = std::span<const ButtonSettings, MOUSE_BUTTON_COUNT>;

struct DeviceProfile {
  int32_t profile = 0;
  int32_t polling_rate = 0;  // In Hz.
  uint8_t setting17 = 0;
  int32_t setting19 = 0;
  uint8_t setting20 = 0;
  uint8_t setting21 = 0;
  std::array<DpiStage, MOUSE_STAGE_COUNT> stages{};
  DeviceLighting lighting{};
  std::array<ButtonRecord, MOUSE_BUTTON_COUNT> buttons{};
};

DeviceProfile default_profile();

// Fills the button records of `profile`, and all of `blocks`.
void encode_all_buttons(DeviceProfile& profile, DataBlocks& blocks, AllButtonSettings settings);

// Fills all of `profile` and of `blocks`.
void convert_profile_data(DeviceProfile& profile, DataBlocks& blocks, const ProfileData& data);

ProfileBlob serialize_profile(const DeviceProfile& profile);

// Leaves alone what the image does not hold: the macro steps and the padding of `data`.
void deserialize_profile(const ProfileBlob& blob, ProfileData& data);

}  // namespace mousecore
