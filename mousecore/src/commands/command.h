// What all commands share. Each takes the library lock first, then tests its arguments, then runs.
#pragma once

#include "device/connection.h"
#include "device/lock.h"
#include "device/transport.h"

namespace mousecore {

constexpr bool in_range(int32_t value, int32_t first, int32_t last) {
  return value >= first && value <= last;
}
constexpr bool is_profile(int32_t profile) { return in_range(profile, 1, 3); }

// Only the first six buttons can have a run binding, and only their data blocks are read back.
constexpr int32_t kMainButtonCount = 6;

constexpr uint8_t status_of(bool succeeded) { return succeeded ? MOUSE_OK : MOUSE_FAILED; }

// Finds the mouse if need be, makes the exchange and answers the status byte.
inline uint8_t run_command(ConstBytes request, Bytes reply, const ExchangeRules& rules) {
  return status_of(ensure_config_open() && exchange(request, reply, rules));
}

inline uint8_t run_command(ConstBytes request, const ExchangeRules& rules) {
  return status_of(ensure_config_open() && exchange(request, rules));
}

}  // namespace mousecore
