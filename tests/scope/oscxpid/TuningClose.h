// One scenario run over each transport: the tuning window opened on a
// connected drive, the generator switched on, the drive reporting it
// active, the window closed. The close must not return before the off
// request (sub-type 1, value 0) has left the queue, and nothing is shown.
#pragma once
#include <gtest/gtest.h>

#include "links/Debugx.h"
#include "links/msg/LinkMessage.h"
#include "platform/ui/UiTest.h"
#include "scope/OscxPid/Oscx_pid_set.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/support/WaitUntil.h"

inline void CloseWithTheGeneratorOn(TSimVc2Drive& sim, const UiTest::MessageBoxRecorder& boxes) {
  OscPidOpenWindow();
  TForm_Oscx_PID* w = Form_Oscx_PID;
  ASSERT_NE(w, nullptr);
  w->Timer_monitor->Enabled = false;
  w->Timer_monitorTimer(nullptr);
  UiTest::Click(w->CheckBox_waveg_enable);
  ASSERT_TRUE(WaitUntil([&sim] { return !sim.WaveGenRequests().empty(); }));
  sim.SetStatusBit(0, 4, true);
  ASSERT_TRUE(WaitUntil([] { return DevWaveGenActive() != 0; }));
  w->Close();
  EXPECT_FALSE(w->Visible());
  EXPECT_FALSE(DrvIsQueued(CMD_WAVEGEN)) << "the off request has left the queue";
  const auto sent = sim.WaveGenRequests();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), (std::vector<uint8_t>{1, 0, 0}));
  EXPECT_TRUE(boxes.Calls.empty());
}
