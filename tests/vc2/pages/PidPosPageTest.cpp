// The position loop page: the sensor list per model and its refusal, the
// bit fields, the 64-bit application offset with Home and Reset (kept
// apart from the motor feedback page's offset), the polled lists with the
// Profinet alternation, the live displays and the sensor status texts.
#include <cstring>

#include "PageFixture.h"
#include "WriteChecks.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/Vc2Commissioning.h"
#include "vc2/pages/motor/Vc2frm_mot_feedback.h"
#include "vc2/pages/regulators/Vc2frm_pid_pos.h"

using namespace pagetest;

namespace {

// Image offsets as the drive's documentation gives them.
enum : uint32_t {
  kOffMotorFlag1 = 216,
  kOffFeedbackType = 242,
  kOffOffset840 = 840,
  // Fields 840 and 848 are each a 64-bit offset held as two 32-bit words, low word first, so the
  // high half of 848 is at 848 + 4.
  kOffOffset848 = 848,
  kOffKp = 1370,
  kOffFlags1466 = 1466,
  kOffSensorType = 1510,
  kOffPulses = 1512,
  kOffPositionFlag2 = 1782,
  kOffTelegram = 7334,
  // live block
  kLiveSensorLo = 2308,
  // The two halves of the live sensor position lie eight bytes apart (2308 and 2316), not side by
  // side as in the image, so a test has to set each half on its own.
  kLiveSensorHi = 2316,
  kLiveSerialFreq = 2324,
  kLiveSensorStatus = 2332,
  kLiveHiperface = 2336,
};

// Fixture for the live view 0 and the offline view 1 of the position page. The image and the live
// block are globals, so each test starts from values set here rather than from what an earlier
// test left.
class PidPosTest : public OnePageTest<TVC2Frame_pid_pos, Vc2frm_pid_pos::Unit> {
 protected:
  void SetUp() override {
    OnePageTest::SetUp();
    // Both views get the same start values, so an offline test differs from a live one only by the
    // view. Sensor type 0 means that no sensor sheet is shown until a test picks a type.
    for (int v = 0; v < 2; ++v) {
      SetImg(v, kOffSensorType, 0);
      SetImg(v, kOffFeedbackType, 0);
      SetImg(v, kOffFlags1466, 0);
      SetImg32(v, kOffPulses, 1024);
      SetImg(v, kOffKp, 100);
    }
    // 48 bytes from 2308 reach up to 2355, which covers the five live fields used here, the last
    // of them starting at 2336.
    std::memset(_VC2.Live.Bytes + kLiveSensorLo, 0, 48);
  }
  void TearDown() override {
    // One test also opens the motor feedback page, which the base fixture's own page unit does not
    // stand for, so it is closed here.
    Vc2frm_mot_feedback::Unit().PageDestroy(0);
    std::memset(_VC2.Live.Bytes + kLiveSensorLo, 0, 48);
    OnePageTest::TearDown();
  }
  // Requests queued while the page is being built are pumped through and then cleared, so that
  // what a test finds in Writes() comes from its own actions. Image and live values that the page
  // must show from the start have to be set before this call.
  void Create(uint8_t view = 0) {
    OnePageTest::Create(view);
    link->Pump();
    link->Clear();
  }
  // Copies bytes in the host's order, without asking the live buffer for any alignment.
  static void SetLive32(uint32_t off, uint32_t v) { std::memcpy(_VC2.Live.Bytes + off, &v, 4); }
  static void SetLive16(uint32_t off, uint16_t v) { std::memcpy(_VC2.Live.Bytes + off, &v, 2); }
};

}  // namespace

// ---------------------------------------------------------------- sensor list

TEST_F(PidPosTest, TheSensorListFollowsTheDriveModel) {
  // Model 0 offers 4 entries and model 2 offers 17. In both lists the number at the start of the
  // checked texts equals the item index, which is why the other tests can use index and sensor
  // type as one number.
  SetModel(0);
  Create();
  EXPECT_EQ(Page()->ComboBox_type_feedback_pos->Items->Count, 4);
  EXPECT_EQ(Page()->ComboBox_type_feedback_pos->Items->Strings[1], L"1 - Encoder reference - J3");
  EXPECT_FALSE(Page()->Panel_PosExternAnalogType->Visible);
  unit.PageDestroy(0);
  SetModel(2);
  Create();
  EXPECT_EQ(Page()->ComboBox_type_feedback_pos->Items->Count, 17);
  EXPECT_EQ(Page()->ComboBox_type_feedback_pos->Items->Strings[3], L"3 - Analog Input - J9");
  EXPECT_EQ(Page()->ComboBox_type_feedback_pos->Items->Strings[16], L"16 - Incr. Encoder Sin/Cos - J6");
  EXPECT_TRUE(Page()->Panel_PosExternAnalogType->Visible);
}

TEST_F(PidPosTest, ARefusedChoiceWarnsAndLeavesTheImage) {
  SetModel(2);
  Create();
  // Encoder feedback (2) with motor feedback type 0 is refused.
  UiTest::SelectComboItem(Page()->ComboBox_type_feedback_pos, 2);
  ASSERT_EQ(boxes->Count(), 1);
  EXPECT_EQ(boxes->Last().Text, L"Setting not permitted!");
  // The combo goes back to the type still stored in the image, so screen and drive stay in step
  // after the refusal.
  EXPECT_EQ(Page()->ComboBox_type_feedback_pos->ItemIndex, 0);
  EXPECT_EQ(Img(0, kOffSensorType), 0);
  EXPECT_TRUE(Writes().empty());
  // Refused item 2 is gray with the second argument false and white with it true, while the
  // permitted item 3 is black. The list thus marks a refused type before it is chosen.
  EXPECT_EQ(Page()->SensorItemColour(2, false), clGray);
  EXPECT_EQ(Page()->SensorItemColour(3, false), clBlack);
  EXPECT_EQ(Page()->SensorItemColour(2, true), clWhite);
  // The analog input is allowed: sent, and its sheet shown.
  UiTest::SelectComboItem(Page()->ComboBox_type_feedback_pos, 3);
  EXPECT_EQ(Img(0, kOffSensorType), 3);
  EXPECT_TRUE(Page()->PageControl_sensor_estern->Visible);
  EXPECT_EQ(Page()->PageControl_pos_ext_sensor->ActivePage(), Page()->TabSheet_pos_ext_analog_input);
  ExpectOneWrite(Writes(), uint32_t{kOffSensorType}, 3u);
}

struct LayoutCase {
  uint16_t type;
  uint16_t flags1466;
  int sheet;  // 0 encoder, 1 analog, 2 serial, 3 resolver, -1 page control hidden
  // This flag and the next are checked for sheet 2 only; in rows for other sheets their false
  // tests nothing.
  bool statusShown;
  bool singleLocked;
};

class PidPosLayoutTest : public PidPosTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(PidPosLayoutTest, TheSensorTypeChoosesTheSheetAndItsPanels) {
  const LayoutCase& c = GetParam();
  SetModel(2);
  SetImg(0, kOffSensorType, c.type);
  SetImg(0, kOffFlags1466, c.flags1466);
  Create();
  TVC2Frame_pid_pos* p = Page();
  // Sensor type 0 hides the whole page control. The early return is needed, because sheet -1 must
  // not be used as an index into the array below.
  if (c.sheet < 0) {
    EXPECT_FALSE(p->PageControl_sensor_estern->Visible);
    EXPECT_FALSE(p->ChoiceAllowed());
    return;
  }
  EXPECT_TRUE(p->PageControl_sensor_estern->Visible);
  // The order has to match the sheet numbers given in LayoutCase.
  TTabSheet* sheets[4] = {p->TabSheet_pos_ext_encoder, p->TabSheet_pos_ext_analog_input,
                          p->TabSheet_pos_ext_encod_ser_sin_cos, p->TabSheet_pos_ext_resolv};
  EXPECT_EQ(p->PageControl_pos_ext_sensor->ActivePage(), sheets[c.sheet]);
  if (c.sheet == 2) {
    EXPECT_EQ(p->Panel_stato_sensor->Visible, c.statusShown);
    // Takes the single-turn editor by its place in the page's editor list. The cast is unchecked,
    // so if the page registers its editors in another order, index 3 must follow and still name a
    // uint16_t editor.
    auto* single = static_cast<PageEditorT<uint16_t>*>(p->Editors().at(3).get())->Memo();
    EXPECT_EQ(!single->Panel->Enabled, c.singleLocked);
  }
}

// Types 4, 7, 9, 10 and 16 share sheet 2 and differ in the status panel and the single-turn lock.
// Type 9 appears twice because bit 11 (0x0800) alone decides its lock.
INSTANTIATE_TEST_SUITE_P(Types, PidPosLayoutTest,
                         ::testing::Values(LayoutCase{0, 0, -1, false, false}, LayoutCase{2, 0, 0, false, false},
                                           LayoutCase{3, 0, 1, false, false}, LayoutCase{4, 0, 2, false, false},
                                           LayoutCase{7, 0, 2, true, false},
                                           LayoutCase{9, 0x0000, 2, true, true},   // BiSS automatic
                                           LayoutCase{9, 0x0800, 2, true, false},  // BiSS manual
                                           LayoutCase{10, 0, 2, true, true}, LayoutCase{16, 0, 2, false, false},
                                           LayoutCase{17, 0, 3, false, false}));

// Bit 13 (0x2000) of the flag word marks the sensor as linear. Such a sensor has no turns to
// count, so the multi-turn field goes and the single-turn field is captioned as plain resolution.
TEST_F(PidPosTest, ALinearSensorHidesTheMultiTurnBitsAndRenamesTheSingleTurnBits) {
  SetModel(2);
  SetImg(0, kOffSensorType, 4);
  SetImg(0, kOffFlags1466, 0x2000);
  Create();
  EXPECT_FALSE(Page()->FlowPanel_encoder_bit_multi_turn->Visible);
  EXPECT_NE(Page()->FlowPanel_encoder_bit_single_turn->GetCaption().find(L"Sensor resolution bit"),
            std::wstring::npos);
  EXPECT_TRUE(Page()->FlowPanel_LinearIncremetLen->Visible);
}

// ---------------------------------------------------------------- bit fields

TEST_F(PidPosTest, TheResolutionShowsFourCountsPerPulseOnChannelsAB) {
  // With 1024 pulses and mode 0 the panel shows 1024 x 4 = 4096; mode 1 counts once per pulse and
  // gives 1024.
  SetImg(0, kOffSensorType, 1);
  Create();
  EXPECT_EQ(Page()->Panel_encoder_risoluzione_giro_dat->Caption, L"4096");
  UiTest::SelectComboItem(Page()->ComboBox_encder_freq_mode, 1);
  EXPECT_EQ(Img(0, kOffFlags1466), 0x0001);
  EXPECT_EQ(Page()->Panel_flgx_mode_end_quota->Caption, L"0001h");
  // The timer handler is called by hand, so the recomputed resolution can be checked without
  // waiting for a real timer.
  Page()->Timer_chkTimer(nullptr);
  EXPECT_EQ(Page()->Panel_encoder_risoluzione_giro_dat->Caption, L"1024");
  // The main frame's position monitor is told to recompute.
  EXPECT_TRUE(FrameAskedOnlyToRedraw(Vc2FrameRedraw::PositionMonitor));
}

// Each flag word starts with a foreign bit set, to prove that it survives: 0x0100 with bit 2 added
// gives 0x0104, and 0x0001 with bit 3 added gives 0x0009. The drive is sent the full word, so a
// lost neighbour bit would reach it too.
TEST_F(PidPosTest, EachChoiceWritesOnlyItsBitsAndSendsTheWholeWord) {
  SetImg(0, kOffMotorFlag1, 0x0001);
  SetImg(0, kOffFlags1466, 0x0100);
  SetImg(0, kOffSensorType, 2);
  SetImg(0, kOffFeedbackType, 4);
  Create();
  UiTest::SelectTab(Page()->PageControl_sensor_estern, 1);
  UiTest::SelectComboItem(Page()->ComboBox_mode_end_quota, 1);
  link->Pump();
  UiTest::SelectTab(Page()->PageControl_sensor_estern, 0);
  UiTest::SelectComboItem(Page()->ComboBox_enc_type_input, 1);
  EXPECT_EQ(Img(0, kOffFlags1466), 0x0104);
  EXPECT_EQ(Img(0, kOffMotorFlag1), 0x0009);
  EXPECT_EQ(Page()->Panel_par_mot_flg_enc_type_input->Caption, L"0009h");
  ExpectWrites(Writes(), {{kOffFlags1466, 0x0104u}, {kOffMotorFlag1, 0x0009u}});
}

// ---------------------------------------------------------------- offset

TEST_F(PidPosTest, HomeTakesTheSensorPositionIntoBothHalvesOfTheOffset) {
  SetModel(2);
  SetImg(0, kOffSensorType, 4);
  // The two halves together are 0xFFFFFFFFFFFFFFFB, which is -5 as a signed 64-bit number. A
  // negative value shows up a high half that is dropped or not sign-carrying.
  SetLive32(kLiveSensorLo, 0xFFFFFFFBu);
  SetLive32(kLiveSensorHi, 0xFFFFFFFFu);
  Create();
  EXPECT_EQ(Page()->Panel_SensorMtx64Ester_Ser_dat->Caption, L"-5");
  UiTest::Click(Page()->BitBtn_pos_home_set);
  EXPECT_EQ(Img32(0, kOffOffset848), 0xFFFFFFFBu);
  EXPECT_EQ(Img32(0, kOffOffset848 + 4), 0xFFFFFFFFu);
  EXPECT_EQ(Page()->Panel_OffsetMtx64Ester_dat->Caption, L"-5");
  EXPECT_EQ(Page()->Panel_OffsetMtx64Ester_Analog_dat->Caption, L"-5");
  // The offset goes out as two 32-bit writes, one for each half.
  ExpectWrites(Writes(), {{kOffOffset848, 0xFFFFFFFBu}, {kOffOffset848 + 4, 0xFFFFFFFFu}});
  // The refresh does not undo it with the drive's old value.
  Run(unit, 200);
  EXPECT_EQ(Img32(0, kOffOffset848), 0xFFFFFFFBu);
  UiTest::Click(Page()->BitBtn_pos_home_reset);
  EXPECT_EQ(Img32(0, kOffOffset848), 0u);
  EXPECT_EQ(Page()->Panel_OffsetMtx64Ester_dat->Caption, L"0");
}

// The handlers are called directly instead of through a click, so the offline guard has to sit in
// the handlers themselves. The stored 3 differs from both the live 7 that Home would take and the
// 0 that Reset would leave.
TEST_F(PidPosTest, HomeAndResetDoNothingOffline) {
  SetLive32(kLiveSensorLo, 7);
  SetImg32(1, kOffOffset848, 3);
  Create(1);
  Page(1)->BitBtn_offset_homeClick(nullptr);
  Page(1)->BitBtn_reset_offsetClick(nullptr);
  EXPECT_EQ(Img32(1, kOffOffset848), 3u);
  EXPECT_EQ(Page(1)->Panel_pos_mis_mot_dat->Caption, L"-----");
  Page(1)->Timer_chkTimer(nullptr);
  ExpectNoRequests(*link);
  EXPECT_EQ(link->QueuedCount(), 0);
}

TEST_F(PidPosTest, TheTwoPagesEachKeepTheDrivesOwnOffset) {
  SetModel(2);
  SetImg(0, kOffFeedbackType, 6);  // a serial motor sensor: the feedback page polls 840
  SetImg(0, kOffSensorType, 4);
  // Drive and read-back copy first match the image, so that the four offset words set next are the
  // only differences polling can bring in. Each word has its own value, which makes swapped halves
  // or swapped fields visible.
  link->CopyImage0ToReadBack();
  link->LoadDriveFromImage0();
  link->SetDriveU32(kOffOffset840, 0x11111111);
  link->SetDriveU32(kOffOffset840 + 4, 0x2);
  link->SetDriveU32(kOffOffset848, 0x33333333);
  link->SetDriveU32(kOffOffset848 + 4, 0x4);
  PageUnit& fb = Vc2frm_mot_feedback::Unit();
  ForgetReads(fb);
  // Two rounds let each page run after the other has been open, so an offset overwritten by either
  // page would be noticed. Nothing may be written, since both pages only read here.
  for (int round = 0; round < 2; ++round) {
    fb.PageCreate(0, host);
    Run(fb, 300);
    fb.PageDestroy(0);
    unit.PageCreate(0, host);
    Run(unit, 300);
    unit.PageDestroy(0);
  }
  EXPECT_EQ(Img32(0, kOffOffset840), 0x11111111u);
  EXPECT_EQ(Img32(0, kOffOffset840 + 4), 0x2u);
  EXPECT_EQ(Img32(0, kOffOffset848), 0x33333333u);
  EXPECT_EQ(Img32(0, kOffOffset848 + 4), 0x4u);
  EXPECT_TRUE(Writes().empty());
}

// ---------------------------------------------------------------- polling

TEST_F(PidPosTest, UnderProfinetTheSheetsListAlternatesWithTheTelegramNumber) {
  SetControlSource(4);
  SetImg(0, kOffSensorType, 3);
  Create();
  PageWatchList* b = &Vc2frm_pid_pos::List('B');
  PageWatchList* e = &Vc2frm_pid_pos::List('E');
  EXPECT_EQ(b->Count(), 20);
  EXPECT_EQ(e->Count(), 1);
  // Each call of PolledList() under Profinet moves the alternation on by one step, so a further
  // call in between would shift the expected order.
  const PageWatchList* expected[4] = {b, e, b, e};
  for (const PageWatchList* l : expected) EXPECT_EQ(Page()->PolledList(), l);
  // Without Profinet the sheet's list every time.
  SetControlSource(1);
  // Asked twice, because a single call could also match the sheet's turn of the alternation.
  EXPECT_EQ(Page()->PolledList(), b);
  EXPECT_EQ(Page()->PolledList(), b);
}

TEST_F(PidPosTest, TheTelegramNumberGoesOutEverySecondPollAndARefusedOneIsNotRetried) {
  SetControlSource(4);
  SetImg(0, kOffSensorType, 3);
  Create();
  // A read of the telegram number alone (the sheet's list reads its fields
  // without a Profinet key by image offset, beside a list of its own).
  auto telegramReads = [this] {
    int n = 0;
    for (const FakeRequest& r : link->Pump())
      if (r.command == CMD_READ_LIST && r.places == std::vector<uint32_t>{Vc2Fields::kActiveTelegramNum.offset}) ++n;
    return n;
  };
  Tick(unit, 60);  // the sheet's list
  EXPECT_EQ(telegramReads(), 0);
  Tick(unit, 60);  // the telegram number
  EXPECT_EQ(telegramReads(), 1);
  Tick(unit, 60);
  EXPECT_EQ(telegramReads(), 0);
  // The held foreign list makes the telegram read fail, yet its turn is used up. The next attempt
  // is the sheet's list, and the telegram number comes round again only on the poll after that.
  link->HoldForeignReadList();
  Tick(unit, 60);  // the telegram poll, refused
  link->ReleaseForeignReadList();
  Tick(unit);      // next attempt: the sheet's list, not the telegram again
  EXPECT_EQ(telegramReads(), 0);
  Tick(unit, 60);
  EXPECT_EQ(telegramReads(), 1);
}

TEST_F(PidPosTest, TheReductionSheetPollsListDWhateverTheSensor) {
  SetImg(0, kOffSensorType, 3);
  Create();
  // With the second sheet in front the sensor type no longer matters. Back on the first sheet,
  // types 3, 12 and 1 select lists B, C and A.
  Page()->PageControl_sensor_estern->ActivePageIndex = 1;
  EXPECT_EQ(Page()->PolledList(), &Vc2frm_pid_pos::List('D'));
  EXPECT_EQ(Vc2frm_pid_pos::List('D').Count(), 12);
  Page()->PageControl_sensor_estern->ActivePageIndex = 0;
  EXPECT_EQ(Page()->PolledList(), &Vc2frm_pid_pos::List('B'));
  // The type is taken from the image at each call, so changing the image is enough and the page
  // need not be rebuilt.
  SetImg(0, kOffSensorType, 12);
  EXPECT_EQ(Page()->PolledList(), &Vc2frm_pid_pos::List('C'));
  EXPECT_EQ(Vc2frm_pid_pos::List('C').Count(), 23);
  SetImg(0, kOffSensorType, 1);
  EXPECT_EQ(Page()->PolledList(), &Vc2frm_pid_pos::List('A'));
  EXPECT_EQ(Vc2frm_pid_pos::List('A').Count(), 17);
}

TEST_F(PidPosTest, TheOfflineViewQueuesNothing) {
  SetImg(1, kOffSensorType, 1);
  Create(1);
  for (int i = 0; i < 10; ++i) {
    Page(1)->Timer_chkTimer(nullptr);
    Tick(unit);
  }
  // An offline edit still changes image 1; only the request to the drive is left out.
  UiTest::SelectComboItem(Page(1)->ComboBox_encder_freq_mode, 2);
  EXPECT_EQ(Img(1, kOffFlags1466), 2);
  ExpectNoRequests(*link);
  EXPECT_EQ(Page(1)->Panel_stato_crc_dat->Caption, L"---");
}

// ---------------------------------------------------------------- live displays

struct FreqCase {
  uint32_t hz;
  const wchar_t* text;
};
class PidPosFreqTest : public PidPosTest, public ::testing::WithParamInterface<FreqCase> {};

TEST_P(PidPosFreqTest, TheSerialFrequencyShowsInMegaOrKiloHertz) {
  SetLive32(kLiveSerialFreq, GetParam().hz);
  Create();
  EXPECT_EQ(Page()->Panel_ssi_encod_serial_freq_dat->Caption, GetParam().text);
}

// The switch lies at 999000 Hz inclusive: that value already reads 0.999000 MHz, while one hertz
// less reads 998.999 KHz.
INSTANTIATE_TEST_SUITE_P(Cases, PidPosFreqTest,
                         ::testing::Values(FreqCase{999000, L"0.999000 MHz"}, FreqCase{998999, L"998.999 KHz"},
                                           FreqCase{2500000, L"2.500000 MHz"}));

TEST_F(PidPosTest, HiperfaceAlarmsShowTheFirstTwoSetBitsWithTheirCodes) {
  SetModel(2);
  SetImg(0, kOffSensorType, 15);
  SetLive16(kLiveSensorStatus, 1);
  // Three alarm bits are set for two panels; the lowest two are shown and bit 20 is left out.
  SetLive32(kLiveHiperface, (1u << 0) | (1u << 18) | (1u << 20));
  Create();
  EXPECT_EQ(Page()->Panel_stato_crc_dat->Caption, L"Ok");
  EXPECT_EQ(Page()->Panel_stato_faultB0_dat->Caption, L"[01]Analog outside");
  EXPECT_EQ(Page()->Panel_stato_faultB1_dat->GetCaption(), L"[1C]Value monitoring");
  EXPECT_EQ(Page()->Panel_stato_faultB0_dat->Font->Color, clRed);
}

// Types 9 and 10 read the same status 3 differently: 9 shows a warning and an error text, 10 a
// plain error in the first field only.
TEST(PidPosTexts, SensorStatusByFamily) {
  auto r = Vc2PidPosSensorStatus(false, 4, 0, 9, 1);
  EXPECT_EQ(r.Checksum.Text, L"Error");
  EXPECT_EQ(r.B0.Text, L"---");
  r = Vc2PidPosSensorStatus(false, 3, 0, 9, 1);
  EXPECT_EQ(r.B0.Text, L"Warning: over temperature");
  EXPECT_EQ(r.B1.Text, L"Error: factory threshold exceeded");
  r = Vc2PidPosSensorStatus(false, 3, 0, 10, 1);
  EXPECT_EQ(r.B0.Text, L"Error");
  EXPECT_EQ(r.B1.Text, L"----");
  r = Vc2PidPosSensorStatus(false, 0, 0, 4, 1);
  EXPECT_EQ(r.B0.Text, L"Ok");
  EXPECT_EQ(r.B0.Colour, 0x008000u);
  r = Vc2PidPosSensorStatus(false, 1, 1u << 5, 15, 1);
  EXPECT_EQ(r.B0.Text, L"[06]Internal checksum");
  EXPECT_EQ(r.B1.Text, L"---");
  // With status 1 and no alarm bit, the result reports Changed as false.
  r = Vc2PidPosSensorStatus(false, 1, 0, 15, 1);
  EXPECT_FALSE(r.Changed);
  // The first argument set to true gives dashes whatever the status holds.
  r = Vc2PidPosSensorStatus(true, 7, 0, 9, 1);
  EXPECT_EQ(r.Checksum.Text, L"---");
}

TEST(PidPosTexts, MakerNamesCarryTheBissVariant) {
  // Number 0 and an unknown number such as 9 give the same dashes.
  EXPECT_EQ(Vc2PidPosBissMakerText(0), L"-----");
  EXPECT_EQ(Vc2PidPosBissMakerText(1), L"Maker A ,BiSS-B");
  EXPECT_EQ(Vc2PidPosBissMakerText(3), L"Maker B ,BiSS-C");
  EXPECT_EQ(Vc2PidPosBissMakerText(9), L"-----");
}

TEST(PidPosTexts, HiperfaceCodesAboveBit17) {
  // The code in brackets is hexadecimal and is not simply the bit number. Bits 0 and 5 give 01 and
  // 06, which is bit + 1, but bit 18 gives 1C, which is 18 + 10 = 28.
  const auto r = Vc2PidPosSensorStatus(false, 1, (1u << 0) | (1u << 18), 15, 1);
  EXPECT_EQ(r.B0.Text, L"[01]Analog outside");
  EXPECT_EQ(r.B1.Text, L"[1C]Value monitoring");
}

// The bits without a name (27..31) show a long dash in Italian, a short one
// in the other languages.
TEST(PidPosTexts, UnnamedHiperfaceBitsShowDashes) {
  const struct {
    unsigned lang;
    const wchar_t* b0;
    const wchar_t* b1;
  } cases[] = {{0, L"[25]---------------", L"[29]---------------"},
               {1, L"[25]-----", L"[29]-----"},
               {2, L"[25]-----", L"[29]-----"},
               {3, L"[25]-----", L"[29]-----"}};
  // The language number is added to each check so that a failure names its row.
  for (const auto& c : cases) {
    const auto r = Vc2PidPosSensorStatus(false, 1, (1u << 27) | (1u << 31), 15, c.lang);
    EXPECT_EQ(r.B0.Text, c.b0) << c.lang;
    EXPECT_EQ(r.B1.Text, c.b1) << c.lang;
  }
}

namespace {

TEST_F(PidPosTest, TheLivePageLendsItsSensorValueToTheCalibrationWhileItExists) {
  SetLive32(kLiveSensorLo, 0xFFFFFFFBu);
  SetLive32(kLiveSensorHi, 0xFFFFFFFFu);
  // The offline page is created first, to show that it leaves the hook empty; the live page then
  // fills it.
  Create(1);
  EXPECT_EQ(g_Vc2PageRefresh.PidPosSensorValue, nullptr) << "the offline page lends nothing";
  Create(0);
  ASSERT_NE(g_Vc2PageRefresh.PidPosSensorValue, nullptr);
  EXPECT_EQ(g_Vc2PageRefresh.PidPosSensorValue(), -5);
  // Destroying the live page must clear the hook, or the calibration could call into a page that
  // no longer exists. Users of the hook therefore have to expect null.
  unit.PageDestroy(0);
  EXPECT_EQ(g_Vc2PageRefresh.PidPosSensorValue, nullptr);
}

}  // namespace
