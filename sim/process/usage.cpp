/*
 * Measures the open handles and the used heap bytes of the calling process, so that a caller can
 * compare two moments. Each call takes a fresh count and keeps nothing.
 */
#include "process/usage.h"

#include <windows.h>

#include <winternl.h>

#include <algorithm>
#include <span>
#include <stdexcept>
#include <vector>

namespace sim {

// Wine's GetProcessHandleCount always answers 0, so this goes through the list of the whole system.
size_t open_handle_count() {
  std::vector<std::byte> buffer(256 * 1024);
  // A list that does not fit the buffer also ends here, as an error and not as a short count.
  if (NtQuerySystemInformation(SystemHandleInformation, buffer.data(), buffer.size(), nullptr) != 0) {
    throw std::runtime_error("The system does not list its handles");
  }
  const auto* list = reinterpret_cast<const SYSTEM_HANDLE_INFORMATION*>(buffer.data());
  return std::ranges::count(std::span(&list->Handle[0], list->Count), GetCurrentProcessId(),
                            &SYSTEM_HANDLE_ENTRY::OwnerPid);
}

size_t heap_bytes() {
  HANDLE heaps[32];
  size_t bytes = 0;
  // GetProcessHeaps answers how many heaps there are, even if that is more than the array holds,
  // hence the limit.
  for (const HANDLE heap :
       std::span(heaps, std::min<size_t>(GetProcessHeaps(std::size(heaps), heaps), std::size(heaps)))) {
    // Keeps other threads from changing the heap during the walk.
    HeapLock(heap);
    for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(heap, &entry);) {
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) bytes += entry.cbData;
    }
    HeapUnlock(heap);
  }
  return bytes;
}

}  // namespace sim
