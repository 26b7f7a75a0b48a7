// The control-word pages reached from their tree entries with the frame
// connected over USB to the simulated drive: the Modbus page shows the
// status word the drive holds and its save reaches the drive as one write;
// the EtherNet/IP page's control type changes the drive's field and the
// remote band once; the CiA 402 page follows a mode the drive changes; the
// PROFIdrive pages name their bits by the mode the drive reports; idle,
// every one of them draws nothing, and a bit the drive changes draws its
// row again and nothing else, also while the drive's words move at every
// poll, in the window at its default size and at the sizes a first start
// fits it to.
#include <ostream>
#include <string>
#include <tuple>

#include "FieldbusFrameFixture.h"
#include "links/msg/LinkMessage.h"
#include "platform/sys/Str.h"
#include "platform/ui/PaintCounter.h"
#include "platform/ui/ScreenText.h"
#include "tests/support/PaceGaps.h"
#include "tests/support/UserWindowSize.h"
#include "tests/support_pages/WordTablesRepaint.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Ctrl.h"
#include "vc2/fieldbus/eip/Vc2frm_EIP_Ctrl.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_ctrl.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfBus_Ctrl.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_Ctrl.h"

namespace {

class CtrlWordFrameTest : public Vc2FieldbusFrameTest {};

TEST_F(CtrlWordFrameTest, ModbusPageShowsTheDrivesStatusWordAndSaveReachesTheDriveAsOneWrite) {
  UiTest::MessageBoxRecorder boxes;
  // Status word 0x0023 (bit 9 clear: the tool commands the drive, so the
  // save may be pressed), control word 0x0003.
  sim_.SetStatusBytes(8, {0x23, 0x00, 0x03, 0x00});
  ASSERT_TRUE(StartFieldbus(1));
  const int boxesBefore = boxes.Count();
  ASSERT_TRUE(OpenPage({L"ModBus", L"Controllo"}));
  auto* page = PageInstance<TVC2Frame_mdb_ctrl>(Vc2frm_mdb_ctrl::Unit(), 0);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_status_word_dat->Caption() == L"0023h"; }, 5000))
      << page->Panel_status_word_dat->Caption();
  EXPECT_EQ(page->Panel_control_word_dat->Caption(), L"0003h");

  const std::size_t before = WritesOf(sim_, 0x31D).size();
  UiTest::Click(page->BitBtn_FieldBusSave);
  EXPECT_TRUE(PumpUntil([&] { return WritesOf(sim_, 0x31D).size() > before; }, 5000));
  UiTest::ProcessMessagesFor(200);
  const auto writes = WritesOf(sim_, 0x31D);
  ASSERT_EQ(writes.size(), before + 1);
  EXPECT_EQ(writes.back() & 0xFFFF, 1u);
  EXPECT_EQ(boxes.Count(), boxesBefore) << (boxes.Count() ? boxes.Last().Text : L"");
}

// While the drive saves (its save flag 1), the gauge asks for block 1 at
// every refresh of the page (its 10 ms tick) from 100 ms into the save:
// the page's timer keeps that pace, its idle wait never skips a tick then.
TEST_F(CtrlWordFrameTest, WhileTheDriveSavesBlock1IsAskedForEveryTick) {
  sim_.SetStatusBytes(8, {0x23, 0x00, 0x03, 0x00});
  ASSERT_TRUE(StartFieldbus(1));
  ASSERT_TRUE(OpenPage({L"ModBus", L"Controllo"}));
  auto* page = PageInstance<TVC2Frame_mdb_ctrl>(Vc2frm_mdb_ctrl::Unit(), 0);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return page->Panel_status_word_dat->Caption() == L"0023h"; }, 5000));
  ASSERT_TRUE(sim_.WriteLive(Vc2Fields::kSaveDriveData.offset, {1, 0}));
  ASSERT_TRUE(PumpUntil([&] { return page->Panel_FieldBusSave_dat->Caption() == L"1"; }, 5000));
  UiTest::ProcessMessagesFor(300);  // past the save's quiet start
  const SchedulingProbe probe;
  sim_.ClearLog();
  const double windowMs = 1500;
  UiTest::ProcessMessagesFor(static_cast<int>(windowMs));
  std::vector<double> at;
  for (const SimVc2Message& m : sim_.Received(CMD_REQ_BLOCK))
    if (m.bytes.size() > 2 && m.bytes[2] == 1) at.push_back(static_cast<double>(m.ms));
  ExpectPace(at, 10, windowMs, probe);
  ASSERT_TRUE(sim_.WriteLive(Vc2Fields::kSaveDriveData.offset, {0, 0}));
}

TEST_F(CtrlWordFrameTest, EipControlTypeChangesTheDrivesFieldAndTheRemoteBandOnce) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(6404, 0);
  sim_.SetStatusBit(9, 1, false);  // the tool commands the drive: the type may be chosen
  ASSERT_TRUE(StartFieldbus(6));
  const int boxesBefore = boxes.Count();
  ASSERT_TRUE(OpenPage({L"Ethernet-IP", L"Controllo"}));
  auto* page = PageInstance<TVC2Frame_EIP_Ctrl>(Vc2frm_EIP_Ctrl::Unit(), 0);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->ComboBox_type_control->ItemIndex(), 0);
  UiTest::ProcessMessagesFor(100);
  const uint32_t bandBefore = Frame()->RemoteButtonRefreshes;
  UiTest::SelectComboItem(page->ComboBox_type_control, 3);
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU16(6404) == 3; }, 5000)) << sim_.ImageU16(6404);
  UiTest::ProcessMessagesFor(200);
  EXPECT_EQ(Frame()->RemoteButtonRefreshes, bandBefore + 1);
  // The same type again: written, the band left alone.
  const std::size_t writes = WritesOf(sim_, 0x6765).size();
  UiTest::SelectComboItem(page->ComboBox_type_control, 3);
  EXPECT_TRUE(PumpUntil([&] { return WritesOf(sim_, 0x6765).size() > writes; }, 5000));
  UiTest::ProcessMessagesFor(200);
  EXPECT_EQ(Frame()->RemoteButtonRefreshes, bandBefore + 1);
  EXPECT_EQ(boxes.Count(), boxesBefore) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(CtrlWordFrameTest, CiA402PageFollowsAModeTheDriveChangesItself) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetStatusBytes(3, {1});
  ASSERT_TRUE(StartFieldbus(2));
  const int boxesBefore = boxes.Count();
  ASSERT_TRUE(OpenPage({L"CanOpen CiA402", L"Controllo"}));
  auto* page = PageInstance<TVC2Frame_CanDS402_Ctrl>(Vc2frm_CanDS402_Ctrl::Unit(), 0);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return page->ComboBox_modes_of_operation->Text() == L"[1]Position Mode"; }, 5000));
  sim_.SetStatusBytes(3, {7});
  EXPECT_TRUE(PumpUntil([&] { return page->ComboBox_modes_of_operation->Text() == L"[7]Interpolated Mode"; }, 5000))
      << page->ComboBox_modes_of_operation->Text();
  const BitNameRecord* names = page->Words->NamesShown(0);
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(Utf16FieldToWide(names[4].Name[0], 40), L"Abilita modo ip");
  EXPECT_EQ(boxes.Count(), boxesBefore) << (boxes.Count() ? boxes.Last().Text : L"");
}

// ---- idle, and one bit changing ----------------------------------------------------------

struct IdleCase {
  uint16_t source;
  const wchar_t* root;
  PageUnit& (*unit)();
};

void PrintTo(const IdleCase& c, std::ostream* os) { *os << c.source; }

// Each case's page in the main window at each size of the table.
class CtrlWordIdleTest : public Vc2FieldbusFrameTest,
                         public ::testing::WithParamInterface<std::tuple<IdleCase, WordPageWindow>> {
 protected:
  void SetUp() override {
    Vc2FieldbusFrameTest::SetUp();
    if (Window().Fitted()) StartOnScreen(Window().WorkArea());
  }
  static IdleCase Case() { return std::get<0>(GetParam()); }
  static const WordPageWindow& Window() { return std::get<1>(GetParam()); }
  static std::string What(const IdleCase& c) { return WideToUtf8(c.root) + ", " + Window().name; }

  // The case's control page opened from its tree, the drive's status word
  // 0200h (bit 9: the drive follows its bus) drawn, and its first reads
  // back; null when it did not open.
  TVC2CtrlWordFrame* OpenIdlePage(const IdleCase& c) {
    if (!StartFieldbus(c.source)) return nullptr;
    SizeWindowForRow(FormMain, Window());
    if (!OpenPage({c.root, L"Controllo"})) return nullptr;
    auto* page = PageInstance<TVC2CtrlWordFrame>(c.unit(), 0);
    if (!page || !PumpUntil([&] { return page->Panel_status_word_dat->Caption() == L"0200h"; }, 5000)) return nullptr;
    UiTest::ProcessMessagesFor(500);
    return page;
  }
};

bool Inside(const TRect& r, const TRect& in) {
  return r.Left >= in.Left && r.Top >= in.Top && r.Right <= in.Right && r.Bottom <= in.Bottom;
}

TEST_P(CtrlWordIdleTest, IdleThePageDrawsNothingAndABitTheDriveChangesDrawsOnlyItsRow) {
  const IdleCase c = Case();
  sim_.SetStatusBytes(8, {0x00, 0x02, 0x03, 0x00});  // status 0200h (bit 9: the drive follows its bus), control 0003h
  auto* page = OpenIdlePage(c);
  ASSERT_NE(page, nullptr) << c.source;
  {
    UiTest::PaintCounter counter;
    // Many ticks of the page (10 ms), of the frame (20 ms) and page reads (50 ms).
    UiTest::ProcessMessagesFor(600);
    EXPECT_EQ(counter.Paints(), 0) << What(c) << "\n" << counter.Describe();
    EXPECT_EQ(counter.Layouts(), 0) << What(c);
  }
  const PageBitTable& status = page->Words->Words()[1].bits;
  const uint32_t rowsBefore = status.Table().RowsDrawn;
  UiTest::PaintCounter counter;
  sim_.SetStatusBytes(8, {0x00, 0x12});  // bit 12 set
  ASSERT_TRUE(PumpUntil([&] { return page->Panel_status_word_dat->Caption() == L"1200h"; }, 5000));
  UiTest::ProcessMessagesFor(200);
  EXPECT_EQ(status.Table().RowsDrawn, rowsBefore + 1);
  // Of the table, its header (the value in binary) and bit 12's row; of
  // the rest of the window, the value's panel.
  const std::vector<TRect> painted = counter.PaintedRectsOf(page->Image_status_word);
  EXPECT_FALSE(painted.empty());
  for (const TRect& r : painted)
    EXPECT_TRUE(Inside(r, status.Table().HeaderRect()) || Inside(r, status.Table().RowRect(12)))
        << r.Left << "," << r.Top << " " << r.Right << "," << r.Bottom;
  EXPECT_EQ(counter.Paints(),
            counter.PaintsOf(page->Image_status_word) + counter.PaintsOf(page->Panel_status_word_dat))
      << What(c) << "\n" << counter.Describe();
  if (Window().Fitted()) {
    EXPECT_GT(counter.PaintsOf(page->Panel_status_word_dat), 0) << What(c) << ": the value is drawn";
  }
  EXPECT_EQ(counter.Layouts(), 0) << What(c);
}

// A running drive's values change at every poll while the words the page
// shows stay: the page draws nothing and lays nothing out again.
TEST_P(CtrlWordIdleTest, WhileTheDrivesValuesMoveAndItsWordsStayThePageDrawsNothing) {
  const IdleCase c = Case();
  sim_.SetStatusBytes(8, {0x00, 0x02, 0x03, 0x00});  // status 0200h, control 0003h
  sim_.SetValuesMoveEveryPoll(true);
  auto* page = OpenIdlePage(c);
  ASSERT_NE(page, nullptr) << c.source;
  const unsigned polls = sim_.ReceivedCount(CMD_POLL);
  UiTest::PaintCounter counter;
  UiTest::ProcessMessagesFor(600);
  ASSERT_GT(sim_.ReceivedCount(CMD_POLL), polls + 5) << "the drive's values moved";
  EXPECT_EQ(counter.PaintsOf(page), 0) << What(c) << "\n" << counter.Describe();
  EXPECT_EQ(counter.Layouts(), 0) << What(c) << "\n" << counter.Describe();
}

// A running drive whose state words change at every poll (their upper
// bits count the polls, the top bit of each group of four changes alone in
// turn) beside its moving values: of the page, only the rows of the bits
// that changed, the tables' headers and the two words' value panels are
// drawn; the other lower bits' rows, the rest of the page and
// the tables as a whole are never drawn again, nothing is laid out again.
TEST_P(CtrlWordIdleTest, WhileTheDrivesWordsMoveOnlyTheChangedRowsAndTheirValuesAreDrawn) {
  const IdleCase c = Case();
  sim_.SetStatusBytes(8, {0x00, 0x02, 0x03, 0x00});  // status 0200h, control 0003h
  sim_.SetValuesMoveEveryPoll(true);
  sim_.SetWordsMoveEveryPoll(true);
  ASSERT_TRUE(StartFieldbus(c.source));
  SizeWindowForRow(FormMain, Window());
  ASSERT_TRUE(OpenPage({c.root, L"Controllo"}));
  auto* page = PageInstance<TVC2CtrlWordFrame>(c.unit(), 0);
  ASSERT_NE(page, nullptr) << c.source;
  ASSERT_TRUE(PumpUntil([&] { return WordShownBelowTheCount(page->Panel_status_word_dat) == 0x0200; }, 5000))
      << WideToUtf8(page->Panel_status_word_dat->Caption());
  UiTest::ProcessMessagesFor(500);
  ExpectOnlyTheChangedWordRowsDrawn(page, page->Words->Words()[0].bits.Table(), page->Words->Words()[1].bits.Table(),
                                    page->Panel_control_word_dat, page->Panel_status_word_dat,
                                    [&] { return sim_.ReceivedCount(CMD_POLL); }, WideToUtf8(c.root), Window());
  EXPECT_EQ(WordShownBelowTheCount(page->Panel_control_word_dat), 0x0003u);
}

class CtrlWordTabsTest : public Vc2FieldbusFrameTest, public ::testing::WithParamInterface<IdleCase> {};

// The status words' tabs (the status word and, where the page has it, the
// auxiliary one) show their captions whole at the page's size, in each
// language the user picks.
TEST_P(CtrlWordTabsTest, TheStatusWordTabsShowTheirCaptionsWholeInEveryLanguage) {
  const IdleCase c = GetParam();
  ASSERT_TRUE(StartFieldbus(c.source));
  ASSERT_TRUE(OpenPage({c.root, L"Controllo"}));
  auto* page = PageInstance<TVC2CtrlWordFrame>(c.unit(), 0);
  ASSERT_NE(page, nullptr) << c.source;
  for (TMenuItem* language : {FormMain->Menu_Italiano, FormMain->Menu_Inglese, FormMain->Menu_Francese,
                              FormMain->Menu_Cinese}) {
    UiTest::ClickMenu(language);
    UiTest::ProcessMessagesFor(100);
    TPageControl* tabs = page->PageControl_status_word;
    std::wstring captions;
    for (int i = 0; i < tabs->PageCount(); ++i) captions += std::wstring(tabs->Pages[i]->Caption()) + L" / ";
    EXPECT_TRUE(UiTest::TabsShownWhole(tabs)) << WideToUtf8(captions) << " in " << tabs->Width() << " pixels";
  }
}

// A drive that counts its polls in the whole of both words (bit 0 flips
// at every poll, bit 1 at every second): of the page, only the rows of
// the low bits that changed, the header's digits that show them and the
// two words' value panels are drawn.
TEST_P(CtrlWordIdleTest, WhileTheDrivesWordsCountInTheirLowBitsOnlyThoseRowsAndDigitsAreDrawn) {
  const IdleCase c = Case();
  sim_.SetStatusBytes(8, {0x00, 0x02, 0x03, 0x00});  // status 0200h, control 0003h
  sim_.SetValuesMoveEveryPoll(true);
  sim_.SetWordsMoveEveryPoll(true, SimWordCount::WholeWord);
  ASSERT_TRUE(StartFieldbus(c.source));
  SizeWindowForRow(FormMain, Window());
  ASSERT_TRUE(OpenPage({c.root, L"Controllo"}));
  auto* page = PageInstance<TVC2CtrlWordFrame>(c.unit(), 0);
  ASSERT_NE(page, nullptr) << c.source;
  const uint32_t polls0 = sim_.MovingPolls();
  ASSERT_TRUE(PumpUntil([&] { return sim_.MovingPolls() > polls0 + 5; }, 5000));
  UiTest::ProcessMessagesFor(500);
  ExpectOnlyTheChangedLowBitsDrawn(page, page->Words->Words()[0].bits.Table(), page->Words->Words()[1].bits.Table(),
                                   page->Panel_control_word_dat, page->Panel_status_word_dat, 0x0003, 0x0200,
                                   [&] { return sim_.MovingPolls(); }, WideToUtf8(c.root), Window());
}

const IdleCase kIdleCases[] = {{1, L"ModBus", &Vc2frm_mdb_ctrl::Unit},
                               {4, L"Profidrive", &Vc2frm_PrfNet_Ctrl::Unit},
                               {5, L"Profidrive", &Vc2frm_PrfBus_Ctrl::Unit},
                               {2, L"CanOpen CiA402", &Vc2frm_CanDS402_Ctrl::Unit},
                               {6, L"Ethernet-IP", &Vc2frm_EIP_Ctrl::Unit}};

INSTANTIATE_TEST_SUITE_P(Buses, CtrlWordIdleTest,
                         ::testing::Combine(::testing::ValuesIn(kIdleCases), ::testing::ValuesIn(kWordPageWindows)),
                         [](const ::testing::TestParamInfo<CtrlWordIdleTest::ParamType>& i) {
                           return "Source" + std::to_string(std::get<0>(i.param).source) + "_" +
                                  std::get<1>(i.param).name;
                         });
INSTANTIATE_TEST_SUITE_P(Buses, CtrlWordTabsTest, ::testing::ValuesIn(kIdleCases));

// ---- PROFIdrive bit names by the drive's mode ----------------------------------------------

struct ModeCase {
  uint16_t source;
  int16_t mode;  // what the drive runs in (7328; under Profibus also in status byte 3)
  int item;      // the mode list's item
  unsigned controlBit, statusBit;
  const wchar_t* control;  // STW1's name of controlBit
  const wchar_t* status;   // ZSW1's name of statusBit
};

class PrfModeNamesTest : public Vc2FieldbusFrameTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(PrfModeNamesTest, TheTablesNameEveryBitByTheModeTheDriveReports) {
  const ModeCase c = GetParam();
  sim_.SetImageU16(7328, static_cast<uint16_t>(c.mode));
  if (c.source == 5) sim_.SetStatusBytes(3, {static_cast<uint8_t>(c.mode)});
  ASSERT_TRUE(StartFieldbus(c.source));
  ASSERT_TRUE(OpenPage({L"Profidrive", L"Controllo"}));
  auto* page = PageInstance<TVC2PrfCtrlFrame>(c.source == 4 ? Vc2frm_PrfNet_Ctrl::Unit() : Vc2frm_PrfBus_Ctrl::Unit(), 0);
  ASSERT_NE(page, nullptr);
  auto name = [&](std::size_t word, unsigned bit) {
    const BitNameRecord* n = page->Words->NamesShown(word);
    return n ? Utf16FieldToWide(n[bit].Name[1], 40) : std::wstring();
  };
  EXPECT_TRUE(PumpUntil([&] { return name(0, c.controlBit) == c.control; }, 5000)) << name(0, c.controlBit);
  EXPECT_EQ(name(1, c.statusBit), c.status);
  EXPECT_EQ(page->ComboBox_modes_of_operation->ItemIndex(), c.item);
  for (std::size_t word = 0; word < 3; ++word)
    for (unsigned bit = 0; bit < 16; ++bit) EXPECT_NE(name(word, bit), L"-----") << word << " " << bit;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PrfModeNamesTest,
    ::testing::Values(ModeCase{5, 2, 1, 4, 8, L"Not Reject Position", L"Pos Following error"},
                      ModeCase{5, -4, 5, 5, 14, L"Set mode Press-Vel", L"Mode Press-Velocity"},
                      // A mode the map does not list: the first mode's names.
                      ModeCase{5, 0, 0, 4, 8, L"Enable Ramp Generator", L"Speed Target_Reached"},
                      ModeCase{4, -6, 5, 4, 12, L"Enable axis", L"Gear box enabled"},
                      ModeCase{4, 3, 2, 5, 10, L"Device-specific", L"Speed Target_Reached"},
                      ModeCase{4, 0, 0, 1, 8, L"No Coast Stop", L"Speed Tolerance_Range"}));

}  // namespace
