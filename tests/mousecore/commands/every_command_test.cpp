// One table of all device commands, run on a willing mouse and on a failing one.
#include <cstring>

#include "mousecore/exchange.h"
#include "support/samples.h"

extern "C" uint8_t set_performance_from_c(int32_t profile, const PerformanceSettings* settings);
extern "C" uint8_t preview_lighting_from_c(int32_t profile, const LightingSettings* lighting);

namespace {

// Every kind of out-parameter, filled with a pattern that shows what was written.
struct Outputs {
  uint16_t word;
  uint8_t byte;
  ProfileData profile;
  uint8_t blocks[MOUSE_BLOCK_BUFFER_SIZE];

  Outputs() { std::memset(static_cast<void*>(this), 0xEE, sizeof *this); }
  bool operator==(const Outputs& other) const { return std::memcmp(this, &other, sizeof *this) == 0; }
};

struct Command {
  const char* name;
  uint8_t (*call)(Outputs& out);
  std::vector<Exchange> exchanges;
};

void PrintTo(const Command& command, std::ostream* stream) { *stream << command.name; }

const ProfileData kProfile = sample_profile();
const PerformanceSettings kPerformance = sample_performance();
const RunProgramRequest kBinding{.profile = 3, .button = 6, .data = "abcde", .length = 5};

Exchange strict(const std::string& request, int pause = 50) {
  return {.request = request, .pause = pause, .read_must_succeed = true};
}

Exchange whole_profile(const std::string& request, uint8_t reply) {
  return {.request = request,
          .pause = 80,
          .pauses_if_unsent = true,
          .retry_interval = 30,
          .reply = reply,
          .read_must_succeed = true};
}

Exchange download(const std::string& request) {
  return {.request = request, .pause = 10, .pauses_if_unsent = true, .retry_interval = 30, .reply = kLong};
}

const Exchange kUploadOfButton2 = upload("A0 21 02 @5 03 @7 44 01 @16" + kStepsOfButton2);
const Exchange kUploadOfButton5 = upload("A0 21 05 @5 03 @7 27 00 @16" + kStepsOfButton5);
const Exchange kUploadOfBinding = upload("A0 21 06 @5 03 @7 EF 01 @16 61 62 63 64 65");

const std::string kDefaultImage =
    " 01 @5 01 @15 FF FF 00 01 01  00 80 00 01 02  FF 00 00 01 03  02 06"
    " @36 90 01 90 01 @41 20 03 20 03 @46 40 06 40 06 @53 0A @131 10 @176 64 00 3C 07 01"
    " @201 00 FF 00 01 04  A0 20 F0 01 05  00 FF FF 01 06 @241 80 0C 80 0C @246 88 13 88 13 @251 10 27 10 27";

#define COMMAND(name, ...) #name, []([[maybe_unused]] Outputs & out) { return name(__VA_ARGS__); }

const Command kCommands[] = {
    {COMMAND(Get_fw_version, &out.word), {{.request = "A1 02", .pauses_if_unsent = true}}},
    {COMMAND(Get_bl_version, &out.word),
     {{.request = "A1 02", .pause = 30, .pauses_if_unsent = true, .retries = 4, .retry_interval = 10}}},

    {COMMAND(Set_polling_rate, 1, 500), {{"A1 0D 01 @5 01 02"}}},
    {COMMAND(Set_button_response_time, 3, 12), {{"A1 0D 02 @5 03 0C"}}},
    {COMMAND(Set_angle_snapping, 3, 1), {{"A1 0D 03 @5 03 01", 30}}},
    {COMMAND(Set_lod, 2, 0), {{"A1 0D 04 @5 02 00"}}},
    {COMMAND(Set_led_on), {strict("A1 2C 0A", 100)}},
    {COMMAND(Set_led_off), {strict("A1 2C 0B", 100)}},
    {COMMAND(set_performance_from_c, 3, &kPerformance),
     {{.request = "A0 0D 1F @5 03 @16 04 17 00 01 20 21"
                  " 11 01 12 01  21 02 22 02  31 03 32 03  41 04 42 04  51 05 52 05  10 27 62 06"
                  " @50 13 14 15 01 01  23 24 25 01 02  33 34 35 01 03  43 44 45 01 04  53 54 55 01 05"
                  " 63 64 65 01 06",
       .reply = kLong}}},
    {COMMAND(Update_lighting_settings, 3, &kProfile.lighting),
     {{"A1 0C @5 03 @16 10" + kSampleColours + "44 00 45 46 07", 100}}},
    {COMMAND(preview_lighting_from_c, 3, &kProfile.lighting),
     {{"A1 3C @5 03 @16 01" + kFirstEightColours + "44 00 45", 10}}},

    {COMMAND(Set_button_settings, 3, &kProfile.buttons[6]), {{"A1 0A @5 03 07 @16 0C 01 40 06 40 06 0F"}}},
    {COMMAND(Set_button_settings, 3, &kProfile.buttons[1]),
     {{"A1 0A @5 03 02 @16 03 F1 05 00 02 00 0F"}, kUploadOfButton2}},
    {COMMAND(Set_all_button_settings, 3, kProfile.buttons),
     {{.request = "A0 0A 1F @5 03 +16" + kDefaultImage + kSampleButtons,
       .pauses_if_unsent = true,
       .retries = 4,
       .retry_interval = 10,
       .busy_step = 10,
       .read_must_succeed = true},
      kUploadOfButton2,
      kUploadOfButton5}},
    {COMMAND(Set_button_run_program, &kBinding), {{"A1 0A @5 03 06 @16 23 00 05"}, kUploadOfBinding}},
    {COMMAND(Set_button_run_browser, &kBinding), {{"A1 0A @5 03 06 @16 24 00 05", 80}, kUploadOfBinding}},

    {COMMAND(Reset_profile_default, 2), {strict("A1 0B 01 @5 02")}},
    {COMMAND(Sync_profile, 6), {strict("A1 0B 02 @5 06")}},
    {COMMAND(Get_current_profile_id, &out.byte), {strict("A1 0B 03")}},
    {COMMAND(Set_current_profile_id, 3), {strict("A1 0B 04 @5 03", 100)}},
    {COMMAND(Add_profile, 1), {strict("A1 0B 05 @5 01")}},
    {COMMAND(Delete_profile, 3), {strict("A1 0B 06 @5 03")}},
    {COMMAND(Get_number_of_profiles_in_mouse, &out.byte),
     {{.request = "A1 0B 09", .second_pause = 10, .read_must_succeed = true}}},
    {COMMAND(Copy_profile_data, 2, 3), {strict("A1 0B 0A @5 02 03")}},
    {COMMAND(Reset_factory_default), {strict("A1 0E")}},
    {COMMAND(Write_profile_data, 3, &kProfile),
     {whole_profile("A0 0B 17 @5 03 +16" + kSampleImage, kShort), kUploadOfButton2, kUploadOfButton5}},
    {COMMAND(Read_profile_data, 2, &out.profile), {whole_profile("A1 0B 07 @5 02", kLong)}},
    {COMMAND(Read_profile_data_path, 2, &out.profile, out.blocks),
     {whole_profile("A1 0B 07 @5 02", kLong), download("A1 25 02 @5 02"), download("A1 25 03 @5 02"),
      download("A1 25 05 @5 02")}},
};

class EveryCommand : public MouseTest, public testing::WithParamInterface<Command> {
 protected:
  struct Outcome {
    uint8_t answer;
    Outputs outputs;
    sim::MouseMemory memory;
    Trace trace;
  };

  // Profile 2 holds the sample, so that each command has something to read or to change.
  static sim::MouseMemory initial_memory() {
    sim::MouseMemory memory{.led_on = GetParam().name != std::string("Set_led_on")};
    std::ranges::copy(hex(kSampleImage, 1024), memory.profiles[1].image.begin());
    for (sim::Block& block : memory.profiles[1].data_blocks) block.fill(0x11);
    return memory;
  }

  static Outcome run() {
    mouse->set_memory(initial_memory());
    Outputs outputs;
    const uint8_t answer = GetParam().call(outputs);
    return {answer, outputs, mouse->memory(), trace()};
  }

  const std::span<const Exchange> exchanges = GetParam().exchanges;
};

Trace start_of(Trace trace, const Trace& expected) {
  trace.resize(std::min(trace.size(), expected.size()));
  return trace;
}

TEST_P(EveryCommand, SendsItsBytesAndPauses) {
  const Outcome outcome = run();
  EXPECT_EQ(outcome.answer, MOUSE_OK);
  EXPECT_EQ(outcome.trace, all_done(exchanges));
}

TEST_P(EveryCommand, RetriesAndWaitsByItsOwnRules) {
  for (size_t i = 0; i < exchanges.size(); ++i) {
    const Trace unsent = all_done(exchanges.first(i)) + exchanges[i].unsent();
    inject_after(2 * i, {}, kNotReady);
    const Trace while_failing = run().trace;

    const Trace busy = all_done(exchanges.first(i)) + exchanges[i].busy();
    inject_after(2 * i, {}, kBusy);
    const Trace while_busy = run().trace;

    // Nothing follows a failed first exchange. After a data block come further tries and further blocks.
    EXPECT_EQ(i == 0 ? while_failing : start_of(while_failing, unsent), unsent);
    EXPECT_EQ(i == 0 ? while_busy : start_of(while_busy, busy), busy);
  }
}

TEST_P(EveryCommand, JudgesAFailedReadThatLeftAGoodStatus) {
  for (size_t i = 0; i < exchanges.size(); ++i) {
    spoil_read(i);
    const Outcome outcome = run();
    EXPECT_EQ(outcome.answer, exchanges[i].read_must_succeed ? MOUSE_FAILED : MOUSE_OK);
    EXPECT_EQ(outcome.trace, all_done(exchanges[i].read_must_succeed ? exchanges.first(i + 1) : exchanges));
  }
}

TEST_P(EveryCommand, FailsWithoutATraceWhenThereIsNoMouse) {
  redirect(SIM_IMPORT(HidD_GetAttributes, [](HANDLE, PHIDD_ATTRIBUTES) WINAPI -> BOOLEAN { return FALSE; }));
  const Outcome outcome = run();
  EXPECT_EQ(outcome.answer, MOUSE_FAILED);
  EXPECT_EQ(outcome.trace, Trace{});
  EXPECT_TRUE(outcome.outputs == Outputs());
  EXPECT_TRUE(lock_is_free());
}

TEST_P(EveryCommand, AnswersOkOnlyWhenAllArrivedWhicheverTransferFails) {
  const Outcome asked = run();
  ASSERT_FALSE(asked.memory == initial_memory() && asked.outputs == Outputs())
      << "The command shows no effect";

  for (size_t transfer = 0; transfer < 2 * exchanges.size(); ++transfer) {
    for (const Fault& fault : {kNotReady, kDenied, kRefusal, kBusy}) {
      for (const bool for_good : {false, true}) {
        SCOPED_TRACE(testing::Message() << "transfer " << transfer << ", error " << fault.error << ", status "
                                        << +fault.status.value_or(0) << (for_good ? ", for good" : ", once"));
        inject_after(transfer, {fault}, for_good ? fault : kFine);
        const Outcome outcome = run();
        if (outcome.answer == MOUSE_OK) {
          EXPECT_FALSE(for_good);
          EXPECT_TRUE(outcome.memory == asked.memory);
          EXPECT_TRUE(outcome.outputs == asked.outputs);
        } else {
          EXPECT_EQ(outcome.answer, MOUSE_FAILED);
          EXPECT_TRUE(for_good || fault.error != ERROR_NOT_READY) << "A retry would have helped";
          EXPECT_TRUE(transfer >= 2 || outcome.outputs == Outputs());
        }
        ASSERT_TRUE(lock_is_free());
        ASSERT_EQ(handles_held(), 1);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(, EveryCommand, testing::ValuesIn(kCommands), [](const auto& test) {
  return test.param.name + ("_" + std::to_string(test.index));
});

}  // namespace
