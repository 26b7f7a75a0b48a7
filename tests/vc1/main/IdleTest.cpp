// The VC1 frame connected to the simulated drive and idle: once the frame
// has taken the drive's image over, the link rests between polls (one a
// frame tick) instead of polling back to back, and a write still leaves at
// once.
#include <cwchar>
#include <memory>

#include "FrameFixture.h"
#include "dict/Vc1Fields.h"
#include "links/sercom.h"
#include "platform/ui/ImageDrawn.h"
#include "platform/ui/PaintCounter.h"
#include "tests/links/RestTiming.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_ctrl.h"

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
  std::shared_ptr<ArrivalLog> polls = std::make_shared<ArrivalLog>();
  std::shared_ptr<ArrivalLog> writes = std::make_shared<ArrivalLog>();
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
TEST_F(Vc1Idle, TheModbusControlPageDrawsNothingWhileTheDrivesValuesMove) {
  simvc1::Vc1Status st;
  st.statusWord = 0x0237;
  sim->SetStatus(st);
  sim->SetValuesMoveEveryPoll(true);
  TVC1FrameMain* f = Open(0);
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  ASSERT_TRUE(OpenEntry(f, L"ModBus", L"Controllo"));
  TVC1Frame_mdb_ctrl* page = VC1Frame_mdb_ctrl(0);
  ASSERT_NE(page, nullptr) << "the page replaces the stub";
  ASSERT_TRUE(PumpUntil([&] { return page->Panel_status_word_dat->Caption() == L"0237h"; }, 10000))
      << WideToUtf8(page->Panel_status_word_dat->Caption());
  UiTest::ProcessMessagesFor(500);
  const std::size_t polls0 = polls->Count();
  UiTest::PaintCounter counter;
  UiTest::ProcessMessagesFor(600);
  ASSERT_GT(polls->Count(), polls0 + 5) << "the drive's values moved";
  EXPECT_EQ(counter.PaintsOf(page), 0) << counter.Describe();
  EXPECT_EQ(counter.Layouts(), 0) << counter.Describe();
}

// The same page while the drive's words also change at every poll (their
// upper bits count the polls): only the rows of the bits that changed, the
// tables' headers and the two words' value panels are drawn; the lower
// bits' rows, the rest of the page and the tables as a whole are not.
TEST_F(Vc1Idle, TheModbusControlPageDrawsOnlyTheChangedRowsWhileTheDrivesWordsMove) {
  simvc1::Vc1Status st;
  st.statusWord = 0x0237;
  st.statusWord2 = 0x0003;
  sim->SetStatus(st);
  sim->SetValuesMoveEveryPoll(true);
  sim->SetWordsMoveEveryPoll(true);
  TVC1FrameMain* f = Open(0);
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  ASSERT_TRUE(OpenEntry(f, L"ModBus", L"Controllo"));
  TVC1Frame_mdb_ctrl* page = VC1Frame_mdb_ctrl(0);
  ASSERT_NE(page, nullptr) << "the page replaces the stub";
  // The words as drawn, their counted bits aside.
  auto lower = [](TPanel* p) { return std::wcstoul(p->Caption().c_str(), nullptr, 16) & 0x03FF; };
  ASSERT_TRUE(PumpUntil([&] { return lower(page->Panel_status_word_dat) == 0x0237; }, 10000))
      << WideToUtf8(page->Panel_status_word_dat->Caption());
  UiTest::ProcessMessagesFor(500);
  const BitTableImage& control = page->ControlTable();
  const BitTableImage& status = page->StatusTable();
  const uint32_t wholeControl = control.WholeDraws, wholeStatus = status.WholeDraws;
  const uint32_t rowsBefore = control.RowsDrawn + status.RowsDrawn;
  const std::size_t polls0 = polls->Count();
  UiTest::PaintCounter counter;
  UiTest::ProcessMessagesFor(600);
  ASSERT_GT(polls->Count(), polls0 + 5) << "the drive's words moved";
  EXPECT_GT(control.RowsDrawn + status.RowsDrawn, rowsBefore) << "the changed bits are drawn";
  EXPECT_EQ(control.WholeDraws, wholeControl);
  EXPECT_EQ(status.WholeDraws, wholeStatus);
  EXPECT_EQ(lower(page->Panel_control_word_dat), 0x0003u);
  for (const BitTableImage* t : {&control, &status}) {
    const std::vector<TRect> painted = counter.PaintedRectsOf(t->Image());
    EXPECT_FALSE(painted.empty());
    for (const TRect& r : painted) {
      auto inside = [&](const TRect& in) {
        return r.Left >= in.Left && r.Top >= in.Top && r.Right <= in.Right && r.Bottom <= in.Bottom;
      };
      const TRect counted(t->RowRect(10).Left, t->RowRect(10).Top, t->RowRect(15).Right, t->RowRect(15).Bottom);
      EXPECT_TRUE(inside(t->HeaderRect()) || inside(counted))
          << r.Left << "," << r.Top << " " << r.Right << "," << r.Bottom;
    }
  }
  EXPECT_EQ(counter.PaintsOf(page), counter.PaintsOf(control.Image()) + counter.PaintsOf(status.Image()) +
                                        counter.PaintsOf(page->Panel_control_word_dat) +
                                        counter.PaintsOf(page->Panel_status_word_dat))
      << counter.Describe();
  EXPECT_EQ(counter.Layouts(), 0) << counter.Describe();
}
