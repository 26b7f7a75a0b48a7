// The EtherNet/IP assembly map pages and the map editor in its EtherNet/IP
// configuration, opened from the custom map page's button, with the
// recording fake for the link.
#include <vector>

#include "PageFixture.h"
#include "core/ByteOrder.h"
#include "core/DevUserDict.h"
#include "links/msg/MessageRequests.h"
#include "pages/fieldbus/maps/TelegramMapEditor.h"
#include "tests/support_pages/MapRecords.h"

using namespace pagetest;
using namespace maptest;

namespace {

constexpr uint16_t kEip = 6;

}  // namespace

class EipMapPagesTest : public PageTest {
 protected:
  // A maker's table with three more output-mappable variables: 4, 4 and
  // 2 bytes (ids 113,1,1 .. 113,1,3).
  void AddMakersOutputs() {
    const char* text =
        "at=5332\tsize=4\ttype=I32\tmin=0\tmax=1000\teip=0x7101\teipmap=1\tit=A\ten=A\tfr=A\tzh=A\n"
        "at=5336\tsize=4\ttype=I32\tmin=0\tmax=1000\teip=0x7102\teipmap=1\tit=B\ten=B\tfr=B\tzh=B\n"
        "at=5340\tsize=2\ttype=UI16\tmin=0\tmax=1000\teip=0x7103\teipmap=1\tit=C\ten=C\tfr=C\tzh=C\n";
    GiveMakersTable("dict/eip.dict", text);
  }
  TVC2Frame_EIP_MapCustom* OpenCustom(uint8_t view) {
    _VxCm.CurrentViewIndex = view;
    Vc2frm_EIP_MapCustom::PageCreate(view, host);
    return VC2Frame_EIP_MapCustom(view);
  }
  // Opens the editor from the page's button, runs `body` in it and closes it.
  template <class F>
  bool InEditor(TVC2Frame_EIP_MapCustom* page, F body) {
    bool seen = false;
    UiTest::ModalAnswerer modal([&](TForm& f) {
      auto* e = dynamic_cast<TTelegramMapEditor*>(&f);
      if (!e) return;
      seen = true;
      body(*e);
      f.ModalResult = mrOk;
    });
    UiTest::Click(page->BitBtn_map_set);
    return seen;
  }
};

// An all-zero map opens with the default lists in the EtherNet/IP columns;
// every candidate is a variable the drive knows by its id.
TEST_F(EipMapPagesTest, AnAllZeroMapOpensWithTheDefaultLists) {
  SetControlSource(kEip);
  PutMap(_VC2.DriveImage[0] + 5880, {}, {}, 0, 0);
  TVC2Frame_EIP_MapCustom* page = OpenCustom(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Panel_RifSize_dat->Caption(), L"0");
  ASSERT_TRUE(InEditor(page, [&](TTelegramMapEditor& e) {
    EXPECT_EQ(e.Setup().recordOffset, 5880u);
    EXPECT_EQ(e.Model().Count(kMapSetList), 13);
    EXPECT_EQ(e.Model().Count(kMapActList), 9);
    auto& set = e.List[kMapSetList];
    auto& act = e.List[kMapActList];
    EXPECT_EQ(set.LenDat->Caption(), L"46");
    EXPECT_EQ(act.LenDat->Caption(), L"24");
    EXPECT_EQ(set.LenMax->Caption(), L"Max: 56");
    EXPECT_EQ(set.MapPar->Cells[1][0], L"Cl/Ist/Att");
    EXPECT_EQ(set.MapPar->Cells[1][1], L"102,1,100");
    EXPECT_EQ(set.MapPar->Cells[2][1], L"Control word");
    EXPECT_EQ(act.MapPar->Cells[0][1], L"0");
    EXPECT_EQ(act.MapPar->Cells[1][1], L"102,1,101");
    EXPECT_EQ(set.MapPar->Cells[1][14], L"0");  // an empty slot
    EXPECT_EQ(set.MapPar->Cells[2][14], L"---");
    EXPECT_NE(RowWith(set.AllPar, 1, L"100,1,111"), -1);  // 0x646F, not in the defaults
    for (int list = 0; list < 2; ++list) {
      ASSERT_FALSE(e.Candidates(list).empty());
      EXPECT_LE(e.Candidates(list).size(), e.Model().CandidateLength(list));
      for (const MapCandidate& c : e.Candidates(list)) {
        const VarDescriptor* d = DevRow(&Vc2MainTableInUse(), c.row);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(VarKeyOnWire(*d, kColEip)) << c.id;
      }
    }
    UiTest::Click(e.BitBtn_close);
  }));
  // Closing without send changes nothing.
  EXPECT_EQ(byteorder::Le16(_VC2.DriveImage[0] + 5880), 0);
}

// An id the dictionary does not know: its value, "---", "---" in the
// editor, "---" in every column on the page; it adds no bytes.
TEST_F(EipMapPagesTest, AnUnknownIdShowsItsValueInTheEditorAndHyphensOnThePage) {
  SetControlSource(kEip);
  PutMap(_VC2.DriveImage[0] + 5880, {0x6664, 0x1234, 0x6965}, {0x6665}, 3, 1);
  TVC2Frame_EIP_MapCustom* page = OpenCustom(0);
  ASSERT_NE(page, nullptr);
  for (int col = 1; col <= 3; ++col) EXPECT_EQ(page->StringGrid_MapParSet->Cells[col][2], L"---");
  EXPECT_EQ(page->StringGrid_MapParSet->Cells[1][3], L"105,1,101");
  EXPECT_EQ(page->Panel_RifSize_dat->Caption(), L"6");
  EXPECT_EQ(page->Panel_NumSet_dat->Caption(), L"3");
  ASSERT_TRUE(InEditor(page, [&](TTelegramMapEditor& e) {
    auto& set = e.List[kMapSetList];
    EXPECT_EQ(set.MapPar->Cells[1][2], L"4660");
    EXPECT_EQ(set.MapPar->Cells[2][2], L"---");
    EXPECT_EQ(set.MapPar->Cells[3][2], L"---");
    EXPECT_EQ(set.LenDat->Caption(), L"6");
    UiTest::Click(e.BitBtn_close);
  }));
}

// 46 + 4 + 4 + 2 bytes reach 56 and are taken; the next add tells the
// user the limit and leaves the list as it was.
TEST_F(EipMapPagesTest, AddsUpToFiftySixBytesThenTheOverflowMessage) {
  RouteBoxes route;
  AddMakersOutputs();
  SetControlSource(kEip);
  PutMap(_VC2.DriveImage[1] + 5880, {}, {}, 0, 0);
  TVC2Frame_EIP_MapCustom* page = OpenCustom(1);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(InEditor(page, [&](TTelegramMapEditor& e) {
    auto& set = e.List[kMapSetList];
    for (const wchar_t* id : {L"113,1,1", L"113,1,2", L"113,1,3", L"100,1,111"}) {
      SCOPED_TRACE(id);
      const int row = RowWith(set.AllPar, 1, id);
      ASSERT_GT(row, 0);
      UiTest::ClickCell(set.AllPar, 1, row);
      UiTest::ClickCell(set.MapPar, 1, 1);
      UiTest::Click(set.Right);
    }
    EXPECT_EQ(e.Model().Count(kMapSetList), 16);
    EXPECT_EQ(set.LenDat->Caption(), L"56");
    EXPECT_EQ(set.MapPar->Cells[1][2], L"113,1,3");  // each add went to entry 1
    UiTest::Click(e.BitBtn_close);
  }));
  ASSERT_EQ(boxes->Count(), 1);
  EXPECT_EQ(boxes->Last().Text, L"Buf overflow, Max: 56");
  EXPECT_EQ(boxes->Last().Caption, L"Attention");
}

// Offline, without a drive: the page shows the file's map with names and
// lengths, "---" for counts and instances, and reads nothing; the editor's
// store button works and stores into image 1 only, with counts from the
// used slots (the file said 40 and 0: the page sums at most 24 entries
// and none of a list whose count is 0).
TEST_F(EipMapPagesTest, OfflineTheMapIsStoredIntoImage1Only) {
  link->SetLinkUp(false);
  link->SetFwCompatible(false);
  link->SetNormalCom(false);
  SetControlSource(kEip);
  PutMap(_VC2.DriveImage[1] + 5880, {0x6664, 0x6965}, {0x6665, 0x6668}, 40, 0);
  const std::vector<uint8_t> image0(_VC2.DriveImage[0] + 5880, _VC2.DriveImage[0] + 5980);
  TVC2Frame_EIP_MapCustom* page = OpenCustom(1);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->StringGrid_MapParSet->Cells[2][2], L"Target Position");
  EXPECT_EQ(page->Panel_RifSize_dat->Caption(), L"6");
  EXPECT_EQ(page->Panel_MisSize_dat->Caption(), L"0");
  EXPECT_EQ(page->Panel_NumSet_dat->Caption(), L"---");
  EXPECT_EQ(page->Panel_IstanceRif_dat->Caption(), L"---");
  ASSERT_TRUE(InEditor(page, [&](TTelegramMapEditor& e) {
    EXPECT_EQ(e.Model().Count(kMapSetList), 2);
    EXPECT_EQ(e.Model().Count(kMapActList), 2);
    e.UpdateSendButton();
    EXPECT_TRUE(e.BitBtn_invia->Enabled());
    auto& set = e.List[kMapSetList];
    const int row = RowWith(set.AllPar, 1, L"105,1,108");  // Velocity
    ASSERT_GT(row, 0);
    UiTest::ClickCell(set.AllPar, 1, row);
    UiTest::ClickCell(set.MapPar, 1, 12);  // an empty slot: appended after the last used
    UiTest::Click(set.Right);
    EXPECT_EQ(e.Model().Id(kMapSetList, 2), 0x696C);
    UiTest::Click(e.BitBtn_invia);
  }));
  const uint8_t* map = _VC2.DriveImage[1] + 5880;
  EXPECT_EQ(byteorder::Le16(map + 4), 0x696C);
  EXPECT_EQ(byteorder::Le16(map + 96), 3);
  EXPECT_EQ(byteorder::Le16(map + 98), 2);
  EXPECT_EQ(std::vector<uint8_t>(_VC2.DriveImage[0] + 5880, _VC2.DriveImage[0] + 5980), image0);
  EXPECT_TRUE(link->Pump().empty());
  EXPECT_EQ(page->StringGrid_MapParSet->Cells[1][3], L"105,1,108");
  EXPECT_EQ(page->Panel_RifSize_dat->Caption(), L"10");
  EXPECT_EQ(page->Panel_MisSize_dat->Caption(), L"6");
  EXPECT_EQ(boxes->Count(), 0);
}

// The custom control type: the nine control type names; a choice on view
// 0 writes 5980 of image 0 and queues one write of it, on view 1 it changes
// image 1 only.
TEST_F(EipMapPagesTest, TheCustomControlTypeIsWrittenOnlyFromTheLiveView) {
  SetControlSource(kEip);
  for (uint8_t view : {0, 1}) {
    SCOPED_TRACE(view);
    SetImg(view, 5980, 3);
    TVC2Frame_EIP_MapCustom* page = OpenCustom(view);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->ComboBox_TypeControlCustom->Items->GetCount(), 9);
    EXPECT_EQ(page->ComboBox_TypeControlCustom->Items->Strings[7], L"[7]Win/Unw/W.guid");
    EXPECT_EQ(page->ComboBox_TypeControlCustom->ItemIndex(), 3);
    link->Pump();
    link->Clear();
    UiTest::SelectComboItem(page->ComboBox_TypeControlCustom, 5);
    EXPECT_EQ(Img(view, 5980), 5);
    std::vector<uint32_t> writes;
    for (const FakeRequest& r : link->Pump())
      if (r.command == CMD_WRITE_VAR || r.command == CMD_WRITE_BLOCK) writes.push_back(r.place);
    EXPECT_EQ(writes, view == 0 ? std::vector<uint32_t>{5980} : std::vector<uint32_t>{});
    Vc2frm_EIP_MapCustom::PageDestroy(view);
  }
  EXPECT_EQ(Img(0, 5980), 5);
  EXPECT_EQ(Img(1, 5980), 5);
}

// The active map page: in view 1 every entry and value shows "---" and
// nothing is sent; in view 0 ids in brackets, the page's own names for the
// selection index pair, units behind the names, the control type's name.
TEST_F(EipMapPagesTest, TheActivePageShowsTheDrivesMapWithItsOwnNames) {
  SetControlSource(kEip);
  uint8_t* active = _VC2.Live.Bytes + Vc2Fields::kReferences_Live2076.offset;
  PutMap(active, {0x6664, 0x6984, 0x1234}, {0x6665, 0x6985, 0x668F}, 3, 3);
  SetImg(0, 6404, 4);
  SetImg(1, 6404, 4);

  _VxCm.CurrentViewIndex = 1;
  Vc2frm_Eip_MapActive::PageCreate(1, host);
  TVC2Frame_Eip_MapActive* off = VC2Frame_Eip_MapActive(1);
  ASSERT_NE(off, nullptr);
  for (TStringGrid* g : {off->StringGrid_MapParSet, off->StringGrid_MapParMis})
    for (int r = 1; r <= 24; ++r)
      for (int c = 1; c <= 3; ++c) EXPECT_EQ(g->Cells[c][r], L"---");
  for (TPanel* p : {off->Panel_type_control_dat, off->Panel_NumSet_dat, off->Panel_NumMis_dat, off->Panel_RifSize_dat,
                    off->Panel_MisSize_dat, off->Panel_IstanceRif_dat, off->Panel_IstanceMis_dat})
    EXPECT_EQ(p->Caption(), L"---");
  for (int i = 0; i < 10; ++i) Tick(Vc2frm_Eip_MapActive::Unit(), 60);
  EXPECT_TRUE(link->Pump().empty());
  Vc2frm_Eip_MapActive::PageDestroy(1);

  _VxCm.CurrentViewIndex = 0;
  Vc2frm_Eip_MapActive::PageCreate(0, host);
  TVC2Frame_Eip_MapActive* page = VC2Frame_Eip_MapActive(0);
  ASSERT_NE(page, nullptr);
  TStringGrid* set = page->StringGrid_MapParSet;
  TStringGrid* mis = page->StringGrid_MapParMis;
  EXPECT_EQ(set->Cells[1][1], L"[102,1,100]");
  EXPECT_EQ(set->Cells[2][2], L"Selection index");
  EXPECT_EQ(mis->Cells[2][2], L"Selection index-chk");
  EXPECT_EQ(mis->Cells[2][3], L"Measured active power[W]");
  EXPECT_EQ(set->Cells[1][3], L"---");
  EXPECT_EQ(set->Cells[0][1], L"0");
  EXPECT_EQ(page->Panel_NumMis_dat->Caption(), L"3");
  EXPECT_EQ(page->Panel_RifSize_dat->Caption(), L"4");
  EXPECT_EQ(page->Panel_type_control_dat->Caption(), L"[4]Electr. Cam");
}
