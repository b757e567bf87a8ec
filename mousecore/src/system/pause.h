#pragma once

#include <windows.h>

#include <chrono>

namespace mousecore {

using std::chrono::milliseconds;
using namespace std::chrono_literals;

// The one way in which the library lets time pass.
inline void pause_for(milliseconds time) { Sleep(static_cast<DWORD>(time.count())); }

}  // namespace mousecore
