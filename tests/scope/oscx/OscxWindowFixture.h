// The oscilloscope window over a connected simulated VC2 drive (USB or
// Ethernet fixture): the drive's scope rolls channel 0 as the sample
// position, the live configuration captures rolling with no signal chosen,
// and the window is closed after each test.
#pragma once
#include <functional>

#include "platform/ui/UiTest.h"
#include "scope/Diagramx/Diagramx.h"
#include "scope/Oscx/Oscx.h"
#include "scope/core/OscCapture.h"

namespace scopetest {

template <class Link>
class OscxWindowTest : public Link {
 protected:
  void SetUp() override {
    Link::SetUp();
    UiTest::EnsureApplication();
    this->sim_.SetScopeRingSize(4096);
    this->sim_.SetScopeSamplesPerReply(16);
    this->sim_.SetScopeSampleFn([](uint32_t pos, int32_t v[4]) {
      v[0] = static_cast<int32_t>(pos);
      v[1] = v[2] = v[3] = 0;
    });
    g_OscCapture = OscCaptureState{};
    OscDefaultChannelConfig(&_OscxVar.LiveConfig);
    for (auto& ch : _OscxVar.LiveConfig.Channel) ch.SignalIndex = 0xFFFF;
    _OscxVar.LiveConfig.TriggerType = kTrigRolling;
  }
  void TearDown() override {
    OscxCloseWindow();
    Link::TearDown();
  }
  // Samples the window's chart holds.
  static int32_t Shown() { return Form_Oscx->Chart->TimeView->SampleCount(); }
  static bool PumpUntil(const std::function<bool()>& f) {
    return WaitUntil(
        [&] {
          UiTest::ProcessMessagesFor(20);
          return f();
        },
        Link::kLong);
  }
};

}  // namespace scopetest
