// MouseBridge: brings the device library into the host's process.
#include <direct.h>
#include <io.h>
#include <windows.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "addon.h"
#include "debug_line.h"
#include "tools/writelog.h"

namespace {

struct EntryPoint {
  const char* name;
  FARPROC address = nullptr;  // Stays null if the library lacks it.
};

// Bound by every successful load. The addon itself calls none of them.
std::array<EntryPoint, 11> g_entry_points{{{"Get_device_status"},
                                           {"Close_device"},
                                           {"Get_fw_version"},
                                           {"Get_bl_version"},
                                           {"Capture_cb_data"},
                                           {"Device_change_message"},
                                           {"Get_dll_version"},
                                           {"Set_performance_settings"},
                                           {"Update_lighting_settings"},
                                           {"Set_button_settings"},
                                           {"Start_device_listener"}}};

// The library's whole path; empty for the one of the installation layout.
std::string g_strDllPath;

bool is_packaged() {
  const std::unique_ptr<char, decltype(&std::free)> directory(_getcwd(nullptr, 0), std::free);
  return directory && _access("./resources", 0) == 0;
}

std::string installed_path() {
  const std::string base = is_packaged() ? R"(resources\app\backend\protocol\)" : R"(backend\protocol\)";
  return base + R"(Ferrule\DllSDK\mousecore.dll)";
}

// A library that was loaded is never freed.
bool DriverInit() {
  WriteLogString("DriverInit");
  const std::string strPath = g_strDllPath.empty() ? installed_path() : g_strDllPath;
  WriteLogString("MouseBridge-strPath:%s", strPath.c_str());
  HMODULE library = LoadLibraryA(strPath.c_str());
  if (library) {
    for (EntryPoint& entry_point : g_entry_points) {
      entry_point.address = GetProcAddress(library, entry_point.name);
    }
  } else {
    WriteLogString("MouseBridge-LoadLibrary_Fail");
  }
  WriteLogString("MouseBridge-DriverInit_end");
  return library != nullptr;
}

}  // namespace

namespace MouseBridge {

// Answers 1 when the library is loaded, else 0.
void Initialization(const addon::Call& call) {
  DEBUG_LINE("in_Initialization");
  addon::answer(call, DriverInit() ? 1 : 0);
}

// Sets the path for the next Initialization.
void DllPath(const addon::Call& call) {
  DEBUG_LINE("DllPath Begin");
  g_strDllPath = addon::text_argument(call, 0);
  DEBUG_LINE(addon::format_message("DllPath: %s \n", g_strDllPath.c_str()));
}

}  // namespace MouseBridge

ADDON_MODULE(MouseBridge, ADDON_METHOD(MouseBridge, Initialization), ADDON_METHOD(MouseBridge, DllPath))
