// The VC1 cogging windows as the user reaches them: the main form's device
// selector, the VC1 frame connected over the pseudo-terminal to the
// simulated drive, "Dati Motore" -> "Feedback" from the tree, then the
// page's cogging buttons. The drive runs its own acquisition: a zero
// search, then the measured table in block-9 chunks.
#include <algorithm>
#include <cstring>

#include "commissioning/CalibParts.h"
#include "core/forms/Graph_rotx.h"
#include "scope/Diagramxlt/Diagramxlt.h"
#include "tests/vc1/main/FrameFixture.h"
#include "vc1/main/Vc1Commissioning.h"
#include "vc1/pages/VC1Frm_mot_feedback.h"
#include "vc1/tools/Vc1CogForms.h"
#include "vc1/tools/Vc1ToolWindows.h"
#include "vc1/tools/Vc1terminal.h"

using namespace vc1frame;

namespace {

constexpr uint32_t kTable = 876;

std::vector<int8_t> MeasuredTable() {
  std::vector<int8_t> t(256);
  for (int i = 0; i < 256; ++i) t[i] = static_cast<int8_t>((i * 37) % 181 - 90);  // -90 .. 90
  t[77] = -100;
  return t;
}

// The text one grid cell of the given view shows.
UnicodeString CellText(int col, int row, uint8_t view, int margin) {
  TRecordingCanvas c(200, 100);
  Vc1DrawCogGridCell(&c, TRect(0, 0, 76, 23), col, row, view, margin);
  std::vector<CanvasOp> texts = c.OfKind(CanvasOp::TextRect);
  for (const CanvasOp& op : c.OfKind(CanvasOp::TextOut)) texts.push_back(op);
  return texts.size() == 1 ? texts[0].text : UnicodeString(L"?");
}

class Vc1Cogging : public Vc1FrameTest {
 protected:
  void SetUp() override {
    Vc1FrameTest::SetUp();
    sim->Drive().WithImage([](std::vector<uint8_t>& img) {
      auto put16 = [&](std::size_t at, uint16_t v) {
        img[at] = static_cast<uint8_t>(v >> 8);
        img[at + 1] = static_cast<uint8_t>(v);
      };
      put16(vc1off::ControlType, 1);  // Modbus control
      put16(130, 0);                  // feedback flags
      put16(132, 0);                  // PM rotary motor
      put16(162, 1);                  // encoder with Halls: the drive answers block 9
      std::fill(img.begin() + kTable, img.begin() + kTable + 256, 0);
    });
    DriveFollowsItsBus();
  }
  void TearDown() override { Vc1FrameTest::TearDown(); }
  // The frame online, its feedback page shown from the tree.
  TVC1Frame_mot_feedback* FeedbackPage() {
    return OpenOnlineAt(L"Dati Motore", L"Feedback") ? VC1Frame_mot_feedback(0) : nullptr;
  }
  unsigned Stops() const {
    unsigned n = 0;
    for (const auto& r : sim->RequestsOf(simvc1::SET_PROC)) n += r.size() >= 4 && r[2] == 8 && r[3] == 0;
    return n;
  }
  unsigned Starts() const {
    unsigned n = 0;
    for (const auto& r : sim->RequestsOf(simvc1::SET_PROC)) n += r.size() >= 4 && r[2] == 8 && r[3] == 1;
    return n;
  }
  static UnicodeString Message(TVC1Form_tar_cog* w) { return w->RichEdit_taratura->Lines->Text(); }
  static bool Contains(const UnicodeString& text, const wchar_t* part) {
    return std::wstring(text.c_str()).find(part) != std::wstring::npos;
  }
  // The dialog answered with Continue; the calibration window to `run`.
  template <class Run>
  std::unique_ptr<UiTest::ModalAnswerer> Answer(Run run) {
    return std::make_unique<UiTest::ModalAnswerer>([this, run](TForm& form) {
      if (auto* d = dynamic_cast<TVC1Form_tar_cog_ck*>(&form)) {
        dialogLines = d->RichEdit_dialog->Lines->Text();
        dialogCaption = d->Caption();
        UiTest::Click(d->BitBtn_continua);
      } else if (auto* w = dynamic_cast<TVC1Form_tar_cog*>(&form)) {
        run(w);
      } else {
        form.ModalResult = mrCancel;
      }
    });
  }
  UnicodeString dialogLines, dialogCaption;
};

// ---------------------------------------------------------------- a whole run
TEST_F(Vc1Cogging, ARunFromTheFeedbackPageFillsTheDrivesTableIntoGridAndChart) {
  simvc1::TSimVc1::CoggingRun run;
  run.table = MeasuredTable();
  run.chunk = 40;  // 6 chunks of 40 and one of 16
  run.answersPerStep = 2;
  sim->SetCoggingRun(run);
  TVC1Frame_mot_feedback* page = FeedbackPage();
  ASSERT_NE(page, nullptr);

  TRecordingCanvas chartCanvas(400, 200);
  // Every message the window shows, as it stands when the next one clears it.
  std::vector<UnicodeString> lines;
  bool closeDuringRun = true, finished = false;
  double chartTop = 0;
  UnicodeString position;
  auto modal = Answer([&](TVC1Form_tar_cog* w) {
    EXPECT_EQ(w->Caption(), L"Taratura cogging motore");
    EXPECT_FALSE(w->BitBtn_Terminal->Visible());
    EXPECT_EQ(w->Panel_posizione->Caption(), L"-----");
    ASSERT_NE(CoggingChart, nullptr);
    CoggingChart->RedirectDrawing(&chartCanvas, 400, 200);
    ASSERT_TRUE(PumpUntil([w] { return w->BitBtn_start->Enabled(); }, 5000));
    w->RichEdit_taratura->OnChange = [&lines, w](TObject*) {
      const UnicodeString m = Message(w);
      if (m.empty() || lines.empty())
        lines.push_back(m);
      else
        lines.back() = m;
    };
    UiTest::Click(w->BitBtn_start);
    finished = PumpUntil(
        [&] {
          closeDuringRun &= !(sim->CoggingPhase() == 2 && w->BitBtn_close->Enabled());
          return Contains(Message(w), L"Ok!");
        },
        15000);
    w->RichEdit_taratura->OnChange = nullptr;
    chartTop = CoggingChart->ChannelScale[0].FixedMax;
    position = w->Panel_posizione->Caption();
    EXPECT_EQ(w->DialFlags, unsigned{DIAL_NEEDLE | DIAL_SECTOR});
    EXPECT_EQ(w->ProgressBar_tar_sensor->Position(), w->ProgressBar_tar_sensor->Max());
    EXPECT_TRUE(w->BitBtn_close->Enabled());
    EXPECT_TRUE(w->BitBtn_start->Enabled());
    UiTest::Click(w->BitBtn_close);
  });
  UiTest::Click(page->BitBtn_cmp_cog_encoder_and_hall);

  EXPECT_EQ(dialogCaption, L"Acquisizione cogging motore");
  EXPECT_TRUE(Contains(dialogLines, L"Il rotore deve essere libero di ruotare"));
  EXPECT_TRUE(Contains(dialogLines, L"prima di iniziare l'acquisizione!"));
  ASSERT_TRUE(finished);
  EXPECT_EQ(Starts(), 1u);
  // The phases' lines, once each, then the end.
  std::vector<UnicodeString> phases;
  for (const UnicodeString& l : lines)
    if (!l.empty()) phases.push_back(l);
  ASSERT_EQ(phases.size(), 3u) << "saw " << phases.size() << " messages of 3";
  EXPECT_TRUE(Contains(phases[0], L"Ricerca dello zero del sensore"));
  EXPECT_TRUE(Contains(phases[1], L"Acquisizione cogging motore"));
  EXPECT_FALSE(Contains(phases[1], L"Ok!"));
  EXPECT_TRUE(Contains(phases.back(), L"Acquisizione cogging motore Ok!"));
  EXPECT_TRUE(closeDuringRun) << "Close stays off while the table arrives";

  // Every entry the drive measured, in the live image, the grid and the chart.
  const std::vector<int8_t> t = MeasuredTable();
  for (unsigned i = 0; i < 256; ++i) ASSERT_EQ(Vc1CogEntry(0, i), t[i]) << i;
  for (int row : {1, 41, 78, 256}) EXPECT_EQ(CellText(1, row, 0, 4), CalibDec(t[row - 1])) << row;
  EXPECT_EQ(CellText(0, 78, 0, 4), L"77");
  EXPECT_EQ(CellText(1, 0, 0, 4), L"Dati");
  EXPECT_DOUBLE_EQ(chartTop, 120.0) << "1.2 x the largest magnitude, 100";
  EXPECT_FALSE(chartCanvas.OfKind(CanvasOp::LineTo).empty() && chartCanvas.OfKind(CanvasOp::Polyline).empty())
      << "the trace was drawn";
  EXPECT_EQ(position, L"0.00 °") << "a full turn at the end";
  // The drive keeps the table; a finished run sends no stop.
  EXPECT_EQ(sim->Drive().ReadImage(kTable + 77, 1), std::vector<uint8_t>{0x9C});
  EXPECT_EQ(Stops(), 0u);
  EXPECT_EQ(VC1Form_tar_cog, nullptr);
  EXPECT_EQ(CoggingChart, nullptr);
  // No more block requests once those queued went out.
  PumpUntil([] { return _VC1.Link.QueueCount.load() == 0; }, 2000);
  const std::size_t blocks = sim->CountOf(simvc1::REQ_BLOCK);
  UiTest::ProcessMessagesFor(200);
  EXPECT_EQ(sim->CountOf(simvc1::REQ_BLOCK), blocks);
}

// ---------------------------------------------------------------- stops
TEST_F(Vc1Cogging, AZeroSearchPastItsLimitStopsOnceAndSaysSoOnce) {
  simvc1::TSimVc1::CoggingRun run;
  run.searchEnds = false;
  run.counterStep = 50000;  // past 196608 at the fourth block
  sim->SetCoggingRun(run);
  TVC1Frame_mot_feedback* page = FeedbackPage();
  ASSERT_NE(page, nullptr);
  UiTest::MessageBoxRecorder boxes;
  UnicodeString message;
  bool startAgain = false;
  auto modal = Answer([&](TVC1Form_tar_cog* w) {
    ASSERT_TRUE(PumpUntil([w] { return w->BitBtn_start->Enabled(); }, 5000));
    UiTest::Click(w->BitBtn_start);
    PumpUntil([&] { return boxes.Count() >= 1; }, 10000);
    // Ticks go on: no second stop, no second box.
    UiTest::ProcessMessagesFor(300);
    message = Message(w);
    startAgain = w->BitBtn_start->Enabled() && w->BitBtn_close->Enabled() && !w->BitBtn_stop->Enabled();
    UiTest::Click(w->BitBtn_close);
  });
  UiTest::Click(page->BitBtn_cmp_cog_encoder_and_hall);
  ASSERT_EQ(boxes.Count(), 1);
  EXPECT_EQ(boxes.Last().Text, L"Errore: Ricerca dello zero del sensore!");
  EXPECT_EQ(boxes.Last().Caption, L"Attenzione");
  EXPECT_TRUE(PumpUntil([&] { return Stops() == 1; }, 3000));
  UiTest::ProcessMessagesFor(100);
  EXPECT_EQ(Stops(), 1u);
  EXPECT_TRUE(Contains(message, L"Attenzione: Taratura Incompleta!"));
  EXPECT_TRUE(startAgain);
}

TEST_F(Vc1Cogging, ClosingDuringARunStopsTheDriveOnceAndLosingTheLinkOnlyTellsTheUser) {
  simvc1::TSimVc1::CoggingRun run;
  run.searchEnds = false;
  run.counterStep = 1;  // a search that goes on
  sim->SetCoggingRun(run);
  // An incremental encoder without Halls: no feedback type, the drive says
  // with status bit 7 that it runs the acquisition.
  sim->Drive().WithImage([](std::vector<uint8_t>& img) { img[162] = img[163] = 0; });
  simvc1::Vc1Status st{};
  st.statusWord = 0x0200;
  st.flags = 0x80;
  sim->SetStatus(st);
  TVC1Frame_mot_feedback* page = FeedbackPage();
  ASSERT_NE(page, nullptr);

  // Closed with the window's close box while the drive searches.
  auto modal = Answer([&](TVC1Form_tar_cog* w) {
    ASSERT_TRUE(PumpUntil([w] { return w->BitBtn_start->Enabled(); }, 5000));
    UiTest::Click(w->BitBtn_start);
    ASSERT_TRUE(PumpUntil([&] { return Contains(Message(w), L"Ricerca dello zero del sensore"); }, 5000));
    EXPECT_FALSE(w->BitBtn_close->Enabled());
    w->Close();
  });
  UiTest::Click(page->BitBtn_cmp_cog_encoder_only);
  EXPECT_TRUE(PumpUntil([&] { return Stops() == 1; }, 3000));
  EXPECT_EQ(sim->CoggingPhase(), 0) << "the drive stopped";
  UiTest::ProcessMessagesFor(100);
  EXPECT_EQ(Stops(), 1u);

  // The drive falls silent mid-run: after 300 ms without the link the run
  // is reported incomplete, Start and Stop stay off, Close is offered; the
  // stop it could not send goes out once the drive answers again.
  bool reported = false, buttons = false, stoppedAfter = false;
  unsigned stopsWhileSilent = 9;
  modal.reset();
  modal = Answer([&](TVC1Form_tar_cog* w) {
    ASSERT_TRUE(PumpUntil([w] { return w->BitBtn_start->Enabled(); }, 5000));
    UiTest::Click(w->BitBtn_start);
    ASSERT_TRUE(PumpUntil([&] { return Contains(Message(w), L"Ricerca dello zero del sensore"); }, 5000));
    sim->SetSilent(true);
    reported = PumpUntil([&] { return Contains(Message(w), L"Attenzione: Taratura Incompleta!"); }, 10000);
    buttons = !w->BitBtn_start->Enabled() && !w->BitBtn_stop->Enabled() && w->BitBtn_close->Enabled();
    stopsWhileSilent = Stops();
    sim->SetSilent(false);
    stoppedAfter = PumpUntil([&] { return Stops() == 2; }, 10000);
    UiTest::ProcessMessagesFor(200);
    UiTest::Click(w->BitBtn_close);
  });
  UiTest::Click(page->BitBtn_cmp_cog_encoder_only);
  EXPECT_TRUE(reported);
  EXPECT_TRUE(buttons);
  EXPECT_EQ(stopsWhileSilent, 1u);
  EXPECT_TRUE(stoppedAfter);
  EXPECT_EQ(sim->CoggingPhase(), 0) << "the drive stopped";
  EXPECT_EQ(Stops(), 2u) << "once";
}

TEST_F(Vc1Cogging, TheDialogsCloseOrAnAlarmOpenNoCalibrationWindow) {
  TVC1Frame_mot_feedback* page = FeedbackPage();
  ASSERT_NE(page, nullptr);
  for (bool alarmMeanwhile : {false, true}) {
    SCOPED_TRACE(alarmMeanwhile);
    std::vector<UnicodeString> shown;
    UiTest::ModalAnswerer modal([&](TForm& form) {
      shown.push_back(form.Name());
      auto* d = dynamic_cast<TVC1Form_tar_cog_ck*>(&form);
      if (!d) {
        form.ModalResult = mrCancel;
      } else if (!alarmMeanwhile) {
        d->Close();  // the close box
      } else {
        simvc1::Vc1Status st{};
        st.statusWord = 0x0200;
        st.alarmWord = 0x10;
        sim->SetStatus(st);
        PumpUntil([] {
          std::lock_guard<std::mutex> g(_VC1.ImageLock);
          return _VC1.Status.AlarmWord != 0;
        });
        UiTest::Click(d->BitBtn_continua);
      }
    });
    UiTest::Click(page->BitBtn_cmp_cog_encoder_and_hall);
    EXPECT_EQ(shown, std::vector<UnicodeString>{L"VC1Form_tar_cog_ck"});
    EXPECT_EQ(Starts(), 0u);
  }
}

// ---------------------------------------------------------------- data window
TEST_F(Vc1Cogging, TheDataButtonShowsTheLiveTableWithItsZoom) {
  const std::vector<int8_t> t = MeasuredTable();
  sim->Drive().WithImage([&](std::vector<uint8_t>& img) { std::memcpy(img.data() + kTable, t.data(), 256); });
  TVC1Frame_mot_feedback* page = FeedbackPage();
  ASSERT_NE(page, nullptr);
  std::vector<std::pair<double, double>> ranges;
  UnicodeString caption;
  uint8_t view = 9;
  UiTest::ModalAnswerer modal([&](TForm& form) {
    auto* v = dynamic_cast<TVC1Form_cog_dat*>(&form);
    if (!v) {
      form.ModalResult = mrCancel;
      return;
    }
    caption = v->Caption();
    view = v->View;
    auto range = [] {
      return std::make_pair(CoggingChart->ChannelScale[0].FixedMin, CoggingChart->ChannelScale[0].FixedMax);
    };
    ranges.push_back(range());
    UiTest::Click(v->BitBtn2_zoom_in);
    ranges.push_back(range());
    for (int i = 0; i < 3; ++i) UiTest::Click(v->BitBtn1);
    ranges.push_back(range());
    UiTest::Click(v->BitBtn_unzoom);
    ranges.push_back(range());
    UiTest::Click(v->BitBtn_close);
  });
  UiTest::Click(page->BitBtn_cog_dat_encoder_and_hall);
  EXPECT_EQ(caption, L"Dati cogging");
  EXPECT_EQ(view, 0);
  ASSERT_EQ(ranges.size(), 4u);
  EXPECT_EQ(ranges[0], std::make_pair(-150.0, 150.0)) << "1.5 x the largest magnitude";
  EXPECT_EQ(ranges[1], std::make_pair(-120.0, 120.0));
  EXPECT_EQ(ranges[2], std::make_pair(-127.0, 127.0)) << "zoom out stops at the entries' range";
  EXPECT_EQ(ranges[3], std::make_pair(-150.0, 150.0)) << "refresh shows the whole table again";
  EXPECT_EQ(CellText(1, 78, 0, 0), L"-100");
  EXPECT_EQ(CoggingChart, nullptr);
  EXPECT_EQ(Starts(), 0u);
}

// The hidden developer button of the calibration window shows the VC1
// terminal through the frame's services; the window's Close, enabled by
// its first monitor tick, then closes it.
TEST_F(Vc1Cogging, TheDeveloperTerminalButtonShowsTheVc1Terminal) {
  TVC1Frame_mot_feedback* page = FeedbackPage();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(VC1Form_terminal, nullptr);
  bool shown = false, closeEnabled = false;
  int closedWith = mrNone;
  auto modal = Answer([&](TVC1Form_tar_cog* w) {
    // A developer shows the button.
    w->BitBtn_Terminal->Visible = true;
    UiTest::Click(w->BitBtn_Terminal);
    shown = VC1Form_terminal && VC1Form_terminal->Visible();
    closeEnabled = PumpUntil([w] { return w->BitBtn_close->Enabled(); }, 5000);
    UiTest::Click(w->BitBtn_close);
    // Read before the hook returns: a window its hook leaves open is
    // closed with the same result only long after.
    closedWith = w->ModalResult;
  });
  UiTest::Click(page->BitBtn_cmp_cog_encoder_and_hall);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(closeEnabled);
  EXPECT_EQ(closedWith, mrCancel) << "Close closes the window";
}

}  // namespace
