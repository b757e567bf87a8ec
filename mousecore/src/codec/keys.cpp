#include "codec/keys.h"

namespace mousecore {
namespace {

// A run of keys whose codes and usages both count upward.
struct KeyRun {
  uint16_t code;
  uint16_t usage;
  uint16_t length = 1;
};

constexpr KeyRun kKeys[] = {
    {65, 0x04, 26},   // A to Z
    {49, 0x1E, 9},    // 1 to 9
    {48, 0x27},       // 0
    {13, 0x28},       // Enter
    {27, 0x29},       // Escape
    {8, 0x2A},        // Backspace
    {9, 0x2B},        // Tab
    {32, 0x2C},       // Space
    {189, 0x2D},      // Minus
    {187, 0x2E},      // Equals
    {219, 0x2F},      // Left bracket
    {221, 0x30},      // Right bracket
    {220, 0x31},      // Backslash
    {186, 0x33},      // Semicolon
    {222, 0x34},      // Apostrophe
    {192, 0x35},      // Grave accent
    {188, 0x36},      // Comma
    {190, 0x37},      // Full stop
    {191, 0x38},      // Slash
    {20, 0x39},       // Caps Lock
    {112, 0x3A, 12},  // F1 to F12
    {44, 0x46},       // Print Screen
    {145, 0x47},      // Scroll Lock
    {19, 0x48},       // Pause
    {3, 0x48},        // Break: after Pause, so that their one usage reads back as Pause
    {45, 0x49},       // Insert
    {36, 0x4A},       // Home
    {33, 0x4B},       // Page Up
    {46, 0x4C},       // Delete
    {35, 0x4D},       // End
    {34, 0x4E},       // Page Down
    {39, 0x4F},       // Right Arrow
    {37, 0x50},       // Left Arrow
    {40, 0x51},       // Down Arrow
    {38, 0x52},       // Up Arrow
    {144, 0x53},      // Num Lock
    {111, 0x54},      // Keypad slash
    {106, 0x55},      // Keypad asterisk
    {109, 0x56},      // Keypad minus
    {107, 0x57},      // Keypad plus
    {97, 0x59, 9},    // Keypad 1 to 9
    {96, 0x62},       // Keypad 0
    {110, 0x63},      // Keypad full stop
    {93, 0x65},       // Application
    {175, 0x80},      // Volume Up
    {174, 0x81},      // Volume Down
    {162, 0xE0},      // Left Control
    {160, 0xE1},      // Left Shift
    {164, 0xE2},      // Left Alt
    {91, 0xE3},       // Left Windows
    {163, 0xE4},      // Right Control
    {161, 0xE5},      // Right Shift
    {165, 0xE6},      // Right Alt
    {92, 0xE7},       // Right Windows
};

uint16_t translate(uint16_t value, uint16_t KeyRun::*from, uint16_t KeyRun::*to) {
  for (const KeyRun& run : kKeys) {
    const int offset = value - run.*from;
    if (offset >= 0 && offset < run.length) return static_cast<uint16_t>(run.*to + offset);
  }
  return value;
}

}  // namespace

uint16_t vk_to_hid_usage(uint16_t code) { return translate(code, &KeyRun::code, &KeyRun::usage); }

uint16_t hid_usage_to_vk(uint16_t usage) { return translate(usage, &KeyRun::usage, &KeyRun::code); }

}  // namespace mousecore
