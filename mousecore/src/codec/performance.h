// The polling rate and the DPI stages.
#pragma once

#include "codec/report.h"

namespace mousecore {

// The mouse's code for a rate in Hz is its polling interval in milliseconds. Unknown rates mean 1000 Hz.
uint8_t polling_rate_code(int32_t rate);

// Takes a rate in Hz or the code that a profile was read with, and answers the rate in Hz.
int32_t polling_rate_in_hz(int32_t rate_or_code);

// A stage's resolution is four bytes. Its colour is five, which end with the stage's number from 1.
void put_stage_resolution(Bytes bytes, size_t at, const DpiStage& stage);
void put_stage_colour(Bytes bytes, size_t at, const DpiStage& stage, size_t number);
void get_stage_resolution(ConstBytes bytes, size_t at, DpiStage& stage);
void get_stage_colour(ConstBytes bytes, size_t at, DpiStage& stage);

LongReport performance_request(int32_t profile, const PerformanceSettings& settings);

}  // namespace mousecore
