// The AFE grid phase calibration window opened from the AFE frame's button
// (the frame reached through the main form's line switch), against the
// recording fake of the message layer: block 7 replies go through the real
// reply handler, the ticks are the test's with a hand-driven clock.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

#include "afe/forms/AfeFormxTarFasi.h"
#include "afe/main/AfeFrmMain.h"
#include "links/msg/Afecomxrx.h"
#include "links/msg/LinkMessage.h"
#include "tests/afe/forms/GridPhaseWindow.h"
#include "tests/afe/pages/AfePageFixture.h"
#include "tests/support/Bytes.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Proc = std::pair<uint8_t, uint16_t>;

class AfeGridPhaseTest : public AfePageTest {
 protected:
  void SetUp() override {
    AfePageTest::SetUp();
    // Link up, drive stopped: the frame opens its data buttons.
    AfeFrameMain->UpdateDataButtons(0x09);
    UiTest::ProcessMessages();
  }

  // Clicks the frame's button; `body` runs in the open window with its
  // timer stopped (the test ticks it), then the close box closes it.
  void WithWindow(const std::function<void(TAfeFormTarFasi&)>& body) {
    WithGridPhaseWindow(
        [](TAfeFormTarFasi& w) {
          w.Timer_monitor_com->Enabled = false;
          EXPECT_EQ(AfeFormTarFasi, &w);
        },
        body);
  }

  void Tick(TAfeFormTarFasi& w, uint32_t ms = 100) {
    clock->Advance(ms);
    w.Timer_monitor_comTimer(nullptr);
  }

  // A block 7 reply as the link thread hands it to the handler.
  static void Deliver(uint8_t flags, float x, float y, float volts, uint32_t state) {
    Bytes r(3);
    r[2] = kAfeBlockGridPhase;
    {
      std::lock_guard<std::mutex> lk(_AFE.ImageLock);
      r.insert(r.end(), _AFE._AfeApp.Status.Bytes, _AFE._AfeApp.Status.Bytes + 44);
    }
    r.push_back(0);
    r.push_back(0);
    r.push_back(flags);
    for (float f : {x, y, volts}) {
      uint32_t u;
      std::memcpy(&u, &f, 4);
      PutLe32(r, u);
    }
    PutLe32(r, state);
    MsgPutHeader(r.data(), static_cast<uint16_t>(r.size()), CMD_REQ_BLOCK, Settings.DeviceType);
    ASSERT_TRUE(AfeDispatchReply(r.data(), static_cast<uint32_t>(r.size())));
  }

  static void SetAlarm(uint32_t word) {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    std::memcpy(_AFE._AfeApp.Status.Bytes + 4, &word, 4);
  }

  // (code, value) of the CMD_SET_PROC requests and the number of block 7
  // requests taken since the last call; `others_` counts what the rest of
  // the program queued meanwhile (the frame's page polls on its own timer).
  std::vector<Proc> Procs() {
    std::vector<Proc> out;
    blocks_ = 0;
    others_ = 0;
    for (const FakeRequest& r : link->Pump()) {
      if (r.command == CMD_SET_PROC)
        out.emplace_back(r.code, r.procValue);
      else if (r.command == CMD_REQ_BLOCK && r.code == kAfeBlockGridPhase)
        ++blocks_;
      else
        ++others_;
    }
    return out;
  }
  unsigned blocks_ = 0;
  unsigned others_ = 0;

  static UnicodeString Text(TAfeFormTarFasi& w) {
    std::wstring t = w.RichEdit_taratura->Text().c_str();
    while (!t.empty() && (t.back() == L'\n' || t.back() == L'\r')) t.pop_back();
    return UnicodeString(t.c_str());
  }

  // Starts a run from an idle window.
  void StartRun(TAfeFormTarFasi& w) {
    Tick(w);
    ASSERT_TRUE(w.BitBtn_start->Enabled());
    UiTest::Click(w.BitBtn_start);
    ASSERT_EQ(Procs(), (std::vector<Proc>{{6, 1}}));
    ASSERT_TRUE(w.Run.S.Running);
  }
};

TEST_F(AfeGridPhaseTest, TheStatusBarJoinsTheFramesRepaintWhileTheWindowLives) {
  static int others = 0;
  others = 0;
  const auto saved = g_AfeFrameServices.RepaintOtherStatusBars;
  g_AfeFrameServices.RepaintOtherStatusBars = [] { ++others; };
  const auto previous = g_AfeFrameServices.RepaintOtherStatusBars;
  WithWindow([&](TAfeFormTarFasi& w) {
    ASSERT_NE(g_AfeFrameServices.RepaintOtherStatusBars, previous);
    ASSERT_NE(w.Stbar, nullptr);
    g_AfeFrameServices.RepaintOtherStatusBars();
    EXPECT_EQ(others, 1) << "the other windows' bars are still repainted";
  });
  EXPECT_EQ(g_AfeFrameServices.RepaintOtherStatusBars, previous);
  g_AfeFrameServices.RepaintOtherStatusBars = saved;
}

TEST_F(AfeGridPhaseTest, ARunShowsTheResultAndWritesItsBitsIntoByte224) {
  _AFE.DriveImage[0][224] = 0x8F;  // bits 0..3 and 7 set: they stay
  _AFE.DriveImage[0][225] = 0x5A;
  WithWindow([&](TAfeFormTarFasi& w) {
    EXPECT_EQ(w.GroupBox_taratura_pos_sensor->Caption, L"Taratura fase/verso rete");
    EXPECT_EQ(w.Caption(), L"Taratura");
    EXPECT_EQ(w.Panel_fase_dat->Caption, L"---");
    EXPECT_EQ(w.Panel_fase_reverse_dat->Caption, L"---");
    EXPECT_FALSE(w.BitBtn_Terminal->Visible());
    EXPECT_FALSE(w.BitBtn_close->Enabled()) << "disabled until the first tick";
    StartRun(w);
    EXPECT_EQ(Text(w), L"Acquisizione dati");

    Tick(w);
    EXPECT_TRUE(Procs().empty());
    EXPECT_EQ(blocks_, 1u);
    EXPECT_FALSE(w.BitBtn_start->Enabled());
    EXPECT_TRUE(w.BitBtn_stop->Enabled());
    Deliver(0x00, 3, 4, 400, 1);
    Tick(w);
    EXPECT_EQ(w.Panel_fase_dat->Caption, L"0");
    EXPECT_EQ(w.Panel_fase_reverse_dat->Caption, L"Off");
    EXPECT_FALSE(w.BitBtn_close->Enabled()) << "closed to the user once results arrive";
    EXPECT_FLOAT_EQ(w.ShownCurrent, 5.0f);
    EXPECT_FLOAT_EQ(w.ShownVoltage, 400.0f);
    EXPECT_EQ(_AFE.DriveImage[0][224], 0x8F) << "nothing written while running";

    Deliver(0x22, 3, 4, 400, 2);
    Tick(w);
    Procs();
    EXPECT_FALSE(w.Run.S.Running);
    EXPECT_EQ(w.Panel_fase_dat->Caption, L"240");
    EXPECT_EQ(w.Panel_fase_reverse_dat->Caption, L"On");
    EXPECT_EQ(_AFE.DriveImage[0][224], 0xEF);  // bits 4..5 = 2, bit 6 = 1
    EXPECT_EQ(_AFE.DriveImage[0][225], 0x5A);
    EXPECT_EQ(Text(w), L"Taratura terminata corretamente Ok!");
    EXPECT_EQ(w.ProgressBar_tar_sensor->Position(), w.ProgressBar_tar_sensor->Max());
    EXPECT_TRUE(w.BitBtn_start->Enabled());
    EXPECT_TRUE(w.BitBtn_close->Enabled());
    Tick(w);
    Tick(w);
    Procs();
    EXPECT_EQ(blocks_, 0u) << "no more requests after the result";
  });
  EXPECT_TRUE(Procs().empty()) << "closing an ended run sends nothing";
}

TEST_F(AfeGridPhaseTest, ResultBitsReplaceOnlyBitsFourToSix) {
  struct Case {
    uint8_t before, flags, after;
  };
  for (const Case& c :
       {Case{0x00, 0x22, 0x60}, Case{0xFF, 0x00, 0x8F}, Case{0x75, 0x01, 0x15}, Case{0x0A, 0x20, 0x4A}}) {
    EXPECT_EQ(AfeGridPhaseResultByte(c.before, c.flags & 3, (c.flags & 0x20) != 0), c.after)
        << int(c.before) << " " << int(c.flags);
  }
}

TEST_F(AfeGridPhaseTest, APhaseIndexOfThreeIsNoResult) {
  _AFE.DriveImage[0][224] = 0x01;
  WithWindow([&](TAfeFormTarFasi& w) {
    StartRun(w);
    Tick(w);
    Deliver(0x03, 0, 0, 0, 2);
    Tick(w);
    EXPECT_FALSE(w.Run.S.Running);
    EXPECT_EQ(w.Panel_fase_dat->Caption, L"---");
    EXPECT_EQ(_AFE.DriveImage[0][224], 0x01);
    EXPECT_EQ(w.RichEdit_taratura->Lines->Get(0), L"Attenzione: Taratura Incompleta!");
    EXPECT_TRUE(w.BitBtn_close->Enabled());
  });
}

TEST_F(AfeGridPhaseTest, ALinkDropUnder300MsIsBridgedALongerOneAbortsWithoutAStop) {
  WithWindow([&](TAfeFormTarFasi& w) {
    StartRun(w);
    Tick(w);
    Deliver(0x00, 1, 1, 380, 1);
    Tick(w);
    // Dropped for 290 ms: the run goes on, and the silence clock stood still.
    link->SetFwCompatible(false);
    Tick(w, 100);
    Tick(w, 100);
    Tick(w, 90);
    EXPECT_TRUE(w.Run.S.Running);
    link->SetFwCompatible(true);
    Tick(w, 100);
    EXPECT_TRUE(w.Run.S.Running);
    EXPECT_EQ(Text(w), L"Acquisizione dati");
    Deliver(0x00, 1, 1, 380, 1);
    Tick(w);
    Procs();
    // Dropped for 300 ms: incomplete, once, and the procedure is not stopped
    // (there is no link to send it).
    link->SetFwCompatible(false);
    for (int i = 0; i < 3; ++i) Tick(w, 100);
    EXPECT_FALSE(w.Run.S.Running);
    EXPECT_EQ(Text(w), L"Attenzione: Taratura Incompleta!");
    EXPECT_FALSE(w.BitBtn_start->Enabled());
    EXPECT_FALSE(w.BitBtn_stop->Enabled());
    EXPECT_TRUE(w.BitBtn_close->Enabled());
    w.RichEdit_taratura->Clear();
    Tick(w);
    EXPECT_EQ(Text(w), L"");
    EXPECT_TRUE(Procs().empty());
    // Back: idle.
    link->SetFwCompatible(true);
    Tick(w);
    EXPECT_TRUE(w.BitBtn_start->Enabled());
    EXPECT_FALSE(w.BitBtn_stop->Enabled());
  });
}

TEST_F(AfeGridPhaseTest, ABlockThatStopsArrivingEndsTheRunWithAMessageAndTheStop) {
  WithWindow([&](TAfeFormTarFasi& w) {
    StartRun(w);
    Tick(w);
    Deliver(0x00, 1, 1, 380, 1);
    Tick(w);
    // The link stays; block 7 does not come any more.
    Tick(w, 100);
    Tick(w, 100);
    Tick(w, 100);
    EXPECT_TRUE(w.Run.S.Running) << "300 ms are allowed";
    EXPECT_TRUE(Procs().empty());
    Tick(w, 100);
    EXPECT_FALSE(w.Run.S.Running);
    EXPECT_EQ(Procs(), (std::vector<Proc>{{6, 0}}));
    ASSERT_EQ(w.RichEdit_taratura->Lines->Count(), 2);
    EXPECT_EQ(w.RichEdit_taratura->Lines->Get(0), L"Attenzione: Taratura Incompleta!");
    EXPECT_EQ(w.RichEdit_taratura->Lines->Get(1), L"Il drive non risponde: procedura fermata");
    EXPECT_TRUE(w.BitBtn_start->Enabled());
    EXPECT_TRUE(w.BitBtn_close->Enabled());
    Tick(w);
    Procs();
    EXPECT_EQ(blocks_, 0u);
  });
}

TEST_F(AfeGridPhaseTest, RequestsWaitWhileTenMessagesAreQueued) {
  WithWindow([&](TAfeFormTarFasi& w) {
    Tick(w);
    UiTest::Click(w.BitBtn_start);  // queued, not taken
    for (int i = 0; i < 15; ++i) {
      Deliver(0x00, 1, 1, 380, 1);
      Tick(w);
    }
    EXPECT_EQ(link->QueuedCount(), 10u);
    EXPECT_EQ(Procs().size(), 1u);
    // The window fills the queue up to ten with its block requests, beside
    // whatever the frame's page queued on its own timer meanwhile.
    EXPECT_GE(blocks_, 8u);
    EXPECT_EQ(blocks_ + others_, 9u);
  });
}

TEST_F(AfeGridPhaseTest, StopStopsTheProcedureAlsoInAlarmAndClosingARunStopsIt) {
  WithWindow([&](TAfeFormTarFasi& w) {
    StartRun(w);
    SetAlarm(0x04);
    Tick(w);
    EXPECT_FALSE(w.BitBtn_start->Enabled());
    EXPECT_TRUE(w.BitBtn_stop->Enabled());
    UiTest::Click(w.BitBtn_stop);
    EXPECT_EQ(Procs(), (std::vector<Proc>{{6, 0}}));
    EXPECT_FALSE(w.Run.S.Running);
    EXPECT_EQ(Text(w), L"Procedura terminata");
    EXPECT_FALSE(w.BitBtn_stop->Enabled());
    // No start while the alarm lasts.
    w.BitBtn_start->Enabled = true;
    UiTest::Click(w.BitBtn_start);
    EXPECT_TRUE(Procs().empty());
    SetAlarm(0);
    Tick(w);
    StartRun(w);
  });
  EXPECT_EQ(Procs(), (std::vector<Proc>{{6, 0}})) << "the close box stops a run";
}

TEST_F(AfeGridPhaseTest, CurrentGaugeScaleFollowsTheSizeCode) {
  struct Case {
    uint8_t size;
    int divisor;
    int32_t fullScale;
    int32_t value;  // |I| = 5 A
  };
  for (const Case& c : {Case{10, 10, 123, 50}, Case{11, 10, 123, 50}, Case{9, 100, 1234, 500}, Case{12, 100, 1234, 500},
                        Case{0, 100, 1234, 500}}) {
    const AfeCurrentGauge g = AfeCurrentGaugeFor(c.size, 1234, 3, -4);
    EXPECT_EQ(g.Divisor, c.divisor) << int(c.size);
    EXPECT_EQ(g.FullScale, c.fullScale) << int(c.size);
    EXPECT_EQ(g.Value, c.value) << int(c.size);
  }
  EXPECT_EQ(kAfeGridVoltageFullScale, 900);
  // A drive's float that is no number draws an empty gauge.
  EXPECT_EQ(AfeCurrentGaugeFor(0, 100, std::numeric_limits<float>::quiet_NaN(), 0).Value, 0);
  EXPECT_EQ(AfeGaugeValue(1e30), std::numeric_limits<int32_t>::max());
}

}  // namespace
