// AudioService.node: the COM server of the simulated audio service, and the addon that steers it.
#include <windows.h>

#include <objbase.h>

#include <filesystem>
#include <iomanip>
#include <sstream>

#include "addon.h"
#include "audio/service.h"
#include "process/imports.h"

using sim::audio::service;

extern "C" [[gnu::dllexport]] HRESULT WINAPI DllGetClassObject(REFCLSID /*clsid*/, REFIID iid,
                                                               void** object) {
  return sim::audio::get_class_object(iid, object);
}

namespace {

double number_in(addon::Value object, const char* name) {
  return addon::to_number(addon::property(object, name));
}

// Unlike Windows, Wine needs the right to read a process's memory to tell its path.
HANDLE WINAPI open_process_for_wine(DWORD access, BOOL inherit, DWORD id) {
  return OpenProcess(access == PROCESS_QUERY_INFORMATION ? access | PROCESS_VM_READ : 0, inherit, id);
}

template <typename Range, typename Print>
void print_list(std::ostream& json, const Range& range, Print print) {
  json << '[';
  for (const auto& item : range) print(json << (&item == range.data() ? "" : ","), item);
  json << ']';
}

}  // namespace

namespace AudioService {

// From here on this thread gets the simulated service. The registry is left alone. AppVolume must be loaded.
void Install(const addon::Call& /*call*/) {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(GetModuleHandleW(L"AudioService.node"), path, MAX_PATH);
  const std::filesystem::path manifest = std::filesystem::path(path).replace_extension("manifest");
  const ACTCTXW context{.cbSize = sizeof context, .lpSource = manifest.c_str()};
  ULONG_PTR cookie = 0;
  ActivateActCtx(CreateActCtxW(&context), &cookie);
  static const sim::Redirect redirect(GetModuleHandleW(L"AppVolume.node"),
                                      SIM_IMPORT(OpenProcess, open_process_for_wine));
}

// Takes {speaker, sessions: [{processid, volume, system}], record}, and forgets the calls so far.
void Configure(const addon::Call& call) {
  const addon::Value settings = addon::argument(call, 0);
  service().speaker = static_cast<float>(number_in(settings, "speaker"));
  service().recording = number_in(settings, "record") == 1;
  service().calls.clear();
  service().sessions.clear();
  const addon::Value sessions = addon::property(settings, "sessions");
  for (uint32_t i = 0; i < addon::length(sessions); ++i) {
    const addon::Value session = addon::element(sessions, i);
    service().sessions.push_back({.process_id = static_cast<DWORD>(number_in(session, "processid")),
                                  .volume = static_cast<float>(number_in(session, "volume")),
                                  .system_sounds = number_in(session, "system") == 1});
  }
}

void FailOnce(const addon::Call& call) { service().failing_call = addon::text_argument(call, 0); }

void Close(const addon::Call& /*call*/) { service().closed = true; }

// Answers {speaker, volumes, calls, references} as JSON.
void State(const addon::Call& call) {
  std::ostringstream json;
  json.precision(17);
  json << R"({"speaker":)" << service().speaker << R"(,"references":)" << service().references
       << R"(,"volumes":)";
  print_list(json, service().sessions, [](auto& out, const auto& session) { out << session.volume; });
  json << R"(,"calls":)";
  print_list(json, service().calls, [](auto& out, const auto& name) { out << std::quoted(name); });
  addon::answer(call, json.str() + "}");
}

}  // namespace AudioService

ADDON_MODULE(AudioService, ADDON_METHOD(AudioService, Install), ADDON_METHOD(AudioService, Configure),
             ADDON_METHOD(AudioService, FailOnce), ADDON_METHOD(AudioService, Close),
             ADDON_METHOD(AudioService, State))
