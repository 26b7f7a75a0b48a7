// The main form switched to the AFE line by its own line switch, the AFE
// windows installed as the program installs them (AfeInstallFileServices),
// and the simulated AFE plugged into the USB layer and connected with the
// frame's connect button.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "afe/files/AfeFileCommands.h"
#include "afe/files/AfeFormxSend_dat.h"
#include "afe/main/AfeFrmMain.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "links/Drvusbtxrx.h"
#include "links/LinkMessage.h"
#include "links/Usbdevlist.h"
#include "links/usbcom.h"
#include "tests/afe/pages/AfeFrameFixture.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/support/CoreMessageLog.h"
#include "tests/support/WaitUntil.h"
#include "vc2/main/Vc2formdattxrx.h"

class AfeFilesFrameTest : public AfeFrameTest {
 protected:
  void SetUp() override {
    AfeFrameTest::SetUp();
    UsbCycleHost() = UsbCycleHooks{};
    UsbClearDeviceLost();
    g_AfeFrameServices = AfeFrameServices{};
    AfeInstallFileServices();
    InstallCoreMessageLog();
    CoreMessages().clear();
  }
  void TearDown() override {
    if (AfeFrameMain) AfeFrameMain->Shutdown();
    UiTest::ProcessMessages();
    g_AfeFrameServices = AfeFrameServices{};
    g_MessageBoxHook = nullptr;
    Vc2TransferStallMs = 15000;
    AfeFrameTest::TearDown();
  }

  // The frame on the AFE line with the simulated AFE chosen and connected,
  // until its first-read work has set normal communication.
  bool StartConnected() {
    if (!sim_.StartUsb()) return false;
    TAfeFrameMain* f = StartAfe();
    if (!f) return false;
    auto listed = [f] {
      return f->ComboBox_com->Items->GetCount() == 1 && f->ComboBox_com->Items->Get(0) != L"- - - - -";
    };
    if (!Pump(listed)) return false;
    f->ComboBox_com->ItemIndex = 0;
    UiTest::Click(f->BitBtn_connect);
    return Pump([] { return LinkFlagTest(1, LF1_NORMAL_COM); });
  }

  static bool Pump(const std::function<bool()>& cond, int ms = 15000) {
    return WaitUntil(
        [&] {
          UiTest::ProcessMessagesFor(5);
          return cond();
        },
        ms);
  }

  // The send window's text area, as one string.
  static std::wstring DialogText(TAfeFormSend_dat* w) { return std::wstring(w->RichEdit_dialog->Text()); }

  static std::size_t MessagesWith(const std::wstring& text) {
    std::size_t n = 0;
    for (const CoreMessage& m : CoreMessages()) n += std::wstring(m.Text) == text;
    return n;
  }

  TSimVc2Drive sim_{SimLine::Afe};
};
