#include "debug_line.h"

#include <array>
#include <cstdarg>
#include <cstdio>

namespace addon {
namespace {

// "void Module::Method(int)" gives "Module::Method". The compiler's own function name lacks the namespace.
std::string qualified_name(std::string_view signature) {
  signature.remove_suffix(signature.size() - signature.find('('));
  signature.remove_prefix(signature.rfind(' ') + 1);
  return std::string(signature);
}

}  // namespace

void write_debug_line(const char* file, std::string_view signature, int line, const std::string& message) {
  std::fprintf(stderr, "System [%s:%s() %d]: ", file, qualified_name(signature).c_str(), line);
  std::fputs(message.c_str(), stderr);
  std::fputs("\n", stderr);
  std::fflush(stderr);  // msvcrt.dll buffers this stream when it is a file or a pipe.
}

std::string format_message(const char* format, ...) {
  std::array<char, 512> message{};
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(message.data(), message.size(), format, arguments);
  va_end(arguments);
  return message.data();
}

}  // namespace addon
