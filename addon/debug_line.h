// Diagnostic lines on the standard error stream.
#pragma once

#include <string>
#include <string_view>

// Writes the message as it is, after this statement's source file, function and line.
#define DEBUG_LINE(message) addon::write_debug_line(__FILE__, __PRETTY_FUNCTION__, __LINE__, message)

namespace addon {

void write_debug_line(const char* file, std::string_view signature, int line, const std::string& message);

// As printf, cut to 511 bytes.
[[gnu::format(printf, 1, 2)]] std::string format_message(const char* format, ...);

}  // namespace addon
