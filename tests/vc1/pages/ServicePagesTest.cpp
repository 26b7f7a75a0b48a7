// The service pages "Soglie Tensioni" and "Test I2t", and "Setup Avanzato":
// limits by model and voltage class, the class names, the braking group;
// the I2t test switch as a procedure; the advanced page's summary and its
// link follower.
#include "Vc1PageFixture.h"
#include "platform/ui/TimerWait.h"
#include "tests/support/PumpUntil.h"
#include "vc1/model/Vc1DriveSize.h"

using namespace vc1pagetest;

namespace {

// Byte offsets into the drive image. SetSize writes kOffSize as a single byte, while the threshold
// tests read their offsets back from the fake drive as 16-bit words.
enum : uint32_t { kOffSize = 2, kOffOverVoltage = 38, kOffUnderVoltage = 42, kOffClass = 64, kOffHighCurrent = 28 };

class ServicePages : public Vc1PageTest {
 protected:
  // Vc1I2tTestEnabled is a global that outlives the page, so a test that stopped with the switch
  // on would otherwise pass that state on to the next one.
  void SetUp() override {
    Vc1PageTest::SetUp();
    Vc1I2tTestEnabled = 0;
  }
  // Replaces the model bits and leaves the other options as they were. The argument is ORed in
  // unmasked, so it has to lie within OPT_MODEL_MASK.
  static void SetModel(uint8_t bits) {
    Settings.Vc1Options = static_cast<uint8_t>((Settings.Vc1Options & ~OPT_MODEL_MASK) | bits);
  }
  // Pumps first, because a queued request is not recorded until the fake takes it off the queue.
  // The result covers everything recorded so far, so the tests clear the record before the action
  // they count.
  std::vector<Vc1FakeRequest> Procs() {
    link->Pump();
    return link->Of(CMD_SET_PROC);
  }
};

// ---------------------------------------------------------------- thresholds

TEST_F(ServicePages, OverAndUnderVoltageRangesFollowModelAndClass) {
  // Caption and limits are separate expectations. Model 0x00 keeps 30 to 100 for every class
  // listed, even class 2, whose name is unknown. On model 0x08 an unknown class 2 shows question
  // marks but has the limits of the 460 V class.
  const struct {
    uint8_t model;
    uint16_t cls;
    const wchar_t* classText;
    bool braking;
    int overMin, overMax, underMax;
  } cases[] = {
      {0x00, 0, L"60 V ", false, 30, 100, 80},  {0x00, 1, L"60 V ", false, 30, 100, 80},
      {0x08, 0, L"230 V ", true, 15, 440, 280}, {0x08, 1, L"460 V ", true, 15, 960, 560},
      {0x08, 2, L"?????", true, 15, 960, 560},  {0x10, 3, L"?????", true, 15, 960, 560},
      {0x00, 2, L"?????", false, 30, 100, 80},
  };
  Vc1PageUnit& u = VC1Frm_soglie_tensione::Unit();
  for (const auto& c : cases) {
    SCOPED_TRACE("model " + std::to_string(c.model) + " class " + std::to_string(c.cls));
    SetModel(c.model);
    SetLive(kOffClass, c.cls);
    // 50 lies inside every range of the table, so it can serve as the valid starting value
    // whatever the model.
    SetLive(kOffOverVoltage, 50);
    u.PageCreate(0, host);
    TVC1Frame_soglie_tensione* p = VC1Frame_soglie_tensione();
    EXPECT_EQ(p->Panel_tensione_drive->Caption(), c.classText);
    EXPECT_EQ(p->GroupBox_soglie_tensioni_res_fren->Visible(), c.braking);
    const struct {
      MemoUpDwx<uint16_t>* memo;
      uint32_t off;
      int value;
      // Tells whether the typed value must be stored. Each limit is tried on the value itself and
      // one step beyond: with an upper limit of 100, 100 is stored and 101 leaves the old 50.
      bool accepted;
    } typed[] = {{p->MemoOverVoltage, kOffOverVoltage, c.overMax, true},
                 {p->MemoOverVoltage, kOffOverVoltage, c.overMax + 1, false},
                 {p->MemoOverVoltage, kOffOverVoltage, c.overMin, true},
                 {p->MemoOverVoltage, kOffOverVoltage, c.overMin - 1, false},
                 {p->MemoUnderVoltage, kOffUnderVoltage, c.underMax, true},
                 {p->MemoUnderVoltage, kOffUnderVoltage, c.underMax + 1, false}};
    for (const auto& t : typed) {
      // Every attempt starts again from 50 and reloads the page, so a refused value shows as 50
      // and not as what the attempt before it stored.
      SetLive(t.off, 50);
      u.PageLoad(0);
      boxes->Clear();
      UiTest::TypeText(t.memo->Memo, std::to_wstring(t.value));
      EXPECT_EQ(Img(0, t.off), t.accepted ? t.value : 50) << t.value;
      // The image changes as soon as the text is typed. The fake drive's memory follows when the
      // queued write is pumped, hence the second check after this call.
      link->Pump();
      EXPECT_EQ(link->DriveU16(t.off), t.accepted ? t.value : 50) << t.value;
    }
    // The page is taken down so that the next case builds it anew under its own model and class.
    u.PageDestroy(0);
  }
}

TEST_F(ServicePages, ThresholdTextsAndTheBrakingEditorsPlainCaptions) {
  SetModel(0x08);
  VC1Frm_soglie_tensione::PageCreate(0, host);
  TVC1Frame_soglie_tensione* p = VC1Frame_soglie_tensione();
  EXPECT_EQ(p->GroupBox_soglie_tensioni_DCBUS->Caption(), L"DCBUS Voltage Threshold");
  EXPECT_EQ(p->GroupBox_soglie_tensioni_res_fren->Caption(), L"Threshold voltages braking resistor");
  EXPECT_EQ(p->FlowPanel_tens_max->Caption(), L"Max braking voltage");
  EXPECT_EQ(p->FlowPanel_ist_tens_max->Caption(), L"Braking voltage hysteresis");
  EXPECT_NE(p->FlowPanel_tens_max_over_voltage->Caption().find(L"[V]"), std::wstring::npos);
  EXPECT_TRUE(VC1Frm_soglie_tensione::Unit().Lists().empty()) << "read with the whole image, not polled";
}

// ---------------------------------------------------------------- I2t test

TEST_F(ServicePages, TheI2tSwitchClickedQueuesProcedureTwoAndALoadQueuesNothing) {
  // The editor shows two decimals: the raw 1234 has to appear as 12.34.
  SetLive(kOffHighCurrent, 1234);
  VC1Frm_test_I2t::PageCreate(0, host);
  TVC1Frame_test_I2t* p = VC1Frame_test_I2t();
  EXPECT_EQ(p->MemoHighCurrent->Memo->Text(), L"12.34");
  EXPECT_FALSE(p->CheckBox_test_I2t->Checked());
  // Drops whatever creating the page has sent, so that the single request expected below can come
  // from nothing but the click.
  link->Clear();
  UiTest::Click(p->CheckBox_test_I2t);
  auto procs = Procs();
  ASSERT_EQ(procs.size(), 1u);
  // These bytes are the whole frame, with the command in byte 1 and the payload from byte 2 on:
  // here the procedure number, then the new state of the switch.
  EXPECT_EQ(procs[0].bytes.at(2), 2);
  EXPECT_EQ(procs[0].bytes.at(3), 1);
  EXPECT_EQ(Vc1I2tTestEnabled, 1);
  EXPECT_EQ(p->Panel_test_I2t_on_off->Caption(), L"On");

  // A load that sets the switch from the flag sends nothing.
  link->Clear();
  // Destroying the page leaves the flag at 1, so the new page has to tick its box from the flag.
  // That change of the box must not count as a click.
  VC1Frm_test_I2t::PageDestroy(0);
  VC1Frm_test_I2t::PageCreate(0, host);
  EXPECT_TRUE(VC1Frame_test_I2t()->CheckBox_test_I2t->Checked());
  EXPECT_TRUE(Procs().empty());

  // The record is still empty after the check above, so the one request found now is the switching
  // off, with 0 as its state byte.
  UiTest::Click(VC1Frame_test_I2t()->CheckBox_test_I2t);
  procs = Procs();
  ASSERT_EQ(procs.size(), 1u);
  EXPECT_EQ(procs[0].bytes.at(3), 0);
  EXPECT_EQ(Vc1I2tTestEnabled, 0);
}

TEST_F(ServicePages, TheI2tSwitchFollowsTheRightsAndIsAbsentOffline) {
  VC1Frm_test_I2t::PageCreate(0, host);
  TVC1Frame_test_I2t* p = VC1Frame_test_I2t();
  EXPECT_TRUE(p->CheckBox_test_I2t->Enabled());
  // Bit 0 stands for a usable link and bit 1 for power on. The box has to be disabled both with
  // power on and with no rights left. PageState hands the changed word to the page.
  _VC1.EditRightsWord = 0x03;  // power on
  VC1Frm_test_I2t::PageState(_VC1.EditRightsWord);
  EXPECT_FALSE(p->CheckBox_test_I2t->Enabled());
  _VC1.EditRightsWord = 0;  // link lost
  VC1Frm_test_I2t::PageState(_VC1.EditRightsWord);
  EXPECT_FALSE(p->CheckBox_test_I2t->Enabled());
  _VxCm.CurrentViewIndex = 1;
  VC1Frm_test_I2t::PageCreate(1, host);
  EXPECT_FALSE(VC1Frame_test_I2t(1)->Panel_test_I2t->Visible());
  // The view index is a global, so it goes back to the online view before the test ends.
  _VxCm.CurrentViewIndex = 0;
}

// ---------------------------------------------------------------- advanced set-up

class AdvancedPage : public ServicePages {
 protected:
  void SetUp() override {
    ServicePages::SetUp();
    // The tables have to be built before one of them can be put in force. The size names expected
    // below depend on it.
    Vc1BuildDriveSizeTables();
    Vc1PutDriveSizeTableInForce(Vc1DriveSizeTableFirst);
    // The major number sits in the high byte and the minor in the low one: 3 * 256 + 5 is 0x0305,
    // shown as 3.05 with a two-digit minor.
    _VC1.Link.FirmwareVersion.store(3 * 256 + 5);
    _VC1.Link.LinkFlags[0].fetch_or(VC1_LF0_LINKED | VC1_LF0_COMPATIBLE);
  }
  static void SetSize(uint8_t code) { _VC1.DriveImage[0][kOffSize] = code; }
  // Calls the tick handler directly, so a test decides when the page looks at the link and need
  // not wait for the interval.
  void Timer() { VC1Frame_setup_avanzato()->Timer_monitor_serialeTimer(nullptr); }
  // The page of a linked size-3 drive of class 1.
  TVC1Frame_setup_avanzato* OpenLinked() {
    // Model, size and class go into place before PageCreate, as the tests expect them on the page
    // without a further load.
    SetModel(0x08);
    SetSize(3);
    SetImg(0, kOffClass, 1);
    VC1Frm_setup_avanzato::PageCreate(0, host);
    return VC1Frame_setup_avanzato();
  }
};

TEST_F(AdvancedPage, ShowsSizeClassAndVersion) {
  // Current and voltage names fail independently. Size 6 has no name and gives hyphens while class
  // 1 still reads 460 V; size 7 with class 2 has neither name.
  const struct {
    uint8_t model;
    uint8_t size;
    uint16_t cls;
    const wchar_t* name;
    const wchar_t* voltage;
  } cases[] = {
      {0x08, 3, 1, L"10,0-20,0 ", L"460 V "}, {0x08, 0, 0, L"2,5-5,0 ", L"230 V "},
      {0x00, 1, 1, L"5,0-10,0 ", L"60 V "},   {0x08, 7, 2, L"-----", L"?????"},
      {0x08, 6, 1, L"-----", L"460 V "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size));
    SetModel(c.model);
    SetSize(c.size);
    SetImg(0, kOffClass, c.cls);
    VC1Frm_setup_avanzato::PageCreate(0, host);
    TVC1Frame_setup_avanzato* p = VC1Frame_setup_avanzato();
    EXPECT_EQ(p->Panel_nome_taglia_corrente->Caption(), c.name);
    EXPECT_EQ(p->Panel_nome_taglia_tensione->Caption(), c.voltage);
    EXPECT_EQ(p->Panel_VerSF->Caption(), L"Version 3.05");
    EXPECT_EQ(p->Panel_taglia_drive->Caption(), L"Drive Size");
    EXPECT_TRUE(p->Timer_monitor_seriale->Enabled());
    EXPECT_EQ(p->Timer_monitor_seriale->Interval(), 300u);
    VC1Frm_setup_avanzato::PageDestroy(0);
  }
}

// The look at the link lets an idle tick wait for another wake-up of the
// thread; a lost link is still shown by a tick that waited.
TEST_F(AdvancedPage, TheLinkLookWaitsForOtherWakeUpsAndStillShowsALostLink) {
  TVC1Frame_setup_avanzato* p = OpenLinked();
  TTimer* t = p->Timer_monitor_seriale;
  t->OnTimer(t);
  EXPECT_TRUE(TimerWaits(t)) << "an idle tick wakes the thread for the next";
  // Clears the linked bit alone. The operator ~ promotes to int, so the cast brings the mask back
  // to one byte.
  _VC1.Link.LinkFlags[0].fetch_and(static_cast<uint8_t>(~VC1_LF0_LINKED));
  // No handler is called by hand here: the waiting timer itself has to come round and put up the
  // hyphens.
  EXPECT_TRUE(PumpUntil([&] { return p->Panel_VerSF->Caption() == L"-----"; }));
  EXPECT_TRUE(TimerWaits(t));
  VC1Frm_setup_avanzato::PageDestroy(0);
}

TEST_F(AdvancedPage, DashesOnceTheLinkIsLostAndTheValuesOnceItIsBack) {
  TVC1Frame_setup_avanzato* p = OpenLinked();
  _VC1.Link.LinkFlags[0].fetch_and(static_cast<uint8_t>(~VC1_LF0_LINKED));
  Timer();
  EXPECT_EQ(p->Panel_nome_taglia_corrente->Caption(), L"-----");
  EXPECT_EQ(p->Panel_nome_taglia_tensione->Caption(), L"-----");
  EXPECT_EQ(p->Panel_VerSF->Caption(), L"-----");
  // Back: the values once, then left alone while the link stays up.
  SetSize(4);
  // The size was changed to 4 while the link was down, so the new range shows that the values are
  // read again and not restored from before the loss.
  _VC1.Link.LinkFlags[0].fetch_or(VC1_LF0_LINKED);
  Timer();
  EXPECT_EQ(p->Panel_nome_taglia_corrente->Caption(), L"13,0-26,0 ");
  EXPECT_EQ(p->Panel_VerSF->Caption(), L"Version 3.05");
  // A marker text: a tick that rewrote the values while the link stays up would replace it.
  p->Panel_nome_taglia_corrente->Caption = L"x";
  Timer();
  EXPECT_EQ(p->Panel_nome_taglia_corrente->Caption(), L"x");
  // The offline view keeps the version of the drive connected last.
  _VC1.Link.LinkFlags[0].fetch_and(static_cast<uint8_t>(~VC1_LF0_LINKED));
  _VxCm.CurrentViewIndex = 1;
  VC1Frm_setup_avanzato::PageCreate(1, host);
  EXPECT_EQ(VC1Frame_setup_avanzato(1)->Panel_VerSF->Caption(), L"Version 3.05");
  _VxCm.CurrentViewIndex = 0;
}

}  // namespace
