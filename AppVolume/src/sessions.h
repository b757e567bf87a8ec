// The audio sessions of the default speaker, and the table of them that the setters search.
#pragma once

#include "core_audio.h"

#include <audiopolicy.h>

#include <optional>
#include <string>
#include <vector>

struct SessionRecord {
  ComPtr<IAudioSessionControl2> control;
  float volume = 0;  // As it was listed, 0 to 1.
  std::string path;  // Of the session's program; empty if that cannot be had.
  int32_t process_id = 0;
};

// A slot for each session, empty where the session cannot be read.
using SessionList = std::vector<std::optional<SessionRecord>>;

// Lists the sessions and makes them the table. Without a default speaker it answers nothing and the table
// stays.
std::optional<SessionList> list_sessions();

enum class MatchedBy { Nothing, ProcessId, Path };

struct SessionMatch {
  MatchedBy by = MatchedBy::Nothing;
  ComPtr<ISimpleAudioVolume> volume;  // Null if the session no longer gives it.
};

// The table's first record with this process ID, or else its first with this path.
SessionMatch find_session(int32_t process_id, const std::string& path);

// False when nothing was set: there is no volume interface, the percent is outside 0..100, or Windows
// refused.
bool set_session_volume(const SessionMatch& session, int32_t percent);
