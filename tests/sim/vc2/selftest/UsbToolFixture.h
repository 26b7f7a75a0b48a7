// The simulated drive of one line on USB, with the tool's raw end of the
// wire opened on it: X sends a request and returns the drive's reply.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/sim/vc2/selftest/ToolSide.h"

template <SimLine Line>
class SimUsbToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.StartUsb());
    tool_ = std::make_unique<UsbTool>(sim_.UsbPath());
    ASSERT_TRUE(tool_->ok());
  }
  Bytes X(const Bytes& req, uint32_t ms = kWait) { return tool_->Exchange(req, ms); }
  TSimVc2Drive sim_{Line};
  std::unique_ptr<UsbTool> tool_;
};
