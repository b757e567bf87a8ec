// Probe.node: lets a script watch or fail the system calls of another addon. 64-bit only, where all
// functions are called alike.
#include <winsock2.h>

#include <windows.h>

#include <array>
#include <cmath>
#include <list>
#include <optional>
#include <utility>
#include <vector>

#include "addon.h"
#include "process/imports.h"

namespace {

using AnyFunction = intptr_t(intptr_t, intptr_t, intptr_t, intptr_t);

struct Interception {
  std::string name;
  AnyFunction* real;
  std::optional<intptr_t> result;  // In place of the call.
  std::optional<intptr_t> first_argument;
  std::optional<intptr_t> text_argument;  // The index of one to list in place of the first.
};

std::vector<Interception> g_interceptions;
std::list<sim::Redirect> g_redirects;
std::string g_calls;

template <size_t Index>
intptr_t intercept(intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
  const Interception& rule = g_interceptions[Index];
  const std::string argument =
      rule.text_argument ? reinterpret_cast<const char*>(std::array{a, b, c, d}.at(*rule.text_argument))
                         : std::to_string(static_cast<int32_t>(a));
  g_calls += rule.name + " " + argument + "\n";
  return rule.result ? *rule.result : rule.real(rule.first_argument.value_or(a), b, c, d);
}

constexpr auto kInterceptors = []<size_t... Index>(std::index_sequence<Index...>) {
  return std::array{intercept<Index>...};
}
(std::make_index_sequence<16>());

std::optional<intptr_t> option(addon::Value options, const char* name) {
  const double number = addon::to_number(addon::property(options, name));
  return std::isnan(number) ? std::nullopt : std::optional(static_cast<intptr_t>(number));
}

// The addon is named by the first argument.
sim::Redirect& redirect(const addon::Call& call, const char* name, void* replacement) {
  return g_redirects.emplace_back(GetModuleHandleA((addon::text_argument(call, 0) + ".node").c_str()), name,
                                  replacement);
}

}  // namespace

namespace Probe {

// (addon, function, {result, firstArgument, textArgument}), for functions of up to four arguments.
void Intercept(const addon::Call& call) {
  const std::string name = addon::text_argument(call, 1);
  const auto& installed =
      redirect(call, name.c_str(), reinterpret_cast<void*>(kInterceptors.at(g_interceptions.size())));
  const addon::Value options = addon::argument(call, 2);
  g_interceptions.push_back({name, reinterpret_cast<AnyFunction*>(installed.previous()),
                             option(options, "result"), option(options, "firstArgument"),
                             option(options, "textArgument")});
}

// (addon): its clock stands at 09:05:03.007 on 4 March 2021.
void StopClock(const addon::Call& call) {
  redirect(call, SIM_IMPORT(GetLocalTime, [](SYSTEMTIME* now) { *now = {2021, 3, 4, 4, 9, 5, 3, 7}; }));
}

// (addon, n): its n-th wait on a socket runs out at once. Each wait is listed with its limit in milliseconds.
void ExpireWait(const addon::Call& call) {
  static uint32_t countdown;
  countdown = addon::uint32_argument(call, 1);
  redirect(call,
           SIM_IMPORT(select, [](int count, fd_set* read, fd_set* write, fd_set* failed, PTIMEVAL limit) {
             g_calls += "select " + std::to_string(limit->tv_sec * 1000 + limit->tv_usec / 1000) + "\n";
             return --countdown == 0 ? 0 : select(count, read, write, failed, limit);
           }));
}

// Ends all of the above, and answers a line for each call: the function and its first argument.
void Finish(const addon::Call& call) {
  while (!g_redirects.empty()) g_redirects.pop_back();
  g_interceptions.clear();
  addon::answer(call, std::exchange(g_calls, {}));
}

// (name or path): answers whether that library is loaded.
void IsLoaded(const addon::Call& call) {
  addon::answer(call, GetModuleHandleA(addon::text_argument(call, 0).c_str()) ? 1 : 0);
}

}  // namespace Probe

ADDON_MODULE(Probe, ADDON_METHOD(Probe, Intercept), ADDON_METHOD(Probe, StopClock),
             ADDON_METHOD(Probe, ExpireWait), ADDON_METHOD(Probe, Finish), ADDON_METHOD(Probe, IsLoaded))
