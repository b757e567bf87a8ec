#pragma once

namespace mousecore {

using ThreadFunction = unsigned __stdcall(void* argument);

// Starts a thread that nobody waits for. From then on FreeLibrary no longer unloads the library.
bool start_thread(ThreadFunction* function, void* argument = nullptr);

}  // namespace mousecore
