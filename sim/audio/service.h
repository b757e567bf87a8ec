// A stand-in for Windows Core Audio: one speaker with its sessions, as COM objects that record their calls.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace sim::audio {

struct Session {
  DWORD process_id = 0;
  float volume = 0;
  bool system_sounds = false;
};

struct Service {
  float speaker = 0.5F;
  std::vector<Session> sessions;

  // The calls so far. One reads like "GetMasterVolume(2)": a session's calls carry its index.
  std::vector<std::string> calls;
  bool recording = false;
  std::string failing_call;  // Fails the next time, and is then cleared.

  long references = 0;  // On all objects together.
  bool closed = false;  // From then on, any call ends the process with an error.
};

Service& service();

// The class object of the device enumerator.
HRESULT get_class_object(REFIID iid, void** object);

}  // namespace sim::audio
