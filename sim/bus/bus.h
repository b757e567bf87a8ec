// Plugs virtual HID collections into Wine's HID stack, through the driver in driver.cpp.
#pragma once

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "bus/protocol.h"

namespace sim {

using protocol::Request;

struct ReportFormat {
  enum Kind : uint8_t { Input = 0x81, Output = 0x91, Feature = 0xB1 };
  Kind kind;
  uint8_t id;     // 0 in a collection without report IDs.
  uint16_t size;  // Without the ID.
};

struct Collection {
  uint16_t vendor_id;
  uint16_t product_id;
  int interface_number;  // -1 for a device with only one.
  uint16_t usage_page;
  uint16_t usage;
  std::vector<ReportFormat> reports;

  // An empty text is one that the device does not give.
  std::wstring manufacturer;
  std::wstring product;
  std::wstring serial_number;

  // Runs on the bus's thread, and must not call the bus. Answers the Windows error to fail with, or 0.
  std::function<DWORD(Request request, std::span<uint8_t> report)> on_report;
};

// One program at a time has the bus. It throws when Wine does not do its part.
class Bus {
 public:
  using Port = uint32_t;

  static constexpr uint16_t kReleaseNumber = 0x0102;

  Bus();
  ~Bus();

  // These two return once Windows' notice of the change has arrived.
  Port plug(const Collection& collection);
  void unplug(Port port);

  void send_input(Port port, std::span<const uint8_t> report);

 private:
  static LRESULT CALLBACK on_message(HWND window, UINT message, WPARAM event, LPARAM record);
  void listen();
  void serve();
  void complete(protocol::Transfer& transfer);
  void await(const char* what, const std::function<bool()>& condition);
  template <typename Input>
  bool control(uint32_t code, Input input);

  HANDLE driver_;
  HANDLE pipe_;
  std::atomic<bool> closing_ = false;

  std::mutex mutex_;
  std::condition_variable changed_;
  HWND window_ = nullptr;
  std::map<Port, Collection> ports_;
  std::set<std::wstring> present_;  // Device IDs, as the notices have told them.

  std::thread listener_;
  std::thread server_;
};

}  // namespace sim
