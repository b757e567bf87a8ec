#pragma once

#include <windows.h>

#include <chrono>

namespace sim {

// Far beyond what anything takes, even emulated on a busy machine.
constexpr std::chrono::seconds kDeadline{60};

// Polls until the condition holds. False when the deadline passes first.
bool eventually(const auto& condition) {
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Sleep(1);
  }
  return true;
}

}  // namespace sim
