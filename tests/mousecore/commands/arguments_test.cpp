// What the commands refuse, and what they make of the mouse's answers.
#include "mousecore/rig.h"
#include "support/samples.h"

namespace {

using Arguments = MouseTest;
using Answers = MouseTest;

uint8_t bind_program(int32_t profile, int32_t button, uint16_t length = 0) {
  static const uint8_t data[1025] = {};
  const RunProgramRequest request{profile, button, length > 0 ? data : nullptr, length};
  return Set_button_run_program(&request);
}

TEST_F(Arguments, AProfileOutOfRangeIsRefusedBeforeTheSearch) {
  mouse->unplug();
  ProfileData data = sample_profile();
  for (const int32_t profile : {0, 4, -1, 0x101}) {
    const RunProgramRequest binding{profile, 1};
    const uint8_t answers[] = {Set_polling_rate(profile, 500),
                               Set_button_response_time(profile, 2),
                               Set_lod(profile, 1),
                               Set_angle_snapping(profile, 1),
                               Set_performance_settings(profile, {}),
                               Update_lighting_settings(profile, &data.lighting),
                               Update_lighting_settings_dont_save(profile, {}),
                               Set_button_settings(profile, data.buttons),
                               Set_all_button_settings(profile, data.buttons),
                               Set_button_run_program(&binding),
                               Set_button_run_browser(&binding),
                               Reset_profile_default(profile),
                               Set_current_profile_id(profile),
                               Add_profile(profile),
                               Delete_profile(profile),
                               Copy_profile_data(profile, 1),
                               Copy_profile_data(1, profile),
                               Sync_profile(profile == 4 ? 7 : profile),
                               Read_profile_data(profile, &data),
                               Read_profile_data_path(profile, &data, nullptr),
                               Write_profile_data(profile, &data)};
    for (size_t i = 0; i < std::size(answers); ++i) EXPECT_EQ(answers[i], MOUSE_BAD_ARGUMENT) << "call " << i;
  }
  EXPECT_TRUE(lock_is_free());
}

TEST_F(Arguments, AValueOutOfRangeSendsNothing) {
  for (const uint8_t time : {0, 1, 7, 13, 14, 255}) {
    EXPECT_EQ(Set_button_response_time(1, time), MOUSE_BAD_ARGUMENT);
  }
  for (const int32_t value : {2, -1, 0x100}) {
    EXPECT_EQ(Set_lod(1, value), MOUSE_BAD_ARGUMENT);
    EXPECT_EQ(Set_angle_snapping(1, value), MOUSE_BAD_ARGUMENT);
  }
  for (const int32_t button : {0, 7}) EXPECT_EQ(bind_program(1, button), MOUSE_BAD_ARGUMENT);
  EXPECT_EQ(bind_program(1, 1, 1025), MOUSE_BAD_ARGUMENT);

  ProfileData data = sample_profile();
  data.buttons[8] = {.button = 9, .type = MOUSE_ASSIGN_MACRO, .macro_count = 75};
  EXPECT_EQ(Set_button_settings(1, &data.buttons[8]), MOUSE_BAD_ARGUMENT);
  EXPECT_EQ(Set_all_button_settings(1, data.buttons), MOUSE_BAD_ARGUMENT);
  EXPECT_EQ(Write_profile_data(1, &data), MOUSE_BAD_ARGUMENT);

  EXPECT_EQ(Set_dpi_settings(), MOUSE_FAILED);
  EXPECT_EQ(trace(), Trace{});
}

TEST_F(Arguments, ValuesAtTheLimitsPass) {
  EXPECT_EQ(bind_program(1, 1, 0), MOUSE_OK);
  EXPECT_EQ(bind_program(1, 6, 1024), MOUSE_OK);

  // A caller that passes a whole int for the byte.
  const auto set_response_time =
      reinterpret_cast<uint8_t (*)(int32_t, int32_t)>(reinterpret_cast<void*>(Set_button_response_time));
  trace();
  EXPECT_EQ(set_response_time(1, 0x102), MOUSE_OK);
  EXPECT_EQ(trace(), sent("A1 0D 02 @5 01 02") + paused(50) + asked_for(kShort));
}

TEST_F(Arguments, ARunBindingsButtonIsTestedAfterTheSearch) {
  mouse->unplug();
  EXPECT_EQ(bind_program(1, 7), MOUSE_FAILED);
}

TEST_F(Arguments, NothingIsReadPastALightingRecord) {
  constexpr size_t kPage = 4096;
  auto* pages = static_cast<uint8_t*>(VirtualAlloc(nullptr, 2 * kPage, MEM_RESERVE, PAGE_NOACCESS));
  ASSERT_TRUE(VirtualAlloc(pages, kPage, MEM_COMMIT, PAGE_READWRITE));
  EXPECT_EQ(Update_lighting_settings(1, reinterpret_cast<LightingSettings*>(pages + kPage - 47)), MOUSE_OK);
  VirtualFree(pages, 0, MEM_RELEASE);
}

TEST_F(Answers, VersionsAndTheCurrentProfileComeFromTheirOwnBytes) {
  mouse->set_memory({.current_profile = 2, .firmware_version = 0x0214, .bootloader_version = 0x1007});
  uint16_t version = 0;
  EXPECT_EQ(Get_fw_version(&version), MOUSE_OK);
  EXPECT_EQ(version, 214);
  EXPECT_EQ(Get_bl_version(&version), MOUSE_OK);
  EXPECT_EQ(version, 1007);
  EXPECT_EQ(Get_dll_version(&version), 1);
  EXPECT_EQ(version, 46);
  uint8_t current = 0;
  EXPECT_EQ(Get_current_profile_id(&current), MOUSE_OK);
  EXPECT_EQ(current, 2);
}

TEST_F(Answers, AnImpossibleProfileCountIsWrittenButFails) {
  for (const auto& [stored, answer] :
       {std::pair<uint8_t, int>{0, MOUSE_FAILED}, {1, MOUSE_OK}, {5, MOUSE_OK}, {6, MOUSE_FAILED}}) {
    mouse->set_memory({.profile_count = stored});
    uint8_t count = 0xEE;
    EXPECT_EQ(Get_number_of_profiles_in_mouse(&count), answer);
    EXPECT_EQ(count, stored);
  }
}

}  // namespace
