// Listing the system's HID collections, and finding the event collection among them.
#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "device/identity.h"
#include "hid/binding.h"
#include "mousecore.h"
#include "system/owners.h"

using namespace mousecore;

namespace {

using DeviceList = Owned<HidDeviceInfo*, hid_free_enumeration>;

constexpr GUID kHidInterfaceClass{
    0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};

// Asks whether any device of the set is of the HID class and has a driver, not whether a given one is.
bool passes_class_check(HDEVINFO devices) {
  SP_DEVINFO_DATA device{.cbSize = sizeof device};
  std::array<char, 256> text{};
  const auto read_property = [&](DWORD property) {
    return SetupDiGetDeviceRegistryPropertyA(devices, &device, property, nullptr,
                                             reinterpret_cast<BYTE*>(text.data()), text.size(), nullptr);
  };
  for (DWORD i = 0; SetupDiEnumDeviceInfo(devices, i, &device) && read_property(SPDRP_CLASS); ++i) {
    if (std::string_view(text.data()) == "HIDClass" && read_property(SPDRP_DRIVER)) return true;
  }
  return false;
}

int32_t interface_number(std::string_view path) {
  constexpr std::string_view kMarker = "&mi_";
  int32_t number = -1;
  if (const size_t at = path.find(kMarker); at != std::string_view::npos) {
    path.remove_prefix(at + kMarker.size());
    std::from_chars(path.data(), path.data() + path.size(), number, 16);
  }
  return number;
}

// These three answer false only when memory runs out.

template <typename Char>
bool copy_text(const Char* text, Char*& copy) {
  const std::basic_string_view<Char> source(text);
  copy = allocate<Char>((source.size() + 1) * sizeof(Char)).release();
  if (copy) std::ranges::copy(source, copy);
  return copy != nullptr;
}

bool copy_device_string(HidStringGetter getter, HANDLE device, wchar_t*& copy) {
  std::array<wchar_t, 512> text{};
  if (!getter(device, text.data(), sizeof text)) return true;
  text.back() = L'\0';
  return copy_text(text.data(), copy);
}

bool describe(const HidFunctions& hid, HANDLE device, const char* path, const HIDD_ATTRIBUTES& attributes,
              HidDeviceInfo& info) {
  info.vendor_id = attributes.VendorID;
  info.product_id = attributes.ProductID;
  info.release_number = attributes.VersionNumber;
  info.interface_number = interface_number(path);
  if (const auto caps = read_capabilities(hid, device)) {
    info.usage_page = caps->UsagePage;
    info.usage = caps->Usage;
  }
  return copy_text(path, info.path) &&
         copy_device_string(hid.get_serial_number_string, device, info.serial_number) &&
         copy_device_string(hid.get_manufacturer_string, device, info.manufacturer) &&
         copy_device_string(hid.get_product_string, device, info.product);
}

bool passes_filter(uint16_t filter, uint16_t id) { return filter == 0 || filter == id; }

bool has_serial_number(const HidDeviceInfo& info, std::wstring_view serial_number) {
  return info.serial_number && info.serial_number == serial_number;
}

}  // namespace

HidDeviceInfo* hid_enumerate(uint16_t vendor_id, uint16_t product_id) {
  const auto hid = bind_hid_functions();
  if (!hid) return nullptr;
  const DeviceInfoSet devices(null_if_invalid(
      SetupDiGetClassDevsA(&kHidInterfaceClass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE)));
  if (!devices || !passes_class_check(devices.get())) return nullptr;

  DeviceList list;
  HidDeviceInfo* last = nullptr;
  SP_DEVICE_INTERFACE_DATA entry{.cbSize = sizeof entry};
  for (DWORD i = 0; SetupDiEnumDeviceInterfaces(devices.get(), nullptr, &kHidInterfaceClass, i, &entry);
       ++i) {
    DWORD size = 0;
    SetupDiGetDeviceInterfaceDetailA(devices.get(), &entry, nullptr, 0, &size, nullptr);
    const auto detail = allocate<SP_DEVICE_INTERFACE_DETAIL_DATA_A>(size);
    if (!detail) return nullptr;
    detail->cbSize = sizeof *detail;
    if (!SetupDiGetDeviceInterfaceDetailA(devices.get(), &entry, detail.get(), size, nullptr, nullptr)) {
      continue;
    }

    // Without access rights, the collections that the system holds for itself open too.
    const UniqueHandle device(
        null_if_invalid(CreateFileA(detail->DevicePath, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr)));
    HIDD_ATTRIBUTES attributes{.Size = sizeof attributes};
    if (!device || !hid->get_attributes(device.get(), &attributes)) continue;
    if (!passes_filter(vendor_id, attributes.VendorID) || !passes_filter(product_id, attributes.ProductID)) {
      continue;
    }

    DeviceList info(allocate<HidDeviceInfo>().release());
    if (!info || !describe(*hid, device.get(), detail->DevicePath, attributes, *info)) return nullptr;
    if (last) {
      last = last->next = info.release();
    } else {
      last = info.get();
      list = std::move(info);
    }
  }
  return list.release();
}

void hid_free_enumeration(HidDeviceInfo* list) {
  while (list) {
    const HeapPtr<HidDeviceInfo> info(list);
    list = info->next;
    std::free(info->path);
    std::free(info->serial_number);
    std::free(info->manufacturer);
    std::free(info->product);
  }
}

HidDevice* hid_open(uint16_t vendor_id, uint16_t product_id, const wchar_t* serial_number) {
  const DeviceList list(hid_enumerate(vendor_id, product_id));
  for (const HidDeviceInfo* info = list.get(); info; info = info->next) {
    if (info->vendor_id == vendor_id && info->product_id == product_id &&
        Collection{info->usage_page, info->usage} == kEventCollection &&
        (!serial_number || has_serial_number(*info, serial_number))) {
      return hid_open_path(info->path);
    }
  }
  return nullptr;
}
