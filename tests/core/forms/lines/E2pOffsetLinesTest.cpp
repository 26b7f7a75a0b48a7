// The current-offset window of each line that has one: its size and close
// button, its message, the first line blinking "ALLARME" once a second while
// the link runs, "-----" when it goes, and whether its link label opens the
// support site.
#include <gtest/gtest.h>

#include <mutex>

#include "core/LinkRecords.h"
#include "platform/sys/Tick.h"
#include "tests/core/forms/lines/LinesFixture.h"
#include "vc1/tools/Vc1E2pForms.h"
#include "vc2/files/Vc2E2pForms.h"

namespace {

// One row per alarm word to show, so a line may have several. The sizes are the client area's in
// pixels, and the message is the exact text expected for the word.
struct OffsetLineCase {
  const char* what;
  TE2pOffsetForm* (*open)();  // the window, as the line's opener holds it
  void (*close)();
  void (*link)(bool running);
  void (*alarms)(uint32_t word);
  uint32_t word;
  const wchar_t* message;
  int width;
  int height;
  int closeLeft;
  // True expects one opened address per click on the site label, false none.
  bool siteLink;
};

void Vc2Alarms(uint32_t w) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  _VC2.Status.AlarmWord = w;
}
// The VC1 line has its own link record, apart from the one DrvLinkRunning drives. Running means
// both state 2 and the linked bit; the bit is set and cleared atomically, leaving the other flags
// of the byte as they were.
void Vc1Link(bool running) {
  _VC1.Link.LinkState.store(running ? 2 : 0);
  if (running)
    _VC1.Link.LinkFlags[0].fetch_or(VC1_LF0_LINKED);
  else
    _VC1.Link.LinkFlags[0].fetch_and(static_cast<uint8_t>(~VC1_LF0_LINKED));
}
void Vc1Alarms(uint32_t w) {
  std::lock_guard<std::mutex> lk(_VC1.ImageLock);
  _VC1.Status.AlarmWord = w;
}

// Bit 1 alone (0x2) names the offsets; with bit 20 added (0x100002) the same VC1 window names the
// EEPROM too, in one message.
const OffsetLineCase kCases[] = {
    {"VC2",
     [] () -> TE2pOffsetForm* { return VC2Form_e2p_offset_er = new TVC2Form_e2p_offset_er(nullptr); },
     [] { delete VC2Form_e2p_offset_er; },
     &lines::DrvLinkRunning, &Vc2Alarms, 0x2, L"Errore: Offset correnti. Contattare assistenza!", 506, 281, 196, true},
    {"VC1 offsets",
     [] () -> TE2pOffsetForm* { return VC1Form_e2p_offset_er = new TVC1Form_e2p_offset_er(nullptr); },
     [] { delete VC1Form_e2p_offset_er; },
     &Vc1Link, &Vc1Alarms, 0x2, L"Errore: Offset correnti. Contattare assistenza!", 482, 267, 184, false},
    {"VC1 offsets and EEPROM",
     [] () -> TE2pOffsetForm* { return VC1Form_e2p_offset_er = new TVC1Form_e2p_offset_er(nullptr); },
     [] { delete VC1Form_e2p_offset_er; },
     &Vc1Link, &Vc1Alarms, 0x2 | (1u << 20), L"Errore: Offset correnti, Eprom. Contattare assistenza!", 482, 267,
     184, false},
};

class E2pOffsetLinesTest : public lines::LinesTest {
 protected:
  // The rows use two links and two alarm words, so both pairs are reset, whichever row a failure
  // stopped at.
  void TearDown() override {
    lines::DrvLinkRunning(false);
    Vc1Link(false);
    Vc2Alarms(0);
    Vc1Alarms(0);
    lines::LinesTest::TearDown();
  }
};

}  // namespace

TEST_F(E2pOffsetLinesTest, TheAlarmBlinksOnceASecondWhileTheLinkRunsAndDashesWhenItGoes) {
  // The blink ticks are not reset here. Instead each row starts 10000 ms after the one before
  // (50000, 60000, 70000), while a row uses only about 1080 ms, so a tick time left by an earlier
  // window is always more than a second old.
  uint32_t now = 50000;
  for (const OffsetLineCase& c : kCases) {
    SCOPED_TRACE(c.what);
    FakeTickClock clock(now);
    // Link and alarm are set before the window opens, because the message is expected right after
    // FormShow, before any timer tick.
    c.link(true);
    c.alarms(c.word);
    TE2pOffsetForm* f = c.open();
    EXPECT_EQ(f->ClientWidth(), c.width);
    EXPECT_EQ(f->ClientHeight(), c.height);
    EXPECT_EQ(f->BitBtn_close->Left(), c.closeLeft);
    EXPECT_EQ(f->BitBtn_close->ModalResult(), mrCancel);
    f->FormShow(nullptr);
    EXPECT_EQ(f->Panel_str_e2p_chk_er_line2->Caption(), c.message);
    EXPECT_EQ(f->Panel_str_e2p_chk_er_line2->Font->Color(), static_cast<TColor>(0x0000FF));
    EXPECT_EQ(f->Caption(), L"ALLARME");
    EXPECT_EQ(f->GroupBox_attenzione->Caption(), L"Attenzione");
    EXPECT_EQ(f->BitBtn_close->Caption(), L"Chiudi");
    EXPECT_EQ(f->Panel_str_e2p_chk_er_line1->Caption(), L"");
    // The first tick shows "ALLARME"; 30 ms ticks: the next change at the
    // first tick more than 1000 ms later.
    f->Timer_comTimer(nullptr);
    EXPECT_EQ(f->Panel_str_e2p_chk_er_line1->Caption(), L"ALLARME");
    EXPECT_EQ(f->Panel_str_e2p_chk_er_line1->Font->Color(), static_cast<TColor>(0x0000FF));
    uint32_t elapsed = 0;
    // The 3000 ms limit ends the loop if the text never changes; the check of the elapsed time
    // then fails instead of the test hanging.
    while (f->Panel_str_e2p_chk_er_line1->Caption() == L"ALLARME" && elapsed < 3000) {
      clock.Advance(30);
      elapsed += 30;
      f->Timer_comTimer(nullptr);
    }
    // 33 ticks make 990 ms, still within the second; the 34th makes 1020 ms, the first above 1000.
    EXPECT_EQ(elapsed, 1020u);
    EXPECT_EQ(f->Panel_str_e2p_chk_er_line1->Caption(), L"");
    // Link lost: "-----" in both lines, black; back: the message at once.
    c.link(false);
    clock.Advance(30);
    f->Timer_comTimer(nullptr);
    EXPECT_EQ(f->Panel_str_e2p_chk_er_line1->Caption(), L"-----");
    EXPECT_EQ(f->Panel_str_e2p_chk_er_line2->Caption(), L"-----");
    EXPECT_EQ(f->Panel_str_e2p_chk_er_line2->Font->Color(), clBlack);
    c.link(true);
    clock.Advance(30);
    f->Timer_comTimer(nullptr);
    // One tick, 30 ms after the link is back, is enough: the message does not wait for the blink
    // of the first line.
    EXPECT_EQ(f->Panel_str_e2p_chk_er_line2->Caption(), c.message);
    c.link(false);
    c.close();
    now += 10000;
  }
  EXPECT_EQ(VC2Form_e2p_offset_er, nullptr);
  EXPECT_EQ(VC1Form_e2p_offset_er, nullptr);
}

TEST_F(E2pOffsetLinesTest, TheSiteLinkOpensTheBrandAddressWhereTheLineHasOne) {
  for (const OffsetLineCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // A new recorder for each row, so its count starts at zero and an opening from the row before
    // is not counted.
    UiTest::ShellOpenRecorder shell;
    TE2pOffsetForm* f = c.open();
    // No link or alarm is set up for this test: the label has to answer the click without them.
    f->FormShow(nullptr);
    UiTest::Click(f->Support.Label_sito_internet_dat);
    EXPECT_EQ(shell.Opened.size(), c.siteLink ? 1u : 0u);
    c.close();
  }
}
