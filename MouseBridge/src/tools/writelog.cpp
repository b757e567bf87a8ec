#include "writelog.h"

#include <array>
#include <cstdarg>
#include <cstdio>

#include "debug_line.h"

void WriteLogString(const char* format, ...) {
  std::array<char, 1024> message{};
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(message.data(), message.size(), format, arguments);
  va_end(arguments);
  DEBUG_LINE(message.data());
}
