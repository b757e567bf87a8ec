#include "threads/thread.h"

#include <process.h>

#include "system/owners.h"

namespace mousecore {

bool start_thread(ThreadFunction* function, void* argument) {
  HMODULE library = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                          reinterpret_cast<const wchar_t*>(function), &library)) {
    return false;
  }
  const UniqueHandle thread(
      reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, function, argument, 0, nullptr)));
  return thread != nullptr;
}

}  // namespace mousecore
