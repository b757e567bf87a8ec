// The two feature reports of the configuration collection, and the commands that they carry.
#pragma once

#include "codec/bytes.h"

namespace mousecore {

using ShortReport = std::array<uint8_t, 64>;
using LongReport = std::array<uint8_t, 1041>;

constexpr uint8_t kShortReportId = 0xA1;
constexpr uint8_t kLongReportId = 0xA0;

constexpr size_t kStatusByte = 1;  // In a reply; a request has its command there.
constexpr size_t kValueByte = 6;
constexpr size_t kPayloadByte = 16;

enum class Command : uint8_t {
  Version = 0x02,
  FirmwareBegin = 0x03,
  FirmwareBlock = 0x06,
  FirmwareEnd = 0x09,
  Button = 0x0A,
  Profile = 0x0B,
  Lighting = 0x0C,
  Performance = 0x0D,
  FactoryReset = 0x0E,
  WriteDataBlock = 0x21,
  ReadDataBlock = 0x25,
  Led = 0x2C,
  EnterBootloader = 0x3A,
  UnsavedLighting = 0x3C,
};

// The sub-commands of Command::Button, Command::Profile, Command::Performance and Command::Led.
enum class Buttons : uint8_t { One = 0x00, All = 0x1F };
enum class ProfileAction : uint8_t {
  Reset = 0x01,
  Sync = 0x02,
  GetCurrent = 0x03,
  SetCurrent = 0x04,
  Add = 0x05,
  Delete = 0x06,
  Read = 0x07,
  Count = 0x09,
  Copy = 0x0A,
  Write = 0x17,
};
enum class Setting : uint8_t {
  PollingRate = 0x01,
  ResponseTime = 0x02,
  AngleSnapping = 0x03,
  LiftOff = 0x04,
  All = 0x1F,
};
enum class Led : uint8_t { On = 0x0A, Off = 0x0B };

// `detail` is a sub-command, or the number of a button or a block.
template <typename Report>
constexpr Report make_request(uint8_t id, Command command, auto detail, int32_t profile) {
  return {id, static_cast<uint8_t>(command), static_cast<uint8_t>(detail), 0, 0, low_byte(profile)};
}

template <typename Detail = uint8_t>
constexpr ShortReport short_request(Command command, Detail detail = 0, int32_t profile = 0) {
  return make_request<ShortReport>(kShortReportId, command, detail, profile);
}

template <typename Detail = uint8_t>
constexpr LongReport long_request(Command command, Detail detail = 0, int32_t profile = 0) {
  return make_request<LongReport>(kLongReportId, command, detail, profile);
}

constexpr Block payload_of(const LongReport& reply) {
  Block block{};
  put_bytes(block, 0, std::span(reply).subspan(kPayloadByte, block.size()));
  return block;
}

// Makes `block` the payload, and stores its 16-bit sum where the command wants it.
constexpr void put_summed_payload(LongReport& request, const Block& block, size_t sum_byte) {
  put_bytes(request, kPayloadByte, block);
  put_u16(request, sum_byte, byte_sum(block));
}

}  // namespace mousecore
