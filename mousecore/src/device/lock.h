#pragma once

#include <windows.h>

namespace mousecore {

// A lock that its holder may enter again.
class CMyCriticalSection {
 public:
  CMyCriticalSection() { InitializeCriticalSection(&section_); }
  virtual ~CMyCriticalSection() { DeleteCriticalSection(&section_); }
  CMyCriticalSection(const CMyCriticalSection&) = delete;
  CMyCriticalSection& operator=(const CMyCriticalSection&) = delete;

  void enter() { EnterCriticalSection(&section_); }
  void leave() { LeaveCriticalSection(&section_); }

 private:
  CRITICAL_SECTION section_{};
};

// Holds a lock for the length of a scope.
class CCriticalSectionAutoLock {
 public:
  explicit CCriticalSectionAutoLock(CMyCriticalSection* lock) : lock_(lock) { lock_->enter(); }
  virtual ~CCriticalSectionAutoLock() { lock_->leave(); }
  CCriticalSectionAutoLock(const CCriticalSectionAutoLock&) = delete;
  CCriticalSectionAutoLock& operator=(const CCriticalSectionAutoLock&) = delete;

 private:
  CMyCriticalSection* lock_;
};

// Held by whatever uses or changes the connection, and never while a callback runs.
CMyCriticalSection* library_lock();

}  // namespace mousecore
