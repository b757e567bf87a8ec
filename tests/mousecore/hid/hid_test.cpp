// The HID access layer, on the mouse and on a second device that has every kind of report.
#include <atomic>
#include <map>

#include "mousecore/rig.h"

namespace {

using sim::ReportFormat;
using Device = std::unique_ptr<HidDevice, decltype(&hid_close)>;
using DeviceList = std::unique_ptr<HidDeviceInfo, decltype(&hid_free_enumeration)>;

constexpr uint16_t kVendor = 0x1208;
constexpr uint16_t kProduct = 0x0001;

// A null list counts as 0, so a search that fails and one that finds nothing look alike here.
size_t count_listed(uint16_t vendor, uint16_t product) {
  const DeviceList list(hid_enumerate(vendor, product), hid_free_enumeration);
  size_t count = 0;
  for (const HidDeviceInfo* info = list.get(); info; info = info->next) ++count;
  return count;
}

// An empty Device means that opening failed; unique_ptr then skips hid_close.
Device open_device(uint16_t vendor = kVendor, uint16_t product = kProduct, const wchar_t* serial = nullptr) {
  return {hid_open(vendor, product, serial), hid_close};
}

Device open_mouse(const wchar_t* serial = nullptr) {
  return open_device(MOUSE_VENDOR_ID, MOUSE_PRODUCT_ID, serial);
}

// Takes a report as text. The length is cut to what arrived, and a failed read (-1) is clamped to
// 0, so both a failure and a timeout give "(0 bytes)". A test that must tell them apart calls
// hid_read itself.
std::string read_from(const Device& device, size_t length = 16, int32_t milliseconds = -1) {
  std::vector<uint8_t> report(length);
  report.resize(std::max(0, hid_read_timeout(device.get(), report.data(), length, milliseconds)));
  return to_hex(report);
}

// What GetProcAddress answers the library in place of hid.dll's own functions.
std::map<std::string, void*> g_substitutes;

// Puts a bare device beside the mouse and watches two of the library's imports: ReadFile, to know
// which read was started last, and GetProcAddress, to swap single hid.dll functions. The
// replacements are plain function pointers that cannot capture the fixture, so what they touch is
// static or global.
class Hid : public MouseTest {
 protected:
  void SetUp() override {
    MouseTest::SetUp();
    // No report IDs, no interface number and no strings.
    port = bus->plug({.vendor_id = kVendor,
                      .product_id = kProduct,
                      .interface_number = -1,
                      .usage_page = 0xFF02,
                      .usage = 1,
                      .reports = {{ReportFormat::Input, 0, 4},
                                  {ReportFormat::Output, 0, 8},
                                  {ReportFormat::Feature, 0, 3}},
                      .on_report = [this](sim::Request request, std::span<uint8_t> report) {
                        // Every request is logged before `error` decides its fate, so a failed
                        // transfer shows up in `received` too. Zero lets the transfer succeed; any
                        // other value is the Windows error that it fails with.
                        if (request == sim::Request::GetFeature) std::ranges::fill(report, 0x5A);
                        received.add(to_hex(report));
                        return error.load();
                      }});
    // The argument is assigned before the call is made, so last_read is set even when the read
    // stays pending.
    redirect(SIM_IMPORT(ReadFile,
                        [](HANDLE file, void* buffer, DWORD size, DWORD* count, OVERLAPPED* overlapped)
                            WINAPI { return ReadFile(file, buffer, size, count, last_read = overlapped); }));
    // The map is global and would otherwise carry the last test's substitute into this one.
    g_substitutes.clear();
    // An entry that holds null is answered as null, which makes the function look missing from
    // hid.dll. A name without an entry gets the real address.
    redirect(SIM_IMPORT(GetProcAddress, [](HMODULE library, const char* name) WINAPI {
      const auto found = g_substitutes.find(name);
      return found != g_substitutes.end() ? reinterpret_cast<FARPROC>(found->second)
                                          : GetProcAddress(library, name);
    }));
  }

  void TearDown() override {
    // SetUp plugs the device in anew for each test; one left behind would be counted twice, where
    // a later test expects a single device of this vendor.
    bus->unplug(port);
    MouseTest::TearDown();
  }

  // Binds anew, with this one function replaced.
  static void substitute(const char* name, void* function) {
    // The whole map is replaced, so a new substitute also ends the one before. hid_exit drops the
    // addresses already bound, and the next use of the library asks GetProcAddress again.
    g_substitutes = {{name, function}};
    hid_exit();
  }

  static inline OVERLAPPED* last_read;
  sim::Bus::Port port = 0;
  SharedList<std::string> received;
  std::atomic<DWORD> error = 0;
};

// The mouse has two collections, and their order in the list matters below: the second one,
// `events`, carries usage page 0xFF02 and usage 1, which hid_open looks for.
TEST_F(Hid, ListsCollectionsWithAllTheyTell) {
  const DeviceList list(hid_enumerate(MOUSE_VENDOR_ID, MOUSE_PRODUCT_ID), hid_free_enumeration);
  ASSERT_TRUE(list && list->next && !list->next->next);
  const HidDeviceInfo& events = *list->next;
  EXPECT_EQ(std::tuple(list->interface_number, list->usage_page, list->usage), std::tuple(0, 0xFF01, 2));
  EXPECT_EQ(std::tuple(events.interface_number, events.usage_page, events.usage), std::tuple(1, 0xFF02, 1));
  EXPECT_EQ(std::tuple(events.vendor_id, events.product_id, events.release_number),
            std::tuple(MOUSE_VENDOR_ID, MOUSE_PRODUCT_ID, 0x0102));
  EXPECT_STREQ(events.manufacturer, L"Simulated");
  EXPECT_STREQ(events.product, L"Virtual mouse");
  EXPECT_STREQ(events.serial_number, L"VM-0001");
  EXPECT_TRUE(Device(hid_open_path(list->path), hid_close));

  // Product 0 matches any product of the vendor. The bare device shows the defaults: -1 for no
  // interface number and null for each missing string.
  const DeviceList bare(hid_enumerate(kVendor, 0), hid_free_enumeration);
  ASSERT_TRUE(bare && !bare->next);
  EXPECT_EQ(bare->interface_number, -1);
  EXPECT_FALSE(bare->manufacturer || bare->product || bare->serial_number);

  // Both IDs must match unless they are zero. The last count is a lower bound, two mouse
  // collections and the bare device, since the machine may have HID devices of its own.
  EXPECT_EQ(count_listed(0, MOUSE_PRODUCT_ID), 2U);
  EXPECT_EQ(count_listed(kVendor, MOUSE_PRODUCT_ID), 0U);
  EXPECT_GE(count_listed(0, 0), 3U);

  // Interface 0x1A has a letter in its hexadecimal form, so reading the number as decimal would
  // not give 26. Usage page 0xFF03 makes the device listable but not one that hid_open accepts.
  const auto high = bus->plug({kVendor, kProduct + 1, 0x1A, 0xFF03, 1, {{ReportFormat::Input, 0, 1}}});
  EXPECT_EQ(DeviceList(hid_enumerate(kVendor, kProduct + 1), hid_free_enumeration)->interface_number, 26);
  EXPECT_FALSE(open_device(kVendor, kProduct + 1)) << "It has no event collection";
  bus->unplug(high);
}

TEST_F(Hid, OpensOnlyTheEventCollectionOfTheDeviceNamed) {
  const Device device = open_mouse(L"VM-0001");
  ASSERT_TRUE(device);
  mouse->send_event(0x24, 7);
  // An event that arrives proves that the right collection was opened. Its code 0x24 and value 7
  // follow a leading 03.
  EXPECT_EQ(read_from(device), "03 24 07 (9 bytes)");

  // The serial number must match in full, not as a prefix, and an empty one does not match a
  // device that has none. Unlike in a search, product 0 is no wildcard here.
  EXPECT_FALSE(open_mouse(L"VM-000"));
  EXPECT_FALSE(open_device(kVendor, kProduct, L""));
  EXPECT_FALSE(open_device(kVendor, 0));
  EXPECT_FALSE(hid_open_path("\\\\?\\hid#nothing"));
}

// A timeout does not cancel the read: it stays pending inside the device, and a later call picks
// up its result. Cancelling instead could lose a report that arrives between two calls.
TEST_F(Hid, AReadThatTimedOutIsCollectedLater) {
  const Device device = open_device();
  EXPECT_EQ(read_from(device, 16, 0), "(0 bytes)");
  uint8_t byte = 0;
  // Any nonzero value turns waiting off, so hid_read answers 0 at once while the same read is
  // still pending.
  EXPECT_EQ(hid_set_nonblocking(device.get(), 7), 0);
  EXPECT_EQ(hid_read(device.get(), &byte, 1), 0);

  for (const char* report : {"01 02 03 04", "05 06 07 08", "09 0A 0B 0C"}) {
    bus->send_input(port, hex(report, 4));
  }
  EXPECT_EQ(read_from(device), "01 02 03 04 (4 bytes)");
  // A buffer that is too short gets the start of the report and the rest is dropped: 07 08 does
  // not turn up in the next read, which begins with 09.
  EXPECT_EQ(read_from(device, 2, 60'000), "05 06 (2 bytes)");
  hid_set_nonblocking(device.get(), 0);
  EXPECT_EQ(hid_read(device.get(), &byte, 1), 1);
  EXPECT_EQ(byte, 9);
  EXPECT_EQ(hid_error(device.get()), nullptr);
}

TEST_F(Hid, WritesAndFeatureReportsPassAPendingRead) {
  const Device device = open_device();
  // Leaves a read pending, so that the transfers below share the file handle with it.
  read_from(device, 16, 0);
  // Only an event of its own tells a transfer's end from the read's.
  redirect(SIM_IMPORT(GetOverlappedResult, [](HANDLE file, OVERLAPPED* overlapped, DWORD* count,
                                              BOOL wait) WINAPI {
    // A transfer without an event would be waited for on the file handle, which Windows also
    // signals when another request on that file ends. The wait could then return before the
    // transfer is done.
    EXPECT_TRUE(overlapped == last_read || (overlapped->hEvent && overlapped->hEvent != last_read->hEvent));
    return GetOverlappedResult(file, overlapped, count, wait);
  }));

  std::vector<uint8_t> report = hex("00 11 22 33", 4);
  // The first byte is the report ID, 0. Three bytes are padded to the full output report, 1 + 8 =
  // 9, and the device receives the 8 without the ID: 11 22 and six zeros.
  EXPECT_EQ(hid_write(device.get(), report.data(), 3), 9);
  EXPECT_EQ(hid_send_feature_report(device.get(), report.data(), 4), 4);
  EXPECT_EQ(received.take(), (Trace{"11 22 (8 bytes)", "11 22 33 (3 bytes)"}));
  // The ID stays in front of the three bytes that the device fills in, and it counts towards the
  // length.
  EXPECT_EQ(hid_get_feature_report(device.get(), report.data(), 4), 3 + 1);
  EXPECT_BYTES(report, "00 5A 5A 5A");

  bus->send_input(port, hex("01 02 03 04", 4));
  EXPECT_EQ(read_from(device), "01 02 03 04 (4 bytes)");
}

// Each failure replaces the text of the one before, and an error without a text leaves null rather
// than the old message. The expected words are Wine's.
TEST_F(Hid, AFailureLeavesOneLineOfWindowsText) {
  const Device device = open_device();
  uint8_t report[9] = {};
  error = ERROR_NOT_READY;
  EXPECT_EQ(hid_write(device.get(), report, 9), -1);
  EXPECT_STREQ(hid_error(device.get()), L"Not ready.");
  error = ERROR_CRC;
  EXPECT_EQ(hid_send_feature_report(device.get(), report, 4), -1);
  EXPECT_STREQ(hid_error(device.get()), L"CRC error.");
  error = 0xFFF0;  // Windows has no text for this one.
  EXPECT_EQ(hid_get_feature_report(device.get(), report, 4), -1);
  EXPECT_EQ(hid_error(device.get()), nullptr);

  const Device events = open_mouse();
  // Starts the read that the removal will end, so that the loop below meets both cases.
  read_from(events, 16, 0);
  mouse->unplug();
  for (int i = 0; i < 2; ++i) EXPECT_EQ(hid_read(events.get(), report, 9), -1);  // Pending, then new.
  EXPECT_STREQ(hid_error(events.get()), L"Access denied.");
}

TEST_F(Hid, ReadsStrings) {
  static std::pair<ULONG, ULONG> asked;
  // Notes what the library asks for and has text only at index 4, so index 5 shows the failure
  // path.
  substitute(SIM_IMPORT(HidD_GetIndexedString, [](HANDLE, ULONG index, void*, ULONG size) WINAPI -> BOOLEAN {
    asked = {index, size};
    return index == 4;
  }));
  const Device device = open_mouse();
  hid_exit();  // An open device outlives the binding.
  wchar_t text[32];
  EXPECT_EQ(hid_get_manufacturer_string(device.get(), text, 32), 0);
  EXPECT_STREQ(text, L"Simulated");
  EXPECT_EQ(hid_get_product_string(device.get(), text, 32), 0);
  EXPECT_STREQ(text, L"Virtual mouse");
  EXPECT_EQ(hid_get_serial_number_string(device.get(), text, 32), 0);
  EXPECT_STREQ(text, L"VM-0001");
  // The temporary device lives until the whole expression is done, so it is still open during the
  // call.
  EXPECT_EQ(hid_get_product_string(open_device().get(), text, 32), -1);

  EXPECT_EQ(hid_get_indexed_string(device.get(), 4, text, 32), 0);
  // The caller's length is in characters and Windows takes bytes: 32 * 2 = 64. A request for 10000
  // characters is capped at 8190 bytes.
  EXPECT_EQ(asked, std::pair(4UL, 64UL));
  EXPECT_EQ(hid_get_indexed_string(device.get(), 5, text, 10000), -1);
  EXPECT_EQ(asked, std::pair(5UL, 8190UL));
}

// Windows writes to the OVERLAPPED when the read ends, so freeing it earlier would let that write
// land in released memory. CancelIo would not do for the close, because it reaches only the
// requests of the calling thread.
TEST_F(Hid, ClosingEndsAPendingReadBeforeFreeingIt) {
  Device device = open_device();
  read_from(device, 16, 0);
  ASSERT_FALSE(HasOverlappedIoCompleted(last_read));

  redirect(SIM_IMPORT(free, [](void* memory) {
    EXPECT_TRUE(HasOverlappedIoCompleted(last_read));
    free(memory);
  }));
  // On another thread than the one that started the read.
  std::thread([&] { device.reset(); }).join();
  // The check must go before hid_close(nullptr), since last_read may now point to memory that was
  // given back.
  restore();
  hid_close(nullptr);
}

// `held` is raised by each load and lowered by each release, and both check the result. Two
// overlapping bindings would make it 2, and a second release would make it -1.
TEST_F(Hid, BindingNeedsEveryFunctionAndReleasesWhatItLoaded) {
  static std::atomic<int> held;
  held = 0;
  redirect(SIM_IMPORT(LoadLibraryA, [](const char* name) WINAPI {
    EXPECT_EQ(++held, 1);
    return LoadLibraryA(name);
  }));
  redirect(SIM_IMPORT(FreeLibrary, [](HMODULE library) WINAPI {
    Sleep(0);  // Invites another thread in.
    EXPECT_EQ(--held, 0);
    return FreeLibrary(library);
  }));

  // One missing function fails the whole binding, and what was loaded up to then is released.
  substitute("HidD_GetFeature", nullptr);
  EXPECT_EQ(hid_init(), -1);
  EXPECT_EQ(count_listed(0, 0), 0U);
  EXPECT_EQ(held, 0);

  g_substitutes.clear();
  // Two threads bind and release at once, one through Close_device and one through hid_exit.
  // hid_init must succeed whichever way they interleave.
  const auto bind_and_release = [](auto release) {
    for (int i = 0; i < 500; ++i) {
      EXPECT_EQ(hid_init(), 0);
      release();
    }
  };
  std::thread other(bind_and_release, Close_device);
  bind_and_release(hid_exit);
  other.join();
  // The search binds on its own without hid_init, and Close_device gives that binding back.
  EXPECT_EQ(count_listed(kVendor, 0), 1U);
  Close_device();
  EXPECT_EQ(held, 0);
}

TEST_F(Hid, CopesWithInterfacesThatDoNotAnswer) {
  // Without capabilities the interface is still listed, with usage page 0, but it cannot be
  // opened.
  substitute(
      SIM_IMPORT(HidP_GetCaps, [](PHIDP_PREPARSED_DATA, PHIDP_CAPS) WINAPI -> NTSTATUS { return -1; }));
  const DeviceList list(hid_enumerate(kVendor, 0), hid_free_enumeration);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->usage_page, 0);
  EXPECT_FALSE(hid_open_path(list->path));

  // Fails only for a count of 64, so the refusal shows both that opening asks for 64 buffers and
  // that it gives up without them.
  substitute(
      SIM_IMPORT(HidD_SetNumInputBuffers, [](HANDLE, ULONG count) WINAPI -> BOOLEAN { return count != 64; }));
  EXPECT_FALSE(open_device());

  substitute(
      SIM_IMPORT(HidD_GetAttributes, [](HANDLE, PHIDD_ATTRIBUTES) WINAPI -> BOOLEAN { return FALSE; }));
  // Without attributes the IDs are unknown, so the interface is left out even of a search for any
  // device.
  EXPECT_EQ(count_listed(0, 0), 0U);

  substitute("", nullptr);
  redirect(SIM_IMPORT(SetupDiEnumDeviceInfo, [](HDEVINFO, DWORD, PSP_DEVINFO_DATA) WINAPI { return FALSE; }));
  EXPECT_EQ(count_listed(0, 0), 0U) << "No device is of the HID class";
  EXPECT_EQ(handles_held(), 0);
}

// Opens the mouse again and again, failing a later allocation each time, until one round gets by
// without a failure. This takes the library through the cleanup after each allocation in turn.
TEST_F(Hid, LeaksNothingWhereverMemoryRunsOut) {
  static int allowance;
  static int live;
  redirect(SIM_IMPORT(calloc, [](size_t count, size_t size) -> void* {
    // Fails one allocation per round. The counter is then negative, so later allocations succeed,
    // and `allowance < 0` tells that the failure was met.
    if (allowance-- == 0) return nullptr;
    ++live;
    return calloc(count, size);
  }));
  redirect(SIM_IMPORT(free, [](void* memory) {
    if (memory) --live;
    free(memory);
  }));

  int granted = 0;
  // If opening took 12 allocations, rounds 0 to 11 would fail, round 12 would succeed and
  // `granted` would end at 13.
  for (bool ran_out = true; ran_out; ++granted) {
    allowance = granted;
    live = 0;
    // The temporary device is closed at the end of this statement, so nothing may be live
    // afterwards whether or not it opened.
    const bool opened = open_mouse() != nullptr;
    ran_out = allowance < 0;
    EXPECT_NE(opened, ran_out);
    ASSERT_EQ(live, 0) << "after " << granted << " allocations";
    ASSERT_EQ(handles_held(), 0);
  }
  // Makes sure that at least ten rounds failed; an opening that bypassed the redirected calloc
  // would pass the loop at once.
  EXPECT_GT(granted, 10);
}

}  // namespace
