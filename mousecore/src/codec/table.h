// Look-ups in the tables that an encoder and its decoder share.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

namespace mousecore {

// One row: a value as the caller knows it, and as the mouse does.
struct CodePair {
  int32_t host;
  uint16_t device;
};

constexpr std::optional<uint16_t> to_device(std::span<const CodePair> table, int32_t host) {
  const auto row = std::ranges::find(table, host, &CodePair::host);
  return row != table.end() ? std::optional(row->device) : std::nullopt;
}

constexpr std::optional<int32_t> to_host(std::span<const CodePair> table, int32_t device) {
  const auto row = std::ranges::find(table, device, &CodePair::device);
  return row != table.end() ? std::optional(row->host) : std::nullopt;
}

}  // namespace mousecore
