// Records in which no two fields are alike, and the bytes that they become.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>

#include "mousecore.h"

inline PerformanceSettings sample_performance() {
  return {.polling_rate = 250,
          .setting17 = 0x17,
          .setting19 = 0x101,
          .setting20 = 0x20,
          .setting21 = 0x21,
          .stages = {{0x0111, 0x0112, 0x13, 0x14, 0x15},
                     {0x0221, 0x0222, 0x23, 0x24, 0x25},
                     {0x0331, 0x0332, 0x33, 0x34, 0x35},
                     {0x0441, 0x0442, 0x43, 0x44, 0x45},
                     {0x0551, 0x0552, 0x53, 0x54, 0x55},
                     {10000, 0x0662, 0x63, 0x64, 0x65}}};
}

inline LightingSettings sample_lighting() {
  LightingSettings lighting{.effect = 1, .param43 = 0x43, .param44 = 0x44, .param45 = 0x45, .param46 = 0x46};
  for (int i = 0; i < 39; ++i) lighting.colours[i / 3][i % 3] = static_cast<uint8_t>(0x81 + i);
  return lighting;
}

inline const std::string kFirstEightColours =
    " 81 82 83 84 85 86 87 88 89 8A 8B 8C 8D 8E 8F 90 91 92 93 94 95 96 97 98 ";
inline const std::string kSampleColours =
    kFirstEightColours + "99 9A 9B 9C 9D 9E 9F A0 A1 A2 A3 A4 A5 A6 A7 ";

inline ButtonSettings macro(int32_t button, uint8_t op, uint8_t param,
                            std::initializer_list<MacroEntry> steps) {
  ButtonSettings settings{.button = button,
                          .type = MOUSE_ASSIGN_MACRO,
                          .op = op,
                          .macro_param = param,
                          .macro_count = static_cast<uint16_t>(steps.size())};
  std::ranges::copy(steps, settings.macro_entries);
  return settings;
}

// Macros on buttons 2 and 5, and a run binding on button 3.
inline ProfileData sample_profile() {
  ProfileData data{.profile = 2,
                   .polling_rate = 250,
                   .setting17 = 0x17,
                   .setting19 = 1,
                   .setting20 = 0x20,
                   .setting21 = 0x21,
                   .lighting = sample_lighting(),
                   .buttons = {{1, MOUSE_ASSIGN_MOUSE, 2},
                               macro(2, 1, 5, {{0x12, 'A', 1, 0x030201}, {0x11, 13, 0, 255}}),
                               {3, MOUSE_ASSIGN_APPLICATION, MOUSE_OP_RUN_PROGRAM},
                               {4, MOUSE_ASSIGN_KEY, 2, 'Z'},
                               macro(5, 0, 9, {{0x10, 2, 1, 20}}),
                               {6, MOUSE_ASSIGN_APPLICATION, 0},
                               {7, MOUSE_ASSIGN_DEVICE, 10, 1600},
                               {8, MOUSE_ASSIGN_MEDIA, 2},
                               {9, MOUSE_ASSIGN_MOUSE, 18}}};
  std::ranges::copy(sample_performance().stages, data.stages);
  return data;
}

inline const std::string kStepsOfButton2 = " 01 04 00 01 01 02 03  11 28 00 00 FF 00 00 ";  // Sum 0x0144.
inline const std::string kStepsOfButton5 = " 10 02 00 01 14 00 00 ";                        // Sum 0x0027.

inline const std::string kSampleButtons =
    " @55 00 02 00 00 00 00 0F  03 F1 05 00 02 00 0F  23 01 00 00 00 00 0F"
    "     02 02 1D 00 00 00 0F  03 01 09 00 01 00 0F  18 8A 01 00 00 00 0F"
    "     0C 01 40 06 40 06 0F  20 CD 00 00 00 00 0F  01 FF 00 00 00 00 0F ";

inline const std::string kSampleImage =
    " 02 @5 04 @15 13 14 15 01 01  23 24 25 01 02  33 34 35 01 03  21 20"
    " @36 11 01 12 01 @41 21 02 22 02 @46 31 03 32 03 @51 01 @53 17" +
    kSampleButtons + "@131 10" + kSampleColours +
    " @176 44 00 45 46 43"
    " @201 43 44 45 01 04  53 54 55 01 05  63 64 65 01 06"
    " @241 41 04 42 04 @246 51 05 52 05 @251 10 27 62 06";
