// The firmware update, through the virtual mouse's bootloader.
#include <random>

#include "mousecore/exchange.h"

namespace {

using Report = std::pair<int, int>;
using Reports = std::vector<Report>;
using Image = std::vector<uint8_t>;

SharedList<Report> g_reports;

// Runs on the update's thread, hence the locked list.
void record(uint8_t* status, uint16_t* value) { g_reports.add({*status, *value}); }

// A block and two bytes. The mouse takes its new version from the first two.
const Image kImage = hex("07 02 @1023 F0 FF 10", 1026);

// Eight characters and the terminator fit the buffer of ten.
std::string guard() {
  const uint8_t bytes[] = {MOUSE_BOOTLOADER_GUARD};
  char text[10];
  std::snprintf(text, sizeof text, "%02X %02X %02X", bytes[0], bytes[1], bytes[2]);
  return text;
}

const Exchange kEnter{.request = "A1 3A @5 " + guard(),
                      .pause = 2,
                      .pauses_if_unsent = true,
                      .retries = 4,
                      .retry_interval = 10,
                      .busy_step = 5};
const Exchange kBegin{.request = "A0 03 @16 02 08 02 00 00",
                      .pause = 500,
                      .pauses_if_unsent = true,
                      .retries = 4,
                      .retry_interval = 30,
                      .reply = kLong};
// The block number, 0C, is followed by the sum of the data, low byte first: 07 + 02 + F0 = F9. The
// data starts at offset 16, so its last byte is at 16 + 1023 = 1039.
const Exchange kBlock12{
    .request = "A0 06 0C F9 00 @16 07 02 @1039 F0", .pause = 20, .pauses_if_unsent = true, .reply = kLong};
// FF + 10 = 10F, which is sent as 0F 01. The two bytes are followed by zeros up to the full
// report.
const Exchange kBlock13{
    .request = "A0 06 0D 0F 01 @16 FF 10", .pause = 20, .pauses_if_unsent = true, .reply = kLong};
const Exchange kEnd{.request = "A0 09",
                    .pause = 10,
                    .pauses_if_unsent = true,
                    .retries = 4,
                    .retry_interval = 10,
                    .reply = kLong,
                    .busy_step = 10};

// The mouse restarts during the pause after the first search that misses it.
const Trace kUpToBegin = kEnter.done() + paused(0) + paused(1000);
// These traces are put together at program start in the order of their lines, so each must stand
// below those that it uses.
const Trace kUpToBlock13 = kUpToBegin + kBegin.done() + kBlock12.done() + paused(70);
const Trace kUpToEnd = kUpToBlock13 + kBlock13.done() + paused(70) + paused(200);
const Trace kAfterEnd = paused(250) + Exchange{"A1 02"}.done();

// An empty attempt gives the pauses alone.
Trace tries(const Trace& attempt, std::initializer_list<int> pauses) {
  Trace trace;
  for (const int pause : pauses) trace = trace + attempt + paused(pause);
  return trace;
}

class Firmware : public MouseTest {
 protected:
  void SetUp() override {
    MouseTest::SetUp();
    g_reports.take();
    ASSERT_EQ(Firmware_update_progress(record), MOUSE_OK);
  }

  // Answers the run's reports once its thread has ended.
  static Reports update(const Image& image = kImage) {
    // Other threads, such as the listener, go on running, so the wait is for the earlier count and
    // not for zero. The new thread is listed before Update_firmware returns, so the wait cannot
    // end too early.
    const size_t others = running_threads();
    EXPECT_EQ(Update_firmware(image.size(), image.data()), MOUSE_OK);
    await_threads(others);
    return g_reports.take();
  }

  static bool mouse_holds(Image image) {
    // The mouse stores whole blocks, zeros included: 1026 bytes become 2049 / 1024 * 1024 = 2048.
    image.resize((image.size() + 1023) / 1024 * 1024);
    return mouse->memory().firmware == image;
  }
};

TEST_F(Firmware, SendsItsBytesAndPausesAndReportsOutsideTheLock) {
  Firmware_update_progress([](uint8_t* status, uint16_t* value) {
    EXPECT_TRUE(lock_is_free());
    record(status, value);
  });
  EXPECT_EQ(Firmware_update_progress(nullptr), MOUSE_FAILED);
  on_pause([](DWORD milliseconds) {
    if (milliseconds == 70 || milliseconds == 1000) EXPECT_TRUE(lock_is_free());
    mouse->restart_if_due();
  });
  // After each block comes 4 plus the share of the blocks before it: 4 + 0, then 4 + 50 = 54. 100
  // follows the end, and 0x60 brings the version, whose bytes 07 02 read as 207.
  EXPECT_EQ(update(), (Reports{{1, 1}, {1, 1}, {1, 3}, {1, 4}, {1, 4}, {1, 54}, {1, 100}, {0x60, 207}}));
  EXPECT_EQ(trace(), kUpToEnd + kEnd.done() + kAfterEnd);
  EXPECT_TRUE(mouse_holds(kImage));
}

TEST_F(Firmware, AHundredBlocksArriveWhileTheListenerRuns) {
  static SharedList<int> states;
  start_listener([](uint8_t* state) { states.add(*state); });
  Image image(MOUSE_MAX_FIRMWARE_SIZE);
  // The fixed seed gives the same image in each run.
  std::ranges::generate(image, std::mt19937(3));
  image[0] = 0x45;
  image[1] = 0x03;

  const Reports reports = update(image);
  ASSERT_EQ(reports.size(), 4U + 100 + 2);
  // Block 95, counted from 0, gives 4 + 95 = 99. Later ones would pass 100 and are capped there.
  EXPECT_EQ(reports[4 + 95], Report(1, 99));
  EXPECT_EQ(reports[4 + 99], Report(1, 100));
  EXPECT_EQ(reports.back(), Report(0x60, 345));
  EXPECT_TRUE(std::ranges::is_sorted(reports));
  EXPECT_TRUE(mouse_holds(image));
  // The mouse goes away and comes back twice, first as a bootloader and then in normal mode.
  EXPECT_EQ(states.take(4), (std::vector{255, 2, 255, 1}));
}

TEST_F(Firmware, EachRefusedStepHasItsTriesAndItsReport) {
  const struct {
    // An exchange that succeeds takes two transfers, a send and a read. Two blocks' worth of steps
    // before the last block make 2 + 2 + 2 = 6.
    size_t fine_transfers;
    Trace before;
    const Exchange& step;
    std::initializer_list<int> pauses;  // One after each try. The end has one try, and no pause.
    Report report;
  } rows[] = {{0, {}, kEnter, {500, 1000, 1500}, {0x51, 1}},
              {2, kUpToBegin, kBegin, {300, 600, 900, 1200, 1500, 1800, 2100, 2400, 2700, 3000}, {0x53, 4}},
              {6, kUpToBlock13, kBlock13, {100, 100, 100}, {0x54, 4}},
              {8, kUpToEnd, kEnd, {}, {0x55, 54}}};
  for (const auto& row : rows) {
    // One fault stops the request from being sent, the other lets it through but keeps the mouse
    // busy, so each step's two failure traces are covered.
    for (const auto& [fault, attempt] : {std::pair{kNotReady, row.step.unsent()}, {kBusy, row.step.busy()}}) {
      // Brings the mouse back to normal mode, since a failed run may leave it in its bootloader.
      mouse->plug();
      inject_after(row.fine_transfers, {}, fault);
      EXPECT_EQ(update().back(), row.report);
      EXPECT_EQ(trace(), row.before + (row.pauses.size() > 0 ? tries(attempt, row.pauses) : attempt));
    }
  }
}

TEST_F(Firmware, OnlyTheBootloaderEntryTrustsAFailedReadWithAGoodStatus) {
  // What follows once the first block has arrived.
  const Trace rest = paused(70) + kBlock13.done() + paused(70) + paused(200) + kEnd.done() + kAfterEnd;
  // Read 0 is the entry's, and nothing is repeated. Reads 1 and 2 cost a pause and a second try,
  // and read 4, the end's, stops the run before it asks for the version.
  const std::pair<size_t, Trace> rows[] = {
      {0, kUpToEnd + kEnd.done() + kAfterEnd},
      {1, kUpToBegin + kBegin.done() + paused(300) + kBegin.done() + kBlock12.done() + rest},
      {2, kUpToBegin + kBegin.done() + kBlock12.done() + paused(100) + kBlock12.done() + rest},
      {4, kUpToEnd + kEnd.done()}};
  for (const auto& [read, expected] : rows) {
    spoil_read(read);
    update();
    EXPECT_EQ(trace(), expected);
  }
}

TEST_F(Firmware, LooksForAMouseInBothModes) {
  mouse->unplug();
  EXPECT_EQ(update(), (Reports{{1, 1}, {0x56, 2}}));
  EXPECT_EQ(trace(), 3 * paused(500) + 31 * paused(1500));

  // The slow searches start with the bootloader, so a mouse in normal mode is missed once more.
  for (const sim::Mode mode : {sim::Mode::Bootloader, sim::Mode::Normal}) {
    mouse->unplug();
    // The counter is shared because each pause runs a copy of this action. The mouse appears at
    // the third pause, the last of the quick searches.
    on_pause([mode, pauses = std::make_shared<int>()](DWORD) {
      ++*pauses == 3 ? mouse->plug(mode) : mouse->restart_if_due();
    });
    const Reports reports = update();
    const Trace seen = trace();
    EXPECT_EQ(reports.back(), Report(0x60, 207));
    EXPECT_EQ(reports[1], Report(1, mode == sim::Mode::Normal ? 1 : 4));
    EXPECT_EQ(std::ranges::count(seen, paused(1500)[0]), mode == sim::Mode::Normal ? 1 : 0);
    EXPECT_EQ(std::ranges::count(seen, paused(1000)[0]), mode == sim::Mode::Normal ? 1 : 0);
  }
}

TEST_F(Firmware, GivesUpOnABootloaderThatDoesNotAppear) {
  on_pause([](DWORD) {});
  EXPECT_EQ(update(), (Reports{{1, 1}, {1, 1}, {0x52, 1}}));
  // The entry succeeds, but the mouse does not restart, so ten searches miss it with growing
  // pauses.
  EXPECT_EQ(trace(), kEnter.done() + tries({}, {0, 500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500}));
}

TEST_F(Firmware, EndsInSilenceWhenTheMouseDoesNotComeBack) {
  // The pause of 250 first occurs after the end was accepted, so the image has arrived and only
  // the return is missing.
  on_pause([](DWORD milliseconds) { milliseconds == 250 ? mouse->unplug() : mouse->restart_if_due(); });
  EXPECT_EQ(update().back(), Report(1, 100));
  EXPECT_EQ(trace(), kUpToEnd + kEnd.done() + 120 * paused(250));
}

TEST_F(Firmware, AnUnpluggedMouseFailsTheRunAndTheNextOneRescuesIt) {
  start_listener([](uint8_t*) {});
  on_pause([](DWORD milliseconds) { milliseconds == 70 ? mouse->unplug() : mouse->restart_if_due(); });
  EXPECT_EQ(update().back(), Report(0x54, 4));

  on_pause([](DWORD) { mouse->restart_if_due(); });
  mouse->plug(sim::Mode::Bootloader);
  // The mouse is already in its bootloader, so the run skips the entry and its reports.
  EXPECT_EQ(update(), (Reports{{1, 1}, {1, 4}, {1, 4}, {1, 54}, {1, 100}, {0x60, 207}}));
  EXPECT_TRUE(mouse_holds(kImage));
}

TEST_F(Firmware, ReportsFinishedOnlyWhenAllArrivedWhicheverTransferFails) {
  // Six exchanges of two transfers: entry, begin, two blocks, end and version, so transfers 10 and
  // 11 belong to the version.
  constexpr size_t kTransfers = 12;
  for (size_t transfer = 0; transfer < kTransfers; ++transfer) {
    // A single error worth a retry, a single refusal, and a denial that lasts. The first must be
    // survived anywhere, the second up to the last block, the third nowhere.
    for (const auto& [fault, ever_after] :
         {std::pair{kNotReady, kFine}, {kRefusal, kFine}, {kDenied, kDenied}}) {
      SCOPED_TRACE(testing::Message() << "transfer " << transfer << ", error " << fault.error);
      mouse->plug();
      // Clears the image of the round before, so that mouse_holds speaks for this round.
      mouse->set_memory({});
      inject_after(transfer, {fault}, ever_after);
      const Report last = update().back();
      const bool finished = last == Report(0x60, 207);
      if (!finished && transfer >= 10) {
        EXPECT_EQ(last, Report(1, 100)) << "Without a version the run ends in silence";
      }
      if (finished) EXPECT_TRUE(mouse_holds(kImage));
      // Only the end and the version have no second try.
      EXPECT_EQ(finished, fault.error == ERROR_NOT_READY || (fault.status && transfer < 8));
      ASSERT_TRUE(lock_is_free());
      Close_device();
      ASSERT_EQ(handles_held(), 0);
    }
  }
}

TEST_F(Firmware, AnImageThatDoesNotFitLeavesTheMouseAlone) {
  const Image large(MOUSE_MAX_FIRMWARE_SIZE + 1);
  // No bytes, no pointer, and one byte more than a hundred blocks: 100 * 1024 + 1 = 102401.
  for (const auto& [size, bytes] : {std::pair{0U, large.data()}, {1U, nullptr}, {102401U, large.data()}}) {
    EXPECT_EQ(Update_firmware(size, bytes), MOUSE_BAD_ARGUMENT);
    await_threads();
    EXPECT_EQ(g_reports.take(), (Reports{{0x50, 0}}));
  }
  EXPECT_EQ(trace(), Trace{});
}

TEST_F(Firmware, ARunThatCannotStartAnswersSo) {
  fail_thread_starts();
  EXPECT_EQ(Update_firmware(kImage.size(), kImage.data()), MOUSE_FAILED);
  restore();
  redirect(SIM_IMPORT(calloc, [](size_t, size_t) -> void* { return nullptr; }));
  EXPECT_EQ(Update_firmware(kImage.size(), kImage.data()), MOUSE_FAILED);
  restore();
  // The full eight reports show that neither failed start left the library believing that a run
  // was under way.
  EXPECT_EQ(update().size(), 8U);
}

TEST_F(Firmware, TheNextRunIsRefusedUntilTheLastReport) {
  static int restarts;
  restarts = 0;
  Firmware_update_progress([](uint8_t* status, uint16_t* value) {
    if (*status == MOUSE_FIRMWARE_PROGRESS) {
      EXPECT_EQ(Update_firmware(kImage.size(), kImage.data()), MOUSE_FAILED);
      // Bad arguments get the same answer, so the running update is checked for before the
      // arguments are.
      EXPECT_EQ(Update_firmware(0, nullptr), MOUSE_FAILED);
      return;
    }
    record(status, value);
    // The last report already allows a new run. It starts from inside the callback, before the old
    // thread ends, so update() goes on waiting until the third run is over.
    if (restarts++ < 2) EXPECT_EQ(Update_firmware(kImage.size(), kImage.data()), MOUSE_OK);
  });
  // The entry has three tries, and each one is used up by a single denied send. The first run
  // fails, and the two after it meet no fault.
  inject(std::vector(3, kDenied));
  EXPECT_EQ(update(), (Reports{{0x51, 1}, {0x60, 207}, {0x60, 207}}));
}

}  // namespace
