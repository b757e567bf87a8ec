// Event capture.
#include "mousecore/rig.h"

namespace {

using Events = std::vector<std::pair<int, int>>;

SharedList<std::pair<int, int>> g_events;

void record(uint8_t* code, uint8_t* value) { g_events.add({*code, *value}); }

// Counts the reads that the library starts, which tells a test when a capture thread has dealt
// with one report and waits for the next.
class Capture : public MouseTest {
 protected:
  void SetUp() override {
    MouseTest::SetUp();
    g_events.take();
    reads = 0;
    redirect(SIM_IMPORT(
        ReadFile, [](HANDLE file, void* buffer, DWORD size, DWORD* count, OVERLAPPED* overlapped) WINAPI {
          ++reads;
          return ReadFile(file, buffer, size, count, overlapped);
        }));
  }

  // Returns once the new thread waits for a report.
  static void start(CaptureCallback callback) {
    // The count goes on from earlier captures, so a new thread shows as an increase, not as a
    // fixed number.
    const int before = reads;
    ASSERT_EQ(Capture_cb_data(callback), MOUSE_CAPTURE_STARTED);
    ASSERT_TRUE(eventually([&] { return reads > before; }));
  }

  static inline std::atomic<int> reads;
};

TEST_F(Capture, KnownEventsReachTheCallbackOnceEach) {
  start([](uint8_t* code, uint8_t* value) {
    EXPECT_TRUE(lock_is_free());
    record(code, value);
  });
  EXPECT_EQ(Capture_cb_data(nullptr), MOUSE_FAILED);
  // Of the eleven codes, 0, 6, 0x22 and 0x25 are not passed on, which leaves seven. The value is
  // the code plus 100: 0x23 is 35 and gives 135.
  for (const uint8_t code : {0x23, 0, 0x24, 6, 1, 2, 0x22, 3, 4, 0x25, 5}) {
    mouse->send_event(code, code + 100);
  }
  EXPECT_EQ(g_events.take(7),
            (Events{{0x23, 135}, {0x24, 136}, {1, 101}, {2, 102}, {3, 103}, {4, 104}, {5, 105}}));
  // Eleven finished reads and the one now waiting. The trace shows a pause after each event,
  // passed on or not.
  ASSERT_TRUE(eventually([] { return reads == 12; }));
  EXPECT_EQ(trace(), 11 * paused(80));
}

// The code is looked at again after the callback for 0x23, so the 3 written there leads to a
// second call with the same value.
TEST_F(Capture, ACallbackThatChangesARunProgramCodeIsCalledAgain) {
  start([](uint8_t* code, uint8_t* value) {
    record(code, value);
    *code = 3;
  });
  mouse->send_event(0x23, 9);
  EXPECT_EQ(g_events.take(2), (Events{{0x23, 9}, {3, 9}}));
}

TEST_F(Capture, BytesThatWereNotDeliveredCountAsZero) {
  redirect(SIM_IMPORT(GetOverlappedResult,
                      [](HANDLE file, OVERLAPPED* overlapped, DWORD* count, BOOL wait) WINAPI {
                        const BOOL result = GetOverlappedResult(file, overlapped, count, wait);
                        // While the second event is collected `reads` is 2, and its value byte is
                        // cut off: {2, 0}. The third loses its code too, and code 0 is not passed
                        // on.
                        if (reads == 2) *count = 2;
                        if (reads == 3) *count = 1;
                        return result;
                      }));
  start(record);
  for (const uint8_t code : {1, 2, 3, 4}) mouse->send_event(code, 7);
  EXPECT_EQ(g_events.take(3), (Events{{1, 7}, {2, 0}, {4, 7}}));
}

// Closing does not interrupt the waiting read; the thread delivers that event, then notices and
// ends.
TEST_F(Capture, AClosedCaptureDeliversOneMoreEventAndEnds) {
  start(record);
  EXPECT_EQ(Close_device(), MOUSE_OK);
  mouse->send_event(1, 1);
  mouse->send_event(2, 2);
  await_threads();
  EXPECT_EQ(g_events.take(), (Events{{1, 1}}));
  EXPECT_EQ(handles_held(), 0);
}

// Both threads receive the first event and hand it to the current callback, so it is recorded
// twice. The retired thread then ends, and the second event comes once.
TEST_F(Capture, ASecondCaptureRetiresTheFirst) {
  start([](uint8_t*, uint8_t*) { ADD_FAILURE() << "The replaced callback was called"; });
  start(record);
  mouse->send_event(1, 1);
  await_threads(1);
  EXPECT_EQ(g_events.take(2), (Events{{1, 1}, {1, 1}}));
  mouse->send_event(2, 2);
  EXPECT_EQ(g_events.take(1), (Events{{2, 2}}));
}

TEST_F(Capture, TheCallbackMayEndIt) {
  start([](uint8_t*, uint8_t*) { Close_device(); });
  mouse->send_event(1, 1);
  await_threads();
}

// Failed reads are repeated without a call to the callback. A new capture retires the old thread
// even though it finds no mouse itself.
TEST_F(Capture, WithoutItsMouseItPollsInSilenceUntilItIsReplaced) {
  start(record);
  mouse->send_event(1, 1);
  EXPECT_EQ(g_events.take(1).size(), 1U);
  mouse->unplug();
  ASSERT_TRUE(eventually([] { return reads > 5; }));
  EXPECT_EQ(Capture_cb_data(record), MOUSE_NO_EVENT_COLLECTION);
  await_threads();

  mouse->plug();
  start(record);
  mouse->send_event(2, 2);
  EXPECT_EQ(g_events.take(1), (Events{{2, 2}}));
}

TEST_F(Capture, WithoutAThreadTheDeviceIsClosedAgain) {
  fail_thread_starts();
  EXPECT_EQ(Capture_cb_data(record), MOUSE_FAILED);
  EXPECT_EQ(handles_held(), 0);
}

}  // namespace
