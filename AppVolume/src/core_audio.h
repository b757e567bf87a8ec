// What the speaker and the sessions both need of Windows Core Audio.
#pragma once

#include <windows.h>

#include <mmdeviceapi.h>
#include <wrl/client.h>

#include <cmath>
#include <cstdint>

using Microsoft::WRL::ComPtr;

// These two answer null on failure.

inline ComPtr<IMMDeviceEnumerator> create_device_enumerator() {
  ComPtr<IMMDeviceEnumerator> enumerator;
  const HRESULT result = CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                          IID_PPV_ARGS(enumerator.GetAddressOf()));
  return SUCCEEDED(result) ? enumerator : nullptr;
}

template <typename Interface>
ComPtr<Interface> activate(IMMDevice& device) {
  ComPtr<Interface> activated;
  const HRESULT result = device.Activate(__uuidof(Interface), CLSCTX_ALL, nullptr,
                                         reinterpret_cast<void**>(activated.GetAddressOf()));
  return SUCCEEDED(result) ? activated : nullptr;
}

// Rounding makes every whole percent read back as it was set.
inline int32_t percent_from_scalar(float scalar) { return std::lround(scalar * 100.0F); }
inline float scalar_from_percent(float percent) { return percent / 100.0F; }
