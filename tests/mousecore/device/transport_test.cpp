// The retry and busy rules, shown on one command.
#include <cstring>

#include "mousecore/rig.h"

namespace {

using Transport = MouseTest;

const Trace kSend = sent("A1 0D 04 @5 01 01");
const Trace kSent = kSend + paused(50);
const Trace kRead = asked_for(kShort);

TEST_F(Transport, FollowsTheRulesForErrorsAndABusyMouse) {
  const Fault busy4{.status = 4};
  const struct {
    const char* story;
    std::vector<Fault> faults;
    Trace trace;
    uint8_t answer;
  } rows[] = {
      {"the second retry goes out",
       {kNotReady, kNotReady},
       kSend + kSend + paused(50) + kSent + kRead,
       MOUSE_OK},
      {"only the first error decides on retries",
       {kNotReady, kDenied, kDenied, kDenied},
       kSend + 3 * (kSend + paused(50)),
       MOUSE_FAILED},
      {"a refusal is not read again", {kRefusal}, kSent + kRead, MOUSE_FAILED},
      {"nor is status 0", {kFine, {.status = 0}}, kSent + kRead, MOUSE_FAILED},
      {"busy once", {kFine, busy4}, kSent + 2 * kRead, MOUSE_OK},
      {"done at the last re-read",
       {kFine, kBusy, busy4, kBusy},
       kSent + 2 * kRead + paused(0) + kRead + paused(30) + kRead,
       MOUSE_OK},
      {"a failed or refused re-read costs no pause",
       {kFine, kBusy, kNotReady, kRefusal},
       kSent + 4 * kRead,
       MOUSE_OK},
      {"the last re-read fails",
       {kFine, kBusy, kDenied, kDenied, kNotReady},
       kSent + 4 * kRead,
       MOUSE_FAILED},
      {"the second retry of a read works",
       {kFine, kNotReady, kDenied},
       kSent + 2 * kRead + paused(50) + kRead,
       MOUSE_OK},
      {"a retried read is not repeated for being busy",
       {kFine, kNotReady, kBusy},
       kSent + 2 * kRead,
       MOUSE_FAILED},
      {"every read fails",
       {kFine, kNotReady, kNotReady, kNotReady, kNotReady, kNotReady},
       kSent + kRead + 4 * (kRead + paused(50)),
       MOUSE_FAILED},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.story);
    inject(row.faults);
    EXPECT_EQ(Set_lod(1, 1), row.answer);
    EXPECT_EQ(trace(), row.trace);
  }
}

TEST_F(Transport, RetriesOnlyFiveErrors) {
  for (const DWORD error : {21, 23, 29, 87, 1627}) {
    inject({{error}, kFine, {error}});
    EXPECT_EQ(Set_lod(1, 1), MOUSE_OK) << error;
    EXPECT_EQ(trace(), kSend + kSent + 2 * kRead) << error;
  }
  for (const DWORD error : {5, 22, 30, 31, 1167}) {
    inject({{error}, kFine, {error}});
    EXPECT_EQ(Set_lod(1, 1), MOUSE_FAILED) << error;
    EXPECT_EQ(Set_lod(1, 1), MOUSE_FAILED) << error;
    EXPECT_EQ(trace(), kSend + kSent + kRead) << error;
  }
}

TEST_F(Transport, ARetrySendsTheRequestAsItWasBuilt) {
  redirect(SIM_IMPORT(HidD_SetFeature, [](HANDLE device, void* request, ULONG length) WINAPI {
    const BOOLEAN result = HidD_SetFeature(device, request, length);
    std::memset(request, 0xEE, length);
    return length == 64 ? result : BOOLEAN{FALSE};
  }));
  inject({kNotReady});
  EXPECT_EQ(Set_lod(1, 1), MOUSE_OK);
  EXPECT_EQ(trace(), kSend + kSent + kRead);
}

}  // namespace
