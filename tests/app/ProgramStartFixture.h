// The program started as main starts it, in a data folder of the test's
// own that does not exist yet: fresh global records, the start-up wiring
// and the main form created and shown (its splash left to close by
// itself), on the VC2 frame fixture's loopback network; then a product line
// chosen as the user chooses it: the VC1 and the VC2 Ethernet line with the
// frame's own line selector, the AFE line with the main form's line switch;
// and the line connected to the simulated drive over USB as the user
// connects. User-interface thread.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "afe/main/AfeFrmMain.h"
#include "core/PageNode.h"
#include "core/Settings.h"
#include "core/forms/Form_ImgLogo.h"
#include "core/forms/FormxMain.h"
#include "core/forms/MainFrameShell.h"
#include "links/msg/LinkMessage.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/support/PumpUntil.h"
#include "tests/vc2/main/frame/FrameFixture.h"
#include "vc2/main/VC2FrmMain.h"

class ProgramStartTest : public Vc2FrameTest {
 protected:
  void SetUp() override {
    const char* base = std::getenv("FVS_HOME");
    previousHome_ = base ? base : "/tmp";
    dataFolder_ = std::filesystem::path(previousHome_) / "program-start" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dataFolder_);
    setenv("FVS_HOME", dataFolder_.c_str(), 1);
    Vc2FrameTest::SetUp();
  }

  void TearDown() override {
    Vc2FrameTest::TearDown();
    sim_.reset();
    setenv("FVS_HOME", previousHome_.c_str(), 1);
    std::filesystem::remove_all(dataFolder_);
  }

  // The main form as main makes it, on the settings the data folder holds;
  // the windows that ran modally on the way, other than the splash, are
  // named in OtherModals.
  TFormMain* StartProgram() {
    UiTest::ModalAnswerer modal([this](TForm& f) {
      if (!dynamic_cast<TForm_ImgLogox*>(&f)) OtherModals.push_back(WideToUtf8(f.Name().c_str()));
    });
    CreateMainForm();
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
    return PumpUntil([&] { return form_->Frame(line) != nullptr && Settings.DeviceType == deviceType; }, 10000);
  }

  // The simulated drive of a line plugged into the USB layer, not under
  // remote control; null when it could not start.
  TSimVc2Drive* PlugUsbDrive(SimLine line) {
    sim_ = std::make_unique<TSimVc2Drive>(line);
    sim_->SetStatusBit(9, 1, true);
    return sim_->StartUsb() ? sim_.get() : nullptr;
  }

  // The program started and the line's frame connected to the plugged
  // drive: the drive chosen in the frame's port list, then the connect
  // button; true once the link runs in normal communication.
  bool StartConnected(uint8_t deviceType) {
    if (!StartProgram() || !ChooseLine(deviceType)) return false;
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

  // The page tree and the page host of the line's frame (null: none).
  struct FramePages {
    TTreeView* tree = nullptr;
    TScrollBox* host = nullptr;
  };
  FramePages Pages() const {
    if (VC2FrameMain) return {VC2FrameMain->TreeView_menu, VC2FrameMain->ScrollBox_Menu};
    if (AfeFrameMain) return {AfeFrameMain->TreeView_menu, AfeFrameMain->ScrollBox_Menu};
    if (auto* shell = dynamic_cast<TMainFrameShell*>(form_ ? form_->ExistingFrame() : nullptr))
      return {shell->TreeView_menu, shell->ScrollBox_Menu};
    return {};
  }
  // The entry of a page in the line's tree, by its unit's load.
  TTreeNode* EntryOf(PageLoadFn load) const {
    for (TTreeNode* n = Pages().tree->Items->GetFirstNode(); n; n = n->GetNext())
      if (const auto* p = static_cast<const PageNode*>(n->GetData()); p && p->PageLoad == load) return n;
    return nullptr;
  }

  std::vector<std::string> OtherModals;
  std::filesystem::path dataFolder_;
  std::unique_ptr<TSimVc2Drive> sim_;

 private:
  std::string previousHome_;
};
