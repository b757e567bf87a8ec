// The mouse's side of the protocol. It shares no code with the library, so that it can catch its mistakes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace sim {

using Block = std::array<uint8_t, 1024>;

struct StoredProfile {
  Block image{};
  std::array<Block, 9> data_blocks{};  // Of buttons 1 to 9.

  bool operator==(const StoredProfile&) const = default;
};

// All that a request can change.
struct MouseMemory {
  std::array<StoredProfile, 3> profiles{};
  uint8_t current_profile = 1;
  uint8_t profile_count = 3;
  uint8_t synced_profile = 0;
  bool led_on = true;
  std::vector<uint8_t> unsaved_lighting;
  uint16_t firmware_version = 0x0123;  // After an update, the first two bytes of the image.
  uint16_t bootloader_version = 0x0105;
  std::vector<uint8_t> firmware;

  bool operator==(const MouseMemory&) const = default;
};

enum class Mode { Normal, Bootloader };

class MouseModel {
 public:
  MouseMemory memory;

  // Does the request, or refuses it if it is not well formed, and prepares the reply.
  void set_feature(std::span<const uint8_t> request);

  // Does nothing but prepare a reply with this status.
  void refuse(uint8_t status);

  // Fills in all but the report ID.
  void get_feature(std::span<uint8_t> reply);

  void power_on(Mode mode);
  Mode mode() const { return mode_; }

  // The mouse has acknowledged a request after which it restarts in its other mode.
  bool restart_due() const { return restart_ == Restart::Due; }

 private:
  using Request = std::span<const uint8_t>;
  enum class Restart { No, AfterReply, Due };

  // These answer whether the request was done.
  bool run(Request request);
  bool run_in_normal_mode(Request request);
  bool manage_profiles(Request request);
  bool change_profile(Request request, StoredProfile& profile);
  bool run_in_bootloader(Request request);
  bool answer(std::span<const uint8_t> data);

  Mode mode_ = Mode::Normal;
  Restart restart_ = Restart::No;
  std::array<uint8_t, 1041> reply_{};

  // The update in progress.
  std::vector<uint8_t> incoming_;
  uint32_t announced_sum_ = 0;
};

}  // namespace sim
