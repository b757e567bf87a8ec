// The firmware update. Its thread holds the library lock for one search or one command at a time, and
// never across its own pauses or a report.
#include <atomic>
#include <optional>
#include <tuple>

#include "mousecore.h"
#include "system/owners.h"
#include "system/pause.h"
#include "threads/bootloader.h"
#include "threads/thread.h"

using namespace mousecore;

namespace {

// The bootloader numbers its blocks from 12.
constexpr int kFirstBlockNumber = 12;

// How long the mouse may take to come back with its new firmware.
constexpr RetryPolicy kRestart{.tries = 30s / 250ms, .pause = 250ms};

struct Image {
  uint8_t block_count;
  std::array<Block, MOUSE_MAX_FIRMWARE_SIZE / MOUSE_BLOCK_SIZE> blocks;  // Zero past the image's end.
};

struct Report {
  uint8_t status;
  uint16_t value;
};

enum class Mode { Normal, Bootloader, Absent };

std::atomic<FirmwareProgressCallback> g_callback = nullptr;
std::atomic<bool> g_updating = false;

void deliver(Report report) {
  if (const auto callback = g_callback.load()) callback(&report.status, &report.value);
}

// Reports a step, and keeps its value for the failure reports that repeat it.
void advance(uint16_t& progress, int value) {
  progress = static_cast<uint16_t>(value);
  deliver({MOUSE_FIRMWARE_PROGRESS, progress});
}

// Searches under the lock, and leaves the connection open on what it finds.
bool find(Mode mode) { return (mode == Mode::Normal ? Open_qd_device() : Open_qdbl_device()) == 1; }
bool find_bootloader() { return find(Mode::Bootloader); }
bool find_normal() { return find(Mode::Normal); }

Mode detect_device_mode() {
  if (find_normal()) return Mode::Normal;
  if (keep_trying({.tries = 3, .pause = 500ms}, find_bootloader)) return Mode::Bootloader;
  Mode mode = Mode::Normal;
  const auto find_other_mode = [&mode] {
    mode = mode == Mode::Normal ? Mode::Bootloader : Mode::Normal;
    return find(mode);
  };
  return keep_trying({.tries = 31, .pause = 1500ms}, find_other_mode) ? mode : Mode::Absent;
}

// These two answer the report that ends the run, or nothing when it goes on.

std::optional<Report> reach_bootloader(uint16_t& progress) {
  advance(progress, 1);
  const Mode mode = detect_device_mode();
  if (mode == Mode::Absent) return Report{MOUSE_FIRMWARE_NO_MOUSE, 2};
  if (mode == Mode::Bootloader) return std::nullopt;

  if (!keep_trying({.tries = 3, .pause = 500ms, .growth = 500ms}, enter_bootloader)) {
    return Report{MOUSE_FIRMWARE_ENTRY_REFUSED, progress};
  }
  advance(progress, 1);
  Close_qd_device();
  if (!keep_trying({.tries = 10, .pause = 0ms, .growth = 500ms}, find_bootloader)) {
    return Report{MOUSE_FIRMWARE_NO_BOOTLOADER, progress};
  }
  advance(progress, 3);
  pause_for(1000ms);
  return std::nullopt;
}

std::optional<Report> write_image(const Image& image, uint16_t& progress) {
  uint32_t sum = 0;
  for (const Block& block : image.blocks) sum += byte_sum(block);
  const auto begin = [&] { return firmware_begin(image.block_count, sum); };
  if (!keep_trying({.tries = 10, .pause = 300ms, .growth = 300ms}, begin)) {
    return Report{MOUSE_FIRMWARE_BEGIN_REFUSED, 4};
  }
  advance(progress, 4);

  for (int i = 0; i < image.block_count; ++i) {
    const auto write = [&] { return firmware_write_block(low_byte(kFirstBlockNumber + i), image.blocks[i]); };
    if (!keep_trying({.tries = 3, .pause = 100ms}, write)) {
      return Report{MOUSE_FIRMWARE_BLOCK_REFUSED, progress};
    }
    advance(progress, std::min(4 + i * 100 / image.block_count, 100));
    pause_for(70ms);
  }

  pause_for(200ms);
  if (!firmware_end()) return Report{MOUSE_FIRMWARE_END_REFUSED, progress};
  advance(progress, 100);
  return std::nullopt;
}

// Answers the run's last report. There is none when the mouse does not come back and tell its version.
std::optional<Report> run_update(const Image& image) {
  uint16_t progress = 0;
  if (const auto failure = reach_bootloader(progress)) return failure;
  if (const auto failure = write_image(image, progress)) return failure;

  const bool back = keep_trying(kRestart, find_normal) || find_normal();  // The last pause counts too.
  uint16_t version = 0;
  if (!back || Get_fw_version(&version) != MOUSE_OK) return std::nullopt;
  return Report{MOUSE_FIRMWARE_FINISHED, version};
}

unsigned __stdcall firmware_update_thread(void* argument) {
  const HeapPtr<Image> image(static_cast<Image*>(argument));
  const std::optional<Report> last_report = run_update(*image);
  g_updating = false;  // Before the report, so that whoever receives it can start the next run.
  if (last_report) deliver(*last_report);
  return 0;
}

// Callers that only listen hear of a refused image as of any other failure: on a thread of the library.
unsigned __stdcall refusal_thread(void* /*argument*/) {
  deliver({MOUSE_FIRMWARE_BAD_IMAGE, 0});
  return 0;
}

bool start_update(ConstBytes bytes) {
  auto image = allocate<Image>();
  if (!image) return false;
  for (size_t at = 0; at < bytes.size(); at += MOUSE_BLOCK_SIZE) {
    const size_t length = std::min<size_t>(bytes.size() - at, MOUSE_BLOCK_SIZE);
    put_bytes(image->blocks[image->block_count++], 0, bytes.subspan(at, length));
  }
  if (!start_thread(firmware_update_thread, image.get())) return false;
  std::ignore = image.release();  // The thread owns it now.
  return true;
}

}  // namespace

uint8_t Firmware_update_progress(FirmwareProgressCallback callback) {
  if (!callback) return MOUSE_FAILED;
  g_callback = callback;
  return MOUSE_OK;
}

uint8_t Update_firmware(uint32_t size, const uint8_t* image) {
  if (!image || size == 0 || size > MOUSE_MAX_FIRMWARE_SIZE) {
    if (g_updating) return MOUSE_FAILED;
    start_thread(refusal_thread);
    return MOUSE_BAD_ARGUMENT;
  }
  if (g_updating.exchange(true)) return MOUSE_FAILED;
  if (start_update({image, size})) return MOUSE_OK;
  g_updating = false;
  return MOUSE_FAILED;
}
