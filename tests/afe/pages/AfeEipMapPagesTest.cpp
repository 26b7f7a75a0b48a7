// The AFE's EtherNet/IP map pages, each opened from its node in the
// EtherNet/IP list of the AFE frame's tree (ControlSource 6), and the map
// editor in its AFE configuration, opened by the custom page's button:
// the default lists of an all-zero map, the candidates, the pinned slot,
// the send and its order, a drive that stops answering, the active map the
// AFE reports and a record whose counts disagree with its slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

#include "afe/fieldbus/eip/Afefrm_EIP_MapCustom.h"
#include "afe/fieldbus/eip/Afefrm_Eip_MapActive.h"
#include "afe/pages/AfeMapEditors.h"
#include "afe/tree/AfePageTree.h"
#include "core/AfeLiveValues.h"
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

constexpr uint32_t kMap = 3536;  // EipAssemblyMap in the AFE image

using AfeEipMapPagesTest =
    AfeMapPagesTest<6, TAfeFrame_EIP_MapCustom, &AfeEipCustomMapNode, &Afefrm_EIP_MapCustom::Unit>;

// An all-zero map opens as references [6464h] (2 bytes) and actual values
// [6465h, 646Dh] (4 bytes) against 56; ids show as CIP paths; every
// candidate is an AFE variable the drive knows by its id.
TEST_F(AfeEipMapPagesTest, AnAllZeroMapOpensWithTheAfeDefaults) {
  PutMap(_AFE.DriveImage[0] + kMap, {}, {}, 0, 0);
  TAfeFrame_EIP_MapCustom* page = OpenCustom();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GroupBox_Map->Caption(), L"Custom map");
  EXPECT_EQ(page->BitBtn_map_set->Caption(), L"Map Change");
  ASSERT_TRUE(RunMapEditor(page, [&](TTelegramMapEditor& e) {
    EXPECT_EQ(e.Setup().recordOffset, kMap);
    auto& set = e.List[kMapSetList];
    auto& act = e.List[kMapActList];
    EXPECT_EQ(e.Model().Count(kMapSetList), 1);
    EXPECT_EQ(e.Model().Count(kMapActList), 2);
    EXPECT_EQ(set.LenDat->Caption(), L"2");
    EXPECT_EQ(act.LenDat->Caption(), L"4");
    EXPECT_EQ(set.LenMax->Caption(), L"Max: 56");
    EXPECT_EQ(act.LenMax->Caption(), L"Max: 56");
    EXPECT_EQ(set.MapPar->Cells[1][1], L"100,1,100");
    EXPECT_EQ(act.MapPar->Cells[1][1], L"100,1,101");
    EXPECT_EQ(act.MapPar->Cells[1][2], L"100,1,109");
    EXPECT_EQ(act.MapPar->Cells[1][3], L"0");  // an empty slot
    EXPECT_EQ(act.MapPar->Cells[2][3], L"---");
    // The AFE's five reference and 23 actual-value candidates.
    EXPECT_EQ(e.Candidates(kMapSetList).size(), 5u);
    EXPECT_EQ(e.Candidates(kMapActList).size(), 23u);
    ExpectAfeCandidatesOnWire(e, kColEip);
    UiTest::Click(e.BitBtn_close);
  }));
  // Closing without send changes nothing.
  EXPECT_EQ(byteorder::Le16(_AFE.DriveImage[0] + kMap), 0);
}

// Every actual-value candidate fits: 23 entries, 52 bytes, no message.
// Slot 0 neither moves nor goes away.
TEST_F(AfeEipMapPagesTest, AllActualValuesFitAndSlotZeroStays) {
  RouteBoxes route;
  UiTest::MessageBoxRecorder boxes;
  PutMap(_AFE.DriveImage[0] + kMap, {}, {}, 0, 0);
  TAfeFrame_EIP_MapCustom* page = OpenCustom();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(RunMapEditor(page, [&](TTelegramMapEditor& e) {
    auto& act = e.List[kMapActList];
    const std::vector<MapCandidate> cand = e.Candidates(kMapActList);
    for (size_t i = 0; i < cand.size(); ++i) {
      if (cand[i].mapped) continue;
      UiTest::ClickCell(act.AllPar, 1, static_cast<int>(i) + 1);
      UiTest::ClickCell(act.MapPar, 1, e.Model().Count(kMapActList) + 1);
      UiTest::Click(act.Right);
    }
    EXPECT_EQ(e.Model().Count(kMapActList), 23);
    EXPECT_EQ(act.LenDat->Caption(), L"52");
    for (TBitBtn* b : {act.Up, act.Canc}) {
      UiTest::ClickCell(act.MapPar, 1, 1);
      UiTest::Click(b);
      EXPECT_EQ(e.Model().Id(kMapActList, 0), 0x6465);
    }
    UiTest::ClickCell(act.MapPar, 1, 2);
    UiTest::Click(act.Up);  // nothing moves into slot 0
    EXPECT_EQ(e.Model().Id(kMapActList, 0), 0x6465);
    EXPECT_EQ(e.Model().Count(kMapActList), 23);
    UiTest::Click(e.BitBtn_close);
  }));
  EXPECT_EQ(boxes.Texts().size(), 0u);
}

// The send writes the image, then queues the reference list, its count,
// the actual-value list and its count, in that order, and waits for the
// queue; a drive that never takes them ends the wait with the message.
TEST_F(AfeEipMapPagesTest, TheSendQueuesEachListThenItsCountAndToldWhenNotTaken) {
  RouteBoxes route;
  UiTest::MessageBoxRecorder boxes;
  PutMap(_AFE.DriveImage[0] + kMap, {}, {}, 0, 0);
  TAfeFrame_EIP_MapCustom* page = OpenCustom();
  ASSERT_NE(page, nullptr);
  std::vector<Write> writes;
  EXPECT_TRUE(SendFromEditor(page, writes));
  ASSERT_EQ(writes.size(), 4u);
  EXPECT_EQ(writes[0], Write(CMD_WRITE_BLOCK, 3536, 48));
  EXPECT_EQ(writes[1], Write(CMD_WRITE_VAR, 3632, 0));
  EXPECT_EQ(writes[2], Write(CMD_WRITE_BLOCK, 3584, 48));
  EXPECT_EQ(writes[3], Write(CMD_WRITE_VAR, 3634, 0));
  EXPECT_EQ(byteorder::Le16(_AFE.DriveImage[0] + kMap), 0x6464);
  EXPECT_EQ(byteorder::Le16(_AFE.DriveImage[0] + kMap + 96), 1);
  EXPECT_EQ(byteorder::Le16(_AFE.DriveImage[0] + kMap + 98), 2);
  const std::vector<UnicodeString> texts = boxes.Texts();
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const UnicodeString& t) {
    return t.find(L"the map may not be stored") != std::wstring::npos;
  })) << (texts.empty() ? L"no message" : texts.back());
}

// The active page shows the map the AFE reports (read as one object into
// the line record) with its names, units and byte totals; an id the AFE
// dictionary does not hold shows "---" and counts nothing.
TEST_F(AfeEipMapPagesTest, TheActivePageShowsTheMapTheAfeReports) {
  OpenPage(AfeEipActiveMapNode(), Afefrm_Eip_MapActive::Unit());
  TAfeFrame_Eip_MapActive* page = AfeFrame_Eip_MapActive(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GroupBox_Map->Caption(), L"Active map");
  const std::vector<uint8_t> reported = MapRecord({0x6464, 0x1234}, {0x6465, 0x6467, 0x646D});
  // The page's cycle reaches its object read; the AFE answers it.
  ASSERT_TRUE(TickUntilObjectRead(Afefrm_Eip_MapActive::Unit()));
  link->SendObjectReply(reported);
  Tick(Afefrm_Eip_MapActive::Unit(), 10);
  EXPECT_EQ(page->StringGrid_MapParSet->Cells[1][1], L"[100,1,100]");
  for (int col = 1; col <= 3; ++col) EXPECT_EQ(page->StringGrid_MapParSet->Cells[col][2], L"---");
  EXPECT_EQ(page->StringGrid_MapParMis->Cells[1][3], L"[100,1,109]");
  const UnicodeString name = page->StringGrid_MapParMis->Cells[2][3];
  EXPECT_EQ(name.substr(0, 16), L"Measured voltage");
  EXPECT_EQ(page->Panel_NumSet_dat->Caption(), L"2");
  EXPECT_EQ(page->Panel_NumMis_dat->Caption(), L"3");
  EXPECT_EQ(page->Panel_RifSize_dat->Caption(), L"2");
  EXPECT_EQ(page->Panel_MisSize_dat->Caption(), L"8");
}

// A record from the drive that says 200 entries: the page sums at most 24
// slots, and the editor opens with the count of the used slots; nothing
// reads past the record.
TEST_F(AfeEipMapPagesTest, ACountOfTwoHundredIsClampedOnOpening) {
  PutMap(_AFE.DriveImage[0] + kMap, {0x6464, 0x6564}, {0x6465}, 200, 200);
  TAfeFrame_EIP_MapCustom* page = OpenCustom();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Panel_RifSize_dat->Caption(), L"4");
  ASSERT_TRUE(RunMapEditor(page, [&](TTelegramMapEditor& e) {
    EXPECT_EQ(e.Model().Count(kMapSetList), 2);
    EXPECT_EQ(e.Model().Count(kMapActList), 1);
    // Delete works on the true last slot.
    auto& set = e.List[kMapSetList];
    UiTest::ClickCell(set.MapPar, 1, 2);
    UiTest::Click(set.Canc);
    EXPECT_EQ(e.Model().Count(kMapSetList), 1);
    EXPECT_EQ(e.Model().Id(kMapSetList, 1), 0);
    UiTest::Click(e.BitBtn_close);
  }));
}

}  // namespace
