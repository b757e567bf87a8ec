/*
 * Swaps functions that the library imports for wrappers that record, count or check and mostly
 * pass the call on. SetUp resets the shared mouse and installs the wrappers, and TearDown ends the
 * library's threads before it checks the handle count and takes the wrappers out again. Transfers,
 * seen by the mouse's observer, and pauses go into one trace, so their order is kept; the helpers
 * for expected traces build their lines with the same code. The wrappers run on the library's
 * threads and cannot capture, so their state is global and either atomic or locked.
 */
#include "mousecore/rig.h"

#include <process.h>

#include <atomic>

namespace {

SharedList<std::string> g_trace;
std::atomic<int> g_handles_held;
// Null until SetUp has seen the library enter its lock; under_lock reads through it without a
// check.
std::atomic<CRITICAL_SECTION*> g_library_lock;

std::mutex g_mutex;  // Guards the two below.
std::function<void(DWORD)> g_on_pause;
// Duplicates of the thread handles, which stay valid after the library has closed its own.
std::vector<HANDLE> g_threads;

std::string line_for(sim::Request request, std::span<const uint8_t> report) {
  return (request == sim::Request::SetFeature ? "send " : "read ") + to_hex(report);
}

// Sizes include the report ID.
size_t size_of(uint8_t report_id) { return report_id == kLong ? 1041 : 64; }

void WINAPI skip_pause(DWORD milliseconds) {
  g_trace.add(paused(static_cast<int>(milliseconds))[0]);
  // The action is copied and run without the mutex, which is not recursive: an action that called
  // on_pause or running_threads would otherwise deadlock. Since each pause runs a fresh copy, an
  // action that counts must keep its counter behind a pointer.
  std::unique_lock lock(g_mutex);
  const auto action = g_on_pause;
  lock.unlock();
  action(milliseconds);
}

template <auto Obtain, typename Result, typename... Arguments>
Result WINAPI obtaining(Arguments... arguments) {
  const Result result = Obtain(arguments...);
  if constexpr (std::is_pointer_v<Result>) {
    // CreateFile reports failure with this nonzero value, which would otherwise count as a handle.
    // The other functions fail with null or FALSE.
    if (result == INVALID_HANDLE_VALUE) return result;
  }
  if (result) ++g_handles_held;
  return result;
}

template <auto Release, typename Result, typename Handle>
Result WINAPI releasing(Handle handle) {
  const Result result = Release(handle);
  EXPECT_TRUE(result) << "The library released what it did not hold";
  --g_handles_held;
  return result;
}

template <auto Use, typename Result, typename... Arguments>
Result WINAPI under_lock(Arguments... arguments) {
  // Windows keeps the ID of the owning thread in this field, though its type is HANDLE.
  EXPECT_EQ(HandleToUlong(g_library_lock.load()->OwningThread), GetCurrentThreadId())
      << "The lock is not held";
  return Use(arguments...);
}

uintptr_t start_watched_thread(void* security, unsigned stack, unsigned(__stdcall* function)(void*),
                               void* argument, unsigned flags, unsigned* id) {
  // Held across the start, so that running_threads cannot look between the start of a thread and
  // its entry in the list.
  const std::lock_guard lock(g_mutex);
  const uintptr_t thread = _beginthreadex(security, stack, function, argument, flags, id);
  ++g_handles_held;
  const HANDLE process = GetCurrentProcess();
  DuplicateHandle(process, reinterpret_cast<HANDLE>(thread), process, &g_threads.emplace_back(), SYNCHRONIZE,
                  FALSE, 0);
  return thread;
}

}  // namespace

Trace operator+(Trace first, const Trace& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Zero or less gives an empty trace, so a bool works as a factor: false * trace leaves it out.
Trace operator*(int times, const Trace& trace) { return times > 0 ? trace + (times - 1) * trace : Trace{}; }

Trace sent(const std::string& request) {
  // The first number of the request is the report ID and sets the size: "A1 02" makes 64 bytes,
  // "A0 09" makes 1041.
  return {line_for(sim::Request::SetFeature, hex(request, size_of(std::stoi(request, nullptr, 16))))};
}

Trace asked_for(uint8_t report_id) {
  // The expected buffer is zero after the ID, so a library that passed old bytes in it would not
  // match.
  std::vector<uint8_t> reply(size_of(report_id));
  reply[0] = report_id;
  return {line_for(sim::Request::GetFeature, reply)};
}

Trace paused(int milliseconds) { return {"pause " + std::to_string(milliseconds)}; }

int handles_held() { return g_handles_held; }

bool lock_is_free() {
  // It takes a new thread, because a critical section lets its owner in again. A lock that is held
  // keeps the thread waiting until the deadline, and the answer is false.
  const HANDLE thread = CreateThread(
      nullptr, 0,
      [](void*) WINAPI -> DWORD {
        uint16_t version = 0;
        return Get_dll_version(&version);
      },
      nullptr, 0, nullptr);
  const bool ended =
      WaitForSingleObject(thread, std::chrono::milliseconds(sim::kDeadline).count()) == WAIT_OBJECT_0;
  CloseHandle(thread);
  return ended;
}

void MouseTest::SetUp() {
  mouse->plug();
  mouse->set_memory({});
  inject({});
  on_pause([](DWORD) { mouse->restart_if_due(); });
  redirect(SIM_IMPORT(Sleep, skip_pause));
  redirect(SIM_IMPORT(_beginthreadex, start_watched_thread));
  redirect(SIM_IMPORT(CreateFileA, obtaining<CreateFileA>));
  redirect(SIM_IMPORT(CreateFileW, obtaining<CreateFileW>));
  redirect(SIM_IMPORT(CreateEventW, obtaining<CreateEventW>));
  redirect(SIM_IMPORT(SetupDiGetClassDevsA, obtaining<SetupDiGetClassDevsA>));
  redirect(SIM_IMPORT(SetupDiGetClassDevsW, obtaining<SetupDiGetClassDevsW>));
  redirect(SIM_IMPORT(HidD_GetPreparsedData, obtaining<HidD_GetPreparsedData>));
  redirect(SIM_IMPORT(CloseHandle, releasing<CloseHandle>));
  redirect(SIM_IMPORT(SetupDiDestroyDeviceInfoList, releasing<SetupDiDestroyDeviceInfoList>));
  redirect(SIM_IMPORT(HidD_FreePreparsedData, releasing<HidD_FreePreparsedData>));
  redirect(SIM_IMPORT(HidD_GetAttributes, under_lock<HidD_GetAttributes>));
  redirect(SIM_IMPORT(HidD_SetFeature, under_lock<HidD_SetFeature>));
  redirect(SIM_IMPORT(HidD_GetFeature, under_lock<HidD_GetFeature>));

  // Must be the last redirect installed, because restore() removes the latest one.
  redirect(SIM_IMPORT(EnterCriticalSection,
                      [](CRITICAL_SECTION* lock) WINAPI { EnterCriticalSection(g_library_lock = lock); }));
  Close_qd_device();  // Shows which lock is the library's.
  restore();
  // Discards what the setup itself recorded.
  trace();
}

void MouseTest::TearDown() {
  // Keeps the mouse from restarting while the threads wind down.
  on_pause([](DWORD) {});
  if (const HWND listener = FindWindowW(L"device message window", nullptr)) {
    SendMessageW(listener, WM_CLOSE, 0, 0);
  }
  Close_device();
  if (running_threads() > 0) mouse->unplug();  // Ends the reads of capture threads.
  // Threads still hold handles and run through the wrappers, so they must end before the count is
  // checked and the wrappers go.
  await_threads();
  // Resets the count as well, so a leak fails this test and not the next.
  EXPECT_EQ(g_handles_held.exchange(0), 0);
  while (!redirects_.empty()) restore();
}

Trace MouseTest::trace() { return g_trace.take(); }

void MouseTest::inject(const std::vector<Fault>& faults, Fault ever_after) {
  inject_after(0, faults, ever_after);
}

void MouseTest::inject_after(size_t fine_transfers, const std::vector<Fault>& faults, Fault ever_after) {
  // inject_after(2, {kBusy}) gives fine, fine, busy, and then `ever_after`. The observer owns its
  // position, so a new script starts at its beginning.
  std::vector<Fault> script(fine_transfers, kFine);
  script.insert(script.end(), faults.begin(), faults.end());
  mouse->set_observer([script, ever_after, next = size_t{0}](auto request, auto report) mutable {
    g_trace.add(line_for(request, report));
    return next < script.size() ? script[next++] : ever_after;
  });
}

void MouseTest::on_pause(std::function<void(DWORD)> action) {
  const std::lock_guard lock(g_mutex);
  g_on_pause = std::move(action);
}

void MouseTest::redirect(const char* name, void* replacement) {
  redirects_.emplace_back(GetModuleHandleW(L"mousecore.dll"), name, replacement);
}

void MouseTest::fail_thread_starts() {
  redirect(SIM_IMPORT(_beginthreadex, [](auto...) -> uintptr_t { return 0; }));
}

// The counter lets `index` reads pass, fails the next and then wraps round to a huge value, so the
// later ones pass. With 2, reads 0 and 1 succeed and read 2 fails.
void MouseTest::spoil_read(size_t index) {
  static size_t good_reads;
  good_reads = index;
  redirect(SIM_IMPORT(HidD_GetFeature, [](HANDLE device, void* reply, ULONG length) WINAPI -> BOOLEAN {
    EXPECT_EQ(length, size_of(*static_cast<uint8_t*>(reply)));
    HidD_GetFeature(device, reply, length);
    SetLastError(ERROR_ACCESS_DENIED);
    return good_reads-- != 0;
  }));
}

HWND MouseTest::start_listener(DeviceChangeCallback callback) {
  static std::atomic<HWND> window;
  window = nullptr;
  redirect(SIM_IMPORT(RegisterDeviceNotificationW, [](HANDLE recipient, void* filter, DWORD flags) WINAPI {
    const HDEVNOTIFY registration = RegisterDeviceNotificationW(recipient, filter, flags);
    // Set after the registration has returned, so a window that is seen means that notices will
    // arrive.
    window = static_cast<HWND>(recipient);
    return registration;
  }));
  EXPECT_EQ(Device_change_message(callback), MOUSE_OK);
  EXPECT_EQ(Start_device_listener(), MOUSE_OK);
  EXPECT_TRUE(eventually([] { return window != nullptr; }));
  return window;
}

size_t MouseTest::running_threads() {
  const std::lock_guard lock(g_mutex);
  // Ended threads are dropped and their duplicates closed on the way, so asking is also the
  // cleanup.
  std::erase_if(g_threads, [](HANDLE thread) {
    return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0 && CloseHandle(thread);
  });
  return g_threads.size();
}

void MouseTest::await_threads(size_t still_running) {
  ASSERT_TRUE(eventually([&] { return running_threads() == still_running; }))
      << running_threads() << " threads run";
}

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // One bus and one mouse serve the whole run; the mouse refers to the bus and so is declared
  // after it.
  sim::Bus bus;
  sim::VirtualMouse mouse(bus);
  MouseTest::bus = &bus;
  MouseTest::mouse = &mouse;
  return RUN_ALL_TESTS();
}
