#include "threads/bootloader.h"

#include "device/identity.h"
#include "device/lock.h"
#include "device/transport.h"

namespace mousecore {
namespace {

constexpr size_t kGuardByte = 5;
constexpr size_t kBlockSumByte = 3;

bool run_in_bootloader(const LongReport& request, ExchangeRules rules) {
  const CCriticalSectionAutoLock lock(library_lock());
  rules.pause_after = PauseAfter::AnySend;
  rules.test = ReplyTest::ReadAndStatus;
  LongReport reply;
  return exchange(request, reply, rules);
}

}  // namespace

bool enter_bootloader() {
  const CCriticalSectionAutoLock lock(library_lock());
  ShortReport request = short_request(Command::EnterBootloader);
  put_bytes(request, kGuardByte, kBootloaderGuard);
  return exchange(request,
                  {.retry = kFourAt10ms, .pause = 2ms, .pause_after = PauseAfter::AnySend, .busy_step = 5ms});
}

bool firmware_begin(uint8_t block_count, uint32_t sum) {
  LongReport request = long_request(Command::FirmwareBegin);
  request[kPayloadByte] = block_count;
  put_u32(request, kPayloadByte + 1, sum);
  return run_in_bootloader(request, {.retry = kFourAt30ms, .pause = 500ms});
}

bool firmware_write_block(uint8_t number, const Block& block) {
  LongReport request = long_request(Command::FirmwareBlock, number);
  put_summed_payload(request, block, kBlockSumByte);
  return run_in_bootloader(request, {.retry = kThreeAt50ms, .pause = 20ms});
}

bool firmware_end() {
  return run_in_bootloader(long_request(Command::FirmwareEnd),
                           {.retry = kFourAt10ms, .pause = 10ms, .busy_step = 10ms});
}

}  // namespace mousecore
