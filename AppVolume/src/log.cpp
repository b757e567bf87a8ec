#include "log.h"

#include <direct.h>
#include <windows.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

int32_t g_log_switch = 0;

std::string log_path(const SYSTEMTIME& now) {
  const std::unique_ptr<char, decltype(&std::free)> current(_getcwd(nullptr, 0), std::free);
  std::array<char, 40> name{};
  std::snprintf(name.data(), name.size(), R"(\log\%04d%02d%02d_AppVolume.log)", now.wYear, now.wMonth,
                now.wDay);
  return std::string(current ? current.get() : R"(C:\LOG)") + name.data();
}

}  // namespace

void SetLogSwitch(int32_t value) { g_log_switch = value; }

void WriteLogLine(const char* message) {
  if (g_log_switch != 1) return;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  const std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(log_path(now).c_str(), "a"),
                                                           std::fclose);
  if (!file) return;
  std::fprintf(file.get(), "%02d:%02d:%02d:%03d ::  %s\n", now.wHour, now.wMinute, now.wSecond,
               now.wMilliseconds, message);
}
