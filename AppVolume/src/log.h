// The log file of the speaker methods.
#pragma once

#include <cstdint>

// Lines are written only while the switch is 1.
void SetLogSwitch(int32_t value);

// Appends a line to the day's file in the folder "log" of the current directory. Without that folder the
// line is dropped.
void WriteLogLine(const char* message);
