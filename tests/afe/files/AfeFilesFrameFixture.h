// The main form switched to the AFE line by its own line switch, the AFE
// windows as the program's start-up wiring installs them, and the simulated
// AFE plugged into the USB layer and connected with the frame's connect
// button. The units without windows speak into the test's message log.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "afe/files/AfeFileCommands.h"
#include "afe/files/AfeFormxSend_dat.h"
#include "afe/main/AfeFrmMain.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "links/forms/TransferWaitForm.h"
#include "links/msg/LinkMessage.h"
#include "links/usb/UsbExchange.h"
#include "links/usb/Usbdevlist.h"
#include "links/usb/usbcom.h"
#include "tests/afe/pages/AfeUsbFrameFixture.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/support/CoreMessageLog.h"
#include "tests/support/WaitUntil.h"

class AfeFilesFrameTest : public AfeUsbFrameTestWaiting<15000> {
 protected:
  void SetUp() override {
    AfeUsbFrameTestWaiting::SetUp();
    InstallCoreMessageLog();
    CoreMessages().clear();
  }
  void TakeBackHooks() override { TransferStallMs = 15000; }

  // The send window's text area, as one string.
  static std::wstring DialogText(TAfeFormSend_dat* w) { return std::wstring(w->RichEdit_dialog->Text()); }

  static std::size_t MessagesWith(const std::wstring& text) {
    std::size_t n = 0;
    for (const CoreMessage& m : CoreMessages()) n += std::wstring(m.Text) == text;
    return n;
  }

};
