// What the bus driver and the program that plays its devices say to each other.
#pragma once

#include <cstdint>

namespace sim::protocol {

constexpr uint32_t kPortCount = 16;

// The program controls the bus through this device. Closing it unplugs everything.
constexpr const wchar_t* kControlLink = L"\\??\\VirtualBus";
constexpr const wchar_t* kControlPath = L"\\\\.\\VirtualBus";

// Buffered control codes of an unknown device type.
constexpr uint32_t kPlug = 0x222000;    // Takes a Collection.
constexpr uint32_t kUnplug = 0x222004;  // Takes a port number.
constexpr uint32_t kInput = 0x222008;   // Takes a Transfer. Fails while the HID stack is between two reads.

// One top-level HID collection; Wine knows only one for each device.
struct Collection {
  uint32_t port;
  uint16_t vendor_id;
  uint16_t product_id;
  uint16_t release_number;
  wchar_t device_id[48];
  uint16_t descriptor_length;
  uint8_t descriptor[64];
};

// The driver sends each transfer down this pipe, and the program sends it back completed.
constexpr const wchar_t* kPipe = L"\\\\.\\pipe\\virtual-bus";

enum class Request : uint32_t { SetFeature, GetFeature, Output, GetString };

struct Transfer {
  uint32_t port;
  Request request;
  uint32_t string_id;
  uint32_t error;  // The Windows error that the transfer fails with, or 0.
  uint32_t length;
  uint8_t data[1041];
};

}  // namespace sim::protocol
