#include "hid/binding.h"

#include <utility>

#include "mousecore.h"
#include "system/owners.h"

namespace mousecore {
namespace {

// Guards the two below. It is not the library lock, so binding never waits for a command.
SRWLOCK g_binding_lock = SRWLOCK_INIT;
HMODULE g_library = nullptr;  // Null while the layer is not bound.
HidFunctions g_functions{};

Owned<PSRWLOCK, ReleaseSRWLockExclusive> lock_binding() {
  AcquireSRWLockExclusive(&g_binding_lock);
  return Owned<PSRWLOCK, ReleaseSRWLockExclusive>(&g_binding_lock);
}

bool resolve_all(HMODULE library, HidFunctions& hid) {
  const auto resolve = [library]<typename Function>(Function& function, const char* name) {
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
    return function != nullptr;
  };
  return resolve(hid.get_attributes, "HidD_GetAttributes") &&
         resolve(hid.get_serial_number_string, "HidD_GetSerialNumberString") &&
         resolve(hid.get_manufacturer_string, "HidD_GetManufacturerString") &&
         resolve(hid.get_product_string, "HidD_GetProductString") &&
         resolve(hid.set_feature, "HidD_SetFeature") && resolve(hid.get_feature, "HidD_GetFeature") &&
         resolve(hid.get_indexed_string, "HidD_GetIndexedString") &&
         resolve(hid.get_preparsed_data, "HidD_GetPreparsedData") &&
         resolve(hid.free_preparsed_data, "HidD_FreePreparsedData") &&
         resolve(hid.get_caps, "HidP_GetCaps") &&
         resolve(hid.set_num_input_buffers, "HidD_SetNumInputBuffers");
}

}  // namespace

std::optional<HidFunctions> bind_hid_functions() {
  const auto lock = lock_binding();
  if (!g_library) {
    Owned<HMODULE, FreeLibrary> library(LoadLibraryA("hid.dll"));
    if (!library || !resolve_all(library.get(), g_functions)) return std::nullopt;
    g_library = library.release();
  }
  return g_functions;
}

std::optional<HIDP_CAPS> read_capabilities(const HidFunctions& hid, HANDLE device) {
  PHIDP_PREPARSED_DATA data = nullptr;
  if (!hid.get_preparsed_data(device, &data)) return std::nullopt;
  const std::unique_ptr<std::remove_pointer_t<PHIDP_PREPARSED_DATA>, decltype(hid.free_preparsed_data)> owner(
      data, hid.free_preparsed_data);
  HIDP_CAPS caps{};
  if (hid.get_caps(data, &caps) != HIDP_STATUS_SUCCESS) return std::nullopt;
  return caps;
}

}  // namespace mousecore

using namespace mousecore;

int32_t hid_init() { return bind_hid_functions() ? 0 : -1; }

int32_t hid_exit() {
  const auto lock = lock_binding();
  if (g_library) FreeLibrary(std::exchange(g_library, nullptr));
  return 0;
}
