// The telegram map pages and their editor on the offline view and as pages
// that go away, with the recording fake for the link.
#include <tuple>
#include <vector>

#include "PageFixture.h"
#include "core/ByteOrder.h"
#include "core/UiHooks.h"
#include "links/msg/MessageRequests.h"
#include "pages/fieldbus/maps/TelegramMapEditor.h"
#include "tests/support_pages/MapRecords.h"

using namespace pagetest;
using namespace maptest;

class TelegramMapPagesTest : public PageTest {};

// Offline, without a drive: the page shows the file's map and "---" in its
// number panels and reads nothing; the editor opens with counts taken from
// the used slots (the file said 0), and its store button stores into image
// 1 and queues nothing.
TEST_F(TelegramMapPagesTest, OfflineTheCustomMapIsStoredIntoImage1Only) {
  link->SetLinkUp(false);
  link->SetFwCompatible(false);
  link->SetNormalCom(false);
  _VxCm.CurrentViewIndex = 1;
  PutMap(_VC2.DriveImage[1] + 7772, {967, 802, 800}, {968, 801}, 0, 0);
  const std::vector<uint8_t> image0(_VC2.DriveImage[0] + 7772, _VC2.DriveImage[0] + 7872);
  Vc2frm_PrfNet_MapCustom::PageCreate(1, host);
  TVC2Frame_PrfNet_MapCustom* page = VC2Frame_PrfNet_MapCustom(1);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->StringGrid_MapParSet->Cells[1][3], L"800");
  EXPECT_EQ(page->Panel_NumSet_dat->Caption(), L"---");
  EXPECT_EQ(page->Panel_NumMis_dat->Caption(), L"---");

  bool seen = false;
  UiTest::ModalAnswerer modal([&](TForm& f) {
    auto* e = dynamic_cast<TTelegramMapEditor*>(&f);
    if (!e) return;
    seen = true;
    EXPECT_EQ(e->Model().Count(kMapSetList), 3);
    EXPECT_EQ(e->Model().Count(kMapActList), 2);
    e->UpdateSendButton();
    EXPECT_TRUE(e->BitBtn_invia->Enabled());
    auto& set = e->List[kMapSetList];
    const int row = RowWith(set.AllPar, 1, L"804");
    ASSERT_GT(row, 0);
    UiTest::ClickCell(set.AllPar, 1, row);
    UiTest::ClickCell(set.MapPar, 1, 10);  // an empty slot: appended after the last used
    UiTest::Click(set.Right);
    EXPECT_EQ(e->Model().Id(kMapSetList, 3), 804);
    UiTest::Click(e->BitBtn_invia);
    f.ModalResult = mrOk;
  });
  UiTest::Click(page->BitBtn_map_set);
  ASSERT_TRUE(seen);
  EXPECT_EQ(byteorder::Le16(_VC2.DriveImage[1] + 7772 + 6), 804);
  EXPECT_EQ(byteorder::Le16(_VC2.DriveImage[1] + 7772 + 96), 4);
  EXPECT_EQ(byteorder::Le16(_VC2.DriveImage[1] + 7772 + 98), 2);
  EXPECT_EQ(std::vector<uint8_t>(_VC2.DriveImage[0] + 7772, _VC2.DriveImage[0] + 7872), image0);
  EXPECT_TRUE(link->Pump().empty());
  EXPECT_EQ(page->StringGrid_MapParSet->Cells[1][4], L"804");
  EXPECT_EQ(boxes->Count(), 0);
}

// The additional map's editor on the offline view keeps its edits when it
// is closed without send; on the live view it drops them.
TEST_F(TelegramMapPagesTest, ClosingTheAdditionalEditorKeepsOfflineEditsOnly) {
  for (uint8_t view : {1, 0}) {
    SCOPED_TRACE(view);
    _VxCm.CurrentViewIndex = view;
    Settings.AddTelegramType[view] = 3;
    PutMap(_VC2.DriveImage[view] + 5880, {967, 802}, {968}, 2, 1);
    Vc2frm_PrfNet_MapExtend::PageCreate(view, host);
    TVC2Frame_PrfNet_MapExtend* page = VC2Frame_PrfNet_MapExtend(view);
    ASSERT_NE(page, nullptr);
    UiTest::ModalAnswerer modal([&](TForm& f) {
      auto* e = dynamic_cast<TTelegramMapEditor*>(&f);
      if (!e) return;
      auto& set = e->List[kMapSetList];
      UiTest::ClickCell(set.MapPar, 1, 1);
      UiTest::Click(set.Canc);  // slot 0 is not pinned here
      EXPECT_EQ(e->Model().Id(kMapSetList, 0), 802);
      UiTest::Click(e->BitBtn_close);
    });
    UiTest::Click(page->BitBtn_map_set);
    EXPECT_EQ(byteorder::Le16(_VC2.DriveImage[view] + 5880), view == 1 ? 802 : 967);
    EXPECT_EQ(page->StringGrid_MapParSet->Cells[1][1], view == 1 ? L"802" : L"967");
    Vc2frm_PrfNet_MapExtend::PageDestroy(view);
  }
  EXPECT_TRUE(link->Pump().empty());
}

// Offline, type 0 with 967, 802 and 311: the page stores the count 2 (the
// file said 3), and the editor closed without an edit, or sent, leaves 2 in
// image 1.
TEST_F(TelegramMapPagesTest, OfflineTheAdditionalEditorKeepsTheCountsTheTypeCarries) {
  _VxCm.CurrentViewIndex = 1;
  Settings.AddTelegramType[1] = 0;
  const uint8_t* map = _VC2.DriveImage[1] + 5880;
  for (bool send : {false, true}) {
    SCOPED_TRACE(send ? "sent" : "closed");
    PutMap(_VC2.DriveImage[1] + 5880, {967, 802, 311}, {968}, 3, 1);
    Vc2frm_PrfNet_MapExtend::PageCreate(1, host);
    TVC2Frame_PrfNet_MapExtend* page = VC2Frame_PrfNet_MapExtend(1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(byteorder::Le16(map + 96), 2);
    UiTest::ModalAnswerer modal([&](TForm& f) {
      auto* e = dynamic_cast<TTelegramMapEditor*>(&f);
      if (!e) return;
      EXPECT_EQ(e->Model().Count(kMapSetList), 2);
      if (send) UiTest::Click(e->BitBtn_invia);
      UiTest::Click(e->BitBtn_close);
    });
    UiTest::Click(page->BitBtn_map_set);
    EXPECT_EQ(byteorder::Le16(map + 96), 2);
    EXPECT_EQ(byteorder::Le16(map + 98), 1);
    EXPECT_EQ(byteorder::Le16(map + 4), 311);
    EXPECT_TRUE(page->Greyed(kMapSetList, 2));
    Vc2frm_PrfNet_MapExtend::PageDestroy(1);
  }
  EXPECT_TRUE(link->Pump().empty());
}

// A map page that goes away takes its object read along: no reply is taken
// for it (the Profinet pages under Profinet control, the EtherNet/IP ones
// under EtherNet/IP control).
TEST_F(TelegramMapPagesTest, ThePagesForgetTheirObjectReadsWhenTheyGo) {
  struct {
    void (*create)(uint8_t, TWinControl*);
    uint8_t (*destroy)(uint8_t);
    PageUnit& unit;
    uint16_t source;
  } pages[] = {
      {&Vc2frm_PrfNet_MapActive::PageCreate, &Vc2frm_PrfNet_MapActive::PageDestroy, Vc2frm_PrfNet_MapActive::Unit(), 4},
      {&Vc2frm_PrfNet_MapCustom::PageCreate, &Vc2frm_PrfNet_MapCustom::PageDestroy, Vc2frm_PrfNet_MapCustom::Unit(), 4},
      {&Vc2frm_Eip_MapActive::PageCreate, &Vc2frm_Eip_MapActive::PageDestroy, Vc2frm_Eip_MapActive::Unit(), 6},
      {&Vc2frm_EIP_MapCustom::PageCreate, &Vc2frm_EIP_MapCustom::PageDestroy, Vc2frm_EIP_MapCustom::Unit(), 6}};
  for (auto& p : pages) {
    SCOPED_TRACE(p.unit.Name);
    SetControlSource(p.source);
    p.create(0, host);
    bool out = false;
    for (int i = 0; i < 20 && !out; ++i) {
      Tick(p.unit, 60);
      out = DrvObjectReadOutstanding();
      if (!out) link->Pump();  // lists before it in the cycle are answered
    }
    ASSERT_TRUE(out);
    p.destroy(0);
    EXPECT_FALSE(DrvObjectReadOutstanding());
    link->Pump();
  }
}

// The send queues both lists as block writes and their counts, in that
// order, and then waits for the queue: the Profinet custom telegram under a
// control source whose column knows the counts (Modbus: variable writes),
// the EtherNet/IP assembly map under EtherNet/IP (counts by their offsets).
TEST_F(TelegramMapPagesTest, TheSendQueuesEachListThenItsCount) {
  using Write = std::tuple<uint8_t, uint32_t, uint16_t>;
  struct Case {
    uint16_t source;
    uint32_t record;
    TBitBtn* (*open)(TWinControl* host);
    std::vector<Write> expected;
  } cases[] = {
      {1, 7772,
       [](TWinControl* h) {
         Vc2frm_PrfNet_MapCustom::PageCreate(0, h);
         return VC2Frame_PrfNet_MapCustom(0) ? VC2Frame_PrfNet_MapCustom(0)->BitBtn_map_set : nullptr;
       },
       {{CMD_WRITE_BLOCK, 7772, 48}, {CMD_WRITE_VAR, 7868, 0}, {CMD_WRITE_BLOCK, 7820, 48}, {CMD_WRITE_VAR, 7870, 0}}},
      {6, 5880,
       [](TWinControl* h) {
         Vc2frm_EIP_MapCustom::PageCreate(0, h);
         return VC2Frame_EIP_MapCustom(0) ? VC2Frame_EIP_MapCustom(0)->BitBtn_map_set : nullptr;
       },
       // The counts by the drive's auxiliary keys 0x224 and 0x226.
       {{CMD_WRITE_BLOCK, 5880, 48}, {CMD_WRITE_VAR, 5976, 0}, {CMD_WRITE_BLOCK, 5928, 48}, {CMD_WRITE_VAR, 5978, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    SetControlSource(c.source);
    // Entry 0 of each list is what both maps pin there.
    PutMap(_VC2.DriveImage[0] + c.record, {c.source == 6 ? uint16_t{0x6664} : uint16_t{967}},
           {c.source == 6 ? uint16_t{0x6665} : uint16_t{968}}, 1, 1);
    TBitBtn* button = c.open(host);
    ASSERT_NE(button, nullptr);
    link->Pump();
    link->Clear();
    std::vector<FakeRequest> sent;
    bool waited = false;
    UiTest::ModalAnswerer modal([&](TForm& f) {
      if (!dynamic_cast<TTelegramMapEditor*>(&f)) {
        // The wait for the queue: the link takes what the send queued. The
        // fake answers nothing, so the wait is closed here (the frame tests
        // have the drive answer it).
        waited = true;
        for (const FakeRequest& r : link->Pump()) sent.push_back(r);
        f.ModalResult = mrCancel;
        return;
      }
      UiTest::Click(static_cast<TTelegramMapEditor&>(f).BitBtn_invia);
      f.ModalResult = mrOk;
    });
    UiTest::Click(button);
    EXPECT_TRUE(waited);
    std::vector<Write> writes;
    for (const FakeRequest& r : sent) {
      if (r.command == CMD_WRITE_BLOCK) writes.emplace_back(r.command, r.offset, r.length);
      if (r.command == CMD_WRITE_VAR) writes.emplace_back(r.command, r.place, 0);
    }
    EXPECT_EQ(writes, c.expected);
    EXPECT_EQ(byteorder::Le16(_VC2.DriveImage[0] + c.record + 96), 1);
  }
}

// An add past the set-point limit tells the user the limit; the list stays.
TEST_F(TelegramMapPagesTest, AnAddPastTheSetPointLimitShowsTheLimit) {
  RouteBoxes route;
  _VxCm.CurrentViewIndex = 1;
  Settings.AddTelegramType[1] = 0;  // 4 set-point bytes
  PutMap(_VC2.DriveImage[1] + 5880, {311}, {968}, 1, 1);
  Vc2frm_PrfNet_MapExtend::PageCreate(1, host);
  TVC2Frame_PrfNet_MapExtend* page = VC2Frame_PrfNet_MapExtend(1);
  ASSERT_NE(page, nullptr);
  UiTest::ModalAnswerer modal([&](TForm& f) {
    auto* e = dynamic_cast<TTelegramMapEditor*>(&f);
    if (!e) return;
    auto& set = e->List[kMapSetList];
    EXPECT_EQ(set.LenMax->Caption(), L"Max: 4");
    const int row = RowWith(set.AllPar, 1, L"802");
    ASSERT_GT(row, 0);
    UiTest::ClickCell(set.AllPar, 1, row);
    UiTest::ClickCell(set.MapPar, 1, 1);
    UiTest::Click(set.Right);
    EXPECT_EQ(e->Model().Count(kMapSetList), 1);
    UiTest::Click(e->BitBtn_close);
  });
  UiTest::Click(page->BitBtn_map_set);
  ASSERT_EQ(boxes->Count(), 1);
  EXPECT_EQ(boxes->Last().Text, L"Buf overflow, Max: 4");
  EXPECT_EQ(boxes->Last().Caption, L"Attention");
}
