#include "device/connection.h"

#include <utility>

#include "device/identity.h"
#include "system/hid_api.h"
#include "system/owners.h"

namespace mousecore {
namespace {

// Bare handles, because nothing is to be closed while the library unloads.
HANDLE g_config_handle = nullptr;
HANDLE g_event_handle = nullptr;

void close_held(HANDLE& handle) {
  if (handle) CloseHandle(std::exchange(handle, nullptr));
}

UniqueHandle open_interface(HDEVINFO devices, SP_DEVICE_INTERFACE_DATA& entry, DWORD flags) {
  DWORD size = 0;
  SetupDiGetDeviceInterfaceDetailW(devices, &entry, nullptr, 0, &size, nullptr);
  const auto detail = allocate<SP_DEVICE_INTERFACE_DETAIL_DATA_W>(size);
  if (!detail) return nullptr;
  detail->cbSize = sizeof *detail;
  if (!SetupDiGetDeviceInterfaceDetailW(devices, &entry, detail.get(), size, nullptr, nullptr)) {
    return nullptr;
  }
  return UniqueHandle(null_if_invalid(CreateFileW(detail->DevicePath, GENERIC_READ | GENERIC_WRITE,
                                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                                  flags, nullptr)));
}

bool is_product(HANDLE device, uint16_t product_id) {
  HIDD_ATTRIBUTES attributes{.Size = sizeof attributes};
  return HidD_GetAttributes(device, &attributes) && attributes.VendorID == kVendorId &&
         attributes.ProductID == product_id;
}

bool is_collection(HANDLE device, Collection collection) {
  PHIDP_PREPARSED_DATA data = nullptr;
  if (!HidD_GetPreparsedData(device, &data)) return false;
  const Owned<PHIDP_PREPARSED_DATA, HidD_FreePreparsedData> owner(data);
  HIDP_CAPS caps{};
  return HidP_GetCaps(data, &caps) == HIDP_STATUS_SUCCESS &&
         Collection{caps.UsagePage, caps.Usage} == collection;
}

// Passes over every interface that cannot be opened or read: the system holds keyboards and mice for itself.
UniqueHandle find_collection(uint16_t product_id, Collection collection, DWORD flags) {
  GUID hid_class{};
  HidD_GetHidGuid(&hid_class);
  const DeviceInfoSet devices(null_if_invalid(
      SetupDiGetClassDevsW(&hid_class, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE)));
  if (!devices) return nullptr;

  SP_DEVICE_INTERFACE_DATA entry{.cbSize = sizeof entry};
  for (DWORD i = 0; SetupDiEnumDeviceInterfaces(devices.get(), nullptr, &hid_class, i, &entry); ++i) {
    UniqueHandle device = open_interface(devices.get(), entry, flags);
    if (device && is_product(device.get(), product_id) && is_collection(device.get(), collection)) {
      return device;
    }
  }
  return nullptr;
}

}  // namespace

bool open_config_interface(uint16_t product_id) {
  close_config_interface();
  g_config_handle = find_collection(product_id, kConfigCollection, 0).release();
  return g_config_handle != nullptr;
}

bool ensure_config_open() { return g_config_handle != nullptr || open_config_interface(kNormalProductId); }

void close_config_interface() { close_held(g_config_handle); }

HANDLE config_handle() { return g_config_handle; }

bool open_compliant_interface() {
  close_held(g_event_handle);
  g_event_handle = find_collection(kNormalProductId, kEventCollection, FILE_FLAG_OVERLAPPED).release();
  return g_event_handle != nullptr;
}

}  // namespace mousecore
