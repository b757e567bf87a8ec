// Everything at once.
#include "mousecore/rig.h"
#include "support/samples.h"

namespace {

using Stress = MouseTest;

TEST_F(Stress, ExchangesStayWholeWhileTheMouseComesAndGoes) {
  static std::atomic<DWORD> last_sender;
  redirect(SIM_IMPORT(HidD_SetFeature, [](HANDLE device, void* request, ULONG length) WINAPI {
    last_sender = GetCurrentThreadId();
    return HidD_SetFeature(device, request, length);
  }));
  redirect(SIM_IMPORT(HidD_GetFeature, [](HANDLE device, void* reply, ULONG length) WINAPI {
    EXPECT_EQ(last_sender, GetCurrentThreadId()) << "Another thread's request came before this reply";
    return HidD_GetFeature(device, reply, length);
  }));
  on_pause([](DWORD) { Sleep(1); });  // Gives the other threads their chance.
  start_listener([](uint8_t*) {});

  // Each answers whether it succeeded.
  const ProfileData profile = sample_profile();
  const std::function<bool()> jobs[] = {[&] { return Write_profile_data(1, &profile) == MOUSE_OK; },
                                        [] { return Set_polling_rate(2, 500) == MOUSE_OK; },
                                        [] {
                                          uint16_t version = 0;
                                          const bool read = Get_fw_version(&version) == MOUSE_OK;
                                          EXPECT_EQ(version, read ? 123 : 0);
                                          return read;
                                        },
                                        [] {
                                          mouse->send_event(1, 1);  // Lets the earlier capture threads end.
                                          return Capture_cb_data([](uint8_t*, uint8_t*) {}) ==
                                                 MOUSE_CAPTURE_STARTED;
                                        },
                                        [] { return Close_device() == MOUSE_OK; }};

  std::array<std::atomic<int>, std::size(jobs)> successes{};
  std::vector<std::jthread> workers;
  for (size_t i = 0; i < std::size(jobs); ++i) {
    workers.emplace_back([&, i](std::stop_token stop) {
      for (; !stop.stop_requested(); Sleep(5)) successes[i] += jobs[i]();
    });
  }
  for (int round = 0; round < 10; ++round) {
    std::ranges::fill(successes, 0);
    EXPECT_TRUE(
        eventually([&] { return std::ranges::all_of(successes, [](int count) { return count >= 2; }); }));
    mouse->unplug();
    mouse->plug();
  }
}

}  // namespace
