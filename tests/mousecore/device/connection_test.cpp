// Finding the mouse, and keeping or closing the connection.
#include "mousecore/rig.h"

namespace {

using Connection = MouseTest;

std::pair<int, int> device_status() {
  uint16_t state = 0;
  const uint8_t answer = Get_device_status(&state);
  return {answer, state};
}

constexpr std::pair<int, int> kPresent{MOUSE_OK, 1};
constexpr std::pair<int, int> kAbsent{MOUSE_FAILED, 255};

TEST_F(Connection, OnlyTheConfigurationCollectionStaysOpen) {
  mouse->unplug();
  const sim::ReportFormat report{sim::ReportFormat::Feature, 0xA1, 63};
  const sim::Bus::Port lookalikes[] = {
      bus->plug({MOUSE_VENDOR_ID - 1, MOUSE_PRODUCT_ID, 0, 0xFF01, 2, {report}}),
      bus->plug({MOUSE_VENDOR_ID, MOUSE_PRODUCT_ID - 1, 0, 0xFF01, 2, {report}}),
      bus->plug({MOUSE_VENDOR_ID, MOUSE_PRODUCT_ID, 2, 0xFF02, 2, {report}}),
      bus->plug({MOUSE_VENDOR_ID, MOUSE_PRODUCT_ID, 3, 0xFF01, 1, {report}})};
  EXPECT_EQ(Open_qd_device(), 0);
  EXPECT_EQ(Open_qdCompliant_device(), 0);
  EXPECT_EQ(device_status(), kAbsent);
  EXPECT_EQ(handles_held(), 0);

  mouse->plug();
  EXPECT_EQ(Open_qd_device(), 1);
  EXPECT_EQ(Open_qd_device(), 1);
  EXPECT_EQ(handles_held(), 1);
  EXPECT_EQ(Set_led_off(), MOUSE_OK);
  EXPECT_EQ(Close_qdbl_device(), 1);
  EXPECT_EQ(Close_qd_device(), 1);
  EXPECT_EQ(handles_held(), 0);
  for (const sim::Bus::Port port : lookalikes) bus->unplug(port);
}

TEST_F(Connection, AFailedSearchClosesWhatWasOpen) {
  ASSERT_EQ(Open_qd_device(), 1);
  EXPECT_EQ(Open_qdbl_device(), 0);
  EXPECT_EQ(handles_held(), 0);
  EXPECT_EQ(device_status(), kPresent);
}

TEST_F(Connection, TheBootloaderIsReachedOnlyOnRequest) {
  mouse->plug(sim::Mode::Bootloader);
  EXPECT_EQ(device_status(), kAbsent);
  EXPECT_EQ(Open_qdCompliant_device(), 0);
  EXPECT_EQ(Open_qdbl_device(), 1);
  EXPECT_EQ(device_status(), kPresent);
  uint16_t version = 0;
  EXPECT_EQ(Get_bl_version(&version), MOUSE_OK);
}

TEST_F(Connection, TheEventCollectionIsHeldBesideTheConnection) {
  ASSERT_EQ(Open_qd_device(), 1);
  EXPECT_EQ(Open_qdCompliant_device(), 1);
  EXPECT_EQ(Open_qdCompliant_device(), 1);
  EXPECT_EQ(handles_held(), 2);
  EXPECT_EQ(Close_device(), MOUSE_OK);
  EXPECT_EQ(handles_held(), 1);
  mouse->unplug();
  EXPECT_EQ(Open_qdCompliant_device(), 0);
  EXPECT_EQ(handles_held(), 0);
}

TEST_F(Connection, OneThatLostItsMouseIsTrustedUntilItIsClosed) {
  on_pause([](DWORD) { mouse->unplug(); });
  EXPECT_EQ(Set_lod(1, 1), MOUSE_FAILED);
  EXPECT_EQ(device_status(), kPresent);

  on_pause([](DWORD) {});
  mouse->plug();
  EXPECT_EQ(Set_lod(1, 1), MOUSE_FAILED);
  EXPECT_EQ(Close_device(), MOUSE_OK);
  EXPECT_EQ(Set_lod(1, 1), MOUSE_OK);
}

}  // namespace
