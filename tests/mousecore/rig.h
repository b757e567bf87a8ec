// The shipped library with the virtual mouse plugged in. Its pauses are recorded and skipped.
// Every test fails if the library searches or transfers without its lock, or is left with a handle.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>
#include <setupapi.h>
extern "C" {
#include <hidsdi.h>
}

#include <algorithm>
#include <list>
#include <mutex>

#include "mouse/virtual_mouse.h"
#include "mousecore.h"
#include "process/imports.h"
#include "process/wait.h"
#include "support/hex.h"

using sim::eventually;
using sim::Fault;

// Transfers and pauses in the order in which they happened, a line each.
using Trace = std::vector<std::string>;

Trace operator+(Trace first, const Trace& second);
Trace operator*(int times, const Trace& trace);

constexpr uint8_t kShort = 0xA1;
constexpr uint8_t kLong = 0xA0;

Trace sent(const std::string& request);  // In the notation of hex().
Trace asked_for(uint8_t report_id);
Trace paused(int milliseconds);

const Fault kFine{};
const Fault kNotReady{.error = ERROR_NOT_READY};    // Worth a retry.
const Fault kDenied{.error = ERROR_ACCESS_DENIED};  // Not worth one.
const Fault kRefusal{.status = 2};
const Fault kBusy{.status = 3};

// A list that the library's threads add to while the test looks at it.
template <typename T>
class SharedList {
 public:
  void add(T item) {
    const std::lock_guard lock(mutex_);
    items_.push_back(std::move(item));
  }
  size_t size() {
    const std::lock_guard lock(mutex_);
    return items_.size();
  }
  std::vector<T> take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(items_, {});
  }
  // Takes the items once there are at least `count`, or at the deadline.
  std::vector<T> take(size_t count) {
    eventually([&] { return size() >= count; });
    return take();
  }

 private:
  std::mutex mutex_;
  std::vector<T> items_;
};

// The devices, events, threads, device-information sets and preparsed data that the library has obtained and
// not given back. The process's own handle count will not do: Wine's threads change it at any time.
int handles_held();

// Whether another thread can take the library lock.
bool lock_is_free();

class MouseTest : public testing::Test {
 public:
  static inline sim::Bus* bus;
  static inline sim::VirtualMouse* mouse;

 protected:
  void SetUp() override;
  void TearDown() override;

  // The trace since the last call.
  static Trace trace();

  // The next transfers meet these faults, one each, and all later ones meet `ever_after`.
  static void inject(const std::vector<Fault>& faults, Fault ever_after = kFine);
  static void inject_after(size_t fine_transfers, const std::vector<Fault>& faults, Fault ever_after = kFine);

  // Runs in place of each pause, on the thread that pauses. At first it lets the mouse restart.
  static void on_pause(std::function<void(DWORD milliseconds)> action);

  // Lasts until the end of the test, or until restore(). The arguments are a SIM_IMPORT.
  void redirect(const char* name, void* replacement);
  void restore() { redirects_.pop_back(); }
  void fail_thread_starts();

  // That read, counted from 0, brings the mouse's reply and yet fails.
  void spoil_read(size_t index);

  // Returns once the listener has registered for notices, and answers its window.
  HWND start_listener(DeviceChangeCallback callback);

  // Of the threads that the library has started.
  static size_t running_threads();
  static void await_threads(size_t still_running = 0);

 private:
  std::list<sim::Redirect> redirects_;
};
