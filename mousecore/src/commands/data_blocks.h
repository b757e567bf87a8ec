// The 1024 bytes that the mouse keeps for each button of each profile.
// Callers hold the library lock, so that no other command comes between an assignment and its block.
#pragma once

#include <optional>

#include "codec/profile.h"
#include "device/transport.h"

namespace mousecore {

// One try.
bool upload_data_block(int32_t profile, uint8_t button, const Block& block);

// Gives a macro's steps four tries. True at once for any other assignment.
bool upload_if_macro(int32_t profile, const ButtonRecord& record, const Block& block);

// Sends the profile's image as the payload of `request`, and then every macro, also after one has failed.
// True when all arrived.
bool upload_profile(int32_t profile, LongReport request, const ExchangeRules& rules,
                    const DeviceProfile& device_profile, const DataBlocks& blocks);

std::optional<Block> read_data_block(int32_t profile, uint8_t button);

}  // namespace mousecore
