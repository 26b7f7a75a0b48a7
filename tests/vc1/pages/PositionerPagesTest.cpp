// The VC1 positioners: the CiA 402 page (profile type through its map, the
// rounding bit 2 of the shared byte, a list per tab, the data tab's live
// values) and the Modbus page (profile S or trapezoidal, the rounding bit 3
// of the shared word followed by itself, the flag word in its poll).
#include <cstring>

#include "Vc1PageFixture.h"

using namespace vc1pagetest;

namespace {

enum : uint32_t {
  kOffTarget = 2100,
  kOffProfile = 2128,
  kOffCiaFlags = 2265,
  kOffPosActual = 2064,
  kOffDemand = 2056,
  kOffMdbType = 668,
  kOffMdbFlags = 670,
  kOffMdbTarget = 616,
};

// Gives null when editor i does not hold values of type T. The tests use the result unchecked, so
// T must match the editor's own type; an index past the last editor throws from at().
template <class T>
MemoUpDwx<T>* Memo(TPageFrame* p, std::size_t i) {
  auto* e = dynamic_cast<PageEditorT<T>*>(p->Editors().at(i).get());
  return e ? e->Memo() : nullptr;
}

class CiaPositioner : public Vc1OnePageTest<TVC1Frame_CanDS402_Position, &VC1Frm_CanDS402_Position::Unit> {
 protected:
  void SetUp() override {
    Vc1PageTest::SetUp();
    SetControlType(2);
  }
  // Puts one value in image 0, in the link's read-back and in the simulated drive, so that a later
  // poll finds nothing changed until a test changes the drive's side alone. memcpy writes the four
  // bytes whatever the alignment of the offset.
  void SetLive32(uint32_t off, uint32_t v) {
    std::memcpy(_VC1.DriveImage[0] + off, &v, 4);
    link->SetReadBackU32(off, v);
    link->SetDriveU32(off, v);
  }
};

TEST_F(CiaPositioner, TheProfileTypeGoesThroughItsMap) {
  // The combo falls back to item 0 for a value outside the map, but showing that item must not
  // store its value, -1, over the 5.
  SetLive(kOffProfile, 5);  // no item of its own
  Create();
  TVC1Frame_CanDS402_Position* p = Page();
  ASSERT_EQ(p->ComboBox_pos_type_profilo->Items->Count(), 3);
  EXPECT_EQ(p->ComboBox_pos_type_profilo->ItemIndex, 0);
  EXPECT_EQ(Img(0, kOffProfile), 5) << "kept until the user picks an item";
  const struct {
    int item;
    int16_t value;
  } kCases[] = {{2, 3}, {1, 0}, {0, -1}};
  // Item 2 comes first because the combo already shows item 0; each pick is then a real change.
  // The values are compared as signed 16-bit, since -1 is held in the image as 0xFFFF.
  for (const auto& c : kCases) {
    link->Clear();
    UiTest::SelectComboItem(p->ComboBox_pos_type_profilo, c.item);
    EXPECT_EQ(static_cast<int16_t>(Img(0, kOffProfile)), c.value);
    const auto w = Writes();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].place, kOffProfile);
    EXPECT_EQ(static_cast<int16_t>(w[0].value), c.value);
  }
  // A type the drive changed shows through the map.
  link->SetDriveU16(kOffProfile, 3);
  Run(unit, 300);
  EXPECT_EQ(p->ComboBox_pos_type_profilo->ItemIndex, 2);
}

TEST_F(CiaPositioner, TimeRoundingSetsOnlyBit2OfTheSharedByte) {
  // 0x0B is 1011 in binary, so bit 2 is the one clear bit of the low four and the combo starts at
  // item 0. Picking item 1 adds 0x04 and gives 0x0F, with the other three bits kept.
  _VC1.DriveImage[0][kOffCiaFlags] = 0x0B;  // limits, torque limit and input 1 set elsewhere
  Create();
  TVC1Frame_CanDS402_Position* p = Page();
  EXPECT_EQ(p->ComboBox_pos_jerk_time->ItemIndex, 0);
  EXPECT_EQ(p->Panel_flgx_pos_jerk_time->Caption(), L"0Bh");
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_pos_jerk_time, 1);
  EXPECT_EQ(_VC1.DriveImage[0][kOffCiaFlags], 0x0F);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, kOffCiaFlags);
  EXPECT_EQ(w[0].value, 0x0Fu);
  EXPECT_EQ(p->Panel_flgx_pos_jerk_time->Caption(), L"0Fh");
}

TEST_F(CiaPositioner, EditorLimits) {
  Create();
  TVC1Frame_CanDS402_Position* p = Page();
  ASSERT_EQ(p->Editors().size(), 6u);
  // The lower limit is one above the lowest int32 value, unlike the Modbus page's target, which
  // takes -2147483648 too.
  EXPECT_DOUBLE_EQ(Memo<int32_t>(p, 0)->Minimum, -2147483647.0);
  EXPECT_DOUBLE_EQ(Memo<int32_t>(p, 0)->Maximum, 2147483647.0);
  // Editors 1 to 4 are 32-bit unsigned and editor 5 is 16-bit, which is why the type given to Memo
  // changes with the index.
  for (std::size_t i = 1; i <= 4; ++i) EXPECT_DOUBLE_EQ(Memo<uint32_t>(p, i)->Minimum, 1) << i;
  EXPECT_DOUBLE_EQ(Memo<uint32_t>(p, 1)->Maximum, 4294967295.0);
  EXPECT_DOUBLE_EQ(Memo<uint32_t>(p, 4)->Maximum, 2147483647.0);
  EXPECT_DOUBLE_EQ(Memo<uint16_t>(p, 5)->Minimum, 1);
  EXPECT_DOUBLE_EQ(Memo<uint16_t>(p, 5)->Maximum, 65535);
}

TEST_F(CiaPositioner, OnlyTheShownTabsListIsPolledAfterMoreThan100Ms) {
  Create();
  TVC1Frame_CanDS402_Position* p = Page();
  // The first read comes one interval after the page opened.
  Run(unit, 100);
  EXPECT_TRUE(link->ReadLists().empty());
  // The interval has to be exceeded, not just reached: nothing is read at 100 ms, and one list has
  // gone out by 120 ms.
  Run(unit, 20);
  auto lists = link->ReadLists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].keys.size(), 10u);
  // Not again within 100 ms.
  link->Clear();
  Run(unit, 90);
  EXPECT_TRUE(link->ReadLists().empty());
  UiTest::SelectTab(p->PageControl_pos_control, 1);
  link->Clear();
  // The 90 ms run without a read and these 40 ms together pass the interval, so one read falls
  // due. It must carry the data tab's five keys and not the ten of the first tab.
  Run(unit, 40);
  lists = link->ReadLists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].keys.size(), 5u);
  EXPECT_EQ(lists[0].keys[0].first, 0x6062);
  // The measured position follows the drive on the data tab too.
  link->SetDriveU32(kOffPosActual, static_cast<uint32_t>(-1234));
  Run(unit, 300);
  EXPECT_EQ(p->Panel_pos_mis_dat->Caption(), L"-1234");
}

TEST_F(CiaPositioner, TheOfflineDataTabShowsTheLiveValuesAsLoaded) {
  // Only image 0 and the link are given -77, yet the offline page shows it: that page takes these
  // values from the live side when it loads. It does not follow them afterwards, so it still shows
  // -77 when the online page has moved on to 500.
  SetLive32(kOffDemand, static_cast<uint32_t>(-77));
  Create(0);
  Create(1);
  TVC1Frame_CanDS402_Position* off = Page(1);
  EXPECT_EQ(off->Panel_pos_deman_value_dat->Caption(), L"-77");
  link->SetDriveU32(kOffDemand, 500);
  UiTest::SelectTab(Page(0)->PageControl_pos_control, 1);
  Run(unit, 300);
  EXPECT_EQ(Page(0)->Panel_pos_deman_value_dat->Caption(), L"500");
  EXPECT_EQ(off->Panel_pos_deman_value_dat->Caption(), L"-77");
}

class MdbPositioner : public Vc1OnePageTest<TVC1Frame_mdb_pos, &VC1Frm_mdb_pos::Unit> {};

TEST_F(MdbPositioner, TheProfileItemIsTheStoredValue) {
  // Unlike on the CiA 402 page no map stands between item and value: a stored 1 selects item 1,
  // and picking item 0 stores 0.
  SetLive(kOffMdbType, 1);
  Create();
  TVC1Frame_mdb_pos* p = Page();
  ASSERT_EQ(p->ComboBox_pos_type_profilo->Items->Count(), 2);
  EXPECT_EQ(p->ComboBox_pos_type_profilo->ItemIndex, 1);
  EXPECT_EQ(p->ComboBox_pos_type_profilo->Items->Strings[0], L"[0] Profile \"S\"");
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_pos_type_profilo, 0);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, kOffMdbType);
  EXPECT_EQ(w[0].value, 0u);
}

TEST_F(MdbPositioner, TimeRoundingSetsOnlyBit3OfTheSharedWord) {
  // 0x0017 has bits 0, 1, 2 and 4 set, so adding bit 3 (0x0008) must give 0x001F.
  SetLive(kOffMdbFlags, 0x0017);
  Create();
  TVC1Frame_mdb_pos* p = Page();
  EXPECT_EQ(p->Panel_flgx_pos_jerk_time->Caption(), L"0017h");
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_pos_jerk_time, 1);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, kOffMdbFlags);
  EXPECT_EQ(w[0].value, 0x001Fu);
  EXPECT_EQ(p->Panel_flgx_pos_jerk_time->Caption(), L"001Fh");
}

TEST_F(MdbPositioner, ThePollHoldsTheFlagWordAndTheDrivesRoundingBitShowsAlone) {
  SetLive(kOffMdbFlags, 0x0005);
  Create();
  TVC1Frame_mdb_pos* p = Page();
  EXPECT_EQ(p->ComboBox_pos_jerk_time->ItemIndex, 0);
  // The drive has the rounding on and other bits of its own.
  link->SetDriveU16(kOffMdbFlags, 0x0012 | 0x0008);
  Run(unit, 300);
  const auto lists = link->ReadLists();
  ASSERT_FALSE(lists.empty());
  bool has670 = false;
  // The poll names fields by key and not by image offset; 0x0600 is the key that stands for the
  // word at 670.
  for (const auto& k : lists.back().keys) has670 |= k.first == 0x0600;
  EXPECT_TRUE(has670) << "the flag word is polled";
  EXPECT_EQ(p->ComboBox_pos_jerk_time->ItemIndex, 1);
  EXPECT_EQ(Img(0, kOffMdbFlags), 0x000D) << "bits 0..2 and 4 stay as image 0 held them";
  EXPECT_EQ(p->Panel_flgx_pos_jerk_time->Caption(), L"000Dh");
}

TEST_F(MdbPositioner, TheTargetPositionTakesTheFullSignedRange) {
  Create();
  TVC1Frame_mdb_pos* p = Page();
  ASSERT_EQ(p->Editors().size(), 6u);
  EXPECT_DOUBLE_EQ(Memo<int32_t>(p, 0)->Minimum, -2147483648.0);
  for (std::size_t i = 1; i <= 4; ++i) {
    EXPECT_DOUBLE_EQ(Memo<uint32_t>(p, i)->Minimum, 1) << i;
    EXPECT_DOUBLE_EQ(Memo<uint32_t>(p, i)->Maximum, 2147483647.0) << i;
  }
}

TEST_F(MdbPositioner, TheOfflineMeasuredPositionShowsHyphens) {
  Create(0);
  Create(1);
  EXPECT_EQ(Page(1)->Panel_mdb_pos_mis_dat->Caption(), L"-----");
  // The online page shows the position held in the bus state, not one read from an image, so the
  // expected text is built from that same variable.
  EXPECT_EQ(Page(0)->Panel_mdb_pos_mis_dat->Caption(), std::to_wstring(_VC1.Bus.MeasuredPosition));
}

}  // namespace
