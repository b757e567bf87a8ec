// Takes over a system call of one loaded library, so that it can be watched or made to fail.
#pragma once

#include <windows.h>

#include <type_traits>

namespace sim {

// For its lifetime, the library's calls of the imported function go to a replacement.
class Redirect {
 public:
  Redirect(HMODULE library, const char* name, void* replacement);
  ~Redirect();
  Redirect(const Redirect&) = delete;
  Redirect& operator=(const Redirect&) = delete;

  void* previous() const { return previous_; }

 private:
  void** slot_;
  void* previous_;
};

// A function, or a lambda without captures, as a replacement of the type of `Function`.
template <typename Function>
void* replacement(std::type_identity_t<Function*> function) {
  return reinterpret_cast<void*>(function);
}

}  // namespace sim

// The name and the replacement, as Redirect takes them.
#define SIM_IMPORT(function, ...) #function, sim::replacement < decltype(function)>(__VA_ARGS__)
