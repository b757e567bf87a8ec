// Button assignments and their macros, in the caller's form and in the mouse's.
#pragma once

#include "codec/bytes.h"

namespace mousecore {

// What the mouse does for a button. Functions that the library only passes on are named by their code.
enum class Function : uint8_t {
  MouseButton = 0x00,
  Wheel = 0x01,
  Key = 0x02,
  Macro = 0x03,
  Device08 = 0x08,
  Device09 = 0x09,
  Device0C = 0x0C,
  ApplicationKey = 0x18,
  MediaKey = 0x20,
  Device21 = 0x21,
  Device22 = 0x22,
  RunProgram = 0x23,
  RunBrowser = 0x24,
  Device25 = 0x25,
  Device26 = 0x26,
  DeviceFF = 0xFF,
};

// An assignment as the mouse keeps it. The initial values mean mouse button 1.
struct ButtonRecord {
  uint8_t button = 0;
  Function function = Function::MouseButton;
  uint8_t subcode = 0x01;
  uint8_t flag = 0x0F;
  uint16_t param1 = 0;
  uint16_t param2 = 0;
};

// A record on the wire is seven bytes, without its button number.
constexpr size_t kButtonEntrySize = 7;
void put_button_entry(Bytes bytes, size_t at, const ButtonRecord& record);

// Fills `settings` from such an entry: type, op, value and macro_count.
void get_button_entry(ConstBytes bytes, size_t at, ButtonSettings& settings);

// False for a macro that claims more steps than its record holds.
bool is_encodable(const ButtonSettings& settings);

// `block` is all zero on entry, and receives the steps if this is a macro.
ButtonRecord encode_button(const ButtonSettings& settings, Block& block);

// Writes type, op and value, and nothing else.
void decode_button(Function function, uint8_t subcode, uint16_t param1, ButtonSettings& settings);

// Fills the first macro_count entries of `settings` from the button's data block.
void decode_macro(const Block& block, ButtonSettings& settings);

}  // namespace mousecore
