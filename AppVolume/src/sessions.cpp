#include "sessions.h"

#include <psapi.h>

#include <algorithm>
#include <array>
#include <memory>

namespace {

struct SessionTable {
  std::vector<SessionRecord> records;

  // This runs at process exit, when COM and the audio libraries may already be gone.
  ~SessionTable() {
    for (SessionRecord& record : records) record.control.Detach();
  }
};

SessionTable g_table;

ComPtr<ISimpleAudioVolume> volume_of(const SessionRecord& record) {
  ComPtr<ISimpleAudioVolume> volume;
  return SUCCEEDED(record.control.As(&volume)) ? volume : nullptr;
}

std::string path_of(IAudioSessionControl2& control, DWORD process_id) {
  const std::unique_ptr<void, decltype(&CloseHandle)> process(
      OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, process_id), CloseHandle);
  if (control.IsSystemSoundsSession() == S_OK) return "System Sounds";
  std::array<char, MAX_PATH + 1> path{};
  if (!process || K32GetModuleFileNameExA(process.get(), nullptr, path.data(), MAX_PATH) == 0) return "";
  return path.data();
}

std::optional<SessionRecord> read_session(IAudioSessionEnumerator& sessions, int index) {
  ComPtr<IAudioSessionControl> plain_control;
  SessionRecord record;
  DWORD process_id = 0;
  if (FAILED(sessions.GetSession(index, &plain_control)) || FAILED(plain_control.As(&record.control)) ||
      FAILED(record.control->GetProcessId(&process_id))) {
    return std::nullopt;
  }
  record.process_id = static_cast<int32_t>(process_id);
  record.path = path_of(*record.control.Get(), process_id);
  const ComPtr<ISimpleAudioVolume> volume = volume_of(record);
  if (!volume || FAILED(volume->GetMasterVolume(&record.volume))) return std::nullopt;
  return record;
}

SessionList read_sessions(IMMDevice& speaker) {
  const auto manager = activate<IAudioSessionManager2>(speaker);
  if (!manager) return {};
  // Asking for this process's own session creates it, so that it is listed too.
  ComPtr<IAudioSessionControl> own_session;
  manager->GetAudioSessionControl(nullptr, 0, &own_session);

  ComPtr<IAudioSessionEnumerator> sessions;
  int count = 0;
  if (FAILED(manager->GetSessionEnumerator(&sessions)) || FAILED(sessions->GetCount(&count))) return {};
  SessionList list;
  for (int i = 0; i < count; ++i) list.push_back(read_session(*sessions.Get(), i));
  return list;
}

}  // namespace

std::optional<SessionList> list_sessions() {
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);  // Or whichever apartment the thread is already in.
  const ComPtr<IMMDeviceEnumerator> enumerator = create_device_enumerator();
  ComPtr<IMMDevice> speaker;
  if (!enumerator || FAILED(enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &speaker))) {
    return std::nullopt;
  }

  g_table.records.clear();
  SessionList list = read_sessions(*speaker.Get());
  for (const auto& slot : list) {
    if (slot) g_table.records.push_back(*slot);
  }
  return list;
}

SessionMatch find_session(int32_t process_id, const std::string& path) {
  const auto& records = g_table.records;
  if (const auto found = std::ranges::find(records, process_id, &SessionRecord::process_id);
      found != records.end()) {
    return {MatchedBy::ProcessId, volume_of(*found)};
  }
  if (const auto found = std::ranges::find(records, path, &SessionRecord::path); found != records.end()) {
    return {MatchedBy::Path, volume_of(*found)};
  }
  return {};
}

bool set_session_volume(const SessionMatch& session, int32_t percent) {
  return session.volume && percent >= 0 && percent <= 100 &&
         SUCCEEDED(
             session.volume->SetMasterVolume(scalar_from_percent(static_cast<float>(percent)), nullptr));
}
