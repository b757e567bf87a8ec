// What only a process that has just loaded the library can show.
#include <gtest/gtest.h>

#include "mouse/virtual_mouse.h"
#include "mousecore.h"
#include "process/wait.h"

#define EXPORTED(library, name) \
  reinterpret_cast<decltype(&name)>(reinterpret_cast<void*>(GetProcAddress(library, #name)))

namespace {

constexpr const wchar_t* kLibrary = L"mousecore.dll";

TEST(Lifetime, UnloadsUntilAThreadHasStartedAndNeedsNoCallbacks) {
  sim::Bus bus;
  sim::VirtualMouse mouse(bus);
  mouse.plug();

  HMODULE library = LoadLibraryW(kLibrary);
  ASSERT_TRUE(library);
  EXPECT_EQ(EXPORTED(library, Close_qdbl_device), EXPORTED(library, Close_qd_device));
  EXPECT_EQ(EXPORTED(library, Set_led_off)(), MOUSE_OK);
  EXPECT_EQ(EXPORTED(library, Close_device)(), MOUSE_OK);
  FreeLibrary(library);
  ASSERT_FALSE(GetModuleHandleW(kLibrary));

  library = LoadLibraryW(kLibrary);
  EXPECT_EQ(EXPORTED(library, Start_device_listener)(), MOUSE_OK);
  FreeLibrary(library);
  ASSERT_TRUE(GetModuleHandleW(kLibrary));

  // Without a callback a removal still closes the connection, once the listener has registered.
  EXPECT_TRUE(sim::eventually([&] {
    mouse.plug();
    EXPECT_EQ(EXPORTED(library, Open_qd_device)(), 1);
    mouse.unplug();
    mouse.plug(sim::Mode::Bootloader);  // Notices come one after the other: the removal has been handled.
    uint16_t state = 0;
    return EXPORTED(library, Get_device_status)(&state) == MOUSE_FAILED;
  }));

  // Without a callback an update still runs, here with its real pauses.
  const uint8_t image[] = {0x07, 0x02};
  EXPECT_EQ(EXPORTED(library, Update_firmware)(sizeof image, image), MOUSE_OK);
  EXPECT_TRUE(sim::eventually([&] { return mouse.memory().firmware_version == 0x0207; }));
}

}  // namespace
