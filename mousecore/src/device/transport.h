// One request and its reply on the connection: send, pause, read, test. Callers hold the library lock.
#pragma once

#include "codec/report.h"
#include "system/pause.h"

namespace mousecore {

// The further tries of a send that has failed with a transient error.
constexpr RetryPolicy kThreeAt30ms{3, 30ms};
constexpr RetryPolicy kThreeAt50ms{3, 50ms};
constexpr RetryPolicy kFourAt10ms{4, 10ms};
constexpr RetryPolicy kFourAt30ms{4, 30ms};

enum class PauseAfter { SuccessfulSend, AnySend };

// Whether the reply's status alone decides, or the read must have succeeded as well.
enum class ReplyTest { Status, ReadAndStatus };

// What the mouse needs for one command.
struct ExchangeRules {
  RetryPolicy retry;
  milliseconds pause;
  milliseconds second_pause = 0ms;
  PauseAfter pause_after = PauseAfter::SuccessfulSend;
  milliseconds busy_step = 30ms;
  ReplyTest test = ReplyTest::Status;
};

// True when the mouse has done the request. `reply` is a ShortReport or a LongReport, which selects the
// report that is read; it need not be prepared.
bool exchange(ConstBytes request, Bytes reply, const ExchangeRules& rules);

// For a request whose reply is a ShortReport with nothing but the status.
bool exchange(ConstBytes request, const ExchangeRules& rules);

}  // namespace mousecore
