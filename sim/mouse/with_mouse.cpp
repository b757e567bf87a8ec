// with_mouse COMMAND_LINE: runs a program with the virtual mouse plugged in, and ends with its exit code.
// Somebody keeps pressing a button that has a run-program binding.
#include <cstdio>

#include "mouse/virtual_mouse.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  sim::Bus bus;
  sim::VirtualMouse mouse(bus);
  mouse.plug();
  std::puts("\n-- A C program and mousecore.dll. The mouse is simulated. --");
  std::fflush(stdout);

  STARTUPINFOA startup{.cb = sizeof startup};
  PROCESS_INFORMATION program{};
  if (!CreateProcessA(nullptr, argv[1], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &program)) {
    return 2;
  }
  while (WaitForSingleObject(program.hProcess, 200) == WAIT_TIMEOUT) {
    mouse.restart_if_due();
    mouse.send_event(0x23, 3);
  }
  DWORD exit_code = 1;
  GetExitCodeProcess(program.hProcess, &exit_code);
  return exit_code == 0 ? 0 : 1;
}
