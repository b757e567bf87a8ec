#include "speaker.h"

#include "core_audio.h"

#include <audioclient.h>
#include <endpointvolume.h>

#include <algorithm>

#include "log.h"

namespace {

int32_t fail(const char* step) {
  WriteLogLine(step);
  return kMediaFailure;
}

int32_t write_volume(IAudioEndpointVolume& volume, float percent) {
  const float scalar = scalar_from_percent(std::clamp(percent, 0.0F, 100.0F));
  return SUCCEEDED(volume.SetMasterVolumeLevelScalar(scalar, &GUID_NULL)) ? 1 : kMediaFailure;
}

int32_t read_volume(IAudioEndpointVolume& volume) {
  float scalar = 0;
  return SUCCEEDED(volume.GetMasterVolumeLevelScalar(&scalar)) ? percent_from_scalar(scalar) : kMediaFailure;
}

}  // namespace

int32_t MediaValue(Direction direction, float value) {
  WriteLogLine("in_MediaValue");
  // Any apartment will do, so the one that the thread may already be in is no failure.
  CoInitialize(nullptr);

  const ComPtr<IMMDeviceEnumerator> enumerator = create_device_enumerator();
  if (!enumerator) return fail("CoCreateInstance_error");
  ComPtr<IMMDevice> device;
  if (FAILED(enumerator->GetDefaultAudioEndpoint(eRender, eMultimedia, &device))) {
    return fail("pDeviceEnumerator->GetDefaultAudioEndpoint");
  }
  const auto volume = activate<IAudioEndpointVolume>(*device.Get());
  if (!volume) return fail("pDevice->Activate_error_1");
  // Only a speaker that could play is touched.
  const auto client = activate<IAudioClient>(*device.Get());
  if (!client) return fail("pDevice->Activate_error_2");

  return direction == Direction::Write ? write_volume(*volume.Get(), value) : read_volume(*volume.Get());
}
