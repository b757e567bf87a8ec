// What the library costs beyond the transfers and pauses that the mouse needs, and whether it grows.
#include <windows.h>
extern "C" {
#include <hidsdi.h>
}

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "mouse/virtual_mouse.h"
#include "mousecore.h"
#include "process/imports.h"
#include "process/usage.h"
#include "process/wait.h"
#include "support/samples.h"

namespace {

using Job = std::function<void()>;

// The replacements are plain functions without captures, so what they need is kept in globals.
// main sets both pointers before the first measurement.
sim::VirtualMouse* g_mouse;
HMODULE g_library;
bool g_all_met = true;

void require(bool condition) {
  if (!condition) throw std::runtime_error("A call failed, so the figures would mean nothing");
}

// One missed limit makes the whole run fail. With a limit of 1.02, 103 against 100 gives 1.030 and
// is missed.
void print(const char* what, double limit, const char* unit, double measured, double base) {
  const double ratio = measured / base;
  std::printf("%-52s %.3f (at most %.2f) %-6s %.0f against %.0f %s\n", what, ratio, limit,
              ratio <= limit ? "ok" : "MISSED", measured, base, unit);
  std::fflush(stdout);
  g_all_met = g_all_met && ratio <= limit;
}

// ---- Time ----

// A step of the bare loop: a pause, or a transfer on the device at `path`.
struct Step {
  // A step without a transfer is a pause, even one of 0 ms.
  DWORD pause = 0;
  decltype(&HidD_SetFeature) transfer = nullptr;
  std::vector<uint8_t> report;
  std::wstring path;
};

// Stands in for Sleep on both sides of the comparison. The mouse restarts first, so it is back on
// the bus before the pause begins.
void WINAPI pause_and_let_mouse_restart(DWORD milliseconds) {
  g_mouse->restart_if_due();
  Sleep(milliseconds);
}

std::vector<Step> g_steps;
// A transfer gets a handle and no path, so it is put down to the path opened last.
std::wstring g_last_opened;

// The real function is a template argument because a replacement cannot carry state; each function
// gets its own instance.
template <auto Transfer>
BOOLEAN WINAPI record_transfer(HANDLE device, void* report, ULONG length) {
  const auto* bytes = static_cast<uint8_t*>(report);
  // The bytes are copied before the transfer, since a get overwrites the buffer with the reply.
  g_steps.push_back({.transfer = Transfer, .report = {bytes, bytes + length}, .path = g_last_opened});
  return Transfer(device, report, length);
}

// Runs the job once with the library's transfers, pauses and opens redirected, and answers the
// steps in order. The redirects end on return, so later runs are not recorded.
std::vector<Step> record(const Job& job) {
  const sim::Redirect redirects[] = {
      {g_library, SIM_IMPORT(HidD_SetFeature, record_transfer<HidD_SetFeature>)},
      {g_library, SIM_IMPORT(HidD_GetFeature, record_transfer<HidD_GetFeature>)},
      {g_library, SIM_IMPORT(Sleep,
                             [](DWORD milliseconds) {
                               // The pause is noted but not slept, while a restart that is due
                               // still takes place.
                               g_steps.push_back({.pause = milliseconds});
                               g_mouse->restart_if_due();
                             })},
      {g_library, SIM_IMPORT(CreateFileW, [](const wchar_t* path, auto... rest) {
         g_last_opened = path;
         return CreateFileW(path, rest...);
       })}};
  // Makes the job open the device itself. With a device still open, no path would be seen for its
  // transfers.
  Close_device();
  job();
  return std::exchange(g_steps, {});
}

// Does the recorded steps with nothing in between, as the least time the job could take. The steps
// are not const because a get writes its reply into the step's report.
void replay(std::vector<Step>& steps) {
  std::unique_ptr<void, decltype(&CloseHandle)> device(nullptr, CloseHandle);
  std::wstring open_path;
  for (Step& step : steps) {
    if (!step.transfer) {
      pause_and_let_mouse_restart(step.pause);
      continue;
    }
    // The device is opened again only when the path changes, as between the normal mode and the
    // bootloader.
    if (step.path != open_path) {
      open_path = step.path;
      device.reset(CreateFileW(open_path.c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    }
    require(step.transfer(device.get(), step.report.data(), step.report.size()));
  }
}

double milliseconds_of(const Job& job) {
  const auto start = std::chrono::steady_clock::now();
  job();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The two take turns, and the best round of each counts: noise only ever adds time.
void compare_with_bare_loop(const char* what, int rounds, const Job& job) {
  std::vector<Step> steps = record(job);
  // Both sides now pause in the same way, so the pauses weigh equally and the difference is the
  // library's own work.
  const sim::Redirect redirect(g_library, SIM_IMPORT(Sleep, pause_and_let_mouse_restart));
  double library = 1e9;
  double bare = 1e9;
  for (int round = 0; round < rounds; ++round) {
    library = std::min(library, milliseconds_of(job));
    bare = std::min(bare, milliseconds_of([&] { replay(steps); }));
  }
  // The library may take 2% longer than the bare loop, for example 102 ms against 100 ms.
  print(what, 1.02, "ms", library, bare);
  Close_device();  // The bare loop may have restarted the mouse behind the library's back.
}

void update_firmware() {
  static const std::vector<uint8_t> image(MOUSE_MAX_FIRMWARE_SIZE, 0x11);
  // The callback has no captures, so the status is static; it is atomic because the callback may
  // run on another thread.
  static std::atomic<uint8_t> last_status;
  // Reset before each update, or the wait below would take the last round's final status for this
  // one's.
  last_status = MOUSE_FIRMWARE_PROGRESS;
  Firmware_update_progress([](uint8_t* status, uint16_t*) { last_status = *status; });
  require(Update_firmware(image.size(), image.data()) == MOUSE_OK);
  require(sim::eventually([] { return last_status != MOUSE_FIRMWARE_PROGRESS; }));
  require(last_status == MOUSE_FIRMWARE_FINISHED);
}

// ---- Growth ----

void measure_growth(const std::string& what, int times, const Job& job) {
  // Without pauses, thousands of rounds finish quickly. The polling in eventually() is not
  // affected, as it uses the program's own Sleep.
  const sim::Redirect redirect(g_library, SIM_IMPORT(Sleep, [](DWORD) {}));
  for (int i = 0; i < 50; ++i) job();  // Lets Wine set up what it keeps.
  const double handles = sim::open_handle_count();
  const double heap = sim::heap_bytes();
  for (int i = 0; i < times; ++i) job();
  // Both figures are taken before anything is printed, so that printing cannot add to them.
  const double handles_after = sim::open_handle_count();
  const double heap_after = sim::heap_bytes();
  // A limit of 1 allows no growth at all: 101 handles against 100 is a miss.
  print(("Handles after " + what).c_str(), 1, "handles", handles_after, handles);
  print(("Heap after " + what).c_str(), 1, "bytes", heap_after, heap);
}

}  // namespace

int main() {
  sim::Bus bus;
  sim::VirtualMouse mouse(bus);
  mouse.plug();
  g_mouse = &mouse;
  g_library = GetModuleHandleW(L"mousecore.dll");

  ProfileData profile = sample_profile();
  for (int i = 0; i < MOUSE_BUTTON_COUNT; ++i) {
    profile.buttons[i] = macro(i + 1, 0, 1, {});
    // The macro starts without entries, so the count and the entries are filled in here up to the
    // maximum.
    profile.buttons[i].macro_count = MOUSE_MAX_MACRO_ENTRIES;
    std::ranges::fill(profile.buttons[i].macro_entries, MacroEntry{0x12, 92, 1, 10});
  }
  const Job set_rate = [] { require(Set_polling_rate(1, 500) == MOUSE_OK); };
  const Job write_profile = [&] { require(Write_profile_data(1, &profile) == MOUSE_OK); };

  compare_with_bare_loop("20 settings commands, against a bare loop", 5, [&] {
    for (int i = 0; i < 20; ++i) set_rate();
  });
  compare_with_bare_loop("A profile with nine macros, against a bare loop", 5, write_profile);
  compare_with_bare_loop("An update of 100 blocks, against a bare loop", 2, update_firmware);

  // Four commands a round, 2500 rounds.
  measure_growth("10,000 commands", 2500, [&] {
    uint16_t version = 0;
    set_rate();
    require(Get_fw_version(&version) == MOUSE_OK);
    require(Set_button_settings(1, profile.buttons) == MOUSE_OK);
    require(Read_profile_data_path(1, &profile, nullptr) == MOUSE_OK);
  });
  measure_growth("1,000 open/close rounds", 1000, [] {
    HidDevice* device = hid_open(MOUSE_VENDOR_ID, MOUSE_PRODUCT_ID, nullptr);
    // The library's own device is opened while the separate handle is still held, and both must be
    // closed for the counts to stay level.
    require(device && Open_qd_device() == 1 && Open_qdCompliant_device() == 1);
    hid_close(device);
    Close_device();
  });
  return g_all_met ? 0 : 1;
}
