#pragma once

#include <windows.h>

#include <chrono>

namespace mousecore {

using std::chrono::milliseconds;
using namespace std::chrono_literals;

// The one way in which the library lets time pass.
inline void pause_for(milliseconds time) { Sleep(static_cast<DWORD>(time.count())); }

struct RetryPolicy {
  int tries;
  milliseconds pause;         // After the first miss.
  milliseconds growth = 0ms;  // Added for each further miss.
};

// Pauses after every miss, the last one too.
bool keep_trying(RetryPolicy policy, const auto& attempt) {
  for (int i = 0; i < policy.tries; ++i) {
    if (attempt()) return true;
    pause_for(policy.pause + i * policy.growth);
  }
  return false;
}

}  // namespace mousecore
