// Notices of arrival and removal.
#include "mousecore/rig.h"

#include <dbt.h>

#include <cstring>
#include <cwchar>

namespace {

using States = std::vector<int>;

SharedList<int> g_states;

void record(uint8_t* state) { g_states.add(*state); }

bool is_connected() {
  uint16_t state = 0;
  return Get_device_status(&state) == MOUSE_OK;
}

std::wstring interface_name(const wchar_t* format, int vendor, int product) {
  wchar_t name[80];
  std::swprintf(name, std::size(name), format, vendor, product);
  return L"\\\\?\\HID#" + std::wstring(name) + L"#0#{4D1E55B2-F16F-11CF-88CB-001111000030}";
}

// Returns once the listener has handled the notice.
void notify(HWND window, WPARAM event, const std::wstring& name, DWORD type = DBT_DEVTYP_DEVICEINTERFACE) {
  std::vector<uint8_t> buffer(sizeof(DEV_BROADCAST_DEVICEINTERFACE_W) + name.size() * sizeof(wchar_t));
  auto* notice = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(buffer.data());
  notice->dbcc_size = buffer.size();
  notice->dbcc_devicetype = type;
  std::memcpy(&buffer[offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name)], name.data(),
              name.size() * sizeof(wchar_t));
  EXPECT_EQ(SendMessageW(window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(notice)), 0);
}

class Listener : public MouseTest {
 protected:
  Listener() { g_states.take(); }
};

TEST_F(Listener, ReportsRealArrivalsAndRemovalsAndClosesAfterARemoval) {
  start_listener([](uint8_t* state) {
    EXPECT_TRUE(lock_is_free());
    record(state);
  });
  EXPECT_EQ(Device_change_message(nullptr), MOUSE_FAILED);
  ASSERT_TRUE(is_connected());
  ASSERT_EQ(Capture_cb_data([](uint8_t*, uint8_t*) { ADD_FAILURE() << "Nothing was pressed"; }),
            MOUSE_CAPTURE_STARTED);

  mouse->plug(sim::Mode::Bootloader);
  mouse->plug(sim::Mode::Normal);
  EXPECT_EQ(g_states.take(4), (States{255, 2, 255, 1}));
  await_threads(1);  // The capture has ended.
  EXPECT_EQ(Set_led_on(), MOUSE_OK);
}

TEST_F(Listener, ARemovalWaitsForTheCommandInProgress) {
  const HWND window = start_listener(record);
  on_pause([&](DWORD) {
    mouse->unplug();
    EXPECT_EQ(g_states.take(1), States{255});
    DWORD_PTR ignored = 0;
    EXPECT_FALSE(SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 100, &ignored))
        << "The listener did not wait";
  });
  EXPECT_EQ(Set_lod(1, 1), MOUSE_FAILED);
  on_pause([](DWORD) {});
  mouse->plug();
  EXPECT_EQ(g_states.take(1), States{1});
  EXPECT_EQ(Set_lod(1, 1), MOUSE_OK);
}

TEST_F(Listener, IgnoresEveryNoticeThatIsNotTheMouses) {
  const HWND window = start_listener(record);
  ASSERT_EQ(Open_qd_device(), 1);
  const std::wstring ours = interface_name(L"VID_%04X&PID_%04X&MI_00", MOUSE_VENDOR_ID, MOUSE_PRODUCT_ID);

  for (const WPARAM event : {DBT_DEVICEARRIVAL, DBT_DEVICEREMOVECOMPLETE}) {
    notify(window, event, interface_name(L"VID_%04X&PID_%04X&MI_01", MOUSE_VENDOR_ID, MOUSE_PRODUCT_ID));
    notify(window, event, interface_name(L"VID_%04X&PID_%04X&MI_00", MOUSE_VENDOR_ID + 1, MOUSE_PRODUCT_ID));
    notify(window, event,
           interface_name(L"VID_%04X&PID_%04X", MOUSE_VENDOR_ID + 1, MOUSE_BOOTLOADER_PRODUCT_ID));
    notify(window, event, interface_name(L"vid_%04x&pid_%04x&mi_00", MOUSE_VENDOR_ID, MOUSE_PRODUCT_ID));
    notify(window, event, L"");
    notify(window, event, ours, DBT_DEVTYP_PORT);
    EXPECT_EQ(SendMessageW(window, WM_DEVICECHANGE, event, 0), 0);
  }
  notify(window, DBT_DEVICEQUERYREMOVE, ours);
  EXPECT_EQ(g_states.take(), States{});
  EXPECT_EQ(handles_held(), 1);

  notify(window, DBT_DEVICEREMOVECOMPLETE, ours);
  EXPECT_EQ(g_states.take(), States{255});
  EXPECT_EQ(handles_held(), 0);
}

TEST_F(Listener, RunsOnceAtATimeAndCanBeStartedAgain) {
  fail_thread_starts();
  EXPECT_EQ(Start_device_listener(), MOUSE_FAILED);
  restore();

  redirect(SIM_IMPORT(CreateWindowExW,
                      [](DWORD, LPCWSTR, LPCWSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE, void*)
                          WINAPI -> HWND { return nullptr; }));
  EXPECT_EQ(Start_device_listener(), MOUSE_OK);
  await_threads();
  restore();

  const HWND first = start_listener(record);
  EXPECT_FALSE(IsWindowVisible(first));
  EXPECT_EQ(Start_device_listener(), MOUSE_OK);
  EXPECT_EQ(running_threads(), 1U);

  SendMessageW(first, WM_CLOSE, 0, 0);
  start_listener(record);
  await_threads(1);
  mouse->unplug();
  mouse->plug();
  EXPECT_EQ(g_states.take(2), (States{255, 1}));
}

}  // namespace
