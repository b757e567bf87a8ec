// The hidden window that hears of the mouse's arrival and removal.
#include "system/hid_api.h"

#include <dbt.h>

#include <array>
#include <atomic>
#include <optional>
#include <string_view>

#include "device/identity.h"
#include "mousecore.h"
#include "system/owners.h"
#include "threads/thread.h"

using namespace mousecore;

namespace {

constexpr const wchar_t* kWindowClass = L"device message window";

std::atomic<DeviceChangeCallback> g_callback = nullptr;

// From Start_device_listener until the window is destroyed or cannot be created.
std::atomic<bool> g_listening = false;

// Whether an interface name holds a text such as "VID_1209". Notices spell it in upper case.
bool holds_id(std::wstring_view name, wchar_t initial, uint16_t id) {
  const auto digit = [id](int shift) { return L"0123456789ABCDEF"[id >> shift & 0xF]; };
  const std::array text{initial, L'I', L'D', L'_', digit(12), digit(8), digit(4), digit(0)};
  return name.find(text.data(), 0, text.size()) != std::wstring_view::npos;
}

// The mode in which the mouse has this interface, if it is the mouse's. In normal mode, interface 0 stands
// for all of them.
std::optional<uint8_t> mode_of_interface(std::wstring_view name) {
  if (!holds_id(name, L'V', kVendorId)) return std::nullopt;
  if (holds_id(name, L'P', kNormalProductId) && name.find(L"MI_00") != std::wstring_view::npos) {
    return MOUSE_STATE_PRESENT;
  }
  if (holds_id(name, L'P', kBootloaderProductId)) return MOUSE_STATE_BOOTLOADER;
  return std::nullopt;
}

void report(uint8_t state) {
  if (const auto callback = g_callback.load()) callback(&state);
}

void on_device_change(WPARAM event, const DEV_BROADCAST_HDR* record) {
  if (event != DBT_DEVICEARRIVAL && event != DBT_DEVICEREMOVECOMPLETE) return;
  if (!record || record->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE) return;
  const auto mode =
      mode_of_interface(reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(record)->dbcc_name);
  if (!mode) return;

  if (event == DBT_DEVICEARRIVAL) {
    report(*mode);
  } else {
    report(MOUSE_STATE_ABSENT);
    Close_device();
  }
}

LRESULT CALLBACK device_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_DEVICECHANGE:
      on_device_change(wparam, reinterpret_cast<const DEV_BROADCAST_HDR*>(lparam));
      return 0;
    case WM_DESTROY:
      g_listening = false;
      PostQuitMessage(0);
      return 0;
    default: return DefWindowProcW(window, message, wparam, lparam);
  }
}

HWND create_message_window() {
  const WNDCLASSW window_class{.lpfnWndProc = device_window_proc,
                               .hInstance = GetModuleHandleW(nullptr),
                               .lpszClassName = kWindowClass};
  RegisterClassW(&window_class);  // Fails harmlessly when an earlier listener has registered it.
  return CreateWindowExW(0, kWindowClass, L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, window_class.hInstance, nullptr);
}

HDEVNOTIFY register_hid_notification(HWND window) {
  DEV_BROADCAST_DEVICEINTERFACE_W filter{.dbcc_size = sizeof filter,
                                         .dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE};
  HidD_GetHidGuid(&filter.dbcc_classguid);
  return RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
}

unsigned __stdcall listener_thread(void* /*argument*/) {
  // The window outlasts the loop only when a quit message comes from elsewhere.
  const Owned<HWND, DestroyWindow> window(create_message_window());
  if (!window) {
    g_listening = false;
    return static_cast<unsigned>(-1);
  }
  const Owned<HDEVNOTIFY, UnregisterDeviceNotification> registration(register_hid_notification(window.get()));

  // No window filter: the quit message that follows the window's destruction belongs to the thread.
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

}  // namespace

uint8_t Device_change_message(DeviceChangeCallback callback) {
  if (!callback) return MOUSE_FAILED;
  g_callback = callback;
  return MOUSE_OK;
}

uint8_t Start_device_listener() {
  if (g_listening.exchange(true) || start_thread(listener_thread)) return MOUSE_OK;
  g_listening = false;
  return MOUSE_FAILED;
}
