// "Profile Velocity" and "Modo Velocità" under CANopen on the recording
// fake: the shown tab chooses the polled list, the velocity-error enable
// replaces bit 0 of 204Ch only and a refresh that changes the word queues
// nothing, the dimension factors refuse 0, the limits of the target
// velocities, the offline instance showing the live values of its load.
#include "Vc1PageFixture.h"

using namespace vc1pagetest;

namespace {

// Fixture that gives every test control type 2 and helpers that reach the drive image directly.
// The Set helpers bypass the link, so seeding a value leaves no request in the fake's log.
class VelocityPages : public Vc1PageTest {
 protected:
  void SetUp() override {
    Vc1PageTest::SetUp();
    SetControlType(2);
  }
  // Seeds a 32-bit value in one view under ImageLock. The tests call it before they create the
  // page that is to show the value.
  static void Set32(int view, uint32_t off, uint32_t v) {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    Vc1PutImageU32(_VC1.DriveImage[view], off, v);
  }
  static void Set16(int view, uint32_t off, uint16_t v) {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    SetImg(view, off, v);
  }
  // Returns the raw unsigned value, so callers cast to int32_t where the sign matters. Unlike the
  // setters it takes no lock.
  static uint32_t Img32(int view, uint32_t off) { return Vc1ImageU32(_VC1.DriveImage[view], off); }
  using Keys = std::vector<std::pair<uint16_t, uint8_t>>;
  // The keys of the read list the page sends next.
  Keys NextPoll(Vc1PageUnit& unit) {
    // Clearing first drops the lists of the tab shown before. The last list of the run counts, and
    // no list at all gives empty Keys, which fails the comparison instead of calling back() on an
    // empty vector.
    link->Clear();
    Run(unit, 150);
    const std::vector<Vc1FakeRequest> lists = link->ReadLists();
    return lists.empty() ? Keys{} : lists.back().keys;
  }
};

TEST_F(VelocityPages, TheShownTabChoosesTheListAndTheActualVelocityIsInEvery) {
  auto& unit = VC1Frm_CanDS402_Profile_Vel::Unit();
  link->LoadDriveFromImage0();
  unit.PageCreate(0, host);
  TVC1Frame_CanDS402_Profile_Vel* page = VC1Frame_CanDS402_Profile_Vel(0);
  ASSERT_NE(page, nullptr);
  // The comparison is exact in content and order: the tab's own objects come first and 606Ch, the
  // actual velocity, closes the list of each of the three tabs.
  EXPECT_EQ(NextPoll(unit), (Keys{{0x60FF, 0}, {0x6083, 0}, {0x6084, 0}, {0x606C, 0}}));
  UiTest::SelectTab(page->PageControl_prf_vel_control, 1);
  EXPECT_EQ(NextPoll(unit), (Keys{{0x606D, 0},
                                  {0x606E, 0},
                                  {0x606F, 0},
                                  {0x6070, 0},
                                  {0x204C, 0},
                                  {0x2050, 0},
                                  {0x2051, 0},
                                  {0x606C, 0}}));
  UiTest::SelectTab(page->PageControl_prf_vel_control, 2);
  EXPECT_EQ(NextPoll(unit), (Keys{{0x6069, 0}, {0x606B, 0}, {0x606C, 0}}));
  // The measured velocity shows whatever tab is shown.
  link->SetDriveU32(2084, static_cast<uint32_t>(-1500));
  // Tab 2 is still shown here, so the value can only arrive through the 606Ch entry at the end of
  // its list. -1500 travels as FFFFFA24h and must come back signed.
  Run(unit, 300);
  EXPECT_EQ(page->Panel_vel_velocity_actual_value_dat->Caption(), L"-1500");

  auto& mode = VC1Frm_CanDS402_Velocity_Mode::Unit();
  // Both pages use index 0 and the same host, so the first is destroyed before the second is
  // created.
  unit.PageDestroy(0);
  mode.PageCreate(0, host);
  TVC1Frame_CanDS402_Velocity_Mode* vm = VC1Frame_CanDS402_Velocity_Mode(0);
  ASSERT_NE(vm, nullptr);
  // This mode ends both of its lists with two objects, 6043h and 6044h. Factors and ramps are
  // polled per subindex, hence the pairs with 1 and 2.
  EXPECT_EQ(NextPoll(mode), (Keys{{0x6042, 0}, {0x6048, 1}, {0x6048, 2}, {0x6049, 1}, {0x6049, 2}, {0x6043, 0},
                                  {0x6044, 0}}));
  UiTest::SelectTab(vm->PageControl_prf_vel_control, 1);
  EXPECT_EQ(NextPoll(mode), (Keys{{0x6046, 1}, {0x6046, 2}, {0x604C, 1}, {0x604C, 2}, {0x6043, 0}, {0x6044, 0}}));
}

TEST_F(VelocityPages, TheVelocityErrorEnableChangesOnlyBit0AndARefreshOfTheWordQueuesNothing) {
  auto& unit = VC1Frm_CanDS402_Profile_Vel::Unit();
  // Bit 0 is clear and bits 4 to 7 are set, so a click that wrote a bare 1 would show up as 0001h
  // instead of 00F1h.
  Set16(0, 2314, 0x00F0);
  link->LoadDriveFromImage0();
  _VC1.EditRightsWord = 0x09;
  unit.PageCreate(0, host);
  TVC1Frame_CanDS402_Profile_Vel* page = VC1Frame_CanDS402_Profile_Vel(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Panel_varflg->Caption(), L"00F0h");
  UiTest::SelectTab(page->PageControl_prf_vel_control, 1);
  UiTest::Click(page->CheckBox_enable_error_vel);
  EXPECT_EQ(Img(0, 2314), 0x00F1);
  // One click makes one write, and it carries the whole word, not the single bit.
  std::vector<Vc1FakeRequest> writes = Writes();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].index, 0x204C);
  EXPECT_EQ(writes[0].value, 0x00F1u);
  EXPECT_EQ(page->Panel_varflg->Caption(), L"00F1h");
  EXPECT_EQ(page->Panel_enable_error_vel_on_off->Caption(), L"On");

  // The drive changes the word: the page takes it whole and sends nothing.
  _VC1.EditRightsWord = 0x01;
  // What the click started runs its course before the log is cleared, so a write found below can
  // only come from the refresh.
  Run(unit, 300);
  link->Clear();
  // 0002h has bit 0 clear while the box is still checked. The refresh must therefore uncheck the
  // box, which is the moment a change handler could mistake it for a user's click.
  link->SetDriveU16(2314, 0x0002);
  Run(unit, 300);
  EXPECT_EQ(Img(0, 2314), 0x0002);
  EXPECT_FALSE(page->CheckBox_enable_error_vel->Checked());
  EXPECT_EQ(page->Panel_varflg->Caption(), L"0002h");
  EXPECT_TRUE(link->Writes().empty());
  // Checked as well as the sent writes, since a request could be queued without having gone out
  // yet.
  EXPECT_EQ(link->QueuedCount(), 0);
}

TEST_F(VelocityPages, DimensionFactorsRefuseZeroAndTheTargetVelocitiesKeepTheirRanges) {
  _VC1.EditRightsWord = 0x09;
  // Two different values other than zero, so a refused entry is visible as an unchanged factor.
  Set32(0, 2240, 3);
  Set32(0, 2244, 7);
  auto& mode = VC1Frm_CanDS402_Velocity_Mode::Unit();
  TVC1Frame_CanDS402_Velocity_Mode* vm = CreatePage(mode, &VC1Frame_CanDS402_Velocity_Mode);
  ASSERT_NE(vm, nullptr);
  UiTest::SelectTab(vm->PageControl_prf_vel_control, 1);
  for (MemoUpDwx<int32_t>* m : {vm->MemoFactorNumerator, vm->MemoFactorDenominator}) {
    const uint32_t off = m == vm->MemoFactorNumerator ? 2240 : 2244;
    const uint32_t before = Img32(0, off);
    // Cleared for each field, so that the single message box and the writes counted below belong
    // to this factor alone.
    link->Clear();
    boxes->Clear();
    UiTest::TypeText(m->Memo, L"0");
    EXPECT_EQ(Img32(0, off), before) << off;
    EXPECT_EQ(boxes->Count(), 1) << off;
    for (const Vc1FakeRequest& w : Writes()) EXPECT_NE(w.value, 0u) << off;
    // A negative factor is a factor.
    UiTest::TypeText(m->Memo, L"5-");  // the minus key turns the sign
    // The entry ends at -5, and only the last write is compared, so earlier writes while typing do
    // not matter.
    EXPECT_EQ(static_cast<int32_t>(Img32(0, off)), -5) << off;
    const std::vector<Vc1FakeRequest> writes = Writes();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back().index, 0x604C);
    EXPECT_EQ(writes.back().value, static_cast<uint32_t>(-5));
  }
  // The velocity-mode target is a 16-bit value.
  UiTest::SelectTab(vm->PageControl_prf_vel_control, 0);
  // -32768 is the lowest 16-bit value and is still accepted.
  UiTest::TypeText(vm->MemoTargetVelocity->Memo, L"32768-");
  EXPECT_EQ(static_cast<int16_t>(Img(0, 2004)), -32768);
  UiTest::TypeText(vm->MemoTargetVelocity->Memo, L"32768");
  EXPECT_EQ(static_cast<int16_t>(Img(0, 2004)), -32768);

  // The profile target velocity stops short of the most negative 32-bit value.
  mode.PageDestroy(0);
  // Seeded between the two pages, so the new page starts from 10 and a refused entry leaves 10 in
  // the image.
  Set32(0, 2236, 10);
  auto& prof = VC1Frm_CanDS402_Profile_Vel::Unit();
  TVC1Frame_CanDS402_Profile_Vel* pv = CreatePage(prof, &VC1Frame_CanDS402_Profile_Vel);
  ASSERT_NE(pv, nullptr);
  UiTest::TypeText(pv->MemoTargetVelocity->Memo, L"2147483648-");
  EXPECT_EQ(static_cast<int32_t>(Img32(0, 2236)), 10);
  // One above the refused value: -2147483647 is the lowest target the field takes.
  UiTest::TypeText(pv->MemoTargetVelocity->Memo, L"2147483647-");
  EXPECT_EQ(static_cast<int32_t>(Img32(0, 2236)), -2147483647);
}

TEST_F(VelocityPages, TheOfflineDataTabShowsTheLiveValuesOfItsLoadAndSendsNothing) {
  // The three velocities are seeded in view 0 only, while the page is created for view 1. The
  // captions can match only if the page takes them from the live view.
  Set32(0, 2076, 1200);
  Set32(0, 2080, static_cast<uint32_t>(-40));
  Set32(0, 2084, 1190);
  Set16(1, 2314, 0);
  _VxCm.CurrentViewIndex = 1;
  auto& unit = VC1Frm_CanDS402_Profile_Vel::Unit();
  TVC1Frame_CanDS402_Profile_Vel* page = CreatePage(unit, &VC1Frame_CanDS402_Profile_Vel, 1);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Panel_vel_velocity_sensor_actual_value_dat->Caption(), L"1200");
  EXPECT_EQ(page->Panel_vel_velocity_demand_value_dat->Caption(), L"-40");
  EXPECT_EQ(page->Panel_vel_velocity_actual_value_dat->Caption(), L"1190");
  EXPECT_FALSE(page->Timer_com->Enabled());
  UiTest::SelectTab(page->PageControl_prf_vel_control, 1);
  // Set by hand so that the click reaches the box whatever state the page left it in.
  page->CheckBox_enable_error_vel->Enabled = true;
  UiTest::Click(page->CheckBox_enable_error_vel);
  EXPECT_EQ(Img(1, 2314), 1);
  // Pumping gives a request queued by the click the chance to go out, so the empty log also covers
  // late sends.
  link->Pump();
  EXPECT_TRUE(link->Requests().empty());
}

}  // namespace
