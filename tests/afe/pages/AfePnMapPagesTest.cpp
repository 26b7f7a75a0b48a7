// The AFE's Profinet map pages, each opened from its node in the Profinet
// list of the AFE frame's tree (ControlSource 4), and the map editor in its
// AFE Profinet configuration, opened by the custom page's button: the
// default lists and the 32-byte limit, the send and its order, the active
// page's list titles and the map the AFE reports.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "afe/fieldbus/profi/Afefrm_PrfNet_MapActive.h"
#include "afe/fieldbus/profi/Afefrm_PrfNet_MapCustom.h"
#include "afe/pages/AfeMapEditors.h"
#include "afe/tree/AfePageTree.h"
#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/DevUserDict.h"
#include "core/Settings.h"
#include "links/msg/Afecomxtx.h"
#include "tests/afe/pages/AfeMapEditorRun.h"
#include "tests/afe/pages/AfePageFixture.h"
#include "tests/support_pages/MapRecords.h"

using namespace maptest;

namespace {

constexpr uint32_t kMap = 3324;  // PnTelegramMap in the AFE image

using AfePnMapPagesTest =
    AfeMapPagesTest<4, TAfeFrame_PrfNet_MapCustom, &AfePnCustomMapNode, &Afefrm_PrfNet_MapCustom::Unit>;

// An all-zero map opens as set points [100] and actual values [101, 109]
// against 32 bytes; with them, fourteen more two-byte PNUs are taken and
// the fifteenth is refused without a message; every candidate goes on the
// wire by its PNU, 922 the last actual value.
TEST_F(AfePnMapPagesTest, DefaultsAndTheThirtyTwoByteLimit) {
  RouteBoxes route;
  UiTest::MessageBoxRecorder boxes;
  PutMap(_AFE.DriveImage[0] + kMap, {}, {}, 0, 0);
  TAfeFrame_PrfNet_MapCustom* page = OpenCustom();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GroupBox_Map->Caption(), L"Custom map");
  ASSERT_TRUE(RunMapEditor(page, [&](TTelegramMapEditor& e) {
    EXPECT_EQ(e.Setup().recordOffset, kMap);
    auto& set = e.List[kMapSetList];
    auto& act = e.List[kMapActList];
    EXPECT_EQ(set.LenMax->Caption(), L"Max: 32");
    EXPECT_EQ(set.LenDat->Caption(), L"2");
    EXPECT_EQ(act.LenDat->Caption(), L"4");
    EXPECT_EQ(set.MapPar->Cells[1][0], L"PNU");
    EXPECT_EQ(set.MapPar->Cells[1][1], L"100");
    EXPECT_EQ(act.MapPar->Cells[0][1], L"0");
    EXPECT_EQ(act.MapPar->Cells[1][1], L"101");
    EXPECT_EQ(act.MapPar->Cells[1][2], L"109");
    const std::vector<MapCandidate> cand = e.Candidates(kMapActList);
    ASSERT_FALSE(cand.empty());
    EXPECT_EQ(cand.back().id, 922);
    ExpectAfeCandidatesOnWire(e, kColProfinet);
    int added = 0, refused = 0;
    for (size_t i = 0; i < cand.size(); ++i) {
      if (cand[i].mapped || cand[i].size != 2) continue;
      const int before = e.Model().Count(kMapActList);
      UiTest::ClickCell(act.AllPar, 1, static_cast<int>(i) + 1);
      UiTest::ClickCell(act.MapPar, 1, before + 1);
      UiTest::Click(act.Right);
      (e.Model().Count(kMapActList) > before ? added : refused) += 1;
    }
    EXPECT_EQ(added, 14);
    EXPECT_GE(refused, 1);
    EXPECT_EQ(act.LenDat->Caption(), L"32");
    UiTest::Click(e.BitBtn_close);
  }));
  EXPECT_EQ(boxes.Texts().size(), 0u);
}

// The send writes the image and queues the set-point list, its count, the
// actual-value list and its count, in that order.
TEST_F(AfePnMapPagesTest, TheSendQueuesEachListThenItsCount) {
  PutMap(_AFE.DriveImage[0] + kMap, {}, {}, 0, 0);
  TAfeFrame_PrfNet_MapCustom* page = OpenCustom();
  ASSERT_NE(page, nullptr);
  std::vector<Write> writes;
  ASSERT_TRUE(SendFromEditor(page, writes));
  ASSERT_EQ(writes.size(), 4u);
  EXPECT_EQ(writes[0], Write(CMD_WRITE_BLOCK, 3324, 48));
  EXPECT_EQ(std::get<1>(writes[1]), 3420u);
  EXPECT_EQ(writes[2], Write(CMD_WRITE_BLOCK, 3372, 48));
  EXPECT_EQ(std::get<1>(writes[3]), 3422u);
  EXPECT_EQ(byteorder::Le16(_AFE.DriveImage[0] + kMap), 100);
}

// The active page names its lists by the PNU of the field holding them
// and shows the map the AFE reports.
TEST_F(AfePnMapPagesTest, TheActivePageTitlesAndTheReportedMap) {
  Settings.UiLanguage = 0;
  OpenPage(AfePnActiveMapNode(), Afefrm_PrfNet_MapActive::Unit());
  TAfeFrame_PrfNet_MapActive* page = AfeFrame_PrfNet_MapActive(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GroupBox_MapSet->Caption(), L"[243,0..23]Riferimenti");
  EXPECT_EQ(page->GroupBox_MapMis->Caption(), L"[245,0..23]Valori misurati");
  ASSERT_TRUE(TickUntilObjectRead(Afefrm_PrfNet_MapActive::Unit()));
  link->SendObjectReply(MapRecord({100, 200}, {101, 4242}));
  Tick(Afefrm_PrfNet_MapActive::Unit(), 10);
  EXPECT_EQ(page->StringGrid_MapParSet->Cells[1][2], L"200");
  EXPECT_EQ(page->StringGrid_MapParMis->Cells[1][2], L"---");
  EXPECT_EQ(page->Panel_NumSet_dat->Caption(), L"2");
}

// A refused map object (another object read outstanding) is skipped: the
// telegram number goes out on the next tick and the map object in its next
// turn. A refused list is asked again on the next tick.
TEST_F(AfePnMapPagesTest, ARefusedObjectIsSkippedAndARefusedListRetried) {
  struct Case {
    const PageNode& node;
    PageUnit& unit;
  } cases[] = {{AfePnActiveMapNode(), Afefrm_PrfNet_MapActive::Unit()},
               {AfePnCustomMapNode(), Afefrm_PrfNet_MapCustom::Unit()}};
  link->AnswerObjects = true;
  for (Case& c : cases) {
    SCOPED_TRACE(c.unit.Name);
    OpenPage(c.node, c.unit);
    TPageFrame* page = c.unit.Instance(0);
    ASSERT_NE(page, nullptr);
    link->HoldForeignObjectRead();
    for (int i = 0; i < 30 && page->Cycle().Position() == 0; ++i) {
      Tick(c.unit, 10);
      EXPECT_TRUE(link->Pump().empty());
    }
    ASSERT_EQ(page->Cycle().Step(0).kind, PageRequest::kObject);
    ASSERT_EQ(page->Cycle().Position(), 1u) << "the refused object was not skipped";
    link->ReleaseForeignObjectRead();
    Tick(c.unit, 10);
    std::vector<FakeRequest> sent = link->Pump();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_READ_LIST);
    std::vector<uint8_t> later;
    for (int i = 0; i < 10 && later.empty(); ++i) {
      Tick(c.unit, 10);
      for (const FakeRequest& r : link->Pump()) later.push_back(r.command);
    }
    EXPECT_EQ(later, std::vector<uint8_t>{CMD_READ_OBJECT});
    link->HoldForeignReadList();
    for (int i = 0; i < 10; ++i) {
      Tick(c.unit, 10);
      EXPECT_TRUE(link->Pump().empty());
    }
    EXPECT_EQ(page->Cycle().Position(), 1u) << "a refused list is not skipped";
    link->ReleaseForeignReadList();
    Tick(c.unit, 10);
    sent = link->Pump();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_READ_LIST);
    c.unit.PageDestroy(0);
    link->Clear();
  }
}

}  // namespace
