// The 32-bit addons of dist/, with every method called through the stand-in host.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/host.h"
#include "process/imports.h"
#include "process/wait.h"

namespace {

// A failed load becomes a text, so that the caller's comparison with the addon's name fails and
// shows it.
std::string load(const char* file) { return LoadLibraryA(file) ? host_attach() : "not loaded"; }

TEST(ShippedAddons, MouseBridgeLoadsTheLibrary) {
  ASSERT_EQ(load("MouseBridge.node"), "MouseBridge");
  EXPECT_STREQ(host_call("Initialization"), "0");
  EXPECT_STREQ(host_call("DllPath", "mousecore.dll"), "undefined");
  EXPECT_STREQ(host_call("Initialization"), "1");
  EXPECT_TRUE(GetModuleHandleA("mousecore.dll"));

  // A method that runs out of memory returns to the host, here with the earlier path still set.
  const sim::Redirect scarce(GetModuleHandleA("MouseBridge.node"), SIM_IMPORT(malloc, [](size_t size) {
                               // Small allocations still work, while a copy of the 6000 characters
                               // below does not. This malloc goes through the test's own import,
                               // which is not redirected, so it does not call itself.
                               return size > 5000 ? nullptr : malloc(size);
                             }));
  EXPECT_STREQ(host_call("DllPath", std::string(6000, 'x').c_str()), "undefined");
  EXPECT_STREQ(host_call("Initialization"), "1");
}

TEST(ShippedAddons, UpdaterLinkTalksToTheServerAndEndsIt) {
  ASSERT_EQ(load("UpdaterLink.node"), "UpdaterLink");
  EXPECT_STREQ(host_call("Initialization"), "1");
  testing::internal::CaptureStderr();
  EXPECT_STREQ(host_call("Executefile", "255"), "undefined");
  // The number goes in as decimal text and is logged in hexadecimal: 255 as ff.
  EXPECT_NE(testing::internal::GetCapturedStderr().find("]: iProfile:ff\n"), std::string::npos);

  // A file left by an earlier run would satisfy the wait below too early.
  std::filesystem::remove("received");
  // It has to exist before the client connects, as the server looks for it once per connection and
  // otherwise sends nothing.
  std::ofstream("reply") << "pong";
  char command[] = "..\\sim\\updater_server.exe Updater";
  STARTUPINFOA startup{.cb = sizeof startup};
  PROCESS_INFORMATION server{};
  ASSERT_TRUE(
      CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &server));
  // The server creates its window after it has begun to listen, so once the window is found a
  // connection can succeed.
  EXPECT_TRUE(sim::eventually([] { return host_call("FindWindowProcess", "Updater") == std::string("1"); }));

  EXPECT_STREQ(host_call("SendMessageToServer", "unused", "ping"), "pong");
  std::string received;
  // The server renames the file into place when it is complete, so a successful read sees the
  // whole message.
  EXPECT_TRUE(sim::eventually([&] { return static_cast<bool>(std::ifstream("received") >> received); }));
  EXPECT_EQ(received, "pingEND");

  EXPECT_STREQ(host_call("TerminateProcess", "Updater"), "Exit App Updater Server");
  DWORD exit_code = 0;
  EXPECT_TRUE(sim::eventually([&] { return WaitForSingleObject(server.hProcess, 0) == WAIT_OBJECT_0; }));
  GetExitCodeProcess(server.hProcess, &exit_code);
  // The 4 has to come from the addon: the server itself ends with 0 or 1, and the call at the end
  // of this test passes 1.
  EXPECT_EQ(exit_code, 4U);
  EXPECT_STREQ(host_call("SendMessageToServer"), "ClientSocket connect failed!");
  TerminateProcess(server.hProcess, 1);  // Frees the port if the addon did not.
}

}  // namespace
