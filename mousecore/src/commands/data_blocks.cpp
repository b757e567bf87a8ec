/*
 * Sends and reads the data blocks that go with buttons, and uploads a whole profile image followed
 * by its macros. The image goes first, and no block is sent if it fails.
 */
#include "commands/data_blocks.h"

#include "commands/command.h"

namespace mousecore {
namespace {

constexpr size_t kSumByte = 7;

}  // namespace

bool upload_data_block(int32_t profile, uint8_t button, const Block& block) {
  // Callers such as Set_button_settings already hold this lock, so the same thread must be able to
  // take it twice.
  const CCriticalSectionAutoLock lock(library_lock());
  LongReport request = long_request(Command::WriteDataBlock, button, profile);
  put_summed_payload(request, block, kSumByte);
  // Calls exchange directly, without opening the mouse, so an earlier command must have done that.
  return exchange(request, {.retry = kThreeAt30ms, .pause = 100ms, .pause_after = PauseAfter::AnySend});
}

bool upload_if_macro(int32_t profile, const ButtonRecord& record, const Block& block) {
  if (record.function != Function::Macro) return true;
  const auto upload = [&] { return upload_data_block(profile, record.button, block); };
  // No pause follows the fourth try.
  return keep_trying({.tries = 3, .pause = 0ms, .growth = 50ms}, upload) || upload();
}

bool upload_profile(int32_t profile, LongReport request, const ExchangeRules& rules,
                    const DeviceProfile& device_profile, const DataBlocks& blocks) {
  put_bytes(request, kPayloadByte, serialize_profile(device_profile));
  if (run_command(request, rules) != MOUSE_OK) return false;
  bool all_arrived = true;
  for (size_t i = 0; i < MOUSE_BUTTON_COUNT; ++i) {
    // A failed block does not stop the later ones; it only makes the final answer false.
    if (!upload_if_macro(profile, device_profile.buttons[i], blocks[i])) all_arrived = false;
  }
  return all_arrived;
}

std::optional<Block> read_data_block(int32_t profile, uint8_t button) {
  LongReport reply;
  const uint8_t status =
      run_command(short_request(Command::ReadDataBlock, button, profile), reply,
                  {.retry = kThreeAt30ms, .pause = 10ms, .pause_after = PauseAfter::AnySend});
  // The reply starts uninitialised, so it is read only after success.
  if (status != MOUSE_OK) return std::nullopt;
  return payload_of(reply);
}

}  // namespace mousecore
