// Whole profiles and their data blocks.
#include <cstring>

#include "mousecore/exchange.h"
#include "support/samples.h"

namespace {

class Profiles : public MouseTest {
 protected:
  Profiles() { std::memset(&read, 0xEE, sizeof read); }

  // The sample in profile 1, with bytes for its run binding.
  void store_sample() {
    const RunProgramRequest binding{1, 3, "run", 3};
    ASSERT_EQ(Write_profile_data(1, &written), MOUSE_OK);
    ASSERT_EQ(Set_button_run_program(&binding), MOUSE_OK);
    trace();
  }

  ProfileData written = sample_profile();
  ProfileData read;
  std::vector<uint8_t> blocks = std::vector<uint8_t>(MOUSE_BLOCK_BUFFER_SIZE, 0xEE);
};

TEST_F(Profiles, AFullProfileSurvivesWriteReadAndWriteAgain) {
  written.buttons[0] = {
      .button = 1, .type = MOUSE_ASSIGN_MACRO, .op = 2, .macro_param = 200, .macro_count = 74};
  for (uint8_t i = 0; i < 74; ++i) {
    written.buttons[0].macro_entries[i] = {0x12, static_cast<uint16_t>('A' + i % 26), i, 0xFFFFFFU - i};
  }
  for (const int32_t rate : {125, 250, 500, 1000}) {
    written.polling_rate = rate;
    ASSERT_EQ(Write_profile_data(1, &written), MOUSE_OK);
    ASSERT_EQ(Read_profile_data_path(1, &read, blocks.data()), MOUSE_OK);
    ASSERT_EQ(Write_profile_data(3, &read), MOUSE_OK);
    const sim::MouseMemory memory = mouse->memory();
    EXPECT_EQ(to_hex(memory.profiles[2].image), to_hex(memory.profiles[0].image));
    EXPECT_TRUE(memory.profiles[2].data_blocks == memory.profiles[0].data_blocks);
    EXPECT_BYTES(std::span(memory.profiles[2].data_blocks[0]).subspan(73 * 7), "01 19 00 49 B6 FF FF");
    EXPECT_EQ(read.polling_rate, 1000 / rate);
  }
}

TEST_F(Profiles, MacrosAndRunBindingsComeBackInTheirOwnPlaces) {
  written.buttons[7] = macro(8, 0, 1, {{0x12, 'Q', 1, 1}});
  store_sample();
  ASSERT_EQ(Read_profile_data_path(1, &read, blocks.data()), MOUSE_OK);

  EXPECT_BYTES(bytes_of(read.buttons[1]).first(45),
               "02 00 00 00  11 00 00 00  01 EE 05 00  05 EE 02 00  01 EE EE EE"
               " 12 EE 41 00 01 EE EE EE 01 02 03 00  11 EE 0D 00 00 EE EE EE FF 00 00 00  EE");
  // Only the first six buttons have their steps read.
  EXPECT_BYTES(bytes_of(read.buttons[7]).subspan(12, 9), "EE EE 01 00 EE EE EE EE EE");

  EXPECT_BYTES(std::span(blocks).subspan(2048, 1024), "72 75 6E");
  EXPECT_BYTES(std::span(blocks).subspan(9220, 2), "00 00");
  EXPECT_EQ(std::ranges::count(blocks, 0xEE), MOUSE_BLOCK_BUFFER_SIZE - 1024 - 2);
}

TEST_F(Profiles, WithoutABufferRunBindingsAreNotRead) {
  store_sample();
  EXPECT_EQ(Read_profile_data_path(1, &read, nullptr), MOUSE_OK);
  const Trace seen = trace();
  EXPECT_EQ(std::ranges::count(seen, sent("A1 25 02 @5 01")[0]), 1);
  EXPECT_EQ(std::ranges::count(seen, sent("A1 25 03 @5 01")[0]), 0);
}

TEST_F(Profiles, ABlockThatCannotBeReadLeavesItsButtonAlone) {
  store_sample();
  inject_after(2, {kRefusal, kFine, kDenied});  // Buttons 2 and 3, but not 5.
  EXPECT_EQ(Read_profile_data_path(1, &read, blocks.data()), MOUSE_FAILED);
  EXPECT_EQ(std::ranges::count(bytes_of(read.buttons[1].macro_entries), 0xEE), 74 * 12);
  EXPECT_EQ(std::ranges::count(blocks, 0xEE), MOUSE_BLOCK_BUFFER_SIZE);
  EXPECT_EQ(read.buttons[4].macro_entries[0].delay, 20U);
}

TEST_F(Profiles, AMacroGetsFourTriesAndItsFailureStopsNoOther) {
  const Trace second = upload("A0 21 02 @5 01 @7 44 01 @16" + kStepsOfButton2).done();
  const Trace fifth = upload("A0 21 05 @5 01 @7 27 00 @16" + kStepsOfButton5).done();
  const Trace four_tries = second + paused(0) + second + paused(50) + second + paused(100) + second;
  const auto uploads = [] {
    const Trace all = trace();
    return Trace(all.begin() + 3, all.end());
  };

  for (const int refusals : {3, 4}) {
    const std::vector faults(2 * refusals, kRefusal);
    const uint8_t answer = refusals == 3 ? MOUSE_OK : MOUSE_FAILED;
    inject_after(2, faults);
    EXPECT_EQ(Set_button_settings(1, &written.buttons[1]), answer);
    EXPECT_EQ(uploads(), four_tries);
    inject_after(2, faults);
    EXPECT_EQ(Set_all_button_settings(1, written.buttons), answer);
    EXPECT_EQ(uploads(), four_tries + fifth);
    inject_after(2, faults);
    EXPECT_EQ(Write_profile_data(1, &written), answer);
    EXPECT_EQ(uploads(), four_tries + fifth);
  }
}

TEST_F(Profiles, ARunBindingsBytesGetOneTry) {
  const RunProgramRequest binding{1, 3, "run", 3};
  inject_after(2, {kRefusal});
  EXPECT_EQ(Set_button_run_browser(&binding), MOUSE_FAILED);
}

}  // namespace
