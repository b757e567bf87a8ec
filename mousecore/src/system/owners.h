// Owners for what the library obtains from Windows and from the heap.
#pragma once

#include <windows.h>

#include <setupapi.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace mousecore {

template <auto Release>
struct ReleasedBy {
  void operator()(auto* resource) const { Release(resource); }
};

// Owns a `Pointer` that the function `Release` gives back.
template <typename Pointer, auto Release>
using Owned = std::unique_ptr<std::remove_pointer_t<Pointer>, ReleasedBy<Release>>;

using UniqueHandle = Owned<HANDLE, CloseHandle>;
using DeviceInfoSet = Owned<HDEVINFO, SetupDiDestroyDeviceInfoList>;

// For the functions that fail with INVALID_HANDLE_VALUE: an owner is empty when it holds null.
inline HANDLE null_if_invalid(HANDLE handle) { return handle == INVALID_HANDLE_VALUE ? nullptr : handle; }

// The library is built without exceptions, so it allocates through these, which answer null when memory
// runs out. Even new(std::nothrow) would throw and catch on the way.
struct HeapDeleter {
  template <typename T>
  void operator()(T* object) const {
    std::destroy_at(object);
    std::free(object);
  }
};

template <typename T>
using HeapPtr = std::unique_ptr<T, HeapDeleter>;

// A value-initialised T in a zeroed block of `size` bytes, for the records that run on past their type.
template <typename T>
HeapPtr<T> allocate(size_t size = sizeof(T)) {
  void* memory = std::calloc(1, size < sizeof(T) ? sizeof(T) : size);
  return HeapPtr<T>(memory ? new (memory) T() : nullptr);
}

}  // namespace mousecore
