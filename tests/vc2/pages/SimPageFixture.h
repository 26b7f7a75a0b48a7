// Shared set-up of the page tests against the simulated VC2 drive over a
// real link (Ethernet on loopback, or USB): the real VC2 dictionary over the
// global images, English texts, model 2, recorded message boxes and
// dictionary warnings, a shown form with a scroll box as the page host, the
// Ethernet link pointed at the simulation, and the connection as the main
// frame makes it for the pages. All of it runs on the test's thread.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/DevDict.h"
#include "core/DevWatch.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/forms/MemoUpDwx.h"
#include "links/eth/Netcom.h"
#include "links/eth/Scknetclx.h"
#include "links/eth/netifx.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "tests/links/eth/EthFixture.h"
#include "tests/sim/vc2/SimVc2Drive.h"

namespace pagetest {

class SimPageTest : public ::testing::Test {
 protected:
  TSimVc2Drive sim;
  TForm* form = nullptr;
  TScrollBox* host = nullptr;
  std::unique_ptr<UiTest::MessageBoxRecorder> boxes;
  std::vector<std::wstring> warnings;

  // The globals, the dictionary and the recorders, for a link of
  // `deviceType` (1 USB, 2 Ethernet).
  void SetUpGlobals(uint8_t deviceType) {
    GlobvarInit();
    UiTest::EnsureApplication();
    savedSettings_ = Settings;
    Settings.DeviceType = deviceType;
    Settings.UiLanguage = 1;
    Settings.DriveOptions = OPT_AUTOSAVE | (2u << 3);
    memo::SetDecimalSeparator(L'.');
    savedHost_ = DevHost();
    DevHost().warning = [this](const std::wstring& t) { warnings.push_back(t); };
    DevResetWarningMaskForTest();
    DevSelectVc2Dictionary();
    DrvHost() = MsgLinkHost{};  // the dictionary's write descriptors
    boxes = std::make_unique<UiTest::MessageBoxRecorder>();
  }
  void TearDownGlobals() {
    boxes.reset();
    DevHost() = savedHost_;
    DrvHost() = MsgLinkHost{};
    DevResetWarningMaskForTest();
    memo::SetDecimalSeparator(0);
    Settings = savedSettings_;
    GlobvarDone();
  }
  // The page host: a shown form of `width` x `height` client pixels.
  void ShowHost(int width, int height) {
    form = new TForm(nullptr);
    form->SetBounds(0, 0, width + form->FrameWidth(), height + form->FrameHeight());
    host = new TScrollBox(form);
    host->Parent = form;
    host->Align = alClient;
    form->Show();
  }
  void CloseHost() {
    delete form;
    UiTest::ProcessMessages();
  }
  // The Ethernet link pointed at the running simulation on loopback.
  void PointLinkAtSim() {
    EthPointLinkAtLoopbackDrive(sim.DiscoveryPort(), sim.DataPort(),
                                sim.Drive().BroadcastListening(sim.DiscoveryPort()));
  }
  static void StopEthernet() { EthStopLink(); }
  // Discovery of the one drive and its claim.
  static void ConnectEthernet() {
    ASSERT_TRUE(NetStartDiscovery(0));
    ASSERT_TRUE(WaitUntil([] { return NetTakeDiscoveryFinished(); }));
    ASSERT_EQ(NetDiscoveredDrives().size(), 1u);
    ASSERT_EQ(NetConnect(0), NetConnectResult::Started);
  }
  // The whole image read; then what the main frame's first set-up does for
  // the pages.
  static void FinishConnect(uint8_t busControlState, uint16_t rights) {
    ASSERT_TRUE(WaitUntil([] { return LinkFlagTest(1, LF1_IMAGE_READ); })) << "image not read";
    _VxCm._DrvAfeCm.ControlSource[0] = DevBusTypeOfSlot(0);
    {
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      std::memcpy(_VC2.DriveImage[4], _VC2.DriveImage[0], kDriveImageSize);
      CountReadBackChange();
    }
    _VxCm.CurrentViewIndex = 0;
    _VxCm.BusControlState = busControlState;
    _VxCm.EditRightsWord = rights;
    LinkFlagSet(1, LF1_NORMAL_COM);
  }
  // Runs the window's message loop (the page's timers) until `cond` holds.
  static bool PumpUntil(const std::function<bool()>& cond, int ms = 10000) {
    for (int t = 0; t < ms; t += 20) {
      if (cond()) return true;
      UiTest::ProcessMessagesFor(20);
    }
    return cond();
  }

 private:
  SettingsRecord savedSettings_{};
  DictHost savedHost_;
};

}  // namespace pagetest
