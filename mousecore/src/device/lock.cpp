#include "device/lock.h"

namespace mousecore {
namespace {

CMyCriticalSection g_library_lock;

}  // namespace

CMyCriticalSection* library_lock() { return &g_library_lock; }

}  // namespace mousecore
