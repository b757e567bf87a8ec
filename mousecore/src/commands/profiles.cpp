// Managing the on-board profiles, and moving whole ones.
#include "codec/profile.h"
#include "commands/command.h"
#include "commands/data_blocks.h"

using namespace mousecore;

namespace {

constexpr int32_t kLastSyncProfile = 6;
constexpr int32_t kMaxProfileCount = 5;

constexpr ExchangeRules kManagement{.retry = kThreeAt50ms, .pause = 50ms, .test = ReplyTest::ReadAndStatus};
constexpr ExchangeRules kSelection{.retry = kThreeAt50ms, .pause = 100ms, .test = ReplyTest::ReadAndStatus};
constexpr ExchangeRules kCounting{
    .retry = kThreeAt50ms, .pause = 50ms, .second_pause = 10ms, .test = ReplyTest::ReadAndStatus};
constexpr ExchangeRules kWholeProfile{.retry = kThreeAt30ms,
                                      .pause = 80ms,
                                      .pause_after = PauseAfter::AnySend,
                                      .test = ReplyTest::ReadAndStatus};

uint8_t manage_profile(ProfileAction action, int32_t profile, const ExchangeRules& rules = kManagement) {
  const CCriticalSectionAutoLock lock(library_lock());
  if (!is_profile(profile)) return MOUSE_BAD_ARGUMENT;
  return run_command(short_request(Command::Profile, action, profile), rules);
}

uint8_t query_byte(ProfileAction action, uint8_t* value, const ExchangeRules& rules) {
  const CCriticalSectionAutoLock lock(library_lock());
  ShortReport reply;
  const uint8_t status = run_command(short_request(Command::Profile, action), reply, rules);
  if (status == MOUSE_OK) *value = reply[kPayloadByte];
  return status;
}

bool is_run_binding(const ButtonSettings& button) {
  return button.type == MOUSE_ASSIGN_APPLICATION &&
         (button.op == MOUSE_OP_RUN_PROGRAM || button.op == MOUSE_OP_RUN_BROWSER);
}

bool read_run_binding(int32_t profile, const ButtonSettings& button, Bytes blocks) {
  const std::optional<Block> block = read_data_block(profile, low_byte(button.button));
  if (!block) return false;
  const size_t slot = button.button - 1;
  put_bytes(blocks, slot * MOUSE_BLOCK_SIZE, *block);
  put_u16(blocks, MOUSE_BLOCK_VALUES_OFFSET + slot * sizeof button.value, button.value);
  return true;
}

bool read_macro(int32_t profile, ButtonSettings& button) {
  button.param16 = button.op;
  button.macro_param = low_byte(button.value);
  const std::optional<Block> block = read_data_block(profile, low_byte(button.button));
  if (block) decode_macro(*block, button);
  return block.has_value();
}

bool read_button_data(int32_t profile, ButtonSettings& button, uint8_t* blocks) {
  if (button.type == MOUSE_ASSIGN_MACRO) return read_macro(profile, button);
  if (blocks && is_run_binding(button)) {
    return read_run_binding(profile, button, {blocks, MOUSE_BLOCK_BUFFER_SIZE});
  }
  return true;
}

}  // namespace

uint8_t Get_current_profile_id(uint8_t* current) {
  return query_byte(ProfileAction::GetCurrent, current, kManagement);
}

uint8_t Get_number_of_profiles_in_mouse(uint8_t* count) {
  return status_of(query_byte(ProfileAction::Count, count, kCounting) == MOUSE_OK &&
                   in_range(*count, 1, kMaxProfileCount));
}

uint8_t Set_current_profile_id(int32_t profile) {
  return manage_profile(ProfileAction::SetCurrent, profile, kSelection);
}

uint8_t Add_profile(int32_t profile) { return manage_profile(ProfileAction::Add, profile); }

uint8_t Delete_profile(int32_t profile) { return manage_profile(ProfileAction::Delete, profile); }

uint8_t Reset_profile_default(int32_t profile) { return manage_profile(ProfileAction::Reset, profile); }

uint8_t Sync_profile(int32_t profile) {
  const CCriticalSectionAutoLock lock(library_lock());
  if (!in_range(profile, 1, kLastSyncProfile)) return MOUSE_BAD_ARGUMENT;
  return run_command(short_request(Command::Profile, ProfileAction::Sync, profile), kManagement);
}

uint8_t Copy_profile_data(int32_t first, int32_t second) {
  const CCriticalSectionAutoLock lock(library_lock());
  if (!is_profile(first) || !is_profile(second)) return MOUSE_BAD_ARGUMENT;
  ShortReport request = short_request(Command::Profile, ProfileAction::Copy, first);
  request[kValueByte] = low_byte(second);
  return run_command(request, kManagement);
}

uint8_t Reset_factory_default() {
  const CCriticalSectionAutoLock lock(library_lock());
  return run_command(short_request(Command::FactoryReset), kManagement);
}

uint8_t Read_profile_data(int32_t profile, ProfileData* data) {
  const CCriticalSectionAutoLock lock(library_lock());
  if (!is_profile(profile)) return MOUSE_BAD_ARGUMENT;
  LongReport reply;
  const uint8_t status =
      run_command(short_request(Command::Profile, ProfileAction::Read, profile), reply, kWholeProfile);
  if (status == MOUSE_OK) deserialize_profile(payload_of(reply), *data);
  return status;
}

uint8_t Read_profile_data_path(int32_t profile, ProfileData* data, uint8_t* blocks) {
  const CCriticalSectionAutoLock lock(library_lock());
  const uint8_t status = Read_profile_data(profile, data);
  if (status != MOUSE_OK) return status;
  bool all_read = true;
  for (ButtonSettings& button : std::span(data->buttons).first<kMainButtonCount>()) {
    if (!read_button_data(profile, button, blocks)) all_read = false;
  }
  return status_of(all_read);
}

uint8_t Write_profile_data(int32_t profile, const ProfileData* data) {
  const CCriticalSectionAutoLock lock(library_lock());
  if (!is_profile(profile) || !std::ranges::all_of(data->buttons, is_encodable)) return MOUSE_BAD_ARGUMENT;

  DeviceProfile device_profile;
  DataBlocks blocks;
  convert_profile_data(device_profile, blocks, *data);
  const LongReport request = long_request(Command::Profile, ProfileAction::Write, profile);
  return status_of(upload_profile(profile, request, kWholeProfile, device_profile, blocks));
}
