// Button assignments.
#include "codec/profile.h"
#include "commands/command.h"
#include "commands/data_blocks.h"

using namespace mousecore;

namespace {

constexpr ExchangeRules kAllButtons{.retry = kFourAt10ms,
                                    .pause = 50ms,
                                    .pause_after = PauseAfter::AnySend,
                                    .busy_step = 10ms,
                                    .test = ReplyTest::ReadAndStatus};

// The entry leaves out the button's number, so that travels separately in the value byte.
bool send_button_record(int32_t profile, const ButtonRecord& record, milliseconds pause) {
  ShortReport request = short_request(Command::Button, Buttons::One, profile);
  request[kValueByte] = record.button;
  put_button_entry(request, kPayloadByte, record);
  return run_command(request, {.retry = kThreeAt50ms, .pause = pause}) == MOUSE_OK;
}

uint8_t set_run_binding(const RunProgramRequest& request, Function function, milliseconds pause) {
  const CCriticalSectionAutoLock lock(library_lock());
  // The length limit keeps the copy into the block below within bounds. A length equal to the
  // block size is allowed.
  if (!is_profile(request.profile) || request.length > MOUSE_BLOCK_SIZE) return MOUSE_BAD_ARGUMENT;
  if (!ensure_config_open()) return MOUSE_FAILED;
  // Tested only once the mouse is open: button 7 gives MOUSE_FAILED without a mouse, but
  // MOUSE_BAD_ARGUMENT with one.
  if (!in_range(request.button, 1, kMainButtonCount)) return MOUSE_BAD_ARGUMENT;

  // The subcode and flag are set to 0 explicitly, as their initial values belong to a mouse
  // button. param1 carries the length of the data in the block.
  const ButtonRecord record{.button = low_byte(request.button),
                            .function = function,
                            .subcode = 0,
                            .flag = 0,
                            .param1 = request.length};
  Block block{};
  put_bytes(block, 0, {static_cast<const uint8_t*>(request.data), request.length});
  // The block is sent only if the record went through, so a failure in between leaves the new
  // record without its data.
  return status_of(send_button_record(request.profile, record, pause) &&
                   upload_data_block(request.profile, record.button, block));
}

}  // namespace

uint8_t Set_button_settings(int32_t profile, const ButtonSettings* settings) {
  const CCriticalSectionAutoLock lock(library_lock());
  if (!is_profile(profile) || !is_encodable(*settings)) return MOUSE_BAD_ARGUMENT;
  Block block{};
  const ButtonRecord record = encode_button(*settings, block);
  // For anything but a macro the second step succeeds without sending.
  return status_of(send_button_record(profile, record, 50ms) && upload_if_macro(profile, record, block));
}

uint8_t Set_all_button_settings(int32_t profile, const ButtonSettings* settings) {
  const CCriticalSectionAutoLock lock(library_lock());
  // `settings` must point to MOUSE_BUTTON_COUNT entries. One that cannot be encoded rejects the
  // whole call before anything is sent.
  const AllButtonSettings buttons(settings, MOUSE_BUTTON_COUNT);
  if (!is_profile(profile) || !std::ranges::all_of(buttons, is_encodable)) return MOUSE_BAD_ARGUMENT;

  // The request carries a whole profile image, so everything besides the buttons is filled with
  // defaults.
  DeviceProfile device_profile = default_profile();
  DataBlocks blocks;
  encode_all_buttons(device_profile, blocks, buttons);
  const LongReport request = long_request(Command::Button, Buttons::All, profile);
  return status_of(upload_profile(profile, request, kAllButtons, device_profile, blocks));
}

uint8_t Set_button_run_program(const RunProgramRequest* request) {
  return set_run_binding(*request, Function::RunProgram, 50ms);
}

uint8_t Set_button_run_browser(const RunProgramRequest* request) {
  return set_run_binding(*request, Function::RunBrowser, 80ms);
}
