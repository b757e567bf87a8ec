// An open HID collection and its transfers.
#include "system/hid_api.h"

#include <winioctl.h>

#include <hidclass.h>

#include <algorithm>
#include <cwchar>
#include <span>

#include "hid/binding.h"
#include "mousecore.h"
#include "system/owners.h"

using namespace mousecore;

struct HidDevice {
  HidFunctions hid{};
  UniqueHandle handle;
  bool blocking = true;
  size_t output_report_length = 0;
  size_t input_report_length = 0;
  Owned<wchar_t*, LocalFree> error_text;

  // While a read is pending, Windows may write to its buffer and its record at any time.
  bool read_pending = false;
  HeapPtr<uint8_t> read_buffer;
  UniqueHandle read_event;
  OVERLAPPED read{};
};

namespace {

constexpr int32_t kFailure = -1;
constexpr ULONG kInputQueueLength = 64;
constexpr size_t kMaxStringLength = 0x0FFF;

// Manual-reset, so that a wait for the event does not take the signal from GetOverlappedResult.
UniqueHandle create_event() { return UniqueHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr)); }

// Keeps the first line of Windows' text for the thread's last error.
void store_error_text(HidDevice& device) {
  wchar_t* text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, GetLastError(), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                 reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (text) text[std::wcscspn(text, L"\r")] = L'\0';
  device.error_text.reset(text);
}

int32_t fail(HidDevice& device) {
  store_error_text(device);
  return kFailure;
}

bool has_started(BOOL result) { return result || GetLastError() == ERROR_IO_PENDING; }

// Waits for a transfer to end and answers its count.
int32_t collect(HidDevice& device, OVERLAPPED& overlapped) {
  DWORD count = 0;
  if (!GetOverlappedResult(device.handle.get(), &overlapped, &count, TRUE)) return fail(device);
  return static_cast<int32_t>(count);
}

// The transfer gets an event of its own: the device handle is also signalled when a pending read ends.
int32_t transfer(HidDevice& device, const auto& start) {
  const UniqueHandle event = create_event();
  OVERLAPPED overlapped{.hEvent = event.get()};
  if (!event || !has_started(start(&overlapped))) return fail(device);
  return collect(device, overlapped);
}

bool start_read(HidDevice& device) {
  std::fill_n(device.read_buffer.get(), device.input_report_length, 0);
  ResetEvent(device.read_event.get());
  device.read = {.hEvent = device.read_event.get()};
  device.read_pending = has_started(ReadFile(device.handle.get(), device.read_buffer.get(),
                                             device.input_report_length, nullptr, &device.read));
  return device.read_pending;
}

int32_t write_report(HidDevice& device, const uint8_t* data, size_t length) {
  return transfer(device, [&](OVERLAPPED* overlapped) {
    return WriteFile(device.handle.get(), data, length, nullptr, overlapped);
  });
}

ULONG string_buffer_size(size_t capacity) { return std::min(capacity, kMaxStringLength) * sizeof(wchar_t); }

int32_t get_string(HidDevice& device, HidStringGetter getter, wchar_t* buffer, size_t capacity) {
  return getter(device.handle.get(), buffer, string_buffer_size(capacity)) ? 0 : fail(device);
}

}  // namespace

HidDevice* hid_open_path(const char* path) {
  const auto hid = bind_hid_functions();
  if (!hid) return nullptr;
  auto device = allocate<HidDevice>();
  if (!device) return nullptr;
  device->hid = *hid;
  device->read_event = create_event();
  device->handle.reset(
      null_if_invalid(CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr)));
  if (!device->read_event || !device->handle) return nullptr;
  if (!hid->set_num_input_buffers(device->handle.get(), kInputQueueLength)) return nullptr;

  const auto caps = read_capabilities(*hid, device->handle.get());
  if (!caps) return nullptr;
  device->output_report_length = caps->OutputReportByteLength;
  device->input_report_length = caps->InputReportByteLength;
  device->read_buffer = allocate<uint8_t>(device->input_report_length);
  return device->read_buffer ? device.release() : nullptr;
}

void hid_close(HidDevice* device) {
  const HeapPtr<HidDevice> owner(device);
  if (!device || !device->read_pending) return;
  // The read may have been left pending by another thread, which CancelIo would not reach.
  CancelIoEx(device->handle.get(), &device->read);
  DWORD count = 0;
  GetOverlappedResult(device->handle.get(), &device->read, &count, TRUE);
}

int32_t hid_write(HidDevice* device, const uint8_t* data, size_t length) {
  if (length >= device->output_report_length) return write_report(*device, data, length);
  // Windows takes only reports of the collection's full length.
  const auto padded = allocate<uint8_t>(device->output_report_length);
  if (!padded) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return fail(*device);
  }
  std::copy_n(data, length, padded.get());
  return write_report(*device, padded.get(), device->output_report_length);
}

int32_t hid_read_timeout(HidDevice* device, uint8_t* buffer, size_t length, int32_t milliseconds) {
  if (!device->read_pending && !start_read(*device)) return fail(*device);
  if (milliseconds >= 0 && WaitForSingleObject(device->read_event.get(), milliseconds) != WAIT_OBJECT_0) {
    return 0;  // The read stays pending, for the next call to collect.
  }
  const int32_t count = collect(*device, device->read);
  device->read_pending = false;
  if (count <= 0) return count;

  std::span<const uint8_t> report(device->read_buffer.get(), count);
  if (report[0] == 0) report = report.subspan(1);  // Windows' stand-in for a missing report ID.
  const size_t delivered = std::min(report.size(), length);
  std::copy_n(report.begin(), delivered, buffer);
  return static_cast<int32_t>(delivered);
}

int32_t hid_read(HidDevice* device, uint8_t* buffer, size_t length) {
  return hid_read_timeout(device, buffer, length, device->blocking ? -1 : 0);
}

int32_t hid_set_nonblocking(HidDevice* device, int32_t nonblocking) {
  device->blocking = nonblocking == 0;
  return 0;
}

int32_t hid_send_feature_report(HidDevice* device, const uint8_t* data, size_t length) {
  if (!device->hid.set_feature(device->handle.get(), const_cast<uint8_t*>(data), length)) {
    return fail(*device);
  }
  return static_cast<int32_t>(length);
}

int32_t hid_get_feature_report(HidDevice* device, uint8_t* buffer, size_t length) {
  // Unlike HidD_GetFeature, the control code tells how much came.
  const int32_t count = transfer(*device, [&](OVERLAPPED* overlapped) {
    return DeviceIoControl(device->handle.get(), IOCTL_HID_GET_FEATURE, buffer, length, buffer, length,
                           nullptr, overlapped);
  });
  return count == kFailure ? kFailure : count + 1;  // One more, for the report ID.
}

int32_t hid_get_manufacturer_string(HidDevice* device, wchar_t* buffer, size_t capacity) {
  return get_string(*device, device->hid.get_manufacturer_string, buffer, capacity);
}

int32_t hid_get_product_string(HidDevice* device, wchar_t* buffer, size_t capacity) {
  return get_string(*device, device->hid.get_product_string, buffer, capacity);
}

int32_t hid_get_serial_number_string(HidDevice* device, wchar_t* buffer, size_t capacity) {
  return get_string(*device, device->hid.get_serial_number_string, buffer, capacity);
}

int32_t hid_get_indexed_string(HidDevice* device, int32_t index, wchar_t* buffer, size_t capacity) {
  const ULONG size = string_buffer_size(capacity);
  return device->hid.get_indexed_string(device->handle.get(), index, buffer, size) ? 0 : fail(*device);
}

const wchar_t* hid_error(HidDevice* device) { return device->error_text.get(); }
