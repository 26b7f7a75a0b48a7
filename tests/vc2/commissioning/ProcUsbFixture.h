// The procedure windows' end-to-end tests: the real USB link and its thread
// against the simulated VC2 drive, listed, connected and read once, with
// the message boxes recorded. UI thread only.
#pragma once
#include <functional>
#include <memory>

#include "platform/ui/UiTest.h"
#include "tests/links/usb/UsbFixture.h"

class ProcUsbTest : public UsbTest {
 protected:
  // `drive` sets up the simulated drive before the link reads its image.
  void ConnectDrive(const std::function<void()>& drive = {}) {
    UiTest::EnsureApplication();
    boxes_ = std::make_unique<UiTest::MessageBoxRecorder>();
    Start(1);
    if (drive) drive();
    ASSERT_TRUE(sim_.StartUsb());
    UsbListPrepare(&combo_);
    ASSERT_TRUE(ConnectAndRead());
  }
  void TearDown() override {
    boxes_.reset();
    UsbTest::TearDown();
  }

  TSimVc2Drive sim_;
  std::unique_ptr<UiTest::MessageBoxRecorder> boxes_;
};
