// One request and its reply, and the traces that it must leave.
#pragma once

#include "mousecore/rig.h"

struct Exchange {
  std::string request;
  int pause = 50;
  int second_pause = 0;
  bool pauses_if_unsent = false;
  int retries = 3;
  int retry_interval = 50;
  uint8_t reply = kShort;
  int busy_step = 30;
  bool read_must_succeed = false;

  Trace done() const {
    return sent(request) + paused(pause) + (second_pause > 0) * paused(second_pause) + asked_for(reply);
  }

  // When every send fails with an error that is worth a retry.
  Trace unsent() const {
    return sent(request) + retries * (sent(request) + paused(retry_interval)) +
           pauses_if_unsent * paused(pause);
  }

  // When the mouse stays busy.
  Trace busy() const {
    const Trace read = asked_for(reply);
    return done() + read + paused(0) + read + paused(busy_step) + read + paused(2 * busy_step);
  }
};

inline Trace all_done(std::span<const Exchange> exchanges) {
  Trace trace;
  for (const Exchange& exchange : exchanges) trace = trace + exchange.done();
  return trace;
}

inline Exchange upload(const std::string& request) {
  return {.request = request, .pause = 100, .pauses_if_unsent = true, .retry_interval = 30};
}
