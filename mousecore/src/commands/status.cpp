// Opening and closing the connection, the mouse's state, and the versions.
#include "codec/version.h"
#include "commands/command.h"
#include "device/identity.h"

using namespace mousecore;

namespace {

constexpr uint16_t kLibraryVersion = 46;

// One reply carries both versions.
constexpr size_t kFirmwareVersionByte = 16;
constexpr size_t kBootloaderVersionByte = 18;

uint8_t read_version(size_t byte, uint16_t* version, const ExchangeRules& rules) {
  const CCriticalSectionAutoLock lock(library_lock());
  ShortReport reply;
  const uint8_t status = run_command(short_request(Command::Version), reply, rules);
  if (status == MOUSE_OK) *version = version_from_word(get_u16(reply, byte));
  return status;
}

}  // namespace

int32_t Open_qd_device() {
  const CCriticalSectionAutoLock lock(library_lock());
  return open_config_interface(kNormalProductId) ? 1 : 0;
}

int32_t Open_qdbl_device() {
  const CCriticalSectionAutoLock lock(library_lock());
  return open_config_interface(kBootloaderProductId) ? 1 : 0;
}

int32_t Open_qdCompliant_device() {
  const CCriticalSectionAutoLock lock(library_lock());
  return open_compliant_interface() ? 1 : 0;
}

// mousecore.def exports this as Close_qdbl_device too.
int32_t Close_qd_device() {
  const CCriticalSectionAutoLock lock(library_lock());
  close_config_interface();
  return 1;
}

uint8_t Get_device_status(uint16_t* state) {
  const CCriticalSectionAutoLock lock(library_lock());
  const bool present = ensure_config_open();
  *state = present ? MOUSE_STATE_PRESENT : MOUSE_STATE_ABSENT;
  return status_of(present);
}

int32_t Get_dll_version(uint16_t* version) {
  const CCriticalSectionAutoLock lock(library_lock());
  *version = kLibraryVersion;
  return 1;
}

uint8_t Get_fw_version(uint16_t* version) {
  return read_version(kFirmwareVersionByte, version,
                      {.retry = kThreeAt50ms, .pause = 50ms, .pause_after = PauseAfter::AnySend});
}

uint8_t Get_bl_version(uint16_t* version) {
  return read_version(kBootloaderVersionByte, version,
                      {.retry = kFourAt10ms, .pause = 30ms, .pause_after = PauseAfter::AnySend});
}
