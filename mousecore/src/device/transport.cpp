#include "device/transport.h"

#include "device/connection.h"
#include "system/hid_api.h"

namespace mousecore {
namespace {

constexpr RetryPolicy kReadRetry{4, 50ms};
constexpr int kBusyRereads = 3;

bool is_done(ConstBytes reply) { return reply[kStatusByte] == 1; }
bool is_busy(ConstBytes reply) { return reply[kStatusByte] == 3 || reply[kStatusByte] == 4; }

bool is_transient(DWORD error) {
  return error == ERROR_NOT_READY || error == ERROR_CRC || error == ERROR_WRITE_FAULT ||
         error == ERROR_INVALID_PARAMETER || error == ERROR_FUNCTION_FAILED;
}

// Follows a failed first attempt, whose error alone decides whether there are more.
bool retry(RetryPolicy policy, const auto& attempt) {
  return is_transient(GetLastError()) && keep_trying(policy, attempt);
}

bool send_feature_report(ConstBytes request, RetryPolicy policy) {
  // Each attempt gets a fresh copy, whatever a failed one has left in its buffer.
  const auto send = [request] {
    LongReport buffer;
    put_bytes(buffer, 0, request);
    return config_handle() && HidD_SetFeature(config_handle(), buffer.data(), request.size());
  };
  return send() || retry(policy, send);
}

// True when the last read succeeded, whatever status it brought.
bool get_feature_reply(Bytes reply, milliseconds busy_step) {
  const auto read = [reply] {
    std::ranges::fill(reply, 0);
    reply[0] = reply.size() == sizeof(LongReport) ? kLongReportId : kShortReportId;
    return config_handle() && HidD_GetFeature(config_handle(), reply.data(), reply.size());
  };
  if (!read()) return retry(kReadRetry, read);
  if (!is_busy(reply)) return true;

  bool succeeded = false;
  for (int i = 0; i < kBusyRereads; ++i) {
    succeeded = read();
    if (succeeded && is_done(reply)) break;
    if (succeeded && is_busy(reply)) pause_for(i * busy_step);
  }
  return succeeded;
}

}  // namespace

bool exchange(ConstBytes request, Bytes reply, const ExchangeRules& rules) {
  const bool sent = send_feature_report(request, rules.retry);
  if (sent || rules.pause_after == PauseAfter::AnySend) pause_for(rules.pause);
  if (!sent) return false;
  if (rules.second_pause > 0ms) pause_for(rules.second_pause);

  const bool read = get_feature_reply(reply, rules.busy_step);
  return is_done(reply) && (read || rules.test == ReplyTest::Status);
}

bool exchange(ConstBytes request, const ExchangeRules& rules) {
  ShortReport reply;
  return exchange(request, reply, rules);
}

}  // namespace mousecore
