/*
 * Plays the audio service through COM objects that hold no audio state of their own. A caller
 * starts at get_class_object() and goes from the factory to the device enumerator, the speaker,
 * and then its volume or the session manager, whose enumerator leads to the sessions. Volumes and
 * process IDs stay in the one Service, so that separate objects for one session agree. Steps that
 * go through hand_out() or assign() reach allows(), which can record the call and fail it once.
 * Service::references counts the references on these objects, and is back at zero when callers
 * have released all they were given.
 */
#include "audio/service.h"

#include <audioclient.h>
#include <audiopolicy.h>
#include <endpointvolume.h>
#include <mmdeviceapi.h>

// The methods that the addon has no use for.
#define UNUSED(method, ...) \
  STDMETHODIMP method(__VA_ARGS__) override { return E_NOTIMPL; }

namespace sim::audio {
namespace {

void check_open() {
  // TerminateProcess runs no destructors or exit handlers, so a late call ends the process with
  // code 99 even during its exit.
  if (service().closed) TerminateProcess(GetCurrentProcess(), 99);
}

// Records a call, and answers whether it is to succeed.
bool allows(const std::string& call) {
  check_open();
  if (service().recording) service().calls.push_back(call);
  // The whole text must match: with "GetMasterVolume(2)" as the failing call, session 1 still
  // answers, while session 2 fails once and answers when asked again.
  if (call != service().failing_call) return true;
  service().failing_call.clear();
  return false;
}

template <typename Interface>
class Object : public Interface {
 public:
  // Counts the reference that references_ starts with, so the total is right without an AddRef().
  Object() { ++service().references; }
  virtual ~Object() = default;

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    *object = nullptr;
    if (iid != __uuidof(IUnknown) && iid != __uuidof(Interface)) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<Interface*>(this);
    return S_OK;
  }

  STDMETHODIMP_(ULONG) AddRef() override {
    ++service().references;
    return ++references_;
  }

  STDMETHODIMP_(ULONG) Release() override {
    // A release counts as a call too: one that comes after closing ends the process.
    check_open();
    --service().references;
    // Copied, because the member is gone after the delete.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 private:
  ULONG references_ = 1;
};

// A call that hands out a new object.
template <typename Class, typename Result, typename... Arguments>
HRESULT hand_out(const std::string& call, Result** result, Arguments... arguments) {
  *result = allows(call) ? new Class(arguments...) : nullptr;
  // The new object starts with one reference, which belongs to the caller. A failed call leaves
  // null in the result.
  return *result ? S_OK : E_FAIL;
}

// A call that copies a value.
template <typename T>
HRESULT assign(const std::string& call, T& target, T value) {
  if (!allows(call)) return E_FAIL;
  target = value;
  return S_OK;
}

// Refuses a scalar outside 0 to 1 before allows() sees it, so such a call is not recorded and does
// not use up failing_call. NaN fails the comparison and is refused too.
HRESULT set_scalar(const std::string& call, float& target, float scalar) {
  return scalar >= 0 && scalar <= 1 ? assign(call, target, scalar) : E_INVALIDARG;
}

std::string on_session(const char* method, int index) { return method + ("(" + std::to_string(index) + ")"); }

// Looks its session up by index at each call, so the list may grow meanwhile, but removing an
// earlier session would make the index mean another one. An index outside the list makes at()
// throw before the call is recorded.
struct SessionVolume : Object<ISimpleAudioVolume> {
  explicit SessionVolume(int session) : index(session) {}

  STDMETHODIMP SetMasterVolume(float scalar, LPCGUID /*context*/) override {
    return set_scalar(on_session("SetMasterVolume", index), service().sessions.at(index).volume, scalar);
  }
  STDMETHODIMP GetMasterVolume(float* scalar) override {
    return assign(on_session("GetMasterVolume", index), *scalar, service().sessions.at(index).volume);
  }
  // An object can be created only if its class overrides every pure virtual method, hence these.
  // They neither record the call nor check for closing.
  UNUSED(SetMute, BOOL, LPCGUID)
  UNUSED(GetMute, BOOL*)

  int index;
};

struct SessionControl : Object<IAudioSessionControl2> {
  explicit SessionControl(int session) : index(session) {}

  // Unlike the base's version, a query makes a new object for the same session, with a count of
  // its own. It is therefore recorded and can be made to fail.
  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    if (iid == __uuidof(ISimpleAudioVolume)) {
      return hand_out<SessionVolume>(on_session("QueryVolume", index), object, index);
    }
    return hand_out<SessionControl>(on_session("QueryControl", index), object, index);
  }
  STDMETHODIMP GetProcessId(DWORD* id) override {
    return assign(on_session("GetProcessId", index), *id, service().sessions.at(index).process_id);
  }
  STDMETHODIMP IsSystemSoundsSession() override {
    // S_FALSE is a success code as well, so a caller has to compare with S_OK instead of using
    // SUCCEEDED().
    return service().sessions.at(index).system_sounds ? S_OK : S_FALSE;
  }
  UNUSED(GetState, AudioSessionState*)
  UNUSED(GetDisplayName, LPWSTR*)
  UNUSED(SetDisplayName, LPCWSTR, LPCGUID)
  UNUSED(GetIconPath, LPWSTR*)
  UNUSED(SetIconPath, LPCWSTR, LPCGUID)
  UNUSED(GetGroupingParam, GUID*)
  UNUSED(SetGroupingParam, LPCGUID, LPCGUID)
  UNUSED(RegisterAudioSessionNotification, IAudioSessionEvents*)
  UNUSED(UnregisterAudioSessionNotification, IAudioSessionEvents*)
  UNUSED(GetSessionIdentifier, LPWSTR*)
  UNUSED(GetSessionInstanceIdentifier, LPWSTR*)
  UNUSED(SetDuckingPreference, BOOL)

  int index;
};

struct SessionEnumerator : Object<IAudioSessionEnumerator> {
  STDMETHODIMP GetCount(int* count) override {
    return assign("GetCount", *count, static_cast<int>(service().sessions.size()));
  }
  STDMETHODIMP GetSession(int index, IAudioSessionControl** control) override {
    return hand_out<SessionControl>(on_session("GetSession", index), control, index);
  }
};

struct SessionManager : Object<IAudioSessionManager2> {
  STDMETHODIMP GetAudioSessionControl(LPCGUID /*id*/, DWORD /*flags*/,
                                      IAudioSessionControl** control) override {
    // Index -1 is in no list: a query on this control reads "QueryControl(-1)", and a method that
    // looks its session up throws.
    return hand_out<SessionControl>("GetAudioSessionControl", control, -1);
  }
  STDMETHODIMP GetSessionEnumerator(IAudioSessionEnumerator** sessions) override {
    return hand_out<SessionEnumerator>("GetSessionEnumerator", sessions);
  }
  UNUSED(GetSimpleAudioVolume, LPCGUID, DWORD, ISimpleAudioVolume**)
  UNUSED(RegisterSessionNotification, IAudioSessionNotification*)
  UNUSED(UnregisterSessionNotification, IAudioSessionNotification*)
  UNUSED(RegisterDuckNotification, LPCWSTR, IAudioVolumeDuckNotification*)
  UNUSED(UnregisterDuckNotification, IAudioVolumeDuckNotification*)
};

struct SpeakerVolume : Object<IAudioEndpointVolume> {
  STDMETHODIMP SetMasterVolumeLevelScalar(float scalar, LPCGUID /*context*/) override {
    return set_scalar("SetMasterVolumeLevelScalar", service().speaker, scalar);
  }
  STDMETHODIMP GetMasterVolumeLevelScalar(float* scalar) override {
    return assign("GetMasterVolumeLevelScalar", *scalar, service().speaker);
  }
  UNUSED(RegisterControlChangeNotify, IAudioEndpointVolumeCallback*)
  UNUSED(UnregisterControlChangeNotify, IAudioEndpointVolumeCallback*)
  UNUSED(GetChannelCount, UINT*)
  UNUSED(SetMasterVolumeLevel, float, LPCGUID)
  UNUSED(GetMasterVolumeLevel, float*)
  UNUSED(SetChannelVolumeLevel, UINT, float, LPCGUID)
  UNUSED(SetChannelVolumeLevelScalar, UINT, float, LPCGUID)
  UNUSED(GetChannelVolumeLevel, UINT, float*)
  UNUSED(GetChannelVolumeLevelScalar, UINT, float*)
  UNUSED(SetMute, BOOL, LPCGUID)
  UNUSED(GetMute, BOOL*)
  UNUSED(GetVolumeStepInfo, UINT*, UINT*)
  UNUSED(VolumeStepUp, LPCGUID)
  UNUSED(VolumeStepDown, LPCGUID)
  UNUSED(QueryHardwareSupport, DWORD*)
  UNUSED(GetVolumeRange, float*, float*, float*)
};

struct Speaker : Object<IMMDevice> {
  STDMETHODIMP Activate(REFIID iid, DWORD /*context*/, PROPVARIANT* /*parameters*/, void** object) override {
    if (iid == __uuidof(IAudioEndpointVolume)) return hand_out<SpeakerVolume>("ActivateVolume", object);
    if (iid == __uuidof(IAudioSessionManager2)) return hand_out<SessionManager>("ActivateManager", object);
    // An audio client is only ever released.
    if (iid == __uuidof(IAudioClient)) return hand_out<Object<IUnknown>>("ActivateClient", object);
    return E_NOINTERFACE;
  }
  UNUSED(OpenPropertyStore, DWORD, IPropertyStore**)
  UNUSED(GetId, LPWSTR*)
  UNUSED(GetState, DWORD*)
};

struct DeviceEnumerator : Object<IMMDeviceEnumerator> {
  STDMETHODIMP GetDefaultAudioEndpoint(EDataFlow flow, ERole role, IMMDevice** device) override {
    if (flow != eRender || role == eCommunications) return E_NOTFOUND;
    // Both roles lead to the same volume and sessions, but under two names, so that one role can
    // fail while the other works.
    return hand_out<Speaker>(role == eConsole ? "GetConsoleSpeaker" : "GetMultimediaSpeaker", device);
  }
  UNUSED(EnumAudioEndpoints, EDataFlow, DWORD, IMMDeviceCollection**)
  UNUSED(GetDevice, LPCWSTR, IMMDevice**)
  UNUSED(RegisterEndpointNotificationCallback, IMMNotificationClient*)
  UNUSED(UnregisterEndpointNotificationCallback, IMMNotificationClient*)
};

struct Factory : Object<IClassFactory> {
  STDMETHODIMP CreateInstance(IUnknown* /*outer*/, REFIID iid, void** object) override {
    if (iid != __uuidof(IMMDeviceEnumerator)) return E_NOINTERFACE;
    return hand_out<DeviceEnumerator>("CreateInstance", object);
  }
  UNUSED(LockServer, BOOL)
};

}  // namespace

// Never destroyed, so that it can still catch a call during the process's exit.
Service& service() {
  static Service& the_service = *new Service;
  return the_service;
}

// Makes the factory without asking allows(), so this step is not recorded and failing_call does
// not affect it, though the factory does count in Service::references.
HRESULT get_class_object(REFIID iid, void** object) {
  if (iid != __uuidof(IClassFactory)) return E_NOINTERFACE;
  *object = static_cast<IClassFactory*>(new Factory);
  return S_OK;
}

}  // namespace sim::audio
