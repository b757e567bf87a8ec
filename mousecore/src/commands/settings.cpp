// Performance and lighting.
#include "codec/lighting.h"
#include "codec/performance.h"
#include "commands/command.h"

using namespace mousecore;

namespace {

constexpr bool is_switch(int32_t value) { return value == 0 || value == 1; }
constexpr bool is_response_time(uint8_t value) { return in_range(value, 2, 12) && value % 2 == 0; }

uint8_t set_value(int32_t profile, Setting setting, uint8_t value, milliseconds pause) {
  ShortReport request = short_request(Command::Performance, setting, profile);
  request[kValueByte] = value;
  return run_command(request, {.retry = kThreeAt50ms, .pause = pause});
}

uint8_t switch_led(Led state) {
  const CCriticalSectionAutoLock lock(library_lock());
  return run_command(short_request(Command::Led, state),
                     {.retry = kThreeAt50ms, .pause = 100ms, .test = ReplyTest::ReadAndStatus});
}

}  // namespace

uint8_t Set_polling_rate(int32_t profile, int32_t rate) {
  const CCriticalSectionAutoLock lock(library_lock());
  if (!is_profile(profile)) return MOUSE_BAD_ARGUMENT;
  return set_value(profile, Setting::PollingRate, polling_rate_code(rate), 50ms);
}

uint8_t Set_button_response_time(int32_t profile, uint8_t value) {
  const CCriticalSectionAutoLock lock(library_lock());
  if (!is_profile(profile) || !is_response_time(value)) return MOUSE_BAD_ARGUMENT;
  return set_value(profile, Setting::ResponseTime, value, 50ms);
}

uint8_t Set_lod(int32_t profile, int32_t value) {
  const CCriticalSectionAutoLock lock(library_lock());
  if (!is_profile(profile) || !is_switch(value)) return MOUSE_BAD_ARGUMENT;
  return set_value(profile, Setting::LiftOff, low_byte(value), 50ms);
}

uint8_t Set_angle_snapping(int32_t profile, int32_t value) {
  const CCriticalSectionAutoLock lock(library_lock());
  if (!is_profile(profile) || !is_switch(value)) return MOUSE_BAD_ARGUMENT;
  return set_value(profile, Setting::AngleSnapping, low_byte(value), 30ms);
}

uint8_t Set_dpi_settings() { return MOUSE_FAILED; }

uint8_t Set_performance_settings(int32_t profile, PerformanceSettings settings) {
  const CCriticalSectionAutoLock lock(library_lock());
  if (!is_profile(profile)) return MOUSE_BAD_ARGUMENT;
  LongReport reply;
  return run_command(performance_request(profile, settings), reply, {.retry = kThreeAt50ms, .pause = 50ms});
}

uint8_t Set_led_on() { return switch_led(Led::On); }

uint8_t Set_led_off() { return switch_led(Led::Off); }

uint8_t Update_lighting_settings(int32_t profile, const LightingSettings* lighting) {
  const CCriticalSectionAutoLock lock(library_lock());
  if (!is_profile(profile)) return MOUSE_BAD_ARGUMENT;
  return run_command(lighting_request(profile, *lighting), {.retry = kThreeAt50ms, .pause = 100ms});
}

uint8_t Update_lighting_settings_dont_save(int32_t profile, LightingSettings lighting) {
  const CCriticalSectionAutoLock lock(library_lock());
  if (!is_profile(profile)) return MOUSE_BAD_ARGUMENT;
  return run_command(unsaved_lighting_request(profile, lighting), {.retry = kThreeAt50ms, .pause = 10ms});
}
