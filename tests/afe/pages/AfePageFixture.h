// AFE page tests: the main form switched to the AFE line (AfeFrameFixture.h),
// the recording fake of the message layer playing the AFE line (link up,
// normal communication), a hand-driven clock, and helpers to reach a page
// from its tree node.
#pragma once
#include <initializer_list>
#include <memory>

#include "afe/pages/AfePagePattern.h"
#include "afe/pages/AfePageUnits.h"
#include "afe/tree/AfePageTree.h"
#include "core/DevDict.h"
#include "links/msg/Afecomxtx.h"
#include "links/msg/LinkMessage.h"
#include "platform/sys/Tick.h"
#include "tests/afe/pages/AfeFrameFixture.h"
#include "tests/support_pages/FakeMessageLayer.h"

class AfePageTest : public AfeFrameTest {
 protected:
  std::unique_ptr<FakeMessageLayer> link;
  std::unique_ptr<FakeTickClock> clock;
  std::vector<std::wstring> warnings;

  void SetUp() override {
    AfeFrameTest::SetUp();
    savedHost_ = DevHost();
    DevHost().warning = [this](const std::wstring& t) { warnings.push_back(t); };
    DevResetWarningMaskForTest();
    // The developer switch the program starts with: it decides the
    // service rights the AFE frame grants when it starts.
    _VxCm.CommandLine = CommandLine();
    ASSERT_NE(StartAfe(), nullptr);
    // The fake layer below stands in for the link: the frame's cyclic
    // refresh would take its records back (link-down work, edit rights).
    AfeFrameMain->Timer_com->Enabled = false;
    link = std::make_unique<FakeMessageLayer>(FakeLine::Afe);
    clock = std::make_unique<FakeTickClock>(100000);
    Settings.DriveOptions = 0;  // no auto-save unless a test asks for it
    _VxCm.CurrentViewIndex = 0;
    _VxCm.EditRightsWord = 0x09;
    _VxCm.BusControlState = 0;  // the AFE is in remote: FrameStateFlags bit 4 clear
    SetSource(0);
  }
  void TearDown() override {
    StopFrame();
    clock.reset();
    link.reset();
    DevHost() = savedHost_;
    DevResetWarningMaskForTest();
    AfeFrameTest::TearDown();
  }

  virtual const wchar_t* CommandLine() const { return L"-W"; }

  // CurrentControlSource and the ControlSource word of both AFE images.
  static void SetSource(uint16_t cs) {
    _VxCm._DrvAfeCm.ControlSource[0] = cs;
    _VxCm._DrvAfeCm.ControlSource[1] = cs;
    SetControlSource(0, cs);
    SetControlSource(1, cs);
  }
  static uint16_t Img(int view, uint32_t off) {
    uint16_t v;
    std::memcpy(&v, _AFE.DriveImage[view] + off, 2);
    return v;
  }
  static void SetImg(int view, uint32_t off, uint16_t v) { std::memcpy(_AFE.DriveImage[view] + off, &v, 2); }

  // Opens a page from its tree node (view 0) with its read tick at 0.
  void OpenPage(const PageNode& node, PageUnit& unit) {
    unit.PageReadTick = 0;
    for (PageWatchList* l : unit.Lists()) l->ForgetResolution();
    Open(node);
    link->Pump();
    link->Clear();
    // The page's own timer may have run (and read) while the tree's event
    // was handled, which the queue just dropped: the test's clock starts
    // the cycle again.
    unit.PageReadTick = 0;
  }

  // One tick of the page timer after `ms` milliseconds.
  void Tick(PageUnit& unit, uint32_t ms = 10) {
    clock->Advance(ms);
    unit.Timer_comTimer();
  }

  // The control-source subtree follows the images' ControlSource as the
  // frame rebuilds it after an image read.
  void Bus(uint16_t cs) {
    SetSource(cs);
    AfeRebuildControlSubtree(0);
  }

  // The page's offline view (view 1), created in the main frame's page box
  // through the unit's PageCreate callback.
  template <class Frame>
  static Frame* CreateOffline(void (*create)(uint8_t, TWinControl*), Frame* (*instance)(uint8_t)) {
    create(1, AfeFrameMain->ScrollBox_Menu);
    return instance(1);
  }

  // The drive, image 0 and the read-back copy all hold `v` at `offset` (the
  // page follows the drive from its first read).
  void Agree(uint32_t offset, uint16_t v) {
    SetImg(0, offset, v);
    link->SetReadBackU16(offset, v);
    link->SetDriveU16(offset, v);
  }

  // n ticks of the page, each answering what it queued; a tick is
  // pollStepMs unless the test says.
  uint32_t pollStepMs = 30;
  void Poll(PageUnit& unit, int n) { Poll(unit, n, pollStepMs); }
  void Poll(PageUnit& unit, int n, uint32_t ms) {
    for (int i = 0; i < n; ++i) {
      Tick(unit, ms);
      link->Pump();
    }
  }

  // Each page opens, built, from its node under its ControlSource.
  struct NodeCase {
    uint16_t cs;
    const PageNode& node;
    PageUnit& unit;
  };
  void ExpectEachOpensFromItsNode(std::initializer_list<NodeCase> cases) {
    for (const NodeCase& c : cases) {
      SCOPED_TRACE(c.unit.Name);
      Bus(c.cs);
      Open(c.node);
      EXPECT_NE(c.unit.Instance(0), nullptr);
      EXPECT_EQ(AfeStubPageInstance(c.unit.Name, 0), nullptr);
    }
  }

  static MemoUpDwx<uint16_t>* Editor(TPageFrame* f, std::size_t i) {
    return static_cast<PageEditorT<uint16_t>*>(f->Editors().at(i).get())->Memo();
  }

 private:
  DictHost savedHost_;
};
