// The main form switched to the AFE line as the program does (the line
// switch with DeviceType 3) after the program's start-up wiring, with
// recording frames standing in for the VC1 and VC2 lines; helpers to read
// the AFE frame's page tree.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "afe/main/AfeFrmMain.h"
#include "afe/tree/AfePageTree.h"
#include "links/Debugx.h"
#include "platform/ui/ComCtrls.h"
#include "tests/core/forms/main/MainFormFixture.h"

class AfeFrameTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    RegisterMainFrame(LINE_AFE, &NewAfeFrameMain);
  }

  // Starts on the VC2 line and switches to the AFE through the main form's
  // own line switch.
  TAfeFrameMain* StartAfe() {
    TFormMain* f = Start();
    Settings.DeviceType = kDeviceAfe;
    f->Timer_check->Enabled = true;
    UiTest::ProcessMessagesFor(50);
    return AfeFrameMain;
  }

  // The frame's own work stopped and what it posted run; with `usb`, the
  // USB device and the link thread a test connected closed as well.
  static void StopFrame(bool usb = false) {
    if (AfeFrameMain) AfeFrameMain->Shutdown();
    UiTest::ProcessMessages();
    if (usb) {
      DevUsbDisconnect();
      DevLinkStop();
    }
  }

  TTreeView* Tree() const { return AfeFrameMain ? AfeFrameMain->TreeView_menu : nullptr; }

  // The ControlSource word of an AFE image view.
  static void SetControlSource(int view, uint16_t source) { std::memcpy(_AFE.DriveImage[view] + 94, &source, 2); }

  // The offline view's tree of the frame, filled as the frame fills it for
  // view 1 under I/O control with no EtherCAT source.
  static TTreeView* FillOfflineTree() {
    TTreeView* offline = new TTreeView(AfeFrameMain);
    offline->Parent = AfeFrameMain;
    AfeSetPageTreeView(1, offline);
    SetControlSource(1, 0);
    _VxCm._DrvAfeCm.ControlSource[3] = 0xFFFF;
    AfeFillPageTree(offline, AfeRootPageList(), nullptr, 1);
    return offline;
  }

  // Every node as its depth in dots and its Italian caption, in tree order.
  std::vector<std::string> Dump() const {
    std::vector<std::string> out;
    for (TTreeNode* n = Tree()->Items->GetFirstNode(); n; n = n->GetNext())
      out.push_back(std::string(static_cast<std::size_t>(n->GetLevel()), '.') + WideToUtf8(n->GetText()));
    return out;
  }

  // Selects the node of a page as a click does.
  void Open(const PageNode& page) {
    TTreeNode* n = AfeFindTreeNode(Tree(), &page);
    ASSERT_NE(n, nullptr);
    Tree()->Selected = n;
    UiTest::ProcessMessages();
  }
};
