/*
 * Translates button assignments between the public ButtonSettings and the mouse's own records.
 * Encoding picks a function, sub-code and parameters by the assignment's type; a macro also fills
 * the caller's data block with its steps. Decoding runs the same tables backwards, and what they
 * do not list falls back to a fixed or raw value instead of an error. A macro is decoded in two
 * stages: get_button_entry sets the step count, and decode_macro then relies on it to read the
 * block.
 */
#include "codec/button.h"

#include "codec/keys.h"
#include "codec/table.h"

namespace mousecore {
namespace {

// The ops of a function, and their sub-codes.
constexpr CodePair kMouseButtons[] = {{1, 1}, {2, 2}, {4, 4}, {8, 8}, {16, 16}};
// The sub-code is the step as a signed byte, so op 18 sends 0xFF for -1.
constexpr CodePair kWheelSteps[] = {{17, 0x01}, {18, 0xFF}};
constexpr CodePair kMacroModes[] = {{0, 0x01}, {1, 0xF1}, {2, 0xF2}};
constexpr CodePair kDevice08Ops[] = {{21, 0xF1}, {22, 0xF3}};
constexpr CodePair kDevice09Ops[] = {{0, 0xF0}, {1, 0xF2}, {3, 0xF1}, {4, 0xF3}};

// The ops that are a function of their own.
constexpr uint8_t kOpDevice0C = 10;
constexpr uint8_t kOpDevice25 = 19;
constexpr uint8_t kOpDevice26 = 20;

constexpr uint16_t kDevice0CDefault = 400;

// Ops and their HID consumer usages. A usage's low byte is the sub-code, its high byte the first parameter.
constexpr CodePair kApplicationKeys[] = {
    {0, 0x018A},   // AL Email Reader
    {1, 0x0192},   // AL Calculator
    {2, 0x0194},   // AL Local Machine Browser
    {3, 0x0196},   // AL Internet Browser
    {4, 0x0223},   // AC Home
    {5, 0x0227},   // AC Refresh
    {7, 0x0226},   // AC Stop
    {8, 0x0224},   // AC Back
    {9, 0x0225},   // AC Forward
    {16, 0x0221},  // AC Search
};
constexpr CodePair kMediaKeys[] = {
    {1, 0x0183},  // AL Consumer Control Configuration
    {2, 0x00CD},  // Play/Pause
    {3, 0x00B5},  // Scan Next Track
    {4, 0x00B6},  // Scan Previous Track
    {5, 0x00B7},  // Stop
    {6, 0x00E2},  // Mute
    {7, 0x00E9},  // Volume Increment
    {8, 0x00EA},  // Volume Decrement
};

// One macro step in a data block. Steps follow each other from byte 0, and one of zeros ends them.
using DeviceMacroEntry = std::array<uint8_t, 7>;
constexpr size_t kStepKind = 0;
constexpr size_t kStepUsage = 1;
constexpr size_t kStepFlag = 3;
constexpr size_t kStepDelay = 4;
constexpr CodePair kStepKinds[] = {{0x10, 0x10}, {0x11, 0x11}, {0x12, 0x01}};
// 74 steps and the zero step that ends them take 75 * 7 = 525 bytes.
static_assert((MOUSE_MAX_MACRO_ENTRIES + 1) * sizeof(DeviceMacroEntry) <= sizeof(Block));

// Caps the count at 74, so that loops over macro_entries stay inside the array whatever count the
// caller or the mouse gave.
uint16_t step_count(const ButtonSettings& settings) {
  return std::min<uint16_t>(settings.macro_count, MOUSE_MAX_MACRO_ENTRIES);
}

// Fills all seven bytes: kind, usage (two), flag, delay (three). Kind 0x12 goes out as 0x01, and
// an unlisted kind as 0.
DeviceMacroEntry encode_step(const MacroEntry& entry) {
  // With kind 0x10 the mouse takes 8 as it is, not as Backspace.
  const bool untranslated = entry.kind == 0x10 && entry.key == 8;
  DeviceMacroEntry step{};
  step[kStepKind] = low_byte(to_device(kStepKinds, entry.kind).value_or(0));
  put_u16(step, kStepUsage, untranslated ? entry.key : vk_to_hid_usage(entry.key));
  step[kStepFlag] = entry.flag;
  // Only 24 bits fit, so a delay of 0x01000005 is sent as 5.
  put_u24(step, kStepDelay, entry.delay);
  return step;
}

// Writes the steps but no end marker. The block must hold zeros after the last step when it comes
// in, or the mouse would find old bytes there instead of the end.
ButtonRecord encode_macro(const ButtonSettings& settings, Block& block) {
  const uint16_t count = step_count(settings);
  for (size_t i = 0; i < count; ++i) {
    put_bytes(block, i * sizeof(DeviceMacroEntry), encode_step(settings.macro_entries[i]));
  }
  return {.function = Function::Macro,
          .subcode = low_byte(to_device(kMacroModes, settings.op).value_or(settings.op)),
          .param1 = settings.macro_param,
          .param2 = count};
}

// `code` is a sub-code or a consumer usage; without one the record keeps its initial sub-code.
ButtonRecord with_code(Function function, std::optional<uint16_t> code) {
  if (!code) return {.function = function};
  // Splits a usage in two: Home, 0x0223, gives sub-code 0x23 and first parameter 0x02. A plain
  // sub-code leaves the parameter 0.
  return {.function = function, .subcode = low_byte(*code), .param1 = high_byte(*code)};
}

// The two run ops have functions of their own and no consumer usage, so they are picked out before
// the table is searched.
ButtonRecord encode_application(uint8_t op) {
  if (op == MOUSE_OP_RUN_PROGRAM) return {.function = Function::RunProgram};
  if (op == MOUSE_OP_RUN_BROWSER) return {.function = Function::RunBrowser};
  return with_code(Function::ApplicationKey, to_device(kApplicationKeys, op));
}

// No op is in two of the tables, so the order of the look-ups does not matter. The mouse buttons
// come last because they also take the unlisted ops: op 3 becomes a MouseButton record with its
// initial sub-code.
ButtonRecord encode_mouse(uint8_t op, uint16_t value) {
  if (op == kOpDevice25) return {.function = Function::Device25};
  if (op == kOpDevice26) {
    // The high byte goes first here: 0x1234 gives sub-code 0x12 and parameter 0x34.
    // decode_assignment joins them again.
    return {.function = Function::Device26, .subcode = high_byte(value), .param1 = low_byte(value)};
  }
  if (const auto code = to_device(kWheelSteps, op)) return with_code(Function::Wheel, code);
  if (const auto code = to_device(kDevice08Ops, op)) return with_code(Function::Device08, code);
  return with_code(Function::MouseButton, to_device(kMouseButtons, op));
}

ButtonRecord encode_device(uint8_t op, uint16_t value) {
  if (op != kOpDevice0C) return with_code(Function::Device09, to_device(kDevice09Ops, op));
  // A value of 0 is replaced before sending, so it reads back as 400.
  const uint16_t param = value != 0 ? value : kDevice0CDefault;
  return {.function = Function::Device0C, .param1 = param, .param2 = param};
}

// Only a macro touches the block; for the other types it stays as it was passed in.
ButtonRecord encode_assignment(const ButtonSettings& settings, Block& block) {
  switch (settings.type) {
    case MOUSE_ASSIGN_FUNCTION_FF: return {.function = Function::DeviceFF};
    case MOUSE_ASSIGN_KEY:
      return {.function = Function::Key, .subcode = settings.op, .param1 = vk_to_hid_usage(settings.value)};
    case MOUSE_ASSIGN_MACRO: return encode_macro(settings, block);
    case MOUSE_ASSIGN_APPLICATION: return encode_application(settings.op);
    case MOUSE_ASSIGN_MOUSE: return encode_mouse(settings.op, settings.value);
    case MOUSE_ASSIGN_DEVICE: return encode_device(settings.op, settings.value);
    case MOUSE_ASSIGN_MEDIA: return with_code(Function::MediaKey, to_device(kMediaKeys, settings.op));
    case MOUSE_ASSIGN_FUNCTION_21: return {.function = Function::Device21};
    case MOUSE_ASSIGN_FUNCTION_22: return {.function = Function::Device22};
    default: return {};
  }
}

// The decoded type, op and value. Functions without a parameter leave the value 0, which then
// overwrites the caller's old one.
struct Assignment {
  int32_t type;
  uint8_t op;
  uint16_t value = 0;
};

uint8_t application_op(uint8_t subcode, uint16_t param1) {
  if (const auto op = to_host(kApplicationKeys, param1 << 8 | subcode)) return low_byte(*op);
  // A record with another usage may name its op in the first parameter.
  return param1 <= 5 || param1 == 7 || param1 == 16 ? low_byte(param1) : subcode;
}

// Media keys are told apart by their sub-code alone.
uint8_t media_op(uint8_t subcode) {
  // The low bytes in the table are all different, so the first match is the only one. An unknown
  // sub-code is passed on as the op.
  for (const CodePair& key : kMediaKeys) {
    if (low_byte(key.device) == subcode) return low_byte(key.host);
  }
  return subcode;
}

Assignment decode_assignment(Function function, uint8_t subcode, uint16_t param1) {
  // Looks the sub-code up in reverse, as 0xFF to op 18 for the wheel. One that is not listed
  // becomes the op itself.
  const auto op_in = [subcode](std::span<const CodePair> ops) {
    return low_byte(to_host(ops, subcode).value_or(subcode));
  };
  switch (function) {
    // These ops equal their sub-codes, so no look-up is needed.
    case Function::MouseButton: return {MOUSE_ASSIGN_MOUSE, subcode};
    case Function::Wheel: return {MOUSE_ASSIGN_MOUSE, op_in(kWheelSteps)};
    case Function::Key: return {MOUSE_ASSIGN_KEY, subcode, hid_usage_to_vk(param1)};
    // The first parameter is what encode_macro took from macro_param; here it comes back as the
    // value.
    case Function::Macro: return {MOUSE_ASSIGN_MACRO, op_in(kMacroModes), param1};
    case Function::Device08: return {MOUSE_ASSIGN_MOUSE, op_in(kDevice08Ops)};
    case Function::Device09: return {MOUSE_ASSIGN_DEVICE, op_in(kDevice09Ops)};
    case Function::Device0C: return {MOUSE_ASSIGN_DEVICE, kOpDevice0C, param1};
    case Function::ApplicationKey: return {MOUSE_ASSIGN_APPLICATION, application_op(subcode, param1)};
    case Function::MediaKey: return {MOUSE_ASSIGN_MEDIA, media_op(subcode)};
    case Function::Device21: return {MOUSE_ASSIGN_FUNCTION_21, subcode};
    case Function::Device22: return {MOUSE_ASSIGN_FUNCTION_22, subcode};
    case Function::RunProgram: return {MOUSE_ASSIGN_APPLICATION, MOUSE_OP_RUN_PROGRAM};
    case Function::RunBrowser: return {MOUSE_ASSIGN_APPLICATION, MOUSE_OP_RUN_BROWSER};
    case Function::Device25: return {MOUSE_ASSIGN_MOUSE, kOpDevice25};
    case Function::Device26: return {MOUSE_ASSIGN_MOUSE, kOpDevice26, make_word(low_byte(param1), subcode)};
    case Function::DeviceFF: return {MOUSE_ASSIGN_FUNCTION_FF, subcode};
  }
  // The function is cast from a raw byte and may match no case. Such an entry reads as mouse
  // button 1.
  return {MOUSE_ASSIGN_MOUSE, 1};
}

}  // namespace

// Writes seven bytes from `at`. The button number is not among them, so the caller must know which
// button the entry belongs to.
void put_button_entry(Bytes bytes, size_t at, const ButtonRecord& record) {
  bytes[at] = static_cast<uint8_t>(record.function);
  bytes[at + 1] = record.subcode;
  put_u16(bytes, at + 2, record.param1);
  put_u16(bytes, at + 4, record.param2);
  bytes[at + 6] = record.flag;
}

void get_button_entry(ConstBytes bytes, size_t at, ButtonSettings& settings) {
  decode_button(static_cast<Function>(bytes[at]), bytes[at + 1], get_u16(bytes, at + 2), settings);
  // The second parameter is a step count only for a macro. For other types it is kept raw, so a
  // Device0C entry may leave 400 here.
  settings.macro_count = get_u16(bytes, at + 4);
  if (settings.type == MOUSE_ASSIGN_MACRO) settings.macro_count = step_count(settings);
}

// Lets callers refuse a macro that is too long; encode_macro would silently cut it to 74 steps.
bool is_encodable(const ButtonSettings& settings) {
  return settings.type != MOUSE_ASSIGN_MACRO || settings.macro_count <= MOUSE_MAX_MACRO_ENTRIES;
}

ButtonRecord encode_button(const ButtonSettings& settings, Block& block) {
  ButtonRecord record = encode_assignment(settings, block);
  record.button = low_byte(settings.button);
  return record;
}

// Sets type, op and value only. The button number and the macro fields keep what they held.
void decode_button(Function function, uint8_t subcode, uint16_t param1, ButtonSettings& settings) {
  const Assignment assignment = decode_assignment(function, subcode, param1);
  settings.type = assignment.type;
  settings.op = assignment.op;
  settings.value = assignment.value;
}

// Needs macro_count to be set already, and reads that many steps without looking for the zero
// step. Entries beyond the count are left alone.
void decode_macro(const Block& block, ButtonSettings& settings) {
  for (size_t i = 0; i < step_count(settings); ++i) {
    const ConstBytes step = std::span(block).subspan(i * sizeof(DeviceMacroEntry), sizeof(DeviceMacroEntry));
    MacroEntry& entry = settings.macro_entries[i];
    entry.kind = low_byte(to_host(kStepKinds, step[kStepKind]).value_or(0));
    // The usage is translated for each kind, so the untranslated 8 of kind 0x10 comes back as 69,
    // which encode_step turns into 8 again.
    entry.key = hid_usage_to_vk(get_u16(step, kStepUsage));
    entry.flag = step[kStepFlag];
    entry.delay = get_u24(step, kStepDelay);
  }
}

}  // namespace mousecore
