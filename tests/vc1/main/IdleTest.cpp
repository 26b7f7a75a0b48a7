// The VC1 frame connected to the simulated drive and idle: once the frame
// has taken the drive's image over, the link rests between polls (one a
// frame tick) instead of polling back to back, and a write still leaves at
// once; the Modbus control page draws only what the drive changed, in the
// window at its default size and at the sizes a first start fits it to;
// the Modbus state page paints only the inside of the values that changed.
#include <memory>
#include <string>

#include "FrameFixture.h"
#include "dict/Vc1Fields.h"
#include "links/serial/sercom.h"
#include "platform/ui/ImageDrawn.h"
#include "platform/ui/PaintCounter.h"
#include "platform/ui/PanelCaption.h"
#include "platform/ui/ShownPixels.h"
#include "tests/links/RestTiming.h"
#include "tests/support/UserWindowSize.h"
#include "tests/support_pages/WordTablesRepaint.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_ctrl.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_stm.h"

using namespace vc1frame;

namespace {

class Vc1Idle : public Vc1FrameTest {
 protected:
  void SetUp() override {
    Vc1FrameTest::SetUp();
    // Modbus control: the frame's dictionary resolves the written variable.
    sim->Drive().WithImage([](std::vector<uint8_t>& img) {
      img[110] = 0;
      img[111] = 1;
    });
    // Stamped where the drive sees them; the drive answers every one.
    sim->SetSilence([polls = polls, writes = writes](const std::vector<uint8_t>& f) {
      if (f.size() >= 2 && f[1] == simvc1::POLL) polls->Note();
      // A variable goes by its key or, where the drive does not know it,
      // by its image offset.
      if (f.size() >= 2 && (f[1] == simvc1::WRITE_VAR || f[1] == simvc1::WRITE_BLOCK)) writes->Note();
      return false;
    });
  }
  // The Modbus state page ("ModBus") opened from its tree entry while the
  // drive's status word alone counts its polls in its low bits (from 0237h,
  // control word 0003h), its diagram drawn; `userSized`: the window dragged
  // by the user to show all of it first. Null when not.
  TVC1Frame_mdb_stm* OpenModbusStatePage(bool userSized = false) {
    simvc1::Vc1Status st;
    st.statusWord = 0x0237;
    st.statusWord2 = 0x0003;
    sim->SetStatus(st);
    sim->SetWordsMoveEveryPoll(true, SimWordCount::WholeWord, SimMovingWords::StatusOnly);
    TVC1FrameMain* f = Open(0);
    if (!f) return nullptr;
    ConnectOnline();
    if (HasFatalFailure()) return nullptr;
    if (userSized) UserSizesWindow(FormMain, 1400, 950);
    TTreeNode* folder = nullptr;
    for (TTreeNode* n = f->TreeView_menu->Items->GetFirstNode(); n && !folder; n = n->GetNext())
      if (n->GetText() == L"ModBus" && n->GetCount() > 0) folder = n;
    if (!folder) return nullptr;
    UiTest::SelectTreeNode(f->TreeView_menu, folder);
    TVC1Frame_mdb_stm* page = nullptr;
    if (!PumpUntil([&] { return (page = VC1Frame_mdb_stm(0)) != nullptr && page->DiagramDraws > 0; }, 10000))
      return nullptr;
    UiTest::ProcessMessagesFor(300);
    return page;
  }
  // The Modbus control page opened from its tree entry while a running
  // drive's values (and, with `words`, its state words) change at every
  // poll; status word 0237h, control word 0003h, drawn; null when not.
  // `count`: where the moving words count the polls; `window`: the main
  // window's size for the row.
  TVC1Frame_mdb_ctrl* OpenModbusControlPage(const WordPageWindow& window, bool words,
                                            SimWordCount count = SimWordCount::UpperBits) {
    simvc1::Vc1Status st;
    st.statusWord = 0x0237;
    st.statusWord2 = 0x0003;
    sim->SetStatus(st);
    sim->SetValuesMoveEveryPoll(true);
    sim->SetWordsMoveEveryPoll(words, count);
    TVC1FrameMain* f = Open(0);
    if (!f) return nullptr;
    ConnectOnline();
    SizeWindowForRow(FormMain, window);
    if (!OpenEntry(f, L"ModBus", L"Controllo")) return nullptr;
    TVC1Frame_mdb_ctrl* page = VC1Frame_mdb_ctrl(0);  // the page replaces the stub
    const bool shown = count == SimWordCount::WholeWord
                           ? PumpUntil([&] { return page && sim->MovingPolls() > 5; }, 10000)
                           : PumpUntil([&] { return WordShownBelowTheCount(page->Panel_status_word_dat) == 0x0237; },
                                       10000);
    if (!page || !shown) return nullptr;
    UiTest::ProcessMessagesFor(500);
    return page;
  }
  std::shared_ptr<ArrivalLog> polls = std::make_shared<ArrivalLog>();
  std::shared_ptr<ArrivalLog> writes = std::make_shared<ArrivalLog>();
};

// The Modbus control page in the main window at each size of the table.
class Vc1ModbusPageIdle : public Vc1Idle, public ::testing::WithParamInterface<WordPageWindow> {
 protected:
  void SetUp() override {
    Vc1Idle::SetUp();
    if (GetParam().Fitted()) StartOnScreen(GetParam().WorkArea());
  }
};

}  // namespace

TEST_F(Vc1Idle, TheLinkPollsOnceAFrameTickAfterTheFrameTookTheImage) {
  ASSERT_NE(Open(0), nullptr);
  ConnectOnline();
  ASSERT_EQ(_VC1.Link.LinkFlags[1].load() & VC1_LF1_IMAGE_READ, 0) << "the frame took the image over";
  const std::size_t from = polls->Count();
  ASSERT_TRUE(PumpUntil([&] { return polls->Count() >= from + 41; }, 15000));
  const double median = Median(polls->Intervals(from));
  EXPECT_GE(median, 15.0);
  EXPECT_LE(median, 25.0);
}

TEST_F(Vc1Idle, AWriteQueuedDuringARestLeavesAtOnce) {
  ASSERT_NE(Open(0), nullptr);
  ConnectOnline();
  uint8_t* field = &_VC1.DriveImage[0][Vc1Fields::kCurrentLimit.offset];
  ExpectWritesQueuedInRestsLeaveAtOnce(
      *polls, *writes,
      [field](int k) {
        std::lock_guard<std::mutex> g(_VC1.ImageLock);
        field[0] = 0;
        field[1] = static_cast<uint8_t>(k + 1);
      },
      [field] { Vc1SendVarNoSave(field); });
}

TEST_F(Vc1Idle, NothingIsDrawnAgainWhileNoValueChangesAndAChangedOneIs) {
  ASSERT_NE(Open(0), nullptr);
  ConnectOnline();
  UiTest::ProcessMessagesFor(500);  // what the connect changed is drawn
  UiTest::PaintCounter counter;
  UiTest::ProcessMessagesFor(600);  // frame ticks, status replies, polls
  EXPECT_EQ(counter.Paints(), 0);
  EXPECT_EQ(counter.Layouts(), 0);
  // The counter sees what the frame draws: a drive that speeds up is shown.
  simvc1::Vc1Status st;
  st.speed = 1500;
  sim->SetStatus(st);
  EXPECT_TRUE(PumpUntil([&] { return counter.Paints() > 0; }, 5000));
}

// Each tick that takes an I/O picture up for drawing has it compared with
// what is shown afterwards: an idle drive's pictures are left alone until
// a bit they show changes.
TEST_F(Vc1Idle, TheInOutPicturesAreTakenUpOnlyWhenABitTheyShowChanges) {
  TVC1FrameMain* f = Open(0);
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  UiTest::ProcessMessagesFor(500);  // what the connect changed is drawn
  const uint32_t inputs = ImageCanvasTakes(f->Image_Input), outputs = ImageCanvasTakes(f->Image_Output);
  UiTest::ProcessMessagesFor(600);  // frame ticks, status replies, polls
  EXPECT_EQ(ImageCanvasTakes(f->Image_Input), inputs);
  EXPECT_EQ(ImageCanvasTakes(f->Image_Output), outputs);
  simvc1::Vc1Status st;
  st.inputs = 0x01;
  sim->SetStatus(st);
  EXPECT_TRUE(PumpUntil([&] { return ImageCanvasTakes(f->Image_Input) > inputs; }, 5000));
}

// The Modbus control page opened from its tree entry while a running
// drive's values change at every poll and the words the page shows stay:
// the page draws nothing and nothing is laid out again.
TEST_P(Vc1ModbusPageIdle, TheModbusControlPageDrawsNothingWhileTheDrivesValuesMove) {
  TVC1Frame_mdb_ctrl* page = OpenModbusControlPage(GetParam(), false);
  ASSERT_NE(page, nullptr);
  const std::size_t polls0 = polls->Count();
  UiTest::PaintCounter counter;
  UiTest::ProcessMessagesFor(600);
  ASSERT_GT(polls->Count(), polls0 + 5) << "the drive's values moved";
  EXPECT_EQ(counter.PaintsOf(page), 0) << GetParam().name << "\n" << counter.Describe();
  EXPECT_EQ(counter.Layouts(), 0) << GetParam().name << "\n" << counter.Describe();
}

// The same page while the drive's words also change at every poll (their
// upper bits count the polls, the top bit of each group of four changes
// alone in turn): only the rows of the bits that changed, the tables'
// headers and the two words' value panels are drawn; the other lower
// bits' rows, the rest of the page and the tables as a whole are not.
TEST_P(Vc1ModbusPageIdle, TheModbusControlPageDrawsOnlyTheChangedRowsWhileTheDrivesWordsMove) {
  TVC1Frame_mdb_ctrl* page = OpenModbusControlPage(GetParam(), true);
  ASSERT_NE(page, nullptr);
  ExpectOnlyTheChangedWordRowsDrawn(page, page->ControlTable(), page->StatusTable(), page->Panel_control_word_dat,
                                    page->Panel_status_word_dat, [&] { return polls->Count(); }, "VC1, Modbus",
                                    GetParam());
  EXPECT_EQ(WordShownBelowTheCount(page->Panel_control_word_dat), 0x0003u);
}

// The same page against a drive that counts its polls in the whole of both
// words (bit 0 flips at every poll): only the rows of the low bits that
// changed, the header's digits that show them and the value panels are
// drawn.
TEST_P(Vc1ModbusPageIdle, TheModbusControlPageDrawsOnlyTheChangedLowBitsWhileTheDrivesWordsCountInThem) {
  TVC1Frame_mdb_ctrl* page = OpenModbusControlPage(GetParam(), true, SimWordCount::WholeWord);
  ASSERT_NE(page, nullptr);
  ExpectOnlyTheChangedLowBitsDrawn(page, page->ControlTable(), page->StatusTable(), page->Panel_control_word_dat,
                                   page->Panel_status_word_dat, 0x0003, 0x0237, [&] { return sim->MovingPolls(); },
                                   "VC1, Modbus", GetParam());
}

INSTANTIATE_TEST_SUITE_P(Windows, Vc1ModbusPageIdle, ::testing::ValuesIn(kWordPageWindows),
                         [](const ::testing::TestParamInfo<WordPageWindow>& i) { return i.param.name; });

// The Modbus state page ("ModBus") opened from its tree entry while the
// drive's status word alone counts its polls in its low bits, so that the
// state changes at poll after poll: the diagram is drawn whole once, and
// each new state is shown by the boxes it changes without the image
// comparing its whole picture with the one shown (a compare reads every
// pixel of the diagram), and without drawing the group box beneath it.
TEST_F(Vc1Idle, TheModbusStatePageShowsANewStateWithoutComparingTheWholePicture) {
  TVC1Frame_mdb_stm* page = OpenModbusStatePage();
  ASSERT_NE(page, nullptr);
  const uint32_t compares = ImagePictureCompares(page->Image_block_control);
  const uint32_t draws = page->DiagramDraws;
  UiTest::PaintCounter counter;
  ASSERT_TRUE(PumpUntil([&] { return page->DiagramDraws >= draws + 5; }, 15000)) << "the state changed";
  UiTest::ProcessMessagesFor(100);
  EXPECT_EQ(ImagePictureCompares(page->Image_block_control), compares);
  EXPECT_GE(counter.PaintsOf(page->Image_block_control), 1);
  EXPECT_TRUE(counter.PaintedRectsOf(page->GroupBox_state_machine).empty()) << counter.Describe();
}

// The same page, its window sized by the user to show all of it, while the
// status word alone counts: a new word paints the inside of its value's
// panel (and of the state's name, when the state changed), never the
// panels' frames, nor the control word's value; after many changes the
// window shows what painting the page anew shows.
TEST_F(Vc1Idle, TheModbusStatePagePaintsTheInsideOfTheChangedValuesAloneAndEndsAsPaintedAnew) {
  TVC1Frame_mdb_stm* page = OpenModbusStatePage(true);
  ASSERT_NE(page, nullptr);
  const uint32_t draws = page->DiagramDraws;
  {
    UiTest::PaintCounter counter;
    ASSERT_TRUE(PumpUntil([&] { return page->DiagramDraws >= draws + 5; }, 15000)) << "the state changed";
    UiTest::ProcessMessagesFor(100);
    EXPECT_GT(counter.PaintsOf(page->Panel_status_word), 0) << counter.Describe();
    EXPECT_GT(counter.PaintsOf(page->Panel_state_machine_dat), 0) << counter.Describe();
    EXPECT_EQ(counter.PaintsOf(page->Panel_control_word), 0) << counter.Describe();
    for (TPanel* value : {page->Panel_status_word, page->Panel_state_machine_dat}) {
      const TRect inside = PanelCaptionArea(*value);
      for (const TRect& r : counter.PaintedRectsOf(value))
        EXPECT_TRUE(r.Left >= inside.Left && r.Top >= inside.Top && r.Right <= inside.Right &&
                    r.Bottom <= inside.Bottom)
            << r.Left << "," << r.Top << " " << r.Right << "," << r.Bottom << "\n" << counter.Describe();
    }
  }
  // The drive stops at a word of its own.
  sim->SetWordsMoveEveryPoll(false, SimWordCount::WholeWord, SimMovingWords::StatusOnly);
  simvc1::Vc1Status st;
  st.statusWord = 0x0221;
  st.statusWord2 = 0x0003;
  sim->SetStatus(st);
  ASSERT_TRUE(PumpUntil([&] { return page->Panel_status_word->Caption() == L"0221h"; }, 5000));
  UiTest::ProcessMessagesFor(200);
  std::string where;
  EXPECT_TRUE(UiTest::ShownAsPaintedAnew(page, &where)) << where;
}
