// The master volume of the default speaker.
#pragma once

#include <cstdint>

enum class Direction { Write, Read };

constexpr int32_t kMediaFailure = -1;

// Writes `value` percent, limited to 0..100, and answers 1; or reads and answers the whole percent.
// Failures answer kMediaFailure, and show only in the log file.
int32_t MediaValue(Direction direction, float value = 0);
