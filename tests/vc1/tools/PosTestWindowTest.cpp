// The VC1 positioning test as the user reaches it: the VC1 frame connected
// over the pseudo-terminal to the simulated drive, the window opened by the
// frame's test button (on the debug panel a developer shows) or by the
// oscilloscope's. What the drive took is read from its own write log: the
// image offsets and values of the variables written, in order.
#include <algorithm>
#include <string>

#include "scope/Oscx/Oscx.h"
#include "scope/core/OscHooks.h"
#include "tests/vc1/main/FrameFixture.h"
#include "tests/vc2/commissioning/PosTestWording.h"
#include "vc1/tools/Vc1ToolWindows.h"
#include "vc1/tools/Vc1pos_quote_test.h"
#include "vc1/tools/Vc1terminal.h"
#include "vc2/commissioning/Vc2pos_quote_test.h"

using namespace vc1frame;

namespace {

using Writes = std::vector<simvc1::TSimVc1::ImageWrite>;

// The offsets of the writes, in order.
std::vector<uint16_t> Offsets(const Writes& w) {
  // Repeated writes keep their place: a variable written twice gives two entries, so a list
  // compared for equality also catches doubled writes.
  std::vector<uint16_t> o;
  for (const auto& x : w) o.push_back(x.offset);
  return o;
}
// The value of the last write of an offset.
std::optional<uint32_t> Last(const Writes& w, uint16_t offset) {
  // Stays empty when the offset was never written. An empty optional equals no number, so a check
  // such as Last(w, 712) == 0 fails on a missing write instead of passing as zero.
  std::optional<uint32_t> v;
  for (const auto& x : w)
    if (x.offset == offset) v = x.value;
  return v;
}
// want appears in order within have.
bool InOrder(const std::vector<uint16_t>& have, const std::vector<uint16_t>& want) {
  // Matches a subsequence: other writes may lie between the wanted ones. Stepping past each match
  // makes a repeated offset need a second write. With have = {110, 466, 110}, want = {466, 110}
  // holds, but {110, 110, 466} fails, because 466 does not occur after the second 110.
  auto it = have.begin();
  for (uint16_t o : want) {
    it = std::find(it, have.end(), o);
    if (it == have.end()) return false;
    ++it;
  }
  return true;
}
// Reduces the logged SET_PROC requests to (code, value) pairs taken from bytes 2 and 3. Requests
// shorter than six bytes are skipped, so the indexing stays within the request.
std::vector<std::pair<uint8_t, uint8_t>> Procs(const simvc1::TSimVc1& sim) {
  std::vector<std::pair<uint8_t, uint8_t>> p;
  for (const auto& r : sim.RequestsOf(simvc1::SET_PROC))
    if (r.size() >= 6) p.emplace_back(r[2], r[3]);
  return p;
}
bool Has(const std::vector<std::pair<uint8_t, uint8_t>>& p, uint8_t code, uint8_t value) {
  return std::find(p.begin(), p.end(), std::make_pair(code, value)) != p.end();
}

// Fixture for the window tests. The drive's image has to be set before Online connects, and the
// hooks or recorders that catch message boxes before the action that raises them.
class Vc1PosTest : public Vc1FrameTest {
 protected:
  void SetUp() override {
    Vc1FrameTest::SetUp();
  }
  void TearDown() override {
    // The test window goes first and its messages are pumped while the frame and the simulated
    // drive still exist; the base teardown comes last. The pointer is null when the test closed
    // the window itself or it never opened.
    if (VC1Form_pos_quote_test) VC1Form_pos_quote_test->Close();
    UiTest::ProcessMessages();
    OscxCloseWindow();
    Vc1FrameTest::TearDown();
  }
  // The drive's image before the connection (big-endian, as it keeps it).
  void Drive(uint16_t motorType, uint32_t polePitch, uint16_t flags, uint16_t controlType = 0) {
    // Besides its arguments, the image gets fixed starting values that differ from what opening
    // the window writes: 1 at 466 (opening writes 3) and 7 at 712 (opening writes 0). A restored
    // value can therefore be told from one left by the test.
    sim->Drive().WithImage([&](std::vector<uint8_t>& img) {
      auto put16 = [&](std::size_t at, uint16_t v) {
        img[at] = static_cast<uint8_t>(v >> 8);
        img[at + 1] = static_cast<uint8_t>(v);
      };
      // High word first, each word high byte first: 32000 (0x00007D00) at 124 is stored as 00 00
      // 7D 00.
      auto put32 = [&](std::size_t at, uint32_t v) {
        put16(at, static_cast<uint16_t>(v >> 16));
        put16(at + 2, static_cast<uint16_t>(v));
      };
      put16(110, controlType);
      put32(124, polePitch);
      put16(132, motorType);
      put16(408, flags);
      put16(466, 1);
      put16(712, 7);
      // Twenty-five 32-bit entries, 1000 to 1024, from offset 304 to 403, clear of the flags at
      // 408.
      for (int k = 0; k < 25; ++k) put32(304 + 4 * k, static_cast<uint32_t>(1000 + k));
    });
    DriveFollowsItsBus();
  }
  TVC1FrameMain* Online() {
    TVC1FrameMain* f = Open();
    if (!f) return nullptr;
    ConnectOnline();
    return f;
  }
  // The frame's test button, on its debug panel.
  TVC1Form_pos_quote_test* OpenFromFrame(TVC1FrameMain* f) {
    f->Panel_debug->Visible = true;
    // Both logs are emptied just before the click, so what a test reads afterwards comes from the
    // opening and not from the connection.
    sim->ClearLog();
    sim->ClearImageWrites();
    UiTest::Click(f->BitBtn_pos_test);
    // Null when the window refused to open, which a test may expect.
    return VC1Form_pos_quote_test;
  }
  // The frame online over the drive `Drive` sets up, the window opened by
  // the frame's test button (in `window`, the frame in `frame`) and the
  // link's queue drained.
  ::testing::AssertionResult OpenOnline(uint16_t motorType, uint32_t polePitch, uint16_t flags) {
    Drive(motorType, polePitch, flags);
    frame = Online();
    if (!frame) return ::testing::AssertionFailure() << "no frame online";
    window = OpenFromFrame(frame);
    if (!window) return ::testing::AssertionFailure() << "the test button opened no window";
    // Without draining, writes still queued by the opening could land in a log the test clears
    // later.
    if (!Drained()) return ::testing::AssertionFailure() << "the link's queue kept requests";
    return ::testing::AssertionSuccess();
  }
  // The link lost (the drive silent until the frame finds it gone) and back,
  // then pumps until the user was asked once (`asked` counts the questions).
  ::testing::AssertionResult LoseLinkUntilAsked(const int& asked) {
    sim->SetSilent(true);
    // Silence must last until the frame drops the compatible flag; a shorter gap would not count
    // as a lost link, and no question would follow.
    if (!PumpUntil([] { return !(_VC1.Link.LinkFlags[0].load() & VC1_LF0_COMPATIBLE); }, 10000))
      return ::testing::AssertionFailure() << "the link was not found lost";
    UiTest::ProcessMessagesFor(100);
    sim->SetSilent(false);
    // `asked` is a reference because the caller's message box hook raises it while the messages
    // are pumped here. The hook must be installed before the call.
    if (!PumpUntil([&] { return asked == 1; }, 15000))
      return ::testing::AssertionFailure() << "asked " << asked << " times";
    return ::testing::AssertionSuccess();
  }
  TVC1FrameMain* frame = nullptr;
  TVC1Form_pos_quote_test* window = nullptr;
  bool Drained() const {
    // An empty queue does not show that the drive has handled the last request, so messages are
    // pumped for another 100 ms. The comma expression turns that step into true; on a timeout it
    // is skipped and the result is false.
    return PumpUntil([] { return _VC1.Link.QueueCount.load() == 0; }, 10000) && (UiTest::ProcessMessagesFor(100), true);
  }
};

TEST(Vc1PosTestRules, RowsPastTheTableAndTheHiddenColumnRefuseEdits) {
  struct Case {
    int col, row;
    uint16_t flags;
    bool editable;
  } const cases[] = {
      {1, 1, 2, true},     {5, 2, 2, true},       // S-curve: the jerk/time column too
      {5, 2, 0x22, false},                        // trapezoidal: no fifth column
      {1, 3, 2, false},                           // past the rows in use
      {1, 5, 5, true},     {1, 6, 7, false},      {4, 7, 7, false},  // past the five-row table
      {0, 1, 5, false},    {1, 0, 5, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Vc1PosTestCellEditable(c.col, c.row, c.flags), c.editable) << c.col << "," << c.row << " " << c.flags;
  // Five columns by five rows, stored row by row: entry 0 is row 1, column 1 and entry 1 is row 1,
  // column 2. Here positions show two decimals (12345 as 123.45) and speeds one (1005 as 100.5).
  const int32_t table[25] = {12345, 1005};
  EXPECT_EQ(Vc1PosTestCellText(1, 1, table, 5, true), L"123.45");
  EXPECT_EQ(Vc1PosTestCellText(2, 1, table, 5, true), L"100.5");
  // Row 6 would start at index 25, one past the array, so it shows dashes although the flags put
  // seven rows in use.
  EXPECT_EQ(Vc1PosTestCellText(1, 6, table, 7, false), L"-----");
  // Row 0 is the heading. The fifth column changes meaning with the flags: jerk for 5, time for
  // 0x15, both with five rows.
  EXPECT_EQ(Vc1PosTestCellText(5, 0, table, 5, false), L"Jerk[rpm/s²]");
  EXPECT_EQ(Vc1PosTestCellText(5, 0, table, 0x15, true), L"Tempo[ms]");
  EXPECT_EQ(Vc1PosTestCellText(1, 0, table, 5, false), L"Posizione[Counts]");
}

TEST_F(Vc1PosTest, OpeningPreparesTheDriveForARotaryMotor) {
  Drive(0, 0, 3);
  TVC1FrameMain* f = Online();
  ASSERT_NE(f, nullptr);
  TVC1Form_pos_quote_test* w = OpenFromFrame(f);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Visible());
  ASSERT_TRUE(Drained());
  const Writes writes = sim->ImageWrites();
  EXPECT_TRUE(InOrder(Offsets(writes), {110, 466, 712, 632, 636, 476, 480, 484, 488, 670, 664, 652, 656, 492, 496}));
  EXPECT_EQ(Last(writes, 110), 1u) << "Modbus control";
  EXPECT_EQ(Last(writes, 466), 3u) << "positioning";
  EXPECT_EQ(Last(writes, 712), 0u);
  EXPECT_EQ(Last(writes, 632), 1u);
  EXPECT_EQ(Last(writes, 636), 1u);
  EXPECT_EQ(Last(writes, 476), 16384u);
  EXPECT_EQ(Last(writes, 480), 15u);
  EXPECT_EQ(Last(writes, 664), 100u) << "the settings' jog speed";
  EXPECT_EQ(Last(writes, 492), 910u);
  EXPECT_EQ(Last(writes, 496), 200u);
  const auto procs = Procs(*sim);
  EXPECT_TRUE(Has(procs, 6, 0));
  EXPECT_TRUE(Has(procs, 3, 0)) << "remote control taken";
  EXPECT_TRUE(f->SpeedButton_bus_remote->Down());
  EXPECT_EQ(w->StringGrid_pos_dati->RowCount(), 4) << "three rows and the title";
  EXPECT_EQ(w->Panel_numq_max->Caption(), L"3");
}

TEST_F(Vc1PosTest, ALinearMotorGetsFactorsOfItsPolePitch) {
  // The pole pitch goes unchanged to 636, 480 and 488, paired with 655360 at 632 and 6553600 at
  // 476 and 484. For 32000 the ratios are 20.48 and 204.8.
  ASSERT_TRUE(OpenOnline(1, 32000, 2));
  const Writes writes = sim->ImageWrites();
  EXPECT_EQ(Last(writes, 632), 655360u);
  EXPECT_EQ(Last(writes, 636), 32000u);
  EXPECT_EQ(Last(writes, 476), 6553600u);
  EXPECT_EQ(Last(writes, 480), 32000u);
  EXPECT_EQ(Last(writes, 484), 6553600u);
  EXPECT_EQ(Last(writes, 488), 32000u);
}

// The texts the two lines' windows word alike come from one place; these
// are the VC1 window's, in English on a linear motor.
TEST_F(Vc1PosTest, TheControlsAreWordedInTheUiLanguage) {
  Drive(1, 32000, 2);
  frame = Online();
  ASSERT_NE(frame, nullptr);
  // The language is switched before the window opens, so the texts checked are those it opens
  // with.
  UiTest::ClickMenu(form_->Menu_Inglese);
  TVC1Form_pos_quote_test* w = OpenFromFrame(frame);
  ASSERT_NE(w, nullptr);
  ExpectPosTestWording(*w,
                       {L"Time Error [ms]", L"Threshold [mm]", L"Pos. Error [mm]", L"Speed [mm/s]",
                        L"Accel. [mm/s\u00b2]", L"Velocity", L"mm"},
                       L"Speed jog +", L"[1] Profile Trap.", false);
}

// The unit of encoder positions is the line's counts unit in the UI
// language (French "Points"), in the grid's position heading, the unit
// panel and the threshold captions; every heading shows whole.
TEST_F(Vc1PosTest, TheCountsUnitFollowsTheLanguageAndEveryHeadingShowsWhole) {
  Drive(0, 0, 3);
  TVC1FrameMain* f = Online();
  ASSERT_NE(f, nullptr);
  const struct Case {
    TMenuItem* TFormMain::*language;
    const wchar_t* unit;
    const wchar_t* heading;
  } cases[] = {
      {&TFormMain::Menu_Italiano, L"Counts", L"Posizione[Counts]"},
      {&TFormMain::Menu_Inglese, L"Counts", nullptr},
      {&TFormMain::Menu_Francese, L"Points", nullptr},
      {&TFormMain::Menu_Cinese, L"\u8ba1\u6570", nullptr},
  };
  TFont bold;
  bold.Name = L"Arial";
  bold.Size = 9;
  bold.Style = TFontStyles() << fsBold;
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.unit));
    UiTest::ClickMenu(form_->*c.language);
    TVC1Form_pos_quote_test* w = OpenFromFrame(f);
    ASSERT_NE(w, nullptr);
    const UnicodeString bracketed = UnicodeString(L"[") + c.unit + L"]";
    EXPECT_EQ(w->Panel_pos_unit_mis->Caption(), c.unit);
    EXPECT_NE(w->FlowPanel_dpos_fly->Caption().find(bracketed), UnicodeString::npos) << WideToUtf8(w->FlowPanel_dpos_fly->Caption());
    EXPECT_NE(w->FlowPanel_error_max->Caption().find(bracketed), UnicodeString::npos);
    // The table may be null here, since a heading reads no entry from it.
    const UnicodeString position = Vc1PosTestCellText(1, 0, nullptr, 3, false);
    EXPECT_NE(position.find(bracketed), UnicodeString::npos) << WideToUtf8(position);
    if (c.heading) { EXPECT_EQ(position, c.heading); }
    TStringGrid* g = w->StringGrid_pos_dati;
    for (int col = 1; col < g->ColCount(); ++col) {
      const UnicodeString h = Vc1PosTestCellText(col, 0, nullptr, 3, false);
      // Measured in bold, so a column that just fits the regular face would fail.
      EXPECT_GE(g->ColWidths[col], ScreenTextWidth(bold, h)) << WideToUtf8(h);
    }
    // Closing makes the next pass open a new window in the next language, and draining keeps this
    // window's restoring writes out of that pass's log.
    w->Close();
    UiTest::ProcessMessages();
    ASSERT_TRUE(Drained());
  }
}

TEST_F(Vc1PosTest, ALinearMotorWithoutPolePitchIsRefused) {
  Drive(1, 0, 2);
  TVC1FrameMain* f = Online();
  ASSERT_NE(f, nullptr);
  UiTest::MessageBoxRecorder boxes;
  EXPECT_EQ(OpenFromFrame(f), nullptr);
  ASSERT_EQ(boxes.Count(), 1);
  // Time for a stray write to reach the drive; checked at once, the empty log would prove little.
  UiTest::ProcessMessagesFor(100);
  EXPECT_TRUE(sim->ImageWrites().empty());
}

TEST_F(Vc1PosTest, ClosingRestoresInOrderAndGivesControlBackOnlyIfItWasNotTaken) {
  for (const bool remoteBefore : {false, true}) {
    SCOPED_TRACE(remoteBefore);
    Drive(0, 0, 2);
    TVC1FrameMain* f = Online();
    ASSERT_NE(f, nullptr);
    if (remoteBefore) {
      // The user's own taking of control must be complete before the window opens, as that is the
      // state closing has to keep.
      ASSERT_TRUE(PumpUntil([f] { return f->SpeedButton_bus_remote->Enabled(); }, 5000));
      UiTest::Click(f->SpeedButton_bus_remote);
      ASSERT_TRUE(PumpUntil([] { return (_VC1.Vc1RemoteFlags & kVc1PcControl) != 0; }, 5000));
    }
    TVC1Form_pos_quote_test* w = OpenFromFrame(f);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(Drained());
    sim->ClearLog();
    sim->ClearImageWrites();
    UiTest::Click(w->BitBtn_Close);
    UiTest::ProcessMessages();
    EXPECT_EQ(VC1Form_pos_quote_test, nullptr);
    ASSERT_TRUE(Drained());
    // Compared for equality, so an extra, missing or doubled write fails. The positioning mode at
    // 466 and the control type at 110 come back last, after the other values.
    std::vector<uint16_t> order(std::begin(kVc1PosTestRestoreOrder), std::end(kVc1PosTestRestoreOrder));
    order.push_back(466);
    order.push_back(110);
    const Writes writes = sim->ImageWrites();
    EXPECT_EQ(Offsets(writes), order);
    EXPECT_EQ(Last(writes, 110), 0u) << "the control type it had";
    EXPECT_EQ(Last(writes, 466), 1u);
    EXPECT_EQ(Last(writes, 712), 7u) << "the homing method it had";
    const auto procs = Procs(*sim);
    EXPECT_TRUE(Has(procs, 6, 0)) << "test off";
    // Procedure 3 with value 1 gives control back. It is expected when the window took control
    // itself, and must be absent when the user already held it.
    EXPECT_EQ(Has(procs, 3, 1), !remoteBefore);
    EXPECT_EQ(f->SpeedButton_bus_remote->Down(), remoteBefore);
    // The second pass needs a new frame and drive. The last SetUp leaves a live fixture for the
    // TearDown the framework runs after the body.
    TearDown();
    SetUp();
  }
}

TEST_F(Vc1PosTest, RowsSixAndSevenRefuseEditsAndTheJogSpeedFitsItsField) {
  ASSERT_TRUE(OpenOnline(0, 0, 7));
  TVC1Form_pos_quote_test* w = window;
  EXPECT_EQ(w->StringGrid_pos_dati->RowCount(), 8);
  // An editable cell comes first to prove that the editor can appear; otherwise its absence on
  // rows 6 and 7 would show nothing.
  UiTest::ClickCell(w->StringGrid_pos_dati, 1, 2);
  EXPECT_TRUE(w->FlowPanel_dat_grid->Visible());
  UiTest::ClickCell(w->StringGrid_pos_dati, 1, 6);
  EXPECT_FALSE(w->FlowPanel_dat_grid->Visible()) << "row 6 lies past the table";
  UiTest::ClickCell(w->StringGrid_pos_dati, 2, 7);
  EXPECT_FALSE(w->FlowPanel_dat_grid->Visible());
  // A value beyond the 16-bit settings field is refused, one inside taken.
  UiTest::SelectTab(w->PageControl_pos_test, 1);
  {
    UiTest::MessageBoxRecorder boxes;
    // 40000 would fit an unsigned 16-bit field but exceeds the signed limit of 32767. It raises
    // one message and leaves the setting at 100.
    UiTest::TypeText(w->JogSpeedEditor->Memo, L"40000");
    EXPECT_EQ(boxes.Count(), 1);
  }
  EXPECT_EQ(Settings.Vc1PosJogSpeed, 100);
  sim->ClearImageWrites();
  UiTest::TypeText(w->JogSpeedEditor->Memo, L"3000");
  EXPECT_EQ(Settings.Vc1PosJogSpeed, 3000);
  ASSERT_TRUE(Drained());
  EXPECT_EQ(Last(sim->ImageWrites(), 664), 3000u);
}

TEST_F(Vc1PosTest, AfterALinkLossTheUserIsAskedAndNoSendsNothing) {
  ASSERT_TRUE(OpenOnline(0, 0, 2));
  TVC1Form_pos_quote_test* w = window;
  int asked = 0;
  Writes afterAnswer;
  std::vector<std::pair<uint8_t, uint8_t>> procsAfter;
  auto previous = UiTest::SetMessageBoxHook([&](const UiTest::MessageBoxCall& c) {
    if (c.Flags & MB_YESNO) {
      ++asked;
      // Cleared at the moment of the answer, so the logs hold just what follows the No. Boxes
      // without a Yes/No choice are answered OK and not counted.
      sim->ClearLog();
      sim->ClearImageWrites();
      return IDNO;
    }
    return IDOK;
  });
  ASSERT_TRUE(LoseLinkUntilAsked(asked));
  // Long enough for a late write or a second question to show up before the checks.
  UiTest::ProcessMessagesFor(300);
  EXPECT_TRUE(sim->ImageWrites().empty()) << "no write after No";
  for (const auto& p : Procs(*sim)) EXPECT_NE(p.first, 6) << "the test procedure untouched";
  EXPECT_EQ(asked, 1);
  UiTest::SetMessageBoxHook(previous);
  EXPECT_EQ(VC1Form_pos_quote_test, w) << "the window stays";
}

TEST_F(Vc1PosTest, AfterALinkLossYesPreparesTheDriveAgain) {
  ASSERT_TRUE(OpenOnline(0, 0, 2));
  int asked = 0;
  auto previous = UiTest::SetMessageBoxHook([&](const UiTest::MessageBoxCall& c) {
    if (!(c.Flags & MB_YESNO)) return IDOK;
    ++asked;
    // Writes from before the answer are dropped, so the sequence checked below can only come from
    // the renewed preparation.
    sim->ClearImageWrites();
    return IDYES;
  });
  ASSERT_TRUE(LoseLinkUntilAsked(asked));
  ASSERT_TRUE(Drained());
  EXPECT_TRUE(InOrder(Offsets(sim->ImageWrites()), {110, 466, 712, 632, 636, 476, 480, 484, 488}));
  UiTest::SetMessageBoxHook(previous);
}

TEST_F(Vc1PosTest, TheScopeHidesAndShowsTheOneWindowAndTheBackupStaysTheDrives) {
  ASSERT_TRUE(OpenOnline(0, 0, 2));
  TVC1FrameMain* f = frame;
  TVC1Form_pos_quote_test* w = window;
  UiTest::Click(f->BitBtn_oscx);
  ASSERT_NE(Form_Oscx, nullptr);
  EXPECT_FALSE(w->Visible()) << "the frame's oscilloscope button hides it";
  UiTest::Click(Form_Oscx->BitBtn_pos_test);
  EXPECT_EQ(VC1Form_pos_quote_test, w) << "one instance";
  EXPECT_TRUE(w->Visible());
  ASSERT_TRUE(Drained());
  // The drive now holds 1 at 110 and 0 at 712, written by the first opening. A backup taken again
  // on this second showing would store those, and closing would then restore the test's values
  // instead of 0 and 7.
  EXPECT_EQ(w->Backup.ControlType, 0) << "shown again: the drive's own values are kept";
  EXPECT_EQ(w->Backup.HomingMethod, 7);
  EXPECT_EQ(VC2Form_pos_quote_test, nullptr);
}

}  // namespace
