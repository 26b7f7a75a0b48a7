// The observer, modulo, braking resistor and I2t test pages: enable bits
// inside shared flag words, values stored in tenths, the modulo profile
// type and its poll mode fixed at load, the resistor page's list resolved
// once per creation, and the I2t switch as a host flag sent as a procedure.
#include "UnitsFixture.h"
#include "WriteChecks.h"
#include "commissioning/DriveProcedure.h"
#include "vc2/pages/motor/Vc2frm_ObserverPos.h"
#include "vc2/pages/motor/Vc2frm_resistenza_fren.h"
#include "vc2/pages/position/Vc2frm_pos_modulo.h"
#include "vc2/pages/service/Vc2frm_test_I2t.h"

using namespace pagetest;

namespace {

// Image offsets as the drive's documentation gives them.
enum : uint32_t {
  kDriveFlag2 = 1504,
  kObsGain = 1506,
  kObsBandwidth = 1508,
  kPositionFlag2 = 1782,
  kModuloMin = 7216,
  kModuloType = 7224,
  kResistance = 1292,
  kNominalPower = 1294,
  kOverloadTime = 1296,
  kHighCurrent = 28,
};

// Holds the four page units for the length of a test and seeds the fields the tests assert on, so
// a field that has to stay untouched can be checked by its number.
class SetupPagesTest : public UnitsPageTest {
 protected:
  PageUnit& obs = Vc2frm_ObserverPos::Unit();
  PageUnit& modulo = Vc2frm_pos_modulo::Unit();
  PageUnit& res = Vc2frm_resistenza_fren::Unit();
  PageUnit& i2t = Vc2frm_test_I2t::Unit();
  std::vector<PageUnit*> Units() const override { return {&obs, &modulo, &res, &i2t}; }

  void SetUp() override {
    UnitsPageTest::SetUp();
    SetLive(kDriveFlag2, 0);
    SetLive(kObsGain, 10);
    SetLive(kObsBandwidth, 1000);
    SetLive(kPositionFlag2, 0);
    SetLive(kModuloType, 0);
    SetLive(kNominalPower, 100);
    SetLive(kHighCurrent, 1000);
    // This switch lives in the host's global state and not in a drive image, so it outlasts a page
    // and a test. The link-down test ends with it at 1; clearing it here and in TearDown keeps
    // that from leaking into the next test.
    _VC2.I2tTestEnable = 0;
  }
  void TearDown() override {
    _VC2.I2tTestEnable = 0;
    UnitsPageTest::TearDown();
  }
  // Filters the link's request log without pumping it, so callers run Pump first. The log is not
  // cleared between two clicks, which is why the second procedure is found at index 1.
  std::vector<FakeRequest> Procs() {
    std::vector<FakeRequest> out;
    for (const FakeRequest& r : link->Requests())
      if (r.command == CMD_SET_PROC) out.push_back(r);
    return out;
  }
};

// ---------------------------------------------------------------- observer

TEST_F(SetupPagesTest, EnablingTheObserverSetsBitZeroOfItsFlagWord) {
  // Bit 4 is set beforehand as a neighbour that must survive: 0x0010 with bit 0 added is 0x0011. A
  // click handler that stored a plain 1 would fail here.
  SetLive(kDriveFlag2, 0x0010);
  obs.PageCreate(0, host);
  auto* p = VC2Frame_ObserverPos(0);
  EXPECT_EQ(p->Panel_par_cm_var_flg_dat->Caption, L"0010h");
  UiTest::Click(p->CheckBox_enable_ObserverPos);
  EXPECT_EQ(Img(0, kDriveFlag2), 0x0011);
  EXPECT_EQ(p->Panel_par_cm_var_flg_dat->Caption, L"0011h");
  EXPECT_EQ(p->GroupBox_ObserverPos->Caption, L"Position observer");
  ExpectOneWrite(Writes(), uint32_t{kDriveFlag2}, 0x0011u);
}

TEST_F(SetupPagesTest, TheBandwidthIsStoredInTenthsOfAHertz) {
  obs.PageCreate(0, host);
  UiTest::TypeText(Editor<uint16_t>(VC2Frame_ObserverPos(0), 1)->Memo, L"250.5");
  // The typed value times ten: 250.5 becomes 2505, and the seeded 1000 stands for 100.0.
  EXPECT_EQ(Img(0, kObsBandwidth), 2505);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].value, 2505u);
}

TEST_F(SetupPagesTest, TheObserverBitFromTheDriveIsShownAndTheOfflineViewSendsNothing) {
  obs.PageCreate(0, host);
  Run(obs, 100);
  link->Clear();
  // Bit 8 of the word the drive reports does not reach the image: 0x0101 ends up as 0x0001 there
  // and in the caption, while bit 0 ticks the box.
  link->SetDriveU16(kDriveFlag2, 0x0101);
  Run(obs, 200);
  EXPECT_EQ(Img(0, kDriveFlag2), 0x0001);
  EXPECT_TRUE(VC2Frame_ObserverPos(0)->CheckBox_enable_ObserverPos->Checked);
  EXPECT_EQ(VC2Frame_ObserverPos(0)->Panel_par_cm_var_flg_dat->Caption, L"0001h");
  EXPECT_TRUE(Writes().empty());
  SetImg(1, kDriveFlag2, 0x0010);
  // Page 0 stays open beside page 1, so the click below also shows that the two views do not share
  // an image: image 1 goes from 0x0010 to 0x0011 and image 0 keeps 0x0001.
  obs.PageCreate(1, host);
  UiTest::Click(VC2Frame_ObserverPos(1)->CheckBox_enable_ObserverPos);
  EXPECT_EQ(Img(1, kDriveFlag2), 0x0011);
  EXPECT_EQ(Img(0, kDriveFlag2), 0x0001);
  EXPECT_TRUE(Writes().empty());
}

// ---------------------------------------------------------------- modulo

TEST_F(SetupPagesTest, ShortestDistanceWritesThreeAndTheEnableBitFourKeepsTheOthers) {
  // Bits 0 and 1 are neighbours of the enable bit and must survive. Enabling adds bit 4, so 0x0003
  // becomes 0x0013, while the combo's item index 3 is stored as it is.
  SetLive(kPositionFlag2, 0x0003);
  modulo.PageCreate(0, host);
  auto* p = VC2Frame_pos_modulo(0);
  ASSERT_EQ(p->ComboBox_ModuloType->Items->Count, 4);
  EXPECT_EQ(p->ComboBox_ModuloType->Items->Strings[3], L"[3] Shortest distance");
  UiTest::SelectComboItem(p->ComboBox_ModuloType, 3);
  EXPECT_EQ(Img(0, kModuloType), 3);
  UiTest::Click(p->CheckBox_enable_modulo);
  EXPECT_EQ(Img(0, kPositionFlag2), 0x0013);
  EXPECT_EQ(p->Panel_flg_enable_modulo->Caption, L"0013h");
  ExpectWrites(Writes(), {{kModuloType, 3u}, {kPositionFlag2, 0x0013u}});
}

TEST_F(SetupPagesTest, AProfileTypeChangedOnTheDriveShowsWithoutAWriteBack) {
  modulo.PageCreate(0, host);
  Run(modulo, 100);
  link->Clear();
  link->SetDriveU16(kModuloType, 2);
  link->SetDriveU32(kModuloMin, static_cast<uint32_t>(-500));
  Run(modulo, 200);
  EXPECT_EQ(VC2Frame_pos_modulo(0)->ComboBox_ModuloType->ItemIndex, 2);
  EXPECT_EQ(Img(0, kModuloType), 2);
  int32_t min;
  // The image is a plain byte array, so the signed value is copied out with memcpy instead of read
  // through a cast pointer; -500 travelled as the unsigned word 0xFFFFFE0C.
  std::memcpy(&min, _VC2.DriveImage[0] + kModuloMin, 4);
  EXPECT_EQ(min, -500);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(SetupPagesTest, TheModuloTypeInTheOfflineViewChangesImageOneOnly) {
  SetImg(1, kModuloType, 0);
  modulo.PageCreate(1, host);
  UiTest::SelectComboItem(VC2Frame_pos_modulo(1)->ComboBox_ModuloType, 3);
  EXPECT_EQ(Img(1, kModuloType), 3);
  EXPECT_EQ(Img(0, kModuloType), 0);
  EXPECT_TRUE(Writes().empty());
}

// ---------------------------------------------------------------- braking resistor

TEST_F(SetupPagesTest, TheResistorListIsResolvedOncePerCreation) {
  res.PageCreate(0, host);
  PageWatchList& list = *res.Lists()[0];
  EXPECT_TRUE(list.ResolvedFor(1));
  // The list was resolved for source 1 at creation. Changing the source and reloading must leave
  // it so; it takes destroying and creating the page for it to follow to 2.
  SetControlSource(2);
  res.PageLoad(0);  // a full read reloads the page: the list stays
  EXPECT_TRUE(list.ResolvedFor(1));
  res.PageDestroy(0);
  res.PageCreate(0, host);
  EXPECT_TRUE(list.ResolvedFor(2));
}

TEST_F(SetupPagesTest, TheResistorEditorsRefuseAPowerBelowThirtyWatts) {
  res.PageCreate(0, host);
  auto* p = VC2Frame_resistenza_fren(0);
  EXPECT_EQ(p->GroupBox_resistenza_fren->Caption, L"Braking resistor");
  // 20 is under the limit, so the image keeps 100 and a message box appears. The refusal may still
  // send the old value again, hence the loop over the writes below instead of a check for none.
  UiTest::TypeText(Editor<uint16_t>(p, 1)->Memo, L"20");
  EXPECT_EQ(Img(0, kNominalPower), 100);
  EXPECT_GE(boxes->Count(), 1);
  for (const FakeRequest& w : Writes()) EXPECT_EQ(w.value, 100u);  // the drive never gets 20
  link->Clear();
  res.PageCreate(1, host);
  EXPECT_FALSE(VC2Frame_resistenza_fren(1)->Timer_com->Enabled);
  UiTest::TypeText(Editor<uint16_t>(VC2Frame_resistenza_fren(1), 1)->Memo, L"250");
  EXPECT_EQ(Img(1, kNominalPower), 250);
  EXPECT_EQ(Img(0, kNominalPower), 100);
  EXPECT_TRUE(Writes().empty());
}

// ---------------------------------------------------------------- I2t test

TEST_F(SetupPagesTest, TheI2tSwitchSetsTheHostFlagAndSendsTheProcedure) {
  _VxCm.EditRightsWord = 0x01;
  i2t.PageCreate(0, host);
  auto* p = VC2Frame_test_I2t(0);
  EXPECT_FALSE(p->Timer_com->Enabled);
  EXPECT_TRUE(p->CheckBox_test_I2t->Enabled);
  UiTest::Click(p->CheckBox_test_I2t);
  EXPECT_EQ(_VC2.I2tTestEnable, 1);
  EXPECT_EQ(p->Panel_test_I2t_on_off->Caption, L"On");
  link->Pump();
  auto procs = Procs();
  ASSERT_EQ(procs.size(), 1u);
  // Guards the byte accesses that follow: the procedure number is in byte 2 and its argument in
  // bytes 3 and 4, low byte first, so 1 arrives as 01 00.
  ASSERT_GE(procs[0].bytes.size(), 5u);
  EXPECT_EQ(procs[0].bytes[2], PROC_I2T_TEST);
  EXPECT_EQ(procs[0].bytes[3] | procs[0].bytes[4] << 8, 1);
  // Leaving and coming back shows the flag.
  i2t.PageDestroy(0);
  // Creation has to take the tick from the host flag, as the page object that was clicked is gone.
  // For the same reason the frame is looked up again and p is not reused.
  i2t.PageCreate(0, host);
  EXPECT_TRUE(VC2Frame_test_I2t(0)->CheckBox_test_I2t->Checked);
  UiTest::Click(VC2Frame_test_I2t(0)->CheckBox_test_I2t);
  EXPECT_EQ(_VC2.I2tTestEnable, 0);
  link->Pump();
  procs = Procs();
  ASSERT_EQ(procs.size(), 2u);
  EXPECT_EQ(procs[1].bytes[3] | procs[1].bytes[4] << 8, 0);
  // Nothing polled, ever.
  EXPECT_TRUE(link->ReadLists().empty());
}

TEST_F(SetupPagesTest, TheI2tSwitchWithTheLinkDownKeepsTheFlagAndSendsNothing) {
  _VxCm.EditRightsWord = 0x01;
  link->SetLinkUp(false);
  i2t.PageCreate(0, host);
  UiTest::Click(VC2Frame_test_I2t(0)->CheckBox_test_I2t);
  EXPECT_EQ(_VC2.I2tTestEnable, 1);
  ExpectNoRequests(*link);
}

TEST_F(SetupPagesTest, TheI2tSwitchNeedsRightsWithoutPowerAndIsHiddenOffline) {
  _VxCm.EditRightsWord = 0x03;  // the power stage is on
  i2t.PageCreate(0, host);
  EXPECT_FALSE(VC2Frame_test_I2t(0)->CheckBox_test_I2t->Enabled);
  i2t.PageCreate(1, host);
  EXPECT_FALSE(VC2Frame_test_I2t(1)->Panel_test_I2t->Visible);
  // Two decimals here: 12.34 is stored as 1234 and the seeded 1000 stands for 10.00. The later
  // 600.01 is refused, so the image still holds 1234.
  UiTest::TypeText(Editor<uint16_t>(VC2Frame_test_I2t(1), 0)->Memo, L"12.34");
  EXPECT_EQ(Img(1, kHighCurrent), 1234);
  UiTest::TypeText(Editor<uint16_t>(VC2Frame_test_I2t(1), 0)->Memo, L"600.01");
  EXPECT_EQ(Img(1, kHighCurrent), 1234);
  EXPECT_EQ(Img(0, kHighCurrent), 1000);
  EXPECT_TRUE(Writes().empty());
}

}  // namespace
