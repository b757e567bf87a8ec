// AppVolume: the volume of the default speaker and of the applications that play on it.
#include <limits>

#include "addon.h"
#include "debug_line.h"
#include "log.h"
#include "sessions.h"
#include "speaker.h"

namespace {

void step_speaker(int32_t step) {
  const int32_t percent = MediaValue(Direction::Read);
  if (percent != kMediaFailure) MediaValue(Direction::Write, static_cast<float>(percent + step));
}

addon::Value make_session_object(const SessionRecord& record) {
  addon::Value object = addon::make_object();
  addon::set_property(object, "filepath", addon::make_text(record.path));
  addon::set_property(object, "percent", addon::make_integer(percent_from_scalar(record.volume)));
  addon::set_property(object, "processid", addon::make_integer(record.process_id));
  return object;
}

// Cut toward zero. What is missing or does not fit gives the lowest value, which is no percent and no
// process.
int32_t integer_property(addon::Value object, const char* name) {
  using Limits = std::numeric_limits<int32_t>;
  const double number = std::trunc(addon::to_number(addon::property(object, name)));
  return number >= Limits::min() && number <= Limits::max() ? static_cast<int32_t>(number) : Limits::min();
}

struct SessionRequest {
  int32_t percent;
  int32_t process_id;
  std::string path;
};

// A getter may list the sessions anew, so the object is read whole before the table is searched.
SessionRequest read_session_object(addon::Value object) {
  return {.percent = integer_property(object, "percent"),
          .process_id = integer_property(object, "processid"),
          .path = addon::to_text(addon::property(object, "filepath"))};
}

const char* match_text(MatchedBy by) {
  return by == MatchedBy::ProcessId ? "Process Id is Equal of global" : "Filepath is Equal of global";
}

}  // namespace

namespace AppVolume {

void Initialization(const addon::Call& call) {
  WriteLogLine("in_Initialization");
  addon::answer(call, 1);
}

void ShowDebug(const addon::Call& call) {
  SetLogSwitch(static_cast<int32_t>(addon::uint32_argument(call, 0)));
}

void SetSpeakerValue(const addon::Call& call) {
  const auto percent = static_cast<int32_t>(addon::uint32_argument(call, 0));
  MediaValue(Direction::Write, static_cast<float>(percent));
}

void SpeakerUp(const addon::Call& /*call*/) { step_speaker(+1); }

void SpeakerDown(const addon::Call& /*call*/) { step_speaker(-1); }

// A session that cannot be read leaves a hole in the array.
void GetAppVolume(const addon::Call& call) {
  const std::optional<SessionList> sessions = list_sessions();
  if (!sessions) {
    DEBUG_LINE("Detect Audio Device Isn't Exist");
    return addon::answer(call, addon::make_array(0));
  }
  addon::Value array = addon::make_array(sessions->size());
  for (uint32_t i = 0; i < sessions->size(); ++i) {
    if (const auto& record = (*sessions)[i]) addon::set_element(array, i, make_session_object(*record));
  }
  addon::answer(call, array);
}

// Answers 1 when the volume was set, 0 when no listed session matches, and -1 otherwise.
void SetAppVolume(const addon::Call& call) {
  DEBUG_LINE("SetAppVolume : Begin\n");
  addon::Value object = addon::argument(call, 0);
  if (!addon::is_object(object)) {
    DEBUG_LINE("object is incoorect! \n");
    return addon::answer(call, -1);
  }
  const SessionRequest request = read_session_object(object);
  const std::string echo =
      addon::format_message("ipercent:%d , path:%s \n", request.percent, request.path.c_str());
  DEBUG_LINE(echo);
  DEBUG_LINE(echo);  // Twice on purpose.

  const SessionMatch session = find_session(request.process_id, request.path);
  if (session.by == MatchedBy::Nothing) return addon::answer(call, 0);
  DEBUG_LINE(match_text(session.by));
  if (session.volume) DEBUG_LINE("appvolumecontrol2 SUCCEEDED\n");
  addon::answer(call, set_session_volume(session, request.percent) ? 1 : -1);
}

// Sets what it can. It answers only when the argument is no array, with -1.
void SetAppVolumeArray(const addon::Call& call) {
  DEBUG_LINE("SetAppVolumeArray : Begin\n");
  addon::Value array = addon::argument(call, 0);
  if (!addon::is_array(array)) {
    DEBUG_LINE("object is incoorect! \n");
    return addon::answer(call, -1);
  }
  const uint32_t length = addon::length(array);
  DEBUG_LINE(addon::format_message("iLength:%d \n", length));

  for (uint32_t i = 0; i < length; ++i) {
    addon::Value object = addon::element(array, i);
    if (!addon::is_object(object)) continue;
    const auto [percent, process_id, path] = read_session_object(object);
    DEBUG_LINE(addon::format_message("index:%d , ipercent:%d , path:%s \n", i, percent, path.c_str()));
    const SessionMatch session = find_session(process_id, path);
    if (session.by == MatchedBy::Nothing) continue;
    DEBUG_LINE(match_text(session.by));
    set_session_volume(session, percent);
  }
}

}  // namespace AppVolume

ADDON_MODULE(AppVolume, ADDON_METHOD(AppVolume, Initialization), ADDON_METHOD(AppVolume, ShowDebug),
             ADDON_METHOD(AppVolume, SetSpeakerValue), ADDON_METHOD(AppVolume, SpeakerUp),
             ADDON_METHOD(AppVolume, SpeakerDown), ADDON_METHOD(AppVolume, GetAppVolume),
             ADDON_METHOD(AppVolume, SetAppVolume), ADDON_METHOD(AppVolume, SetAppVolumeArray))
