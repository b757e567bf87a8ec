/*
 * Plays HID devices on a virtual bus: control codes to the driver plug them in and out, and a pipe
 * brings back what the HID stack asks of them. One thread runs a window that receives Windows'
 * device notices and keeps present_ up to date; another answers the pipe from the collections in
 * ports_. plug() and unplug() tell the driver first and then sleep until the window thread has
 * seen the change. mutex_ guards ports_, present_ and window_ between the threads, and changed_
 * announces news in the last two.
 */
#include "bus/bus.h"

#include <dbt.h>
extern "C" {
#include <hidsdi.h>
}

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include "process/wait.h"

namespace sim {
namespace {

// Vendor 0x1234, product 0xABCD and interface 1 give VID_1234&PID_ABCD&MI_01; a negative interface
// number leaves out the MI part. Notices are matched by this exact text, so collections that are
// plugged in together need different IDs.
std::wstring device_id(const Collection& collection) {
  wchar_t id[32];
  std::swprintf(id, std::size(id),
                collection.interface_number < 0 ? L"VID_%04X&PID_%04X" : L"VID_%04X&PID_%04X&MI_%02X",
                collection.vendor_id, collection.product_id, collection.interface_number);
  return id;
}

// An interface name is \\?\HID#device ID#instance#class.
std::wstring device_id_in(const std::wstring& name) {
  // In \\?\HID#VID_1234&PID_ABCD#5#class, this is the text between the first two # signs. Without
  // any #, npos + 1 wraps to 0 and the whole name is returned.
  const size_t first = name.find(L'#') + 1;
  return name.substr(first, name.find(L'#', first) - first);
}

std::vector<uint8_t> report_descriptor(const Collection& collection) {
  std::vector<uint8_t> bytes;
  // The low two bits of a prefix give the number of value bytes, lowest byte first: item(0x26,
  // 255) appends 26 FF 00.
  const auto item = [&bytes](uint8_t prefix, int value) {
    bytes.push_back(prefix);
    for (int i = 0; i < (prefix & 3); ++i) bytes.push_back(static_cast<uint8_t>(value >> 8 * i));
  };
  item(0x06, collection.usage_page);  // Usage Page
  item(0x09, collection.usage);       // Usage
  item(0xA1, 1);                      // Collection (Application)
  item(0x15, 0);                      // Logical Minimum
  // Takes two bytes because HID reads this value as signed: a single FF would mean -1.
  item(0x26, 255);                    // Logical Maximum
  item(0x75, 8);                      // Report Size
  for (const ReportFormat& report : collection.reports) {
    if (report.id != 0) item(0x85, report.id);  // Report ID
    item(0x09, 1);                              // Usage
    item(0x96, report.size);                    // Report Count
    // The kind is itself the item's prefix, such as 0x81 for an input report.
    item(report.kind, 2);                       // Data, Variable, Absolute
  }
  item(0xC0, 0);  // End Collection
  return bytes;
}

DWORD answer_string(const Collection& collection, protocol::Transfer& transfer) {
  constexpr uint32_t kManufacturer = 1;  // As Wine numbers them.
  constexpr uint32_t kProduct = 2;
  const std::wstring& text = transfer.string_id == kManufacturer ? collection.manufacturer
                             : transfer.string_id == kProduct    ? collection.product
                                                                 : collection.serial_number;
  // In bytes, with the terminating null: "Mouse" takes 12. The 1041 bytes of data hold a text of
  // up to 519 characters.
  transfer.length = (text.size() + 1) * sizeof(wchar_t);
  std::memcpy(transfer.data, text.c_str(), transfer.length);
  return text.empty() ? ERROR_NOT_SUPPORTED : 0;
}

HANDLE open_existing(const wchar_t* path) {
  return CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

}  // namespace

Bus::Bus()
    : driver_(open_existing(protocol::kControlPath)),
      pipe_(CreateNamedPipeW(protocol::kPipe, PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE,
                             1, sizeof(protocol::Transfer), sizeof(protocol::Transfer), 0, nullptr)) {
  if (driver_ == INVALID_HANDLE_VALUE) throw std::runtime_error("The virtual bus is not installed");
  if (pipe_ == INVALID_HANDLE_VALUE) throw std::runtime_error("Another program has the virtual bus");
  listener_ = std::thread(&Bus::listen, this);
  server_ = std::thread(&Bus::serve, this);
  await("the bus's window", [this] { return window_ != nullptr; });
}

Bus::~Bus() {
  while (!ports_.empty()) unplug(ports_.begin()->first);
  CloseHandle(driver_);
  PostMessageW(window_, WM_QUIT, 0, 0);
  listener_.join();

  // One last call wakes the server.
  closing_ = true;
  // closing_ is already set, so the server's loop ends after this connection. No port is left by
  // now, so complete() fails the transfer without running an on_report.
  protocol::Transfer last{};
  DWORD size = 0;
  CallNamedPipeW(protocol::kPipe, &last, sizeof last, &last, sizeof last, &size, NMPWAIT_WAIT_FOREVER);
  server_.join();
}

Bus::Port Bus::plug(const Collection& collection) {
  const std::wstring id = device_id(collection);
  const std::vector<uint8_t> descriptor = report_descriptor(collection);
  protocol::Collection request{.vendor_id = collection.vendor_id,
                               .product_id = collection.product_id,
                               .release_number = kReleaseNumber,
                               .descriptor_length = static_cast<uint16_t>(descriptor.size())};
  // The copy brings no terminating null; the zeros that the request was initialized with supply
  // it.
  std::ranges::copy(L"SIM\\" + id, request.device_id);
  // Has to fit into 64 bytes. The descriptor takes 15 and each report with an ID 9 more, so five
  // such reports make 60.
  std::ranges::copy(descriptor, request.descriptor);
  {
    const std::lock_guard lock(mutex_);
    while (ports_.contains(request.port)) ++request.port;
    // Entered before the driver hears of it, because the HID stack may ask about the port before
    // plug() returns. The lock must end before await(), which takes the same mutex.
    ports_[request.port] = collection;
  }
  control(protocol::kPlug, request);
  await("an arrival notice", [&] { return present_.contains(id); });
  return request.port;
}

void Bus::unplug(Port port) {
  control(protocol::kUnplug, port);
  await("a removal notice", [&] { return !present_.contains(device_id(ports_.at(port))); });
  const std::lock_guard lock(mutex_);
  // Erased only after the notice, so that transfers during the removal still find their
  // collection, as does the condition above.
  ports_.erase(port);
}

void Bus::send_input(Port port, std::span<const uint8_t> report) {
  protocol::Transfer transfer{.port = port, .length = static_cast<uint32_t>(report.size())};
  std::ranges::copy(report, transfer.data);
  // The driver refuses a report while the HID stack is between two reads, so a refusal is a reason
  // to try again.
  if (!eventually([&] { return control(protocol::kInput, transfer); })) {
    throw std::runtime_error("The HID stack does not read input reports");
  }
}

LRESULT CALLBACK Bus::on_message(HWND window, UINT message, WPARAM event, LPARAM record) {
  // Messages that arrive while the window is being created leave here, before the pointer to the
  // bus is set.
  if (message != WM_DEVICECHANGE) return DefWindowProcW(window, message, event, record);
  Bus& bus = *reinterpret_cast<Bus*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // A message-only window gets no broadcasts, so the record comes from the registration in
  // listen(), which asks for device interfaces only.
  const std::wstring id = device_id_in(reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(record)->dbcc_name);
  const std::lock_guard lock(bus.mutex_);
  if (event == DBT_DEVICEARRIVAL) bus.present_.insert(id);
  if (event == DBT_DEVICEREMOVECOMPLETE) bus.present_.erase(id);
  bus.changed_.notify_all();
  return 0;
}

void Bus::listen() {
  const WNDCLASSW window_class{.lpfnWndProc = on_message, .lpszClassName = L"virtual bus"};
  RegisterClassW(&window_class);
  const HWND window =
      CreateWindowW(window_class.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  DEV_BROADCAST_DEVICEINTERFACE_W filter{.dbcc_size = sizeof filter,
                                         .dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE};
  HidD_GetHidGuid(&filter.dbcc_classguid);
  const HDEVNOTIFY registration = RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
  {
    // Announced only after the registration, so that no plug() can come too early for its notice
    // to be received.
    const std::lock_guard lock(mutex_);
    window_ = window;
    changed_.notify_all();
  }
  for (MSG message; GetMessageW(&message, nullptr, 0, 0) > 0;) DispatchMessageW(&message);
  UnregisterDeviceNotification(registration);
  DestroyWindow(window);
}

void Bus::serve() {
  while (!closing_) {
    ConnectNamedPipe(pipe_, nullptr);
    protocol::Transfer transfer;
    DWORD size = 0;
    // Fails when the client closes its end. The pipe's single instance must then be disconnected
    // before it can accept another client.
    while (ReadFile(pipe_, &transfer, sizeof transfer, &size, nullptr)) {
      complete(transfer);
      WriteFile(pipe_, &transfer, sizeof transfer, &size, nullptr);
    }
    DisconnectNamedPipe(pipe_);
  }
  CloseHandle(pipe_);
}

void Bus::complete(protocol::Transfer& transfer) {
  // Held while on_report runs, which is why that function must not call the bus: it would wait for
  // its own thread.
  const std::lock_guard lock(mutex_);
  const auto port = ports_.find(transfer.port);
  if (port == ports_.end()) {
    transfer.error = ERROR_DEVICE_NOT_CONNECTED;
  } else if (transfer.request == Request::GetString) {
    transfer.error = answer_string(port->second, transfer);
  } else if (port->second.on_report) {
    transfer.error = port->second.on_report(transfer.request, {transfer.data, transfer.length});
  } else {
    transfer.error = ERROR_NOT_SUPPORTED;
  }
}

void Bus::await(const char* what, const std::function<bool()>& condition) {
  std::unique_lock lock(mutex_);
  // Tests the condition before sleeping too, so a notice that came before this call is not missed.
  if (!changed_.wait_for(lock, kDeadline, condition)) {
    throw std::runtime_error(std::string("Still waiting for ") + what);
  }
}

template <typename Input>
bool Bus::control(uint32_t code, Input input) {
  DWORD size = 0;
  return DeviceIoControl(driver_, code, &input, sizeof input, nullptr, 0, &size, nullptr);
}

}  // namespace sim
