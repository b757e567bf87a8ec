// The model of the mouse as a device on the virtual bus.
#pragma once

#include <optional>

#include "bus/bus.h"
#include "mouse/model.h"

namespace sim {

// What goes wrong with one transfer; by default, nothing.
struct Fault {
  // The transfer fails with this Windows error.
  DWORD error = 0;
  // A request is not done and its reply has this status; a reply has it in place of its own. 3 and 4 are
  // "busy".
  std::optional<uint8_t> status;
};

class VirtualMouse {
 public:
  // Sees each feature report before the mouse does, on the bus's thread. It must not call the mouse.
  using Observer = std::function<Fault(Request request, std::span<const uint8_t> report)>;

  explicit VirtualMouse(Bus& bus) : bus_(bus) {}
  ~VirtualMouse() { unplug(); }

  // Leaves the bus first, unless it is already there in this mode.
  void plug(Mode mode = Mode::Normal);
  void unplug();

  // After some requests the mouse leaves the bus and comes back in its other mode. It does so here, so
  // that its owner says when.
  void restart_if_due();

  void send_event(uint8_t code, uint8_t value);

  void set_observer(Observer observer);
  MouseMemory memory();
  void set_memory(const MouseMemory& memory);

 private:
  DWORD on_report(Request request, std::span<uint8_t> report);

  Bus& bus_;

  std::recursive_mutex plug_mutex_;
  std::vector<Bus::Port> ports_;  // By interface number; empty while unplugged.

  std::mutex model_mutex_;
  MouseModel model_;
  Observer observer_;
};

}  // namespace sim
