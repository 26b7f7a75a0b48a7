// The touch probe pages of the CiA 402 tree (60B8h at 7154) and the
// PROFIdrive tree (7872): one frame on two words. What a probe control
// writes (its bit, the others as the drive has them, the whole word once),
// the trigger mode shown from the drive's bit, the status table live, grey
// with 0 on a link drop and before the first reply, and the offline view.
#include "PageFixture.h"
#include "core/DictFields.h"

using namespace pagetest;

namespace {

// Each test puts values into the tool's image or live record, or into the simulated drive, opens a
// probe page and reads back its panels, the image and the writes recorded by the fake link. Tests
// that hold for both trees run once per row of a page table, which supplies the control source,
// the control word's offset and the page unit; two further fixtures cover what differs by bus. The
// control source has to be set before the page is created, and polled values appear only after the
// page has been run for some time.
constexpr uint32_t kStatus = Vc2Fields::kTouchProbeStatus.offset;
// Same order as the page's position panels: probe 1 positive and negative edge, then probe 2
// positive and negative edge. The tests pair the two by index.
constexpr uint32_t kPositions[4] = {Vc2Fields::kTouchProbePos1Pos.offset, Vc2Fields::kTouchProbePos1Neg.offset,
                                    Vc2Fields::kTouchProbePos2Pos.offset, Vc2Fields::kTouchProbePos2Neg.offset};

// One row per tree. The unit is held as a function pointer, so building the table at start-up
// calls no page code.
struct ProbePage {
  const char* name;
  uint16_t controlSource;
  uint32_t word;
  PageUnit& (*unit)();
};
const ProbePage kPages[] = {{"CiA402", 2, 7154, &Vc2frm_CanDS402_TouchProbe::Unit},
                            {"PROFIdrive", 4, 7872, &Vc2frm_PrfDrv_TouchProbe::Unit}};

// Leaves the control source to the caller, because the parameterized tests take it from their row
// and the others fix it themselves.
class TouchProbeTest : public PageTest {
 protected:
  // The page of `unit` created in `view`, its controls editable.
  TVC2TouchProbeFrame* OpenProbePage(PageUnit& unit, uint8_t view = 0) {
    // The instance exists only after PageCreate, so the state call and the cast come after it. The
    // static cast is unchecked: pass only units whose pages are touch probe frames.
    unit.PageCreate(view, host);
    unit.PageState(0x09);
    return static_cast<TVC2TouchProbeFrame*>(unit.Instance(view));
  }
};

class TouchProbePagesTest : public TouchProbeTest, public ::testing::WithParamInterface<ProbePage> {
 protected:
  void SetUp() override {
    // This override hides the base SetUp, so it has to be called explicitly.
    TouchProbeTest::SetUp();
    SetControlSource(GetParam().controlSource);
  }
  PageUnit& Unit() { return GetParam().unit(); }
  uint32_t Word() const { return GetParam().word; }
  TVC2TouchProbeFrame* Open(uint8_t view = 0) { return OpenProbePage(Unit(), view); }
};

TEST_P(TouchProbePagesTest, AProbeControlSetsItsBitKeepsTheOthersAndSendsTheWholeWordOnce) {
  // Bits 1, 3, 9, 11, 14, 15 are no control's.
  constexpr uint16_t kOthers = 0xCA0A;
  // Probe 2's bits are probe 1's moved up by 8: enable 0x0001 becomes 0x0100, negative edge 0x0020
  // becomes 0x2000.
  struct Case {
    const char* what;
    int probe;
    int control;  // 0 enable, 1 source item 1, 2 positive edge, 3 negative edge
    uint16_t bit;
  } cases[] = {{"probe 2 enable", 1, 0, 0x0100}, {"probe 1 zero impulse", 0, 1, 0x0004},
               {"probe 2 zero impulse", 1, 1, 0x0400}, {"probe 1 pos edge", 0, 2, 0x0010},
               {"probe 1 neg edge", 0, 3, 0x0020}, {"probe 2 pos edge", 1, 2, 0x1000},
               {"probe 2 neg edge", 1, 3, 0x2000}, {"probe 1 enable", 0, 0, 0x0001}};
  for (const Case& c : cases) {
    // Puts the word back for each case; otherwise the bit set by the previous case would still be
    // in it and the comparison would fail.
    SetLive(Word(), kOthers);
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    // Drops the requests recorded so far, so that the count of one below covers the edit alone.
    link->Clear();
    auto& pr = page->Probes[c.probe];
    switch (c.control) {
      case 0: UiTest::Click(pr.Enable); break;
      case 1: UiTest::SelectComboItem(pr.SettingCombo, 1); break;
      case 2: UiTest::Click(pr.PosEdge); break;
      default: UiTest::Click(pr.NegEdge); break;
    }
    // For "probe 1 zero impulse" this is 0xCA0A | 0x0004 = 0xCA0E.
    const uint16_t want = kOthers | c.bit;
    EXPECT_EQ(Img(0, Word()), want) << c.what;
    const auto w = Writes();
    ASSERT_EQ(w.size(), 1u) << c.what;
    EXPECT_EQ(w[0].place, Word()) << c.what;
    EXPECT_EQ(w[0].value & 0xFFFF, want) << c.what;
    EXPECT_EQ(page->Panel_touch_probe_function_dat->Caption(), PageHexWord(want)) << c.what;
    Unit().PageDestroy(0);
  }
}

TEST_P(TouchProbePagesTest, TriggerModeIsShownFromTheDrivesBitAndNeverWritten) {
  // Bit 9 belongs to probe 2 alone, so probe 1 must still read as first event.
  SetLive(Word(), 0x0200);  // probe 2 continuous
  auto* page = Open();
  EXPECT_EQ(page->Probes[0].TriggerModeDat->Caption(), L"Trigger first event");
  EXPECT_EQ(page->Probes[1].TriggerModeDat->Caption(), L"Trigger continuous");
  EXPECT_FALSE(page->Probes[0].TriggerModeCombo->Visible());
  EXPECT_EQ(page->Probes[0].SettingCombo->Items->Strings[0], L"Trigger touch probe 1 input");
  EXPECT_EQ(page->Probes[1].SettingCombo->Items->Strings[0], L"Trigger touch probe 2 input");
  EXPECT_EQ(page->Probes[1].SettingCombo->Items->Strings[1], L"Trigger zero impulse encoder");
  EXPECT_EQ(page->Probes[0].Group->Caption(), L"Touch probe1");
}

TEST_P(TouchProbePagesTest, TheDrivesWordIsTakenWholeAndSentBackWithTheNextEdit) {
  auto* page = Open();
  auto& unit = Unit();
  Run(unit, 200);
  link->SetDriveU16(Word(), 0x0202);  // the trigger-mode bits only
  Run(unit, 400);
  // The poll has to bring the drive's word into the image first, since the next edit is built on
  // it: 0x0202 with probe 1's enable bit gives 0x0203. An edit built on an older word would clear
  // the trigger modes in the drive.
  EXPECT_EQ(Img(0, Word()), 0x0202);
  EXPECT_EQ(page->Probes[1].TriggerModeDat->Caption(), L"Trigger continuous");
  EXPECT_TRUE(Writes().empty());
  link->Clear();
  UiTest::Click(page->Probes[0].Enable);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].value & 0xFFFF, 0x0203u);
}

TEST_P(TouchProbePagesTest, BeforeTheFirstReplyTheTableIsGreyWithZero) {
  const uint16_t stale = 0x0101;
  // A leftover value in the live record must not pass for a reply: the table has to show 0, not
  // 0x0101.
  std::memcpy(_VC2.Live.Bytes + kStatus, &stale, 2);
  link->SetLinkUp(false);
  auto* page = Open();
  EXPECT_FALSE(page->StatusTableLive);
  EXPECT_EQ(page->StatusTableValue, 0);
}

TEST_P(TouchProbePagesTest, OfflineViewIsGreyShowsHyphensAndSendsNothing) {
  SetImg(1, Word(), 0x0000);
  auto* page = Open(1);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->StatusTableLive);
  EXPECT_EQ(page->Panel_touch_probe_status_dat->Caption(), L"-----");
  for (TPanel* p : page->Panel_touch_probe_pos_dat) EXPECT_EQ(p->Caption(), L"-----");
  link->Clear();
  // The edit still reaches image 1, with bit 10 giving 0x0400, but no write is queued for the
  // drive.
  UiTest::SelectComboItem(page->Probes[1].SettingCombo, 1);
  EXPECT_EQ(Img(1, Word()), 0x0400);
  EXPECT_EQ(page->Panel_touch_probe_function_dat->Caption(), L"0400h");
  EXPECT_TRUE(Writes().empty());
}

// The row's name becomes the test name's suffix, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(BothTrees, TouchProbePagesTest, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<ProbePage>& info) { return info.param.name; });

class Cia402TouchProbeTest : public TouchProbeTest {};

TEST_F(Cia402TouchProbeTest, StatusTableIsLiveThenGreyWithZeroOnALinkDropWhileThePositionsKeepTheirValues) {
  SetControlSource(2);
  auto& unit = Vc2frm_CanDS402_TouchProbe::Unit();
  auto* page = OpenProbePage(unit);
  const uint16_t status = 0x0103;
  link->SetDrive(kPlaceLive + kStatus, &status, 2);
  // Mixed signs show that the values are read as signed, and -40000 does not fit in 16 bits, so
  // all four bytes must arrive.
  const int32_t positions[4] = {1000, -2000, 30000, -40000};
  for (int k = 0; k < 4; ++k) link->SetDrive(kPlaceLive + kPositions[k], &positions[k], 4);
  Run(unit, 300);
  EXPECT_TRUE(page->StatusTableLive);
  EXPECT_EQ(page->StatusTableValue, status);
  EXPECT_EQ(page->Panel_touch_probe_status_dat->Caption(), L"0103h");
  EXPECT_EQ(page->Panel_touch_probe_pos_dat[1]->Caption(), L"-2000");
  EXPECT_EQ(page->Panel_touch_probe_pos_dat[3]->Caption(), L"-40000");

  // Ending normal communication is enough to grey the table, without taking the link down. The
  // status panel falls to 0000h while the positions keep their last values.
  link->SetNormalCom(false);
  Run(unit, 100);
  EXPECT_FALSE(page->StatusTableLive);
  EXPECT_EQ(page->StatusTableValue, 0);
  EXPECT_EQ(page->Panel_touch_probe_status_dat->Caption(), L"0000h");
  EXPECT_EQ(page->Panel_touch_probe_pos_dat[0]->Caption(), L"1000");
  EXPECT_EQ(page->Panel_touch_probe_pos_dat[3]->Caption(), L"-40000");

  link->SetNormalCom(true);
  // The drive's status was not changed in between, so the page must show the same word again after
  // having blanked it.
  Run(unit, 300);
  EXPECT_TRUE(page->StatusTableLive);
  EXPECT_EQ(page->StatusTableValue, status);
  EXPECT_EQ(page->Panel_touch_probe_status_dat->Caption(), L"0103h");
}

class ProfidriveTouchProbeTest : public TouchProbeTest {};

TEST_F(ProfidriveTouchProbeTest, StatusAndPositionsTheBusGivesNoAddressShowHyphensAndAGreyTable) {
  SetControlSource(4);
  const int32_t stale = 777;
  // Data is planted in both places, 777 in the live record and a status in the drive, so hyphens
  // prove that the page shows neither.
  std::memcpy(_VC2.Live.Bytes + kPositions[0], &stale, 4);
  auto& unit = Vc2frm_PrfDrv_TouchProbe::Unit();
  auto* page = OpenProbePage(unit);
  const uint16_t status = 0x0101;
  link->SetDrive(kPlaceLive + kStatus, &status, 2);
  Run(unit, 300);
  EXPECT_FALSE(page->StatusTableLive);
  EXPECT_EQ(page->StatusTableValue, 0);
  EXPECT_EQ(page->Panel_touch_probe_status_dat->Caption(), L"-----");
  for (TPanel* p : page->Panel_touch_probe_pos_dat) EXPECT_EQ(p->Caption(), L"-----");
}

TEST_F(ProfidriveTouchProbeTest, TheProbeWordGoesOutAsOneBlockWriteAtItsImageOffset) {
  SetControlSource(4);
  SetLive(7872, 0x0000);
  auto& unit = Vc2frm_PrfDrv_TouchProbe::Unit();
  auto* page = OpenProbePage(unit);
  link->Clear();
  // Item 1 of probe 2 sets bit 10 in a word that was 0, hence 0x0400.
  UiTest::SelectComboItem(page->Probes[1].SettingCombo, 1);
  EXPECT_EQ(page->Panel_touch_probe_function_dat->Caption(), L"0400h");
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  // The word has a register of our own numbering only: the link writes it
  // by its image offset.
  EXPECT_EQ(w[0].command, CMD_WRITE_BLOCK);
  EXPECT_EQ(w[0].offset, 7872);
  EXPECT_EQ(w[0].value & 0xFFFF, 0x0400u);
}

}  // namespace
