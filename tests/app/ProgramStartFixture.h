// The program started as main starts it, in a data folder of the test's
// own that does not exist yet: fresh global records, the start-up wiring,
// the main form created and shown (its splash left to close by itself),
// then a product line chosen as the user chooses it: the VC1 and the VC2
// Ethernet line with the frame's own line selector, the AFE line with the
// main form's line switch. The Ethernet link sees loopback adapters only
// and broadcasts to 127.255.255.255. User-interface thread.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "afe/main/AfeFrmMain.h"
#include "core/Globvar.h"
#include "core/PrcsVx.h"
#include "core/Settings.h"
#include "core/forms/FormxMain.h"
#include "core/forms/Form_ImgLogo.h"
#include "core/forms/MainFrameShell.h"
#include "links/LinkMessage.h"
#include "links/Netcom.h"
#include "links/Scknetclx.h"
#include "links/netifx.h"
#include "platform/io/Adapters.h"
#include "platform/io/Udp.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "tests/support/PumpUntil.h"
#include "tests/support_wiring/ProgramServices.h"
#include "tests/vc2/main/frame/FrameFixture.h"
#include "vc2/main/VC2FrmMain.h"

class ProgramStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("FVS_HOME");
    previousHome_ = base ? base : "/tmp";
    home_ = std::filesystem::path(previousHome_) / "program-start" /
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(home_);
    setenv("FVS_HOME", home_.c_str(), 1);
    UiTest::EnsureApplication();
    GlobvarInit();
    wiring_ = std::make_unique<testwiring::ProgramServices>();
    NetConfigDefaults();
    NetConfig().BroadcastAddress.store(IpMake(127, 255, 255, 255));
    NetConfig().DiscoveryPort.store(1);
    NetConfig().DataPort.store(1);
    NetSetAdapterSource([] { return std::vector<NetAdapter>{FrameLoopAdapter(IpMake(127, 0, 0, 3))}; });
  }

  void TearDown() override {
    if (form_ && TComponent::IsAlive(form_)) delete form_;
    form_ = nullptr;
    UiTest::ProcessMessages();
    NetWaitDiscoveries(10000);
    PrcsVx::WaitIdle(10000);
    NetSetAdapterSource({});
    NetConfigDefaults();
    wiring_.reset();
    GlobvarDone();
    setenv("FVS_HOME", previousHome_.c_str(), 1);
    std::filesystem::remove_all(home_);
  }

  // The main form as main makes it; the windows that ran modally on the
  // way, other than the splash, are named in OtherModals.
  TFormMain* StartProgram() {
    UiTest::ModalAnswerer modal([this](TForm& f) {
      if (!dynamic_cast<TForm_ImgLogox*>(&f)) OtherModals.push_back(WideToUtf8(f.Name().c_str()));
    });
    form_ = new TFormMain(Application);
    form_->DoCreate();
    form_->Show();
    UiTest::ProcessMessages();
    return form_;
  }

  // The line of a device type (0 VC1, 1 VC2 over USB, 2 VC2 over
  // Ethernet, 3 AFE), chosen from the VC2 line the program starts on;
  // true once its frame stands.
  bool ChooseLine(uint8_t deviceType) {
    if (!form_) return false;
    const MainFrameLine line = LineOfDeviceType(deviceType);
    if (deviceType == kDeviceAfe) {
      Settings.DeviceType = deviceType;
      form_->Timer_check->Enabled = true;
    } else if (deviceType != kDeviceVc2Usb) {
      if (!VC2FrameMain) return false;
      UiTest::SelectComboItem(VC2FrameMain->ComboBox_DevType, deviceType);
    }
    return PumpUntil([&] { return form_->Frame(line) != nullptr && _VxCm.ActiveDeviceType == deviceType; }, 10000);
  }

  // The line's frame connected to a drive plugged into the USB layer, as
  // the user connects: the drive chosen in the frame's port list, then the
  // connect button; true once the link runs in normal communication.
  bool ConnectUsb(uint8_t deviceType) {
    if (!ChooseLine(deviceType)) return false;
    const bool afe = deviceType == kDeviceAfe;
    if (afe ? !AfeFrameMain : !VC2FrameMain) return false;
    TComboBox* ports = afe ? AfeFrameMain->ComboBox_com : VC2FrameMain->ComboBox_com;
    if (!PumpUntil([&] { return ports->Items->GetCount() > 0 && ports->Items->Get(0) != L"- - - - -"; }, 5000))
      return false;
    ports->ItemIndex = 0;
    UiTest::Click(afe ? static_cast<TControl*>(AfeFrameMain->BitBtn_connect)
                      : static_cast<TControl*>(VC2FrameMain->BitBtn_connect));
    return PumpUntil([] { return LinkFlagTest(1, LF1_NORMAL_COM); });
  }

  // The page tree and page host of the line's frame.
  TTreeView* Tree() const {
    if (VC2FrameMain) return VC2FrameMain->TreeView_menu;
    if (AfeFrameMain) return AfeFrameMain->TreeView_menu;
    if (auto* shell = dynamic_cast<TMainFrameShell*>(form_ ? form_->ExistingFrame() : nullptr))
      return shell->TreeView_menu;
    return nullptr;
  }
  TScrollBox* PageHost() const {
    if (VC2FrameMain) return VC2FrameMain->ScrollBox_Menu;
    if (AfeFrameMain) return AfeFrameMain->ScrollBox_Menu;
    if (auto* shell = dynamic_cast<TMainFrameShell*>(form_ ? form_->ExistingFrame() : nullptr))
      return shell->ScrollBox_Menu;
    return nullptr;
  }

  std::vector<std::string> OtherModals;
  TFormMain* form_ = nullptr;
  std::string previousHome_;
  std::filesystem::path home_;

 private:
  std::unique_ptr<testwiring::ProgramServices> wiring_;
};
