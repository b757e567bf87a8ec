// Event capture, and Close_device, which ends it.
#include <array>
#include <atomic>

#include "device/connection.h"
#include "device/identity.h"
#include "device/lock.h"
#include "mousecore.h"
#include "system/owners.h"
#include "system/pause.h"
#include "threads/thread.h"

using namespace mousecore;

namespace {

using EventReport = std::array<uint8_t, 9>;

std::atomic<CaptureCallback> g_callback = nullptr;

// Says which capture thread is to go on. It is only ever compared: each thread owns its device, and closes
// it once it finds another value here.
std::atomic<const HidDevice*> g_capture_device = nullptr;

void dispatch(const EventReport& report) {
  uint8_t code = report[1];
  uint8_t value = report[2];
  if (code == MOUSE_EVENT_RUN_PROGRAM) g_callback.load()(&code, &value);
  // Not an else: the callback may have changed the code to ask for a second call.
  if (code == MOUSE_EVENT_RUN_BROWSER || (code >= 1 && code <= 5)) g_callback.load()(&code, &value);
}

unsigned __stdcall capture_thread(void* argument) {
  const Owned<HidDevice*, hid_close> device(static_cast<HidDevice*>(argument));
  while (g_capture_device == device.get()) {
    EventReport report{};
    if (hid_read(device.get(), report.data(), report.size()) > 0) dispatch(report);
    pause_for(80ms);
  }
  return 0;
}

}  // namespace

uint8_t Capture_cb_data(CaptureCallback callback) {
  if (!callback) return MOUSE_FAILED;
  g_callback = callback;
  HidDevice* const device = hid_open(kVendorId, kNormalProductId, nullptr);
  g_capture_device = device;
  if (!device) return MOUSE_NO_EVENT_COLLECTION;
  if (start_thread(capture_thread, device)) return MOUSE_CAPTURE_STARTED;

  // Leaves a capture alone that another thread has started meanwhile.
  const HidDevice* expected = device;
  g_capture_device.compare_exchange_strong(expected, nullptr);
  hid_close(device);
  return MOUSE_FAILED;
}

uint8_t Close_device() {
  const CCriticalSectionAutoLock lock(library_lock());
  g_capture_device = nullptr;
  hid_exit();
  close_config_interface();
  return MOUSE_OK;
}
