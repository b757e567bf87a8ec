#include "codec/profile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "codec/performance.h"
#include "support/hex.h"
#include "support/samples.h"

using namespace mousecore;

namespace {

ProfileBlob image_of(const ProfileData& data) {
  DeviceProfile profile;
  DataBlocks blocks;
  convert_profile_data(profile, blocks, data);
  return serialize_profile(profile);
}

// Each record has a heap block of its own, so that the sanitizer sees one byte too many.
template <typename Record>
std::unique_ptr<Record> random_record(std::mt19937& random) {
  auto record = std::make_unique<Record>();
  std::generate_n(reinterpret_cast<uint8_t*>(record.get()), sizeof(Record), std::ref(random));
  return record;
}

TEST(Profile, ReadingFillsEveryFieldAndNothingElse) {
  ProfileBlob blob;
  std::ranges::copy(hex(kSampleImage, blob.size()), blob.begin());
  ProfileData data;
  std::memset(&data, 0xEE, sizeof data);
  deserialize_profile(blob, data);

  EXPECT_BYTES(bytes_of(data).first(116),
               "02 00 00 00  04 00 00 00  17 EE EE EE  01 00 00 00  20 21"
               " 11 01 12 01 13 14 15 EE  21 02 22 02 23 24 25 EE  31 03 32 03 33 34 35 EE"
               " 41 04 42 04 43 44 45 EE  51 05 52 05 53 54 55 EE  10 27 62 06 63 64 65 EE  EE EE"
               " 01 00 00 00" +
                   kSampleColours + "43 44 45 46 EE");
  EXPECT_BYTES(bytes_of(data.buttons[1]).first(22),
               "02 00 00 00  11 00 00 00  01 EE 05 00  EE EE 02 00  EE EE EE EE  EE EE");
  EXPECT_BYTES(bytes_of(data.buttons[8]).first(16), "09 00 00 00  13 00 00 00  12 EE 00 00  EE EE 00 00");
}

TEST(Profile, UnknownNumbersAndSwitchValuesReadAsDefaults) {
  for (const auto& [stored, profile, setting19] :
       {std::array{0, 1, 0}, {1, 1, 1}, {3, 3, 0}, {4, 1, 0}, {255, 1, 0}}) {
    ProfileBlob blob{};
    blob[0] = blob[51] = stored;
    ProfileData data{};
    deserialize_profile(blob, data);
    EXPECT_EQ(data.profile, profile);
    EXPECT_EQ(data.setting19, setting19);
  }
}

TEST(Profile, ARateIsWrittenFromHertzOrFromItsCode) {
  for (const auto& [rate, code] :
       {std::pair{125, 8}, {8, 8}, {4, 4}, {2, 2}, {1, 1}, {1000, 1}, {0x10008, 1}}) {
    EXPECT_EQ(image_of({.polling_rate = rate})[5], code) << rate;
  }
}

TEST(Profile, RandomRecordsStayWithinTheirBuffers) {
  std::mt19937 random(1);
  for (int round = 0; round < 1000; ++round) {
    const auto data = random_record<ProfileData>(random);
    for (ButtonSettings& settings : data->buttons) {
      if (random() % 8 != 0) settings.type = 10 + random() % 15;
      if (random() % 2 != 0) settings.macro_count %= 76;
      const auto block = std::make_unique<Block>();
      encode_button(*std::make_unique<ButtonSettings>(settings), *block);
      ASSERT_EQ(byte_sum(std::span(*block).subspan(74 * 7)), 0U);
    }
    ASSERT_EQ(byte_sum(ConstBytes(image_of(*data)).subspan(255)), 0U);

    const auto lighting = random_record<LightingSettings>(random);
    ASSERT_EQ(lighting_request(1, *lighting)[61], 0);
    ASSERT_EQ(unsaved_lighting_request(1, *lighting)[44], 0);
    ASSERT_EQ(performance_request(1, *random_record<PerformanceSettings>(random))[80], 0);
  }
}

TEST(Profile, RandomImagesReadIntoRecordsThatCanBeWrittenBack) {
  constexpr uint8_t kFunctions[] = {0, 1, 2, 3, 3, 3, 8, 9, 0x0C, 0x18, 0x20, 0x23, 0x26, 0x77, 0xFF};
  std::mt19937 random(2);
  for (int round = 0; round < 1000; ++round) {
    const auto blob = random_record<ProfileBlob>(random);
    for (size_t i = 0; i < 9; ++i) (*blob)[55 + 7 * i] = kFunctions[random() % std::size(kFunctions)];
    const auto data = std::make_unique<ProfileData>();
    deserialize_profile(*blob, *data);
    for (const ButtonSettings& settings : data->buttons) {
      ASSERT_TRUE(is_encodable(settings));
      decode_macro(*random_record<Block>(random), *std::make_unique<ButtonSettings>(settings));
    }
  }
}

}  // namespace
