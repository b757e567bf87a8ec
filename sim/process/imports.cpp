/*
 * Redirects a library's calls by overwriting the function's address in that library's import
 * table. The constructor finds the slot and then swaps it, and the destructor puts the old address
 * back. Other libraries have tables of their own and are not affected. Two redirects of one slot
 * must end in reverse order, or the earlier replacement comes back to stay.
 */
#include "process/imports.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace sim {
namespace {

template <typename T>
T* at(HMODULE library, size_t offset) {
  return reinterpret_cast<T*>(reinterpret_cast<char*>(library) + offset);
}

// Walks two parallel tables: the names from OriginalFirstThunk and, in step, the addresses from
// FirstThunk. A descriptor without a name ends the list.
void** find_import(HMODULE library, const char* name) {
  const auto* headers = at<IMAGE_NT_HEADERS>(library, at<IMAGE_DOS_HEADER>(library, 0)->e_lfanew);
  const DWORD imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
  for (const auto* dll = at<IMAGE_IMPORT_DESCRIPTOR>(library, imports); dll->Name; ++dll) {
    void** slot = at<void*>(library, dll->FirstThunk);
    for (const auto* entry = at<IMAGE_THUNK_DATA>(library, dll->OriginalFirstThunk); entry->u1.AddressOfData;
         ++entry, ++slot) {
      // An import by ordinal has no name to compare, but its slot still counts.
      if (IMAGE_SNAP_BY_ORDINAL(entry->u1.Ordinal)) continue;
      const auto* import = at<IMAGE_IMPORT_BY_NAME>(library, entry->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(import->Name), name) == 0) return slot;
    }
  }
  throw std::runtime_error(std::string("The library does not import ") + name);
}

void* exchange_slot(void** slot, void* function) {
  DWORD protection = 0;
  // Import tables are commonly read-only once loaded, so the page is opened for the write and then
  // closed again.
  VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
  void* previous = InterlockedExchangePointer(slot, function);
  VirtualProtect(slot, sizeof *slot, protection, &protection);
  return previous;
}

}  // namespace

Redirect::Redirect(HMODULE library, const char* name, void* replacement)
    : slot_(find_import(library, name)), previous_(exchange_slot(slot_, replacement)) {}

Redirect::~Redirect() { exchange_slot(slot_, previous_); }

}  // namespace sim
