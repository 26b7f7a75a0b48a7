// The positioning test: the window-free rules (target count, factors, unit
// texts, status position), and the window against the simulated drive
// over USB: the take-over and preparation sequence, the drive's image
// given back byte for byte when the window goes, the grid's Insert and
// Delete, the jog order, the monitor, a linear motor without a pole pitch,
// and a link that drops during the test.
#include <algorithm>

#include "core/DevDict.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "tests/links/usb/UsbFixture.h"
#include "tests/vc2/commissioning/PosTestWording.h"
#include "vc2/commissioning/Vc2pos_quote_test.h"

namespace {

using Bytes = std::vector<uint8_t>;

// ---------------------------------------------------------------- rules

TEST(PosTestRules, TargetCountIsHeldToTwoToFive) {
  // The count is the low three bits of the word, held to 2..5. In 0xFFF3 those bits are 3 and the
  // rest are ignored; 6 and 7 come down to 5.
  const struct {
    uint16_t flags, count;
  } cases[] = {{0, 2}, {1, 2}, {2, 2}, {3, 3}, {5, 5}, {6, 5}, {7, 5}, {0xFFF3, 3}};
  for (const auto& c : cases) EXPECT_EQ(PosTestTargetCount(c.flags), c.count) << c.flags;
}

// The six values are three numerator and denominator pairs. On a rotary motor a turn is 65536
// counts, so rpm to counts per second is 65536 / 60, reduced to 16384 / 15. On a linear motor the
// pole pitch is the denominator, hence the refusal when it is 0.
TEST(PosTestRules, FactorsByMotorType) {
  uint32_t f[6];
  ASSERT_TRUE(PosTestFactors(0, 0, f));
  EXPECT_EQ(std::vector<uint32_t>(f, f + 6), (std::vector<uint32_t>{1, 1, 16384, 15, 16384, 15}));
  ASSERT_TRUE(PosTestFactors(2, 32000, f));
  EXPECT_EQ(f[0], 1u);
  ASSERT_TRUE(PosTestFactors(1, 32000, f));
  EXPECT_EQ(std::vector<uint32_t>(f, f + 6), (std::vector<uint32_t>{655360, 32000, 6553600, 32000, 6553600, 32000}));
  EXPECT_FALSE(PosTestFactors(1, 0, f)) << "a linear motor needs its pole pitch";
}

// The flag chooses scaled texts: two decimals for a position, one for a speed. The -5 case checks
// that the sign survives when the whole part is 0.
TEST(PosTestRules, UnitTexts) {
  EXPECT_EQ(PosTestPositionText(12345, true), L"123.45");
  EXPECT_EQ(PosTestPositionText(12345, false), L"12345");
  EXPECT_EQ(PosTestPositionText(-5, true), L"-0.05");
  EXPECT_EQ(PosTestSpeedText(1005, true), L"100.5");
  EXPECT_EQ(PosTestSpeedText(1005, false), L"1005");
  PosTestTarget t[5] = {};
  // Grid row 0 is the heading, so row 2 shows the target at index 1.
  t[1] = {12345, 1005, 20, 30, 0, 0};
  EXPECT_EQ(PosTestCellText(1, 2, t, true), L"123.45");
  EXPECT_EQ(PosTestCellText(2, 2, t, true), L"100.5");
  EXPECT_EQ(PosTestCellText(4, 2, t, false), L"30");
  EXPECT_EQ(PosTestCellText(0, 3, t, false), L"3");
  EXPECT_EQ(PosTestCellText(0, 0, t, false), L"N°");
}

// Only the high word carries the sign; the low word is added unsigned. 0xFFFF and 0xFFFE give
// -65536 + 65534 = -2.
TEST(PosTestRules, StatusPositionTakesTheHighWordSigned) {
  EXPECT_EQ(PosTestStatusPosition(static_cast<int16_t>(0xFFFF), 0xFFFE), -2);
  EXPECT_EQ(PosTestStatusPosition(1, 0), 65536);
  EXPECT_EQ(PosTestStatusPosition(static_cast<int16_t>(0x8000), 0), INT32_MIN);
}

// ---------------------------------------------------------------- window over USB

class PosTestUsb : public UsbTest {
 protected:
  // Motor type and target count go into the simulator before it is connected, so the host reads
  // them with the image. The two reference copies are taken once the link is up, before a window
  // can change the drive, and Mark comes last so that requests made while connecting are not
  // counted.
  void SetUp() override {
    UsbTest::SetUp();
    UiTest::EnsureApplication();
    boxes_ = std::make_unique<UiTest::MessageBoxRecorder>();
    OscSettingsDefaults();
    Settings.UiLanguage = 1;
    _VxCm.CurrentViewIndex = 0;
    DevSelectVc2Dictionary();
    sim_.SetImageU16(218, 0);  // rotary
    sim_.SetImageU16(168, 3);  // three targets
    Start(1);
    ASSERT_TRUE(sim_.StartUsb());
    UsbListPrepare(&combo_);
    ASSERT_TRUE(Connect());
    before_ = sim_.ReadImage(0, kDriveImageSize);
    savedBefore_ = sim_.SavedImage();
    Mark();
  }
  // The form is freed while the message box recorder and the link still exist, because closing it
  // can raise a message and sends the drive its restore.
  void TearDown() override {
    FreePosQuoteTestForm();
    boxes_.reset();
    UsbTest::TearDown();
  }
  bool Connect() { return ConnectForWindows(); }
  // Returns null when the program refuses to open the test, which callers check where they expect
  // it.
  TVC2Form_pos_quote_test* Open() {
    OscOpenPositioningTest();
    TVC2Form_pos_quote_test* w = VC2Form_pos_quote_test;
    if (w) w->Timer_ctrl->Enabled = false;  // ticked by hand
    return w;
  }
  // The window goes as the user closes it.
  void CloseWindow(TVC2Form_pos_quote_test* w) {
    // Messages are processed after the close so that work it has posted is done before the global
    // pointer is checked.
    w->Close();
    UiTest::ProcessMessages();
    ASSERT_EQ(VC2Form_pos_quote_test, nullptr);
  }
  // Edits and clicks only queue requests, which the link sends later. Anything read from the
  // simulator is meaningful only after this wait, which gives up after 10 seconds.
  bool QueueEmpty() {
    return WaitUntil([] { return DrvQueueCount() == 0 && !DrvIsQueued(CMD_WRITE_BLOCK); }, 10000);
  }
  // The procedure requests the drive received since the last mark.
  void Mark() { mark_ = sim_.Procedures().size(); }
  // Unlike a queue read, this takes nothing away: calling it twice gives the same requests until
  // Mark moves the start. The list is copied once, so requests arriving meanwhile cannot disturb
  // the loop.
  std::vector<std::pair<uint8_t, uint16_t>> Procs() {
    std::vector<std::pair<uint8_t, uint16_t>> v;
    const auto all = sim_.Procedures();
    for (std::size_t i = mark_; i < all.size(); ++i) v.emplace_back(all[i].code, all[i].value);
    return v;
  }
  std::size_t mark_ = 0;
  uint16_t SimU16(std::size_t off) { return sim_.ImageU16(off); }

  TSimVc2Drive sim_;
  std::unique_ptr<UiTest::MessageBoxRecorder> boxes_;
  Bytes before_, savedBefore_;
};

TEST_F(PosTestUsb, OpeningPreparesTheDriveAndClosingGivesEveryByteBack) {
  TVC2Form_pos_quote_test* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(QueueEmpty());
  // The input functions are eight 16-bit words from offset 142, so I.5 is at 152.
  const uint16_t inputs[8] = {1, 3, 12, 13, 11, 4, 0, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(SimU16(142 + 2 * i), inputs[i]) << "I." << i;
  const uint32_t factors[6] = {1, 1, 16384, 15, 16384, 15};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(sim_.ImageU32(1304 + 4 * i), factors[i]) << i;
  EXPECT_EQ(SimU16(140), 3);
  EXPECT_EQ(SimU16(1640), 0);
  EXPECT_EQ(SimU16(1788), 0);
  EXPECT_EQ(SimU16(1796), 1);
  EXPECT_EQ(SimU16(1786), 100);
  EXPECT_EQ(sim_.ImageU32(1744), 10000u);
  // Only the bits named by the masks are checked; the rest of these words belongs to other
  // settings.
  EXPECT_EQ(SimU16(88) & 0x0008, 0);
  EXPECT_EQ(SimU16(1782) & 0x000C, 0x0008);
  // Target records are 20 bytes apart from offset 1800. Fresh positions are whole turns of 65536
  // counts, so target 4, at 1880, holds 262144.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(sim_.ImageU32(1800 + 20 * i), static_cast<uint32_t>(i * 65536)) << "fresh target " << i;
    EXPECT_EQ(sim_.ImageU32(1804 + 20 * i), 1000u);
    EXPECT_EQ(sim_.ImageU32(1808 + 20 * i), 10000u);
    EXPECT_EQ(sim_.ImageU32(1812 + 20 * i), 10000u);
  }
  // Take-over, the alarm-reset pulse, then the show's test-off and I.5.
  const std::vector<std::pair<uint8_t, uint16_t>> expected = {{6, 0}, {4, 0}, {3, 0}, {4, 0x20},
                                                              {4, 0}, {6, 0}, {4, 0}};
  // Code 4 carries the state of all the inputs as a mask, bit n for I.n, so 0x20 presses I.5 and 0
  // releases everything. Code 3 with 0 takes control from the drive's own inputs, and code 6
  // switches the test.
  EXPECT_EQ(Procs(), expected);
  EXPECT_EQ(w->Panel_numq_max->Caption(), L"3");

  Mark();
  CloseWindow(w);
  ASSERT_TRUE(QueueEmpty());
  EXPECT_EQ(sim_.ReadImage(0, kDriveImageSize), before_) << "the drive's image is as it was";
  EXPECT_EQ(sim_.SavedImage(), savedBefore_) << "nothing was stored";
  const std::vector<std::pair<uint8_t, uint16_t>> back = {{4, 0}, {3, 1}};
  EXPECT_EQ(Procs(), back) << "inputs cleared, remote control given back";
  EXPECT_TRUE(boxes_->Calls.empty());
}

TEST_F(PosTestUsb, TargetsEditedDuringTheTestAreKeptForTheNextOne) {
  TVC2Form_pos_quote_test* w = Open();
  ASSERT_TRUE(QueueEmpty());
  w->StringGrid_pos_dati->Col = 1;
  w->StringGrid_pos_dati->Row = 2;
  w->PlaceCellEditor(1, 2);
  ASSERT_TRUE(w->FlowPanel_pos_grid->Visible());
  UiTest::TypeText(w->PositionEditor->Memo, L"777");
  ASSERT_TRUE(QueueEmpty());
  // Row 2 is the target at index 1, so its position is at 1800 + 20.
  EXPECT_EQ(sim_.ImageU32(1820), 777u);
  CloseWindow(w);
  ASSERT_TRUE(QueueEmpty());
  EXPECT_EQ(Settings.Vc2PosTargets[1].Position, 777);
  // The edit lives on in the settings only; the drive's five records, 100 bytes, are back to what
  // they held before the test.
  EXPECT_EQ(sim_.ReadImage(1800, 100), Bytes(before_.begin() + 1800, before_.begin() + 1900));
}

// RowCount includes the heading row, so it is one more than the number of targets. The third
// Insert and the last Delete each run into a limit and must leave grid and caption unchanged.
TEST_F(PosTestUsb, InsertStopsAtFiveAndDeleteAtTwo) {
  TVC2Form_pos_quote_test* w = Open();
  EXPECT_EQ(w->StringGrid_pos_dati->RowCount(), 4);
  const struct {
    TBitBtn* TVC2Form_pos_quote_test::*button;
    int rows;
    const wchar_t* shown;
  } steps[] = {{&TVC2Form_pos_quote_test::BitBtn_ins, 5, L"4"},  {&TVC2Form_pos_quote_test::BitBtn_ins, 6, L"5"},
               {&TVC2Form_pos_quote_test::BitBtn_ins, 6, L"5"},  {&TVC2Form_pos_quote_test::BitBtn_canc, 5, L"4"},
               {&TVC2Form_pos_quote_test::BitBtn_canc, 4, L"3"}, {&TVC2Form_pos_quote_test::BitBtn_canc, 3, L"2"},
               {&TVC2Form_pos_quote_test::BitBtn_canc, 3, L"2"}};
  for (const auto& s : steps) {
    UiTest::Click(w->*s.button);
    EXPECT_EQ(w->StringGrid_pos_dati->RowCount(), s.rows);
    EXPECT_EQ(w->Panel_numq_max->Caption(), s.shown);
  }
  ASSERT_TRUE(QueueEmpty());
  // The count shares its word with other bits, so only the low three are compared.
  EXPECT_EQ(SimU16(168) & 7, 2);
}

// The jog buttons stay down after a click. As each request carries the whole input mask, 0x0004
// alone would also drop I.3, but the drive would then see both directions change in one step; the
// 0x0000 before it separates them.
TEST_F(PosTestUsb, JogPlusWhileJogMinusIsDownReleasesFirst) {
  TVC2Form_pos_quote_test* w = Open();
  ASSERT_TRUE(QueueEmpty());
  UiTest::Click(w->SpeedButton_jog_meno);
  ASSERT_TRUE(QueueEmpty());
  Mark();
  UiTest::Click(w->SpeedButton_jog_piu);
  EXPECT_FALSE(w->SpeedButton_jog_meno->Down());
  ASSERT_TRUE(QueueEmpty());
  const std::vector<std::pair<uint8_t, uint16_t>> expected = {{4, 0x0000}, {4, 0x0004}};
  EXPECT_EQ(Procs(), expected) << "I.3 released, then I.2 pressed";
}

// The texts the two lines' windows word alike come from one place; these
// are the VC2 window's, in English on a rotary motor.
TEST_F(PosTestUsb, TheControlsAreWordedInTheUiLanguage) {
  TVC2Form_pos_quote_test* w = Open();
  ExpectPosTestWording(*w,
                       {L"Error Time [ms]", L"Margin [Counts]", L"Pos. Error [Counts]", L"Vel. [rpm]",
                        L"Accel. [rpm/s]", L"Speed", L"Counts"},
                       L"Jog speed +", L"[1] Trap. Profile", true);
  EXPECT_EQ(w->Panel_Impulsi_giro_Normalizzati->Caption(), L"Counts/rev [Normalized]  65536");
}

TEST_F(PosTestUsb, TestModeLocksJogAndHomeAndSetHomePulsesTheHomingInput) {
  TVC2Form_pos_quote_test* w = Open();
  ASSERT_TRUE(QueueEmpty());
  Mark();
  // The jog and home locks follow this button at once, without waiting for the drive, whereas the
  // profile choices below follow the test mode the drive reports.
  UiTest::Click(w->SpeedButton_test_on_off);
  EXPECT_EQ(w->SpeedButton_test_on_off->Caption(), L"Test On");
  for (TControl* c :
       std::initializer_list<TControl*>{w->SpeedButton_jog_piu, w->SpeedButton_jog_meno, w->BitBtn_set_home})
    EXPECT_FALSE(c->Enabled());
  UiTest::Click(w->SpeedButton_test_on_off);
  EXPECT_TRUE(w->BitBtn_set_home->Enabled());
  ASSERT_TRUE(QueueEmpty());
  EXPECT_EQ(Procs(), (std::vector<std::pair<uint8_t, uint16_t>>{{6, 1}, {6, 0}}));

  // While the drive reports test mode the profile choices are locked.
  sim_.SetStatusBit(0, 5, true);
  // The status bit has to travel from the simulator to the host first; a tick before that would
  // still see the old state.
  ASSERT_TRUE(WaitUntil([] { return DevTestModeActive() != 0; }));
  w->Timer_ctrlTimer(nullptr);
  EXPECT_FALSE(w->ComboBox_type_profilo->Enabled());
  EXPECT_FALSE(w->ComboBox_jerk_time->Enabled());
  sim_.SetStatusBit(0, 5, false);
  ASSERT_TRUE(WaitUntil([] { return DevTestModeActive() == 0; }));
  w->Timer_ctrlTimer(nullptr);
  EXPECT_TRUE(w->ComboBox_type_profilo->Enabled());

  Mark();
  UiTest::Click(w->BitBtn_set_home);
  ASSERT_TRUE(QueueEmpty());
  // Both jog handlers release their inputs, then I.4 is pulsed.
  const std::vector<std::pair<uint8_t, uint16_t>> home = {{4, 0}, {4, 0}, {4, 0}, {4, 0}, {4, 0x10}, {4, 0}};
  EXPECT_EQ(Procs(), home);
  EXPECT_EQ(SimU16(1640), 0) << "homing method back to 0 after the pulse";
  EXPECT_EQ(w->ActiveTarget, 0);
}

TEST_F(PosTestUsb, TheMonitorFollowsTheTargetAndThePosition) {
  TVC2Form_pos_quote_test* w = Open();
  // Bits 1..3 of status byte 1 are the target index; the bits around them
  // belong to other fields.
  const struct {
    // The index is (byte1 >> 1) & 7. 0xF3 is 11110011, which gives 1, and 0xF1 gives 0 although
    // its upper bits are set. The panel shows the index plus one.
    uint8_t byte1;
    int target;
  } cases[] = {{0x06, 3}, {0xFF, 7}, {0xF3, 1}, {0x0A, 5}, {0xF1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.byte1));
    ASSERT_TRUE(sim_.SetStatusBytes(1, {c.byte1}));
    ASSERT_TRUE(WaitUntil([&] {
      // The link thread updates the status record, so it is read under the image lock.
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      return _VC2.Status.Byte1 == c.byte1;
    }));
    w->Timer_ctrlTimer(nullptr);
    EXPECT_EQ(w->ActiveTarget, c.target);
    EXPECT_EQ(w->Panel_numq->Caption(), std::to_wstring(c.target + 1));
  }
  // The high word comes first, each word with its low byte first: 0xFFFF and 0xFFFE, together -2.
  ASSERT_TRUE(sim_.SetStatusBytes(20, {0xFF, 0xFF, 0xFE, 0xFF}));
  ASSERT_TRUE(WaitUntil([] {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    return _VC2.Status.PositionInTurn == 0xFFFE;
  }));
  w->Timer_ctrlTimer(nullptr);
  EXPECT_EQ(w->Panel_pos_mis->Caption(), L"-2");
  LinkFlagClear(0, LF0_FW_COMPATIBLE);
  w->Timer_ctrlTimer(nullptr);
  EXPECT_EQ(w->Panel_speed->Caption(), L"-----");
  // Set again before TearDown frees the window, since giving the drive back needs a usable link.
  LinkFlagSet(0, LF0_FW_COMPATIBLE);
}

TEST_F(PosTestUsb, ALinearMotorWithoutPolePitchIsRefused) {
  {
    // The values are put straight into the host's image, because that is what the opening check
    // reads; the simulated drive stays rotary. Type 1 with a pitch of 0 is the case for which no
    // factors can be formed.
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    const uint16_t linear = 1;
    std::memcpy(_VC2.DriveImage[0] + 218, &linear, 2);
    std::memset(_VC2.DriveImage[0] + 200, 0, 4);
  }
  EXPECT_EQ(Open(), nullptr);
  ASSERT_EQ(boxes_->Calls.size(), 1u);
  EXPECT_NE(boxes_->Last().Text.find(L"pole pitch is 0"), std::wstring::npos);
  EXPECT_TRUE(Procs().empty()) << "nothing was taken over";
}

// The drop is told in two stages: the next timer tick after it warns the user once, and closing
// without a link brings a second message and leaves the restore pending. Both boxes are counted,
// so a repeated warning would fail the test.
TEST_F(PosTestUsb, ALinkDropDuringTheTestIsToldAndTheRestoreWaitsForTheLink) {
  TVC2Form_pos_quote_test* w = Open();
  ASSERT_TRUE(QueueEmpty());
  w->PlaceCellEditor(1, 1);
  UiTest::TypeText(w->PositionEditor->Memo, L"4242");
  ASSERT_TRUE(QueueEmpty());
  DevUsbDisconnect();
  PosTestLinkLost();
  w->Timer_ctrlTimer(nullptr);
  ASSERT_EQ(boxes_->Calls.size(), 1u);
  EXPECT_NE(boxes_->Last().Text.find(L"until it is restarted"), std::wstring::npos);
  CloseWindow(w);
  ASSERT_EQ(boxes_->Calls.size(), 2u);
  EXPECT_NE(boxes_->Last().Text.find(L"restored when the link returns"), std::wstring::npos);
  EXPECT_TRUE(PosTestRestorePending());
  EXPECT_NE(sim_.ReadImage(0, kDriveImageSize), before_) << "the drive is still prepared";
  ASSERT_TRUE(Connect());
  PosTestImageRead();  // what the main frame does once the image is read
  // The pending mark clears as soon as the restore is queued, so the simulator's image may be
  // compared only after the queue has drained.
  EXPECT_FALSE(PosTestRestorePending());
  ASSERT_TRUE(QueueEmpty());
  EXPECT_EQ(sim_.ReadImage(0, kDriveImageSize), before_);
  EXPECT_EQ(sim_.SavedImage(), savedBefore_);
  EXPECT_EQ(Settings.Vc2PosTargets[0].Position, 4242) << "the edited target is kept for the next test";
}

}  // namespace

namespace {

// Here the restore falls to the next opening. It has to run before the new test takes its copy of
// the drive, or the prepared image would be saved as the original and the last comparison with
// before_ would fail.
TEST_F(PosTestUsb, AWaitingRestoreRunsBeforeANewTestSavesTheDrive) {
  TVC2Form_pos_quote_test* w = Open();
  ASSERT_TRUE(QueueEmpty());
  DevUsbDisconnect();
  CloseWindow(w);
  ASSERT_TRUE(PosTestRestorePending());
  ASSERT_TRUE(Connect());
  // No main frame told the test that the image was read: the next opening
  // gives the drive back first.
  w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(PosTestRestorePending());
  ASSERT_TRUE(QueueEmpty());
  CloseWindow(w);
  ASSERT_TRUE(QueueEmpty());
  EXPECT_EQ(sim_.ReadImage(0, kDriveImageSize), before_);
}

}  // namespace
