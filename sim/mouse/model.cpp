/*
 * Plays a mouse that is driven by feature reports: set_feature() runs a request against memory and
 * leaves a reply, which get_feature() then hands out. Byte 1 of a request is the command, byte 5
 * names a profile where one is needed, and longer data starts at byte 16. The mode decides which
 * commands are known. A restart is first only noted, becomes due once a reply has been read, and
 * is settled by power_on(), which drops the reply and any half-received firmware but leaves memory
 * alone.
 */
#include "mouse/model.h"

#include <algorithm>
#include <numeric>

namespace sim {
namespace {

using Request = std::span<const uint8_t>;

constexpr uint8_t kDone = 1;
constexpr uint8_t kRefused = 2;
constexpr size_t kPayload = 16;

// Reads the lowest byte first: 34 12 with width 2 gives 0x1234.
uint32_t number_at(Request bytes, size_t at, size_t width) {
  uint32_t number = 0;
  for (size_t i = 0; i < width; ++i) number |= static_cast<uint32_t>(bytes[at + i]) << 8 * i;
  return number;
}

uint32_t sum_of(Request bytes) { return std::accumulate(bytes.begin(), bytes.end(), 0U); }

bool is_long(Request request) { return request[0] == 0xA0; }
Request payload(Request request) { return request.subspan(kPayload, sizeof(Block)); }

bool has_summed_payload(Request request, size_t sum_at) {
  // Only the low 16 bits of the sum are compared: 0x1FE00 matches a stored 0xFE00. The length test
  // comes first because a short request lacks the full payload.
  return is_long(request) && (sum_of(payload(request)) & 0xFFFF) == number_at(request, sum_at, 2);
}

bool is_profile(uint8_t number) { return number >= 1 && number <= 3; }
bool is_button(uint8_t number) { return number >= 1 && number <= 9; }

// Answers true so that it can end a chain of checks. The caller makes sure that the bytes fit.
bool store(Block& block, size_t at, Request bytes) {
  std::ranges::copy(bytes, block.begin() + at);
  return true;
}

bool set_buttons(Request request, Block& image) {
  constexpr size_t kButtons = 55;
  // 0x1F replaces all nine buttons, at 7 bytes each, from the same offset in the payload.
  // Otherwise byte 6 picks one: button 3 goes to 55 + 14 = 69.
  if (request[2] == 0x1F) {
    return is_long(request) && store(image, kButtons, payload(request).subspan(kButtons, 9 * 7));
  }
  return is_button(request[6]) && store(image, kButtons + 7 * (request[6] - 1), request.subspan(kPayload, 7));
}

bool set_all_performance(Request request, Block& image) {
  image[5] = request[16];
  image[53] = request[17];
  image[51] = request[19];
  image[31] = request[20];
  image[30] = request[21];
  // The stages lie in two separate runs of 5-byte slots. As stage is already 3 when the second run
  // begins, its first slots are at 226 + 15 = 241 and 186 + 15 = 201. The first store fills only 4
  // bytes of its slot.
  for (size_t stage = 0; stage < 6; ++stage) {
    store(image, (stage < 3 ? 36 : 226) + 5 * stage, request.subspan(22 + 4 * stage, 4));
    store(image, (stage < 3 ? 15 : 186) + 5 * stage, request.subspan(50 + 5 * stage, 5));
  }
  return true;
}

bool set_performance(Request request, Block& image) {
  // Where this mouse keeps the polling rate, response time, angle snapping and lift-off setting.
  constexpr size_t kPlaces[] = {5, 53, 50, 51};
  if (request[2] == 0x1F) return is_long(request) && set_all_performance(request, image);
  return request[2] >= 1 && request[2] <= 4 && store(image, kPlaces[request[2] - 1], request.subspan(6, 1));
}

}  // namespace

void MouseModel::set_feature(Request request) {
  // Comes before run(), because it wipes the whole reply, including any data that answer() would
  // have put there.
  refuse(kRefused);
  if (run(request)) reply_[1] = kDone;
}

void MouseModel::refuse(uint8_t status) { reply_ = {0, status}; }

void MouseModel::get_feature(std::span<uint8_t> reply) {
  // Byte 0 stays as the caller passed it.
  std::copy_n(reply_.begin() + 1, reply.size() - 1, reply.begin() + 1);
  // Waiting for this read lets the sender still learn the status of the command that caused the
  // restart.
  if (restart_ == Restart::AfterReply) restart_ = Restart::Due;
}

void MouseModel::power_on(Mode mode) {
  mode_ = mode;
  restart_ = Restart::No;
  reply_ = {};
  incoming_.clear();
}

bool MouseModel::run(Request request) {
  if (request[1] == 0x02) {
    const std::array versions{memory.firmware_version, memory.bootloader_version};
    return answer({reinterpret_cast<const uint8_t*>(versions.data()), sizeof versions});
  }
  return mode_ == Mode::Normal ? run_in_normal_mode(request) : run_in_bootloader(request);
}

bool MouseModel::run_in_normal_mode(Request request) {
  constexpr uint8_t kGuard[] = {MOUSE_BOOTLOADER_GUARD};
  switch (request[1]) {
    case 0x0B: return manage_profiles(request);
    case 0x0E:
      memory.profiles = {};
      memory.current_profile = 1;
      return true;
    case 0x2C: memory.led_on = request[2] == 0x0A; return true;
    case 0x3A:
      if (!std::ranges::equal(request.subspan(5, 3), kGuard)) return false;
      restart_ = Restart::AfterReply;
      return true;
    // The check must precede the lookup: numbers 1 to 3 become entries 0 to 2. Unknown commands
    // get here as well, and change_profile() refuses them.
    default: return is_profile(request[5]) && change_profile(request, memory.profiles[request[5] - 1]);
  }
}

bool MouseModel::manage_profiles(Request request) {
  // These commands work without a stored profile, so they come before the check of byte 5.
  switch (request[2]) {
    case 0x02: memory.synced_profile = request[5]; return true;
    case 0x03: return answer({&memory.current_profile, 1});
    case 0x09: return answer({&memory.profile_count, 1});
    default: break;
  }
  if (!is_profile(request[5])) return false;
  StoredProfile& profile = memory.profiles[request[5] - 1];
  switch (request[2]) {
    case 0x01: profile = {}; return true;
    case 0x04: memory.current_profile = request[5]; return true;
    case 0x05: ++memory.profile_count; return true;
    case 0x06: --memory.profile_count; return true;
    case 0x07: return answer(profile.image);
    case 0x0A:
      if (!is_profile(request[6])) return false;
      memory.profiles[request[6] - 1] = profile;
      return true;
    case 0x17: return is_long(request) && store(profile.image, 0, payload(request));
    default: return false;
  }
}

bool MouseModel::change_profile(Request request, StoredProfile& profile) {
  switch (request[1]) {
    case 0x0A: return set_buttons(request, profile.image);
    case 0x0C:
      return store(profile.image, 131, request.subspan(16, 40)) &&
             store(profile.image, 176, request.subspan(56, 5));
    case 0x0D: return set_performance(request, profile.image);
    case 0x21:
      return is_button(request[2]) && has_summed_payload(request, 7) &&
             store(profile.data_blocks[request[2] - 1], 0, payload(request));
    case 0x25: return is_button(request[2]) && answer(profile.data_blocks[request[2] - 1]);
    // Goes to memory as a whole and not into the profile, whose image stays unchanged.
    case 0x3C: memory.unsaved_lighting.assign(request.begin() + kPayload, request.end()); return true;
    default: return false;
  }
}

bool MouseModel::run_in_bootloader(Request request) {
  constexpr size_t kFirstBlock = 12;
  if (!is_long(request)) return false;
  switch (request[1]) {
    case 0x03:
      // Byte 16 is the number of blocks. Any block that is never sent stays 0xFF and counts as
      // such in the final sum.
      incoming_.assign(request[16] * sizeof(Block), 0xFF);  // Erased flash.
      announced_sum_ = number_at(request, 17, 4);
      return true;
    case 0x06: {
      // Block 12 becomes index 0. A number below 12 wraps to a huge index, so the one comparison
      // below refuses both ends.
      const size_t index = request[2] - kFirstBlock;
      if (index >= incoming_.size() / sizeof(Block) || !has_summed_payload(request, 3)) return false;
      std::ranges::copy(payload(request), incoming_.begin() + index * sizeof(Block));
      return true;
    }
    case 0x09:
      // The old firmware stays until the complete image has the announced sum, so a broken
      // transfer changes nothing in memory.
      if (incoming_.empty() || sum_of(incoming_) != announced_sum_) return false;
      memory.firmware = incoming_;
      memory.firmware_version = number_at(incoming_, 0, 2);
      restart_ = Restart::AfterReply;
      return true;
    default: return false;
  }
}

bool MouseModel::answer(std::span<const uint8_t> data) {
  std::ranges::copy(data, reply_.begin() + kPayload);
  return true;
}

}  // namespace sim
