// The AFE braking-resistor page opened from its tree node: its read list by
// control source, the read interval (also across a tick wrap and with a
// read refused), the refresh gate, the edit's CMD_WRITE_VAR and the offline
// view that sends nothing.
#include <gtest/gtest.h>

#include "afe/pages/Afefrm_resistenza_fren.h"
#include "tests/afe/pages/AfePageFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

class AfeBrakingPageTest : public AfePageTest {
 protected:
  PageUnit& unit = Afefrm_resistenza_fren::Unit();

  void OpenBraking() { OpenPage(AfeBrakingResistorNode(), unit); }

  // The read lists the page queued during `ms` ms of 10 ms ticks, each
  // answered as the link thread would; the clock times of the reads.
  std::vector<uint32_t> RunReads(uint32_t ms) {
    std::vector<uint32_t> at;
    for (uint32_t t = 0; t < ms; t += 10) {
      Tick(unit);
      for (const FakeRequest& r : link->Pump())
        if (r.command == CMD_READ_LIST) at.push_back(clock->Now());
    }
    return at;
  }
};

TEST_F(AfeBrakingPageTest, OpenedFromItsNodeInTheFramesPageHost) {
  OpenBraking();
  TAfeFrame_resistenza_fren* p = AfeFrame_resistenza_fren(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Parent(), AfeFrameMain->ScrollBox_Menu);
  EXPECT_EQ(_AFE.CurrentPageNode[0], &AfeBrakingResistorNode());
  EXPECT_EQ(p->GroupBox_resistenza_fren->Caption, L"Resistenza frenatura");
  EXPECT_TRUE(p->Timer_com->Enabled);
  EXPECT_EQ(p->Timer_com->Interval, 10u);
  // The two lower rows carry the page's short texts and units.
  EXPECT_NE(std::wstring(p->FlowPanel_power_nom->Caption).find(L"Potenza nominale [W]"), std::wstring::npos)
      << WideToUtf8(p->FlowPanel_power_nom->GetCaption());
  EXPECT_NE(std::wstring(p->FlowPanel_time_overload->Caption).find(L"Tempo sovraccarico [s]"), std::wstring::npos)
      << WideToUtf8(p->FlowPanel_time_overload->GetCaption());
  // The editors show image 0: 364, 366, 368 in creation order.
  SetImg(0, 364, 47);
  unit.PageLoad(0);
  EXPECT_EQ(Editor(p, 0)->Memo->Text(), L"47");
  EXPECT_TRUE(warnings.empty());

  // Another node takes the page away.
  Open(AfePidRegulatorsNode());
  EXPECT_EQ(AfeFrame_resistenza_fren(0), nullptr);
}

TEST_F(AfeBrakingPageTest, ReadListByControlSource) {
  struct Case {
    uint16_t source;
    Bytes bytes;
  };
  const Case cases[] = {
      {0, {0x0D, 0x78, 0x43, 0x00, 0x80, 0x00, 0x00, 0x81, 0x00, 0x00, 0x82, 0x00, 0x00}},
      {1, {0x0D, 0x78, 0x43, 0x00, 0x80, 0x00, 0x00, 0x81, 0x00, 0x00, 0x82, 0x00, 0x00}},
      {2, {0x0D, 0x78, 0x83, 0x00, 0x46, 0x20, 0x00, 0x47, 0x20, 0x00, 0x48, 0x20, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("ControlSource " + std::to_string(c.source));
    SetSource(c.source);
    OpenBraking();
    Tick(unit);
    const std::vector<FakeRequest> taken = link->Pump();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].command, CMD_READ_LIST);
    EXPECT_EQ(taken[0].bytes, c.bytes);
    Open(AfePidRegulatorsNode());
    link->Pump();
    link->Clear();
  }
}

TEST_F(AfeBrakingPageTest, ReadsOncePerMoreThanFiftyMilliseconds) {
  SetSource(2);
  OpenBraking();
  const std::vector<uint32_t> at = RunReads(400);
  ASSERT_GE(at.size(), 5u);
  for (std::size_t i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], 60u);

  // A read refused while another list is outstanding is tried on the next
  // tick, not 50 ms later.
  for (int i = 0; i < 6; ++i) Tick(unit);
  link->Pump();
  link->Clear();
  link->HoldForeignReadList();
  for (int i = 0; i < 10; ++i) Tick(unit);
  EXPECT_TRUE(link->Pump().empty());
  link->ReleaseForeignReadList();
  Tick(unit);
  ASSERT_EQ(link->Pump().size(), 1u);

  // Across the wrap of the tick counter.
  link->Clear();
  clock->Set(0xFFFFFFD0u);
  unit.PageReadTick = 0xFFFFFFD0u;
  const std::vector<uint32_t> wrapped = RunReads(120);
  ASSERT_EQ(wrapped.size(), 2u);
  EXPECT_EQ(wrapped[0], 0xFFFFFFD0u + 60u);
  EXPECT_EQ(wrapped[1] - wrapped[0], 60u);
}

TEST_F(AfeBrakingPageTest, EditQueuesTheWriteOfTheField) {
  SetSource(2);
  OpenBraking();
  TAfeFrame_resistenza_fren* p = AfeFrame_resistenza_fren(0);
  for (uint8_t options : {uint8_t{0}, uint8_t{OPT_AUTOSAVE}}) {
    SCOPED_TRACE(options ? "auto-save" : "no auto-save");
    Settings.DriveOptions = options;
    SetImg(0, 364, 10);
    unit.PageLoad(0);
    link->Clear();
    UiTest::TypeText(Editor(p, 0)->Memo, L"120");
    EXPECT_EQ(Img(0, 364), 120);
    link->Pump();
    const std::vector<FakeRequest> writes = link->Writes();
    ASSERT_EQ(writes.size(), 1u);
    const Bytes expected = {0x0A, 0x10, 0x46, 0x20, 0x00, static_cast<uint8_t>(options ? 0x92 : 0x12),
                            0x78, 0x00, 0x00, 0x00};
    EXPECT_EQ(writes[0].bytes, expected);
  }
}

TEST_F(AfeBrakingPageTest, RefreshOnlyInRemoteOverAFieldbusInNormalCommunication) {
  struct Case {
    const char* what;
    uint16_t source;
    bool normal;
    uint8_t busControl;
    bool taken;
  };
  const Case cases[] = {
      {"fieldbus, remote, normal", 2, true, 0x00, true},
      {"terminals", 0, true, 0x00, false},
      {"tool commands the AFE (bit 4)", 2, true, 0x10, false},
      {"link not in normal communication", 2, false, 0x00, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetSource(c.source);
    _VxCm.BusControlState = c.busControl;
    link->SetNormalCom(true);
    SetImg(0, 368, 5);
    OpenBraking();
    TAfeFrame_resistenza_fren* p = AfeFrame_resistenza_fren(0);
    link->SetReadBackU16(368, 9);
    link->SetNormalCom(c.normal);
    Tick(unit);
    EXPECT_EQ(Img(0, 368), c.taken ? 9 : 5);
    EXPECT_EQ(Editor(p, 2)->Memo->Text(), c.taken ? L"9" : L"5");
    // Taking a value from the drive never writes it back.
    link->Pump();
    EXPECT_TRUE(link->Writes().empty());
    link->Clear();
    link->SetReadBackU16(368, 5);
    Open(AfePidRegulatorsNode());
  }
}

TEST_F(AfeBrakingPageTest, OfflineViewEditsImageOneAndSendsNothing) {
  SetSource(2);
  const PageNode& node = AfeBrakingResistorNode();
  TScrollBox* offlineHost = new TScrollBox(AfeFrameMain);
  offlineHost->Parent = AfeFrameMain;
  SetImg(0, 366, 100);
  SetImg(1, 366, 200);
  node.PageCreate(1, offlineHost);
  TAfeFrame_resistenza_fren* p = AfeFrame_resistenza_fren(1);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->Timer_com->Enabled);
  EXPECT_EQ(Editor(p, 1)->Memo->Text(), L"200");
  UiTest::TypeText(Editor(p, 1)->Memo, L"250");
  EXPECT_EQ(Img(1, 366), 250);
  EXPECT_EQ(Img(0, 366), 100);
  for (int i = 0; i < 10; ++i) Tick(unit);
  EXPECT_TRUE(link->Pump().empty());
  node.PageDestroy(1);
  EXPECT_EQ(AfeFrame_resistenza_fren(1), nullptr);
}

}  // namespace
