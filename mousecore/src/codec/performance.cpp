/*
 * Encodes the polling rate and the DPI stages, both for the performance request and for the
 * profile image. The stage functions take an offset because the two layouts place the stages
 * differently, and each put function has a get function that reads the same bytes.
 */
#include "codec/performance.h"

#include "codec/table.h"

namespace mousecore {
namespace {

constexpr CodePair kPollingRates[] = {{125, 8}, {250, 4}, {500, 2}};
// 1000 Hz has no row in the table: it gets its code by the same fallback as an unknown rate.
constexpr uint8_t kCodeOf1000Hz = 1;

}  // namespace

uint8_t polling_rate_code(int32_t rate) {
  return low_byte(to_device(kPollingRates, rate).value_or(kCodeOf1000Hz));
}

int32_t polling_rate_in_hz(int32_t rate_or_code) {
  // Codes 8, 4 and 2 become 125, 250 and 500; other values come back as they are, so 500 stays
  // 500.
  return to_host(kPollingRates, rate_or_code).value_or(rate_or_code);
}

void put_stage_resolution(Bytes bytes, size_t at, const DpiStage& stage) {
  put_u16(bytes, at, stage.dpi_x);
  put_u16(bytes, at + 2, stage.dpi_y);
}

void put_stage_colour(Bytes bytes, size_t at, const DpiStage& stage, size_t number) {
  put_bytes(bytes, at, std::to_array<uint8_t>({stage.red, stage.green, stage.blue, 0x01, low_byte(number)}));
}

void get_stage_resolution(ConstBytes bytes, size_t at, DpiStage& stage) {
  stage.dpi_x = get_u16(bytes, at);
  stage.dpi_y = get_u16(bytes, at + 2);
}

void get_stage_colour(ConstBytes bytes, size_t at, DpiStage& stage) {
  stage.red = bytes[at];
  stage.green = bytes[at + 1];
  stage.blue = bytes[at + 2];
}

LongReport performance_request(int32_t profile, const PerformanceSettings& settings) {
  LongReport request = long_request(Command::Performance, Setting::All, profile);
  request[16] = polling_rate_code(settings.polling_rate);
  request[17] = settings.setting17;
  request[19] = low_byte(settings.setting19);
  request[20] = settings.setting20;
  request[21] = settings.setting21;
  for (size_t i = 0; i < MOUSE_STAGE_COUNT; ++i) {
    // Resolutions and colours form two separate runs here: the second stage has its resolution at
    // 26 and its colour at 55.
    put_stage_resolution(request, 22 + 4 * i, settings.stages[i]);
    put_stage_colour(request, 50 + 5 * i, settings.stages[i], i + 1);
  }
  return request;
}

}  // namespace mousecore
