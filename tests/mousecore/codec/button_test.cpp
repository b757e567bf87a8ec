/*
 * Checks how button settings become the mouse's records and data blocks, and how these are read
 * back. Tables of rows drive the tests of single records: the first table is used in both
 * directions, the other two in one direction each. Macros have tests of their own, which compare
 * whole blocks and raw memory, so that stray writes show up too.
 */
#include "codec/button.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

#include "support/hex.h"
#include "support/samples.h"

using namespace mousecore;

namespace {

struct Row {
  int32_t type;
  uint8_t op;
  uint16_t value;
  const char* entry;  // Function, sub-code, first and second parameter.
};

// Byte order differs between functions. For type 20, op 10, the value 1600 is 0x0640 and goes low
// byte first, twice: 40 06 40 06. For type 19, op 20, 0x1234 goes high byte first: 12 34. For type
// 16, op 2, the Windows key code 65 (A) becomes the HID usage 04.
const Row kBothWays[] = {
    {10, 1, 0, "FF 01"},    {16, 2, 65, "02 02 04"},      {16, 0, 0x0141, "02 00 41 01"},
    {17, 0, 0, "03 01"},    {17, 1, 0, "03 F1"},          {17, 2, 0, "03 F2"},
    {17, 7, 0, "03 07"},    {18, 0, 0, "18 8A 01"},       {18, 1, 0, "18 92 01"},
    {18, 2, 0, "18 94 01"}, {18, 3, 0, "18 96 01"},       {18, 4, 0, "18 23 02"},
    {18, 5, 0, "18 27 02"}, {18, 7, 0, "18 26 02"},       {18, 8, 0, "18 24 02"},
    {18, 9, 0, "18 25 02"}, {18, 16, 0, "18 21 02"},      {18, 35, 0, "23 01"},
    {18, 36, 0, "24 01"},   {19, 1, 0, "00 01"},          {19, 2, 0, "00 02"},
    {19, 4, 0, "00 04"},    {19, 8, 0, "00 08"},          {19, 16, 0, "00 10"},
    {19, 17, 0, "01 01"},   {19, 18, 0, "01 FF"},         {19, 19, 0, "25 01"},
    {19, 21, 0, "08 F1"},   {19, 20, 0x1234, "26 12 34"}, {19, 22, 0, "08 F3"},
    {20, 0, 0, "09 F0"},    {20, 1, 0, "09 F2"},          {20, 3, 0, "09 F1"},
    {20, 4, 0, "09 F3"},    {21, 1, 0, "20 83 01"},       {20, 10, 1600, "0C 01 40 06 40 06"},
    {21, 2, 0, "20 CD"},    {21, 3, 0, "20 B5"},          {21, 4, 0, "20 B6"},
    {21, 5, 0, "20 B7"},    {21, 6, 0, "20 E2"},          {21, 7, 0, "20 E9"},
    {21, 8, 0, "20 EA"},    {22, 1, 0, "21 01"},          {23, 1, 0, "22 01"}};

// Several assignments share a record here, so decoding could not give them back. A value of 0 for
// type 20, op 10 is sent as 0x0190, which is 400. The last row is 65552: cut to 16 bits it would
// pass for type 16, but it must be treated like the unknown types 11 and -1.
const Row kEncodedOnly[] = {{10, 9, 7, "FF 01"}, {18, 6, 0, "18 01"}, {19, 3, 0, "00 01"},
                            {20, 2, 0, "09 01"}, {21, 9, 0, "20 01"}, {20, 10, 0, "0C 01 90 01 90 01"},
                            {11, 2, 0, "00 01"}, {-1, 2, 0, "00 01"}, {16 + 65536, 2, 65, "00 01"}};

// Records that encoding does not produce in this form, yet decoding must accept. In the last one,
// the byte 56 after the value is ignored.
const Row kDecodedOnly[] = {
    {18, 0, 0, "18 01 00"},    {18, 1, 0, "18 40 01"},  {18, 5, 0, "18 40 05"},
    {18, 7, 0, "18 40 07"},    {18, 16, 0, "18 40 10"}, {18, 0x40, 0, "18 40 06"},
    {18, 0x40, 0, "18 40 09"}, {18, 2, 0, "18 8A 02"},  {18, 0x8A, 0, "18 8A 01 01"},
    {21, 1, 0, "20 83 00"},    {21, 0x77, 0, "20 77"},  {19, 3, 0, "00 03"},
    {19, 5, 0, "01 05"},       {19, 5, 0, "08 05"},     {20, 5, 0, "09 05"},
    {22, 5, 0, "21 05"},       {10, 5, 0, "FF 05"},     {17, 0, 0x0305, "03 01 05 03"},
    {19, 1, 0, "05 09 09"},    {19, 1, 0, "FE 09"},     {19, 20, 0x1234, "26 12 34 56"}};

void expect_encoding(const Row& row) {
  Block block{};
  std::array<uint8_t, kButtonEntrySize> entry{};
  put_button_entry(entry, 0, encode_button({.type = row.type, .op = row.op, .value = row.value}, block));
  // Byte 6 is 0F whatever the assignment. The plus before op makes it print as a number and not as
  // a character.
  EXPECT_BYTES(entry, row.entry + std::string(" @6 0F")) << "type " << row.type << " op " << +row.op;
  // None of these rows is a macro with steps, so the data block must stay empty.
  EXPECT_BYTES(block, "");
}

void expect_decoding(const Row& row) {
  // The value starts as 0xEEEE, so a row that expects 0 also proves that decoding sets it.
  ButtonSettings settings{.value = 0xEEEE};
  get_button_entry(hex(row.entry, kButtonEntrySize), 0, settings);
  EXPECT_EQ(std::tuple(settings.type, settings.op, settings.value), std::tuple(row.type, row.op, row.value))
      << row.entry;
}

TEST(Button, EveryAssignmentHasItsRecord) {
  std::ranges::for_each(kBothWays, expect_encoding);
  std::ranges::for_each(kEncodedOnly, expect_encoding);
}

TEST(Button, EveryRecordHasItsAssignment) {
  std::ranges::for_each(kBothWays, expect_decoding);
  std::ranges::for_each(kDecodedOnly, expect_decoding);
}

// Each step takes 7 bytes, so the steps start at 0, 7, 14, 21 and 28. The delay has three bytes,
// low byte first: 0x01020304 is stored as 04 03 02, and its top byte is lost.
TEST(Button, MacroStepsGoIntoTheDataBlock) {
  ButtonSettings settings =
      macro(1, 0, 5,
            {{0x10, 8, 1, 0x01020304}, {0x12, 8, 2, 0}, {0x05, 8, 3, 0}, {0x11, 0x0141, 4, 9}, {0x10, 'A'}});
  settings.macro_entries[5] = {0x12, 'B', 1, 1};  // Beyond the count.
  Block block{};
  const ButtonRecord record = encode_button(settings, block);
  EXPECT_EQ(std::tuple(record.param1, record.param2), std::tuple(5, 5));
  EXPECT_BYTES(block, "10 08 00 01 04 03 02 @7 01 2A 00 02 @14 00 2A 00 03 @21 11 41 01 04 09 @28 10 04");
}

// An entry in memory has 12 bytes, so the 50 compared are four entries and the first two bytes of
// the fifth. The EE bytes that remain are padding and that fifth entry. The delay 01 02 83 comes
// back as four bytes, 01 02 83 00.
TEST(Button, MacroStepsComeBackWithoutTouchingPaddingOrLaterEntries) {
  Block block{};
  std::ranges::copy(hex("01 04 00 07 01 02 83  10 08 00 00 00 00 00  11 41 01 00 00 00 00  12 28", 28),
                    block.begin());
  ButtonSettings settings;
  // Fills the padding too, which an initializer need not do.
  std::memset(&settings, 0xEE, sizeof settings);
  settings.macro_count = 4;
  decode_macro(block, settings);
  EXPECT_BYTES(bytes_of(settings.macro_entries).first(50),
               "12 EE 41 00 07 EE EE EE 01 02 83 00  10 EE 45 00 00 EE EE EE 00 00 00 00 "
               "11 EE 41 01 00 EE EE EE 00 00 00 00  00 EE 0D 00 00 EE EE EE 00 00 00 00  EE EE");
}

// The count is in bytes 4 and 5, low byte first. In the macro record 0x004B is 75 and is cut to
// 74; in the other record 0x0640 passes as 1600.
TEST(Button, OnlyAMacrosCountIsLimited) {
  ButtonSettings settings{};
  get_button_entry(hex("03 01 00 00 4B 00", kButtonEntrySize), 0, settings);
  EXPECT_EQ(settings.macro_count, 74);
  get_button_entry(hex("0C 01 40 06 40 06", kButtonEntrySize), 0, settings);
  EXPECT_EQ(settings.macro_count, 1600);
}

}  // namespace
