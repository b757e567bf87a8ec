#include <gtest/gtest.h>

#include <map>

#include "codec/lighting.h"
#include "codec/performance.h"
#include "codec/version.h"

using namespace mousecore;

namespace {

using Pairs = std::map<int32_t, int32_t>;

TEST(Version, DigitsCountUpToTheFirstLetter) {
  const Pairs versions = {{0, 0},      {0x0123, 123}, {0x0105, 105}, {0x1000, 1000}, {0x9999, 9999},
                          {0x01A2, 1}, {0x0A12, 0},   {0x00FF, 0},   {0x120F, 120}};
  for (const auto& [word, version] : versions) EXPECT_EQ(version_from_word(word), version) << word;
}

TEST(Performance, UnknownRatesMean1000Hz) {
  const Pairs codes = {{125, 8}, {250, 4}, {500, 2}, {1000, 1}, {333, 1}, {0, 1}, {-125, 1}, {8, 1}};
  for (const auto& [rate, code] : codes) EXPECT_EQ(polling_rate_code(rate), code) << rate;
}

TEST(Lighting, EffectsTranslateBothWaysWithTheirFallbacks) {
  const Pairs effects = {{0, 0x00}, {1, 0x10}, {2, 0x15}, {4, 0x06},  {5, 0x04},
                         {6, 0x01}, {7, 0x11}, {9, 0x02}, {15, 0x0F}, {19, 0x13}};
  for (const auto& [host, device] : effects) {
    EXPECT_EQ(lighting_effect_to_device({.effect = host}).effect, device);
    EXPECT_EQ(lighting_effect_from_device(device), host);
  }
  for (const int32_t host : {3, 20, -1, 0x101}) {
    EXPECT_EQ(lighting_effect_to_device({.effect = host}).effect, 0x01);
  }
  for (const uint8_t device : {0x03, 0xFF}) EXPECT_EQ(lighting_effect_from_device(device), 2);
}

TEST(Lighting, TwoEffectsClampTheirParameter) {
  const struct {
    int32_t effect;
    uint8_t given;
    uint8_t sent;
  } rows[] = {{1, 0, 1},  {1, 3, 3},  {1, 7, 7}, {1, 8, 7},    {19, 0, 1},
              {19, 2, 2}, {19, 3, 2}, {4, 0, 0}, {4, 200, 200}};
  for (const auto& row : rows) {
    EXPECT_EQ(lighting_request(1, {.effect = row.effect, .param43 = row.given})[60], row.sent) << row.effect;
  }
}

}  // namespace
