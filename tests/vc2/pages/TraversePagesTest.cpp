// The traverse pages: the main page (limits of its editors, the test bit
// of "Size options" and "Reset" of the measured distance, their rights,
// what it polls), its random-modulation settings and the traverse homing
// (the shared homing page with the 16-bit method and the traverse offset).
#include <algorithm>
#include <cstring>
#include <string>

#include "PageFixture.h"
#include "WriteChecks.h"
#include "MakersTableFixture.h"
#include "ReadPlaces.h"
#include "tests/vc2/TraverseMakerTable.h"
#include "core/forms/ParamDisplay.h"
#include "vc2/machine/Vc2frm_Zet_HomePos.h"
#include "vc2/machine/Vc2frm_Zettatura.h"

using namespace pagetest;

namespace {

// Image offsets as the drive's documentation gives them.
enum : uint32_t {
  kOptions = 56,
  kRefDistance = 5996,
  kWireSpeed = 6000,
  kMaxPos = 6002,
  kRounding = 5812,
  kTimeT1 = 6012,
  kOffset = 6026,
  kMethod = 1640,
  kCurrentMax = 1642,
  kLiveMeasured = 2412,
};

class TraversePagesTest : public PageTest {
 protected:
  PageUnit& main = Vc2frm_Zettatura::Unit();
  PageUnit& setting = Vc2frm_Zet_Setting::Unit();
  PageUnit& homing = Vc2frm_Zet_HomePos::Unit();

  void SetUp() override {
    PageTest::SetUp();
    link->SetFwCompatible(true);
    SetLive(kMaxPos, 1000);
    SetLive(6004, 0);
    SetLive(6010, 100);
    for (uint32_t off : {6020u, 6022u}) SetLive(off, 10);
    SetLive(kTimeT1, 10);
    SetLive(6014, 10);
    SetLive(kCurrentMax, 100);
    SetLive(1644, 100);
    SetLive(kMethod, 0);
    for (uint32_t off : {1628u, 1632u, 1636u}) {
      SetImg32(0, off, 10);
      link->SetReadBackU32(off, 10);
      link->SetDriveU32(off, 10);
    }
    SetImg32(0, kRefDistance, 500);
    link->SetReadBackU32(kRefDistance, 500);
    link->SetDriveU32(kRefDistance, 500);
  }
  static uint32_t Measured() {
    uint32_t v;
    std::memcpy(&v, _VC2.Live.Bytes + kLiveMeasured, 4);
    return v;
  }
  // True when the page read the place, by a list or within a range.
  bool WasRead(uint32_t place) const { return TimesRead(*link, place) > 0; }
};

// ---------------------------------------------------------------- traverse page

TEST_F(TraversePagesTest, EditorsFollowTheDictionaryLimitsAndAValidEditIsWritten) {
  main.PageCreate(0, host);
  auto* p = VC2Frame_Zettatura(0);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->Editors().size(), 11u);
  // Creation order: speed, reference distance, max, min, ...
  MemoUpDwx<uint32_t>* distance = Editor<uint32_t>(p, 1);
  MemoUpDwx<int16_t>* maxPos = Editor<int16_t>(p, 2);
  EXPECT_EQ(maxPos->Memo->Text(), L"100.0");
  EXPECT_EQ(distance->Memo->Text(), L"500");

  struct Refused {
    TMemo* memo;
    const wchar_t* text;
  };
  for (const Refused r : {Refused{distance->Memo, L"0"}, Refused{maxPos->Memo, L"3200.1"}}) {
    const int before = boxes->Count();
    UiTest::TypeText(r.memo, r.text);
    EXPECT_EQ(boxes->Count(), before + 1) << r.text;
  }
  EXPECT_EQ(Img32(0, kRefDistance), 500u);
  EXPECT_EQ(Img(0, kMaxPos), 1000);
  // What goes out after a refusal is the value kept.
  for (const FakeRequest& r : Writes()) EXPECT_EQ(r.value, r.place == kRefDistance ? 500u : 1000u) << r.place;

  link->Clear();
  UiTest::TypeText(maxPos->Memo, L"3200.0");
  EXPECT_EQ(Img(0, kMaxPos), 32000);
  ExpectOneWrite16(Writes(), uint32_t{kMaxPos}, 32000u);
}

TEST_F(TraversePagesTest, ItPollsItsTwelveFieldsButNotTheSizeOptions) {
  main.PageCreate(0, host);
  ASSERT_EQ(main.Lists().size(), 1u);
  EXPECT_EQ(main.Lists()[0]->Count(), 12);
  Run(main, 300);
  for (uint32_t place : {uint32_t{kWireSpeed}, uint32_t{kRounding}, uint32_t{kRefDistance}, uint32_t{kMaxPos}})
    EXPECT_TRUE(WasRead(place)) << place;
  EXPECT_FALSE(WasRead(kOptions));
  // The measured distance has no key the drive knows in the built-in
  // tables and lies outside the image: it is never read and shows hyphens,
  // and "Reset" sends nothing.
  EXPECT_FALSE(WasRead(kPlaceLive + kLiveMeasured));
  auto* p = VC2Frame_Zettatura(0);
  EXPECT_EQ(p->Panel_DistGiriMisMM_dat->Caption(), L"-----");
  link->Clear();
  UiTest::Click(p->BitBtn_reset);
  EXPECT_TRUE(Writes().empty());
  // The drive's values come in.
  link->SetDriveU16(kWireSpeed, 1234);
  Run(main, 300);
  EXPECT_EQ(Editor<uint16_t>(p, 0)->Memo->Text(), L"1234");
  EXPECT_EQ(Img(0, kWireSpeed), 1234);
  EXPECT_TRUE(Writes().empty());
}

// A drive maker's table that gives the measured distance a key the drive
// knows: it is polled, shown and reset.
class TraverseMakerTableTest : public WithMakersTable<TraversePagesTest, ApplyTraverseMakerTable> {};

TEST_F(TraverseMakerTableTest, ResetWritesZeroToTheMeasuredDistanceAndTheDisplayFollowsTheDrive) {
  const uint32_t measured = 4242;
  link->SetDrive(kPlaceLive + kLiveMeasured, &measured, 4);
  main.PageCreate(0, host);
  auto* p = VC2Frame_Zettatura(0);
  Run(main, 200);
  EXPECT_EQ(p->Panel_DistGiriMisMM_dat->Caption(), L"4242");
  ASSERT_TRUE(p->BitBtn_reset->Enabled());
  link->Clear();
  UiTest::Click(p->BitBtn_reset);
  ExpectOneWrite(Writes(), kPlaceLive + kLiveMeasured, 0u);
  EXPECT_EQ(Measured(), 0u);
  // The fake drive took the write; the next poll brings its 0.
  const uint32_t later = 17;
  link->SetDrive(kPlaceLive + kLiveMeasured, &later, 4);
  Run(main, 200);
  EXPECT_EQ(p->Panel_DistGiriMisMM_dat->Caption(), L"17");
}

TEST_F(TraversePagesTest, TheTestBoxChangesBitFiveOnlyAndIsWritten) {
  SetLive(kOptions, 0x0009);
  main.PageCreate(0, host);
  auto* p = VC2Frame_Zettatura(0);
  EXPECT_FALSE(p->CheckBox_ZetTestDistanzaMis->Checked());
  ASSERT_TRUE(p->CheckBox_ZetTestDistanzaMis->Enabled());
  UiTest::Click(p->CheckBox_ZetTestDistanzaMis);
  EXPECT_EQ(Img(0, kOptions), 0x0029);
  EXPECT_EQ(p->Panel_ZetTestDistanzaMis_on_off->Caption(), L"On");
  ExpectOneWrite16(Writes(), uint32_t{kOptions}, 0x0029u);
  // The drive's word is not polled: the box keeps the user's choice.
  Run(main, 300);
  EXPECT_TRUE(p->CheckBox_ZetTestDistanzaMis->Checked());
}

TEST_F(TraversePagesTest, TheTestBoxAndResetNeedBothRightsBitsZeroAndThree) {
  main.PageCreate(0, host);
  auto* p = VC2Frame_Zettatura(0);
  struct Case {
    uint16_t rights;
    bool enabled;
  };
  // With both bits the box follows the rights of "Size options", the
  // button is enabled.
  for (const Case c : {Case{0x09, true}, Case{0x0F, true}, Case{0x01, false}, Case{0x08, false}, Case{0x07, false},
                       Case{0x00, false}}) {
    _VxCm.EditRightsWord = c.rights;
    main.PageState(c.rights);
    const bool box = c.enabled && IsParamEditable(_VC2.DriveImage[0] + kOptions, c.rights);
    EXPECT_EQ(p->CheckBox_ZetTestDistanzaMis->Enabled(), box) << c.rights;
    EXPECT_EQ(p->BitBtn_reset->Enabled(), c.enabled) << c.rights;
    if (!c.enabled) { EXPECT_EQ(p->CheckBox_ZetTestDistanzaMis->Font->Color, kDevColourInactiveCaption) << c.rights; }
  }
  _VxCm.EditRightsWord = 0x09;
  main.PageState(0x09);
  EXPECT_TRUE(p->CheckBox_ZetTestDistanzaMis->Enabled());
  _VxCm.EditRightsWord = 0x07;
  main.PageState(0x07);
  // Greyed, a click changes nothing.
  link->Clear();
  UiTest::Click(p->CheckBox_ZetTestDistanzaMis);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(TraversePagesTest, TheOfflinePageNeitherWritesNorPollsAndShowsNoMeasuredDistance) {
  SetImg(1, kOptions, 0);
  main.PageCreate(1, host);
  auto* p = VC2Frame_Zettatura(1);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->Timer_com->Enabled);
  EXPECT_EQ(p->Panel_DistGiriMisMM_dat->Caption(), L"-----");
  UiTest::TypeText(Editor<int16_t>(p, 2)->Memo, L"12.5");
  EXPECT_EQ(Img(1, kMaxPos), 125);
  UiTest::Click(p->CheckBox_ZetTestDistanzaMis);
  EXPECT_EQ(Img(1, kOptions), 0x0020);
  UiTest::Click(p->BitBtn_reset);
  ExpectNoRequests(*link);
  EXPECT_EQ(Img(0, kMaxPos), 1000);
}

// ---------------------------------------------------------------- settings page

TEST_F(TraversePagesTest, SettingsEditTheRandomModulationAndPollTheirFourFields) {
  setting.PageCreate(0, host);
  auto* p = VC2Frame_Zet_Setting(0);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->Editors().size(), 4u);
  EXPECT_EQ(setting.Lists()[0]->Count(), 4);
  MemoUpDwx<uint16_t>* t1 = Editor<uint16_t>(p, 0);
  EXPECT_EQ(t1->Memo->Text(), L"1.0");
  const int before = boxes->Count();
  UiTest::TypeText(t1->Memo, L"0.0");  // minimum 1 in tenths
  EXPECT_EQ(boxes->Count(), before + 1);
  EXPECT_EQ(Img(0, kTimeT1), 10);
  Writes();
  link->Clear();
  UiTest::TypeText(t1->Memo, L"6000.0");
  EXPECT_EQ(Img(0, kTimeT1), 60000);
  const auto w = Writes();

  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, uint32_t{kTimeT1});
  link->SetDriveU16(6014, 77);
  Run(setting, 400);
  EXPECT_EQ(Img(0, 6014), 77);
}

// ---------------------------------------------------------------- homing page

TEST_F(TraversePagesTest, HomingIndexNineteenStoresSeventeenAndAStoredFifteenShowsNoSelectionAndStays) {
  SetLive(kMethod, 15);
  homing.PageCreate(0, host);
  auto* p = VC2Frame_Zet_HomePos(0);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->ComboBox_hp_modo->Items->Count, 36);
  EXPECT_EQ(p->ComboBox_hp_modo->ItemIndex, -1);
  Run(homing, 300);
  EXPECT_EQ(Img(0, kMethod), 15);
  EXPECT_EQ(p->ComboBox_hp_modo->ItemIndex, -1);
  EXPECT_TRUE(Writes().empty());

  struct Case {
    int item;
    int16_t method;
  };
  for (const Case c : {Case{19, 17}, Case{33, 33}, Case{0, -4}}) {
    link->Clear();
    UiTest::SelectComboItem(p->ComboBox_hp_modo, c.item);
    EXPECT_EQ(static_cast<int16_t>(Img(0, kMethod)), c.method) << c.item;
    const auto w = Writes();
    ASSERT_EQ(w.size(), 1u) << c.item;
    EXPECT_EQ(w[0].place, uint32_t{kMethod});
    EXPECT_EQ(static_cast<int16_t>(w[0].value & 0xFFFF), c.method);
  }
}

TEST_F(TraversePagesTest, HomingEditsTheTraverseOffsetAndShowsNoLimitSwitchDistance) {
  SetLive(kOffset, static_cast<uint16_t>(-250));
  homing.PageCreate(0, host);
  auto* p = VC2Frame_Zet_HomePos(0);
  ASSERT_EQ(p->Editors().size(), 6u);
  EXPECT_EQ(homing.Lists()[0]->Count(), 7);
  // The first editor is the traverse's 16-bit offset in tenths.
  MemoUpDwx<int16_t>* offset = Editor<int16_t>(p, 0);
  EXPECT_EQ(offset->Field, reinterpret_cast<int16_t*>(_VC2.DriveImage[0] + kOffset));
  EXPECT_EQ(offset->Memo->Text(), L"-25.0");
  EXPECT_FALSE(p->Panel_home_sensorfb_str->Visible());
  EXPECT_FALSE(p->Panel_hp_in_out_mode->Visible());
  EXPECT_FALSE(p->Panel_pos_mis_str->Visible());
  EXPECT_TRUE(p->LiveDisplays().empty());
  // A current of 0.9 is below the minimum of 10 tenths.
  const int before = boxes->Count();
  UiTest::TypeText(Editor<uint16_t>(p, 4)->Memo, L"0.9");
  EXPECT_EQ(boxes->Count(), before + 1);
  EXPECT_EQ(Img(0, kCurrentMax), 100);
  // The drive's offset comes in.
  link->SetDriveU16(kOffset, 300);
  Run(homing, 300);
  EXPECT_EQ(offset->Memo->Text(), L"30.0");

  // Offline: nothing written or polled.
  SetImg(1, kMethod, 0);
  homing.PageCreate(1, host);
  auto* off = VC2Frame_Zet_HomePos(1);
  EXPECT_FALSE(off->Timer_com->Enabled);
  link->Clear();
  UiTest::SelectComboItem(off->ComboBox_hp_modo, 19);
  EXPECT_EQ(Img(1, kMethod), 17);
  ExpectNoRequests(*link);
}

}  // namespace
