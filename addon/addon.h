// The frame of an addon: its method table, and how a method reads arguments and answers.
// Methods run on the host's JavaScript thread, one at a time. One that does not answer gives undefined.
#pragma once

#include <cstdint>
#include <exception>
#include <iterator>
#include <string>

#include "engine.h"

namespace addon {

using Call = EngineCall;
using Value = EngineValue*;  // Valid until the method returns.

// A missing argument is undefined.
inline Value argument(const Call& call, int index) { return engine_argument(call, index); }

// The UTF-8 bytes up to the first zero; empty when the conversion throws.
std::string to_text(Value value);
inline std::string text_argument(const Call& call, int index) { return to_text(argument(call, index)); }

// Wraps around as JavaScript's >>> does; 0 when the conversion throws.
inline uint32_t uint32_argument(const Call& call, int index) {
  return engine_to_uint32(argument(call, index));
}

// NaN when the conversion throws.
inline double to_number(Value value) { return engine_to_number(value); }

inline bool is_object(Value value) { return engine_is_object(value); }
inline bool is_array(Value value) { return engine_is_array(value); }
inline uint32_t length(Value array) { return engine_length(array); }

// These may run a getter, which may call the addon. One that throws gives undefined.
inline Value property(Value object, const char* name) { return engine_property(object, name); }
inline Value element(Value array, uint32_t index) { return engine_element(array, index); }

inline Value make_integer(int32_t number) { return engine_new_integer(number); }
inline Value make_text(const std::string& text) { return engine_new_text(text.c_str()); }
inline Value make_object() { return engine_new_object(); }
inline Value make_array(size_t length) { return engine_new_array(static_cast<int32_t>(length)); }
inline void set_property(Value object, const char* name, Value value) {
  engine_set_property(object, name, value);
}
inline void set_element(Value array, uint32_t index, Value value) { engine_set_element(array, index, value); }

inline void answer(const Call& call, Value value) { engine_answer(call, value); }
inline void answer(const Call& call, int32_t number) { answer(call, make_integer(number)); }
inline void answer(const Call& call, const std::string& text) { answer(call, make_text(text)); }

// The host cannot be unwound, so a method that runs out of memory ends here and gives undefined.
template <void (*Method)(const Call&)>
void guarded(const Call& call) noexcept {
  try {
    Method(call);
  } catch (const std::exception&) {
    return;
  }
}

}  // namespace addon

// A row of the method table: the function module::name under that name.
#define ADDON_METHOD(module, name) \
  { #name, addon::guarded < module::name> }

// Defines an addon from its rows, which are attached in this order. The library's one export is the pointer
// that the C runtime calls while the library is being loaded.
#define ADDON_MODULE(module, ...)                                                                 \
  static void register_module() {                                                                 \
    static constexpr EngineMethod kMethods[] = {__VA_ARGS__};                                     \
    engine_register(#module, __FILE__, kMethods, std::size(kMethods));                            \
  }                                                                                               \
  extern "C" {                                                                                    \
  [[gnu::dllexport, gnu::section(".CRT$XCU")]] void (*_register_##module##_)() = register_module; \
  }
