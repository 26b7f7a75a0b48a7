// The main window's first-start size, the program started as main starts
// it in a new data folder. Without a stored size the window takes the size
// the line's largest page needs, within the screen's work area; pages a
// drive's bus brings into the tree when it connects count too, the window
// widening to them while the user has not resized it. A stored size equal
// to the default a first start writes counts as no stored size: a program
// killed before its window was closed leaves that default behind.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "LineDriveStart.h"
#include "core/Settings.h"
#include "platform/sys/Tick.h"

extern char** environ;

namespace {

// The line's page tree and page host.
std::pair<TTreeView*, TScrollBox*> PagesOf(uint8_t type) {
  if (type == kDeviceVc1 && VC1FrameMain) return {VC1FrameMain->TreeView_menu, VC1FrameMain->ScrollBox_Menu};
  if (type == kDeviceAfe && AfeFrameMain) return {AfeFrameMain->TreeView_menu, AfeFrameMain->ScrollBox_Menu};
  if (VC2FrameMain) return {VC2FrameMain->TreeView_menu, VC2FrameMain->ScrollBox_Menu};
  return {nullptr, nullptr};
}

struct FitRow {
  const char* name;
  uint8_t deviceType;
  uint16_t source;    // the drive's control source, whose pages the tree takes when it connects
  int width, height;  // the screen; its panel takes 40 pixels
};
void PrintTo(const FitRow& r, std::ostream* os) { *os << r.name; }

class FitAfterConnectTest : public LineDriveTest, public ::testing::WithParamInterface<FitRow> {
 protected:
  // The first start with the drive plugged in, then the connect, the tree
  // rebuilt for the drive's source.
  void StartAndConnect() {
    const FitRow& r = GetParam();
    MakeDrive(r.deviceType, r.source);
    ASSERT_TRUE(PlugAndStart());
    startWidth_ = form_->Width();
    ASSERT_TRUE(ConnectDrive());
    if (r.deviceType != kDeviceVc1) {
      ASSERT_TRUE(PumpUntil([&] { return _VxCm._DrvAfeCm.ControlSource[2] == r.source; }, 10000));
    }
    UiTest::ProcessMessages();
  }
  int startWidth_ = 0;
};

// Every page of the tree after the connect, opened from its entry, shows
// without a horizontal scroll bar where the screen is wide enough (else the
// window is as wide as the screen), the window inside the work area.
TEST_P(FitAfterConnectTest, PagesTheDrivesBusBringsShowWithoutScrollingSideways) {
  const FitRow& r = GetParam();
  UiTest::MessageBoxRecorder boxes;
  const TRect area(0, 0, r.width, r.height - 40);
  UiTest::ScreenWorkArea screen(area);
  StartAndConnect();
  if (HasFatalFailure()) return;
  const auto [tree, host] = PagesOf(r.deviceType);
  ASSERT_TRUE(tree && host);
  const TPoint shown = UiTest::ShownWindowSize(form_);
  EXPECT_LE(shown.x, area.Width());
  EXPECT_LE(shown.y, area.Height());
  EXPECT_FALSE(form_->ClientScrolls());
  EXPECT_GE(form_->Width(), startWidth_) << "the window never narrows under the user";
  const int width = form_->Width(), height = form_->Height();
  int pages = 0;
  for (TTreeNode* n = tree->Items->GetFirstNode(); n; n = n->GetNext()) {
    UiTest::SelectTreeNode(tree, n);
    UiTest::ProcessMessages();
    if (host->ControlCount() == 0) continue;
    ++pages;
    const int range = host->HorzScrollBar->Range();
    if (range > host->ClientWidth()) {
      EXPECT_EQ(form_->Width(), area.Width()) << WideToUtf8(n->Text().c_str()) << " " << range << " in "
                                              << host->ClientWidth();
    }
    ASSERT_EQ(form_->Width(), width);
    ASSERT_EQ(form_->Height(), height);
  }
  EXPECT_GT(pages, 10);
}

// A size the user gave the window stays when the connection brings wider
// pages: they scroll in their host.
TEST_P(FitAfterConnectTest, AWindowTheUserSizedKeepsItsSize) {
  UiTest::MessageBoxRecorder boxes;
  const FitRow& r = GetParam();
  UiTest::ScreenWorkArea screen(TRect(0, 0, r.width, r.height - 40));
  MakeDrive(r.deviceType, r.source);
  ASSERT_TRUE(PlugAndStart());
  UiTest::ResizeFromFrame(form_, 900, 640);
  const int width = form_->Width(), height = form_->Height();
  ASSERT_TRUE(ConnectDrive());
  if (r.deviceType != kDeviceVc1) {
    ASSERT_TRUE(PumpUntil([&] { return _VxCm._DrvAfeCm.ControlSource[2] == r.source; }, 10000));
  }
  UiTest::ProcessMessagesFor(500);
  EXPECT_EQ(form_->Width(), width);
  EXPECT_EQ(form_->Height(), height);
}

// The page shown while the connection brings pages is the page the user
// looks at: the window widens around it where they are wider (the AFE's
// map pages), the page itself is not made again (what the user typed
// stays).
TEST_P(FitAfterConnectTest, ThePageShownStaysWhileTheWindowWidens) {
  UiTest::MessageBoxRecorder boxes;
  const FitRow& r = GetParam();
  UiTest::ScreenWorkArea screen(TRect(0, 0, r.width, r.height - 40));
  MakeDrive(r.deviceType, r.source);
  ASSERT_TRUE(PlugAndStart());
  const auto [tree, host] = PagesOf(r.deviceType);
  ASSERT_TRUE(tree && host);
  UiTest::ProcessMessages();
  ASSERT_GT(host->ControlCount(), 0);
  constexpr intptr_t kMark = 0x5ee;
  for (int i = 0; i < host->ControlCount(); ++i) host->GetControls(i)->Tag = kMark;
  const int width = form_->Width();
  ASSERT_TRUE(ConnectDrive());
  if (r.deviceType != kDeviceVc1) {
    ASSERT_TRUE(PumpUntil([&] { return _VxCm._DrvAfeCm.ControlSource[2] == r.source; }, 10000));
  }
  UiTest::ProcessMessagesFor(500);
  EXPECT_GE(form_->Width(), width);
  bool stands = false;
  for (int i = 0; i < host->ControlCount(); ++i) stands = stands || host->GetControls(i)->Tag == kMark;
  EXPECT_TRUE(stands) << "the page shown was made again";
}

// VC2 over Ethernet with a Modbus drive (its ModBus pages come with it),
// the AFE with a Profinet drive (its map pages, wider than any page before,
// come with it), VC1 with a CANopen drive; each on a full-size screen and a
// laptop's.
const FitRow kFitRows[] = {
    {"Vc2Ethernet_Modbus_Wide", kDeviceVc2Ethernet, 1, 1920, 1080},
    {"Vc2Ethernet_Modbus_Laptop", kDeviceVc2Ethernet, 1, 1366, 768},
    {"Afe_Profinet_Wide", kDeviceAfe, 4, 1920, 1080},
    {"Afe_Profinet_Laptop", kDeviceAfe, 4, 1366, 768},
    {"Vc1_CanOpen_Wide", kDeviceVc1, 2, 1920, 1080},
    {"Vc1_CanOpen_Laptop", kDeviceVc1, 2, 1366, 768},
};

INSTANTIATE_TEST_SUITE_P(Screens, FitAfterConnectTest, ::testing::ValuesIn(kFitRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
