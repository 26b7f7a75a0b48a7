// The VC2 main frame as the program creates it: the program's start-up
// wiring, the real main form, the frame factory with the page tables,
// settings in the test's private home.
// Every adapter the Ethernet link sees is a loopback address and every
// broadcast goes to 127.255.255.255.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/PrcsVx.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "core/forms/FormxMain.h"
#include "links/Debugx.h"
#include "links/eth/Netcom.h"
#include "links/eth/Scknetclx.h"
#include "links/eth/netifx.h"
#include "links/msg/LinkMessage.h"
#include "platform/io/Adapters.h"
#include "platform/io/Udp.h"
#include "platform/sys/Files.h"
#include "platform/sys/Tick.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "tests/support/PumpUntil.h"
#include "tests/support_wiring/MainFormHost.h"
#include "tests/support_wiring/ProgramServices.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/tree/Vc2PageTree.h"
#include "vc2/tree/line/Vc2PageTreeLine.h"

inline NetAdapter FrameLoopAdapter(uint32_t address) {
  NetAdapter a;
  a.name = "lo";
  a.index = 1;
  a.address = address;
  a.prefixLength = 8;
  a.netmask = NetMaskFromPrefix(8);
  const uint8_t mac[6] = {0x02, 0, 0, 0, 0, 0x5A};
  std::memcpy(a.mac, mac, 6);
  a.up = a.running = true;
  return a;
}

class Vc2FrameTest : public MainFormHostTest {
 protected:
  void SetUp() override {
    MainFormHostTest::SetUp();
    NetConfigDefaults();
    NetConfig().BroadcastAddress.store(IpMake(127, 255, 255, 255));
    NetConfig().DiscoveryPort.store(1);
    NetConfig().DataPort.store(1);
    NetSetAdapterSource([] { return std::vector<NetAdapter>{FrameLoopAdapter(IpMake(127, 0, 0, 3))}; });
    DevResetWarningMaskForTest();
  }

  void TearDown() override {
    DeleteMainForm();
    NetWaitDiscoveries(10000);
    PrcsVx::WaitIdle(10000);
    NetSetAdapterSource({});
    NetConfigDefaults();
    wiring_.reset();
    GlobvarDone();
  }

  // The main form with the VC2 frame for a product line, drive model
  // (0..3) and command line; the splash is shown to `splash` (when given),
  // then closed at once.
  TFormMain* Start(uint8_t deviceType, uint8_t model, const UnicodeString& commandLine = L"",
                   const std::function<void(TForm&)>& splash = {}) {
    // A second start in one test replaces the form: one left behind would
    // be destroyed only at exit, after the window system.
    DeleteMainForm();
    LoadSettings();
    Settings.DeviceType = deviceType;
    Settings.DriveOptions = static_cast<uint8_t>((Settings.DriveOptions & ~OPT_MODEL_MASK) | (model << 3));
    Settings.UiLanguage = startLanguage_;
    EXPECT_TRUE(SaveSettings());
    _VxCm.CommandLine = commandLine;
    UiTest::ModalAnswerer closeSplash([&](TForm& f) {
      if (splash) splash(f);
      f.ModalResult = mrOk;
    });
    CreateMainForm();
    UiTest::ProcessMessages();
    return form_;
  }

  // The language the settings hold when the program starts.
  uint8_t startLanguage_ = 0;

  TVC2FrameMain* Frame() const { return VC2FrameMain; }
  TTreeView* Tree() const { return VC2FrameMain ? VC2FrameMain->TreeView_menu : nullptr; }

  // Captions of the top-level nodes, in order.
  std::vector<std::wstring> TopCaptions() const {
    std::vector<std::wstring> v;
    if (TTreeView* t = Tree())
      for (TTreeNode* n = t->Items->GetFirstNode(); n; n = n->getNextSibling()) v.push_back(n->Text());
    return v;
  }
  // Captions of the children of the first node with this caption.
  std::vector<std::wstring> ChildCaptions(const std::wstring& parent) const {
    std::vector<std::wstring> v;
    if (TTreeNode* p = FindCaption(parent))
      for (int i = 0; i < p->Count(); ++i) v.push_back(p->GetItem(i)->Text());
    return v;
  }
  TTreeNode* FindCaption(const std::wstring& caption) const {
    if (TTreeView* t = Tree())
      for (TTreeNode* n = t->Items->GetFirstNode(); n; n = n->GetNext())
        if (n->Text() == caption) return n;
    return nullptr;
  }
  bool Has(const std::wstring& caption) const { return FindCaption(caption) != nullptr; }
};
