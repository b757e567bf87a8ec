/*
 * Presents the mouse model as a device on the virtual bus. Plugging registers collections, and the
 * bus then brings each feature report to on_report, which asks the observer first and then the
 * model. plug_mutex_ guards the ports and model_mutex_ the model and observer; where both are
 * held, plug_mutex_ is taken first.
 */
#include "mouse/virtual_mouse.h"

namespace sim {
namespace {

constexpr int kEventInterface = 1;
constexpr uint8_t kEventReportId = 3;

Collection interface_of_mouse(Mode mode, int number) {
  return {
      .vendor_id = MOUSE_VENDOR_ID,
      .product_id = mode == Mode::Normal ? uint16_t{MOUSE_PRODUCT_ID} : uint16_t{MOUSE_BOOTLOADER_PRODUCT_ID},
      .interface_number = number,
      .manufacturer = L"Simulated",
      .product = L"Virtual mouse",
      .serial_number = L"VM-0001"};
}

}  // namespace

// The model is powered on even when the ports are already there in this mode. The ports are kept
// in that case, so an open device stays open.
void VirtualMouse::plug(Mode mode) {
  const std::lock_guard plug_lock(plug_mutex_);
  // unplug() takes plug_mutex_ again, which works because that mutex is recursive.
  if (mode != model_.mode()) unplug();
  {
    const std::lock_guard lock(model_mutex_);
    model_.power_on(mode);
  }
  if (!ports_.empty()) return;

  Collection config = interface_of_mouse(mode, mode == Mode::Normal ? 0 : -1);
  config.usage_page = 0xFF01;
  config.usage = 2;
  // The sizes leave out the report ID: 1040 here goes with the model's reply of 1041 bytes.
  config.reports = {{ReportFormat::Feature, 0xA1, 63}, {ReportFormat::Feature, 0xA0, 1040}};
  config.on_report = std::bind_front(&VirtualMouse::on_report, this);
  ports_.push_back(bus_.plug(config));
  if (mode == Mode::Bootloader) return;

  Collection events = interface_of_mouse(mode, kEventInterface);
  events.usage_page = 0xFF02;
  events.usage = 1;
  events.reports = {{ReportFormat::Input, kEventReportId, 8}};
  // It must come second, since send_event finds this port by its interface number, 1.
  ports_.push_back(bus_.plug(events));
}

void VirtualMouse::unplug() {
  const std::lock_guard plug_lock(plug_mutex_);
  for (; !ports_.empty(); ports_.pop_back()) bus_.unplug(ports_.back());
}

void VirtualMouse::restart_if_due() {
  std::unique_lock lock(model_mutex_);
  if (!model_.restart_due()) return;
  const Mode other = model_.mode() == Mode::Normal ? Mode::Bootloader : Mode::Normal;
  // plug() locks model_mutex_ itself, and that mutex is not recursive, so holding on to it here
  // would deadlock.
  lock.unlock();
  plug(other);
}

void VirtualMouse::send_event(uint8_t code, uint8_t value) {
  const std::lock_guard plug_lock(plug_mutex_);
  // The event is dropped while unplugged (no ports) and in the bootloader (one port).
  if (ports_.size() <= kEventInterface) return;
  bus_.send_input(ports_[kEventInterface], std::array<uint8_t, 9>{kEventReportId, code, value});
}

void VirtualMouse::set_observer(Observer observer) {
  const std::lock_guard lock(model_mutex_);
  observer_ = std::move(observer);
}

MouseMemory VirtualMouse::memory() {
  const std::lock_guard lock(model_mutex_);
  return model_.memory;
}

void VirtualMouse::set_memory(const MouseMemory& memory) {
  const std::lock_guard lock(model_mutex_);
  model_.memory = memory;
}

DWORD VirtualMouse::on_report(Request request, std::span<uint8_t> report) {
  const std::lock_guard lock(model_mutex_);
  const Fault fault = observer_ ? observer_(request, report) : Fault{};
  if (fault.error) return fault.error;
  if (request == Request::GetFeature) {
    if (fault.status) {
      // Byte 0 is the report ID. The model is not asked, so the rest of the buffer stays as it
      // came.
      report[1] = *fault.status;
    } else {
      model_.get_feature(report);
    }
  } else if (fault.status) {
    model_.refuse(*fault.status);
  } else {
    model_.set_feature(report);
  }
  return 0;
}

}  // namespace sim
