// The checksum window of the VC2 and AFE lines: its texts, and its error
// line following alarm bit 0 and the link (blinking at most once a second).
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

#include "afe/forms/AfeForm_e2p_chk_er.h"
#include "platform/sys/Tick.h"
#include "tests/core/forms/lines/LinesFixture.h"
#include "vc2/files/Vc2E2pForms.h"

namespace {

// One row per line. The functions come from lambdas without captures, so they reach the window,
// the alarm word and the blink tick through the globals alone.
struct ChecksumLineCase {
  const char* what;
  TE2pChecksumForm* (*open)();
  void (*close)();
  void (*alarms)(uint32_t word);
  uint32_t* blinkTick;
};

const ChecksumLineCase kCases[] = {
    {"VC2", [] () -> TE2pChecksumForm* { return VC2Form_e2p_chks = new TVC2Form_e2p_chks(nullptr); },
     [] { delete VC2Form_e2p_chks; },
     [](uint32_t w) {
       std::lock_guard<std::mutex> lk(_VC2.ImageLock);
       _VC2.Status.AlarmWord = w;
     },
     &Vc2E2pChecksumBlinkTick},
    {"AFE", [] () -> TE2pChecksumForm* { return AfeForm_e2p_chks = new TAfeForm_e2p_chks(nullptr); },
     [] { delete AfeForm_e2p_chks; },
     [](uint32_t w) {
       std::lock_guard<std::mutex> lk(_AFE.ImageLock);
       // The alarm word sits in bytes 4 to 7 of the status bytes; memcpy writes it whatever their
       // alignment.
       std::memcpy(_AFE._AfeApp.Status.Bytes + 4, &w, 4);
     },
     &AfeE2pBlinkTick},
};

class E2pChecksumLinesTest : public lines::LinesTest {
 protected:
  // The link and the alarm words are globals that outlive a test, so they are put back here even
  // when an assertion failed halfway.
  void TearDown() override {
    lines::DrvLinkRunning(false);
    for (const ChecksumLineCase& c : kCases) c.alarms(0);
    lines::LinesTest::TearDown();
  }
};

}  // namespace

TEST_F(E2pChecksumLinesTest, TheErrorLineFollowsTheErrorBitAndTheLink) {
  for (const ChecksumLineCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // With the blink tick at 0 and the clock at 90000, more than a second has passed, so the first
    // blink step is due at once.
    FakeTickClock clock(90000);
    *c.blinkTick = 0;
    TE2pChecksumForm* f = c.open();
    f->FormShow(nullptr);
    EXPECT_EQ(f->Caption(), L"Errore checksum e2p");
    EXPECT_EQ(f->Attention.GroupBox_attenzione->Caption(), L"Attenzione");
    EXPECT_EQ(f->BitBtn_close->Caption(), L"Chiudi");
    EXPECT_TRUE(f->BitBtn_load_dati_drive->Enabled());
    EXPECT_TRUE(f->BitBtn_carica_default->Enabled());
    TPanel* line = f->Attention.Panel_str_e2p_chk_er;
    f->Timer_comTimer(nullptr);
    EXPECT_EQ(line->Caption(), L"-----");
    lines::DrvLinkRunning(true);
    c.alarms(0x1);
    // The first tick clears the line, the next change comes 1001 ms later.
    f->Timer_comTimer(nullptr);
    EXPECT_EQ(line->Caption(), L"");
    // Exactly 1000 ms is not enough: the step needs more, hence the extra 1 ms below.
    clock.Advance(1000);
    f->Timer_comTimer(nullptr);
    EXPECT_EQ(line->Caption(), L"");
    clock.Advance(1);
    f->Timer_comTimer(nullptr);
    EXPECT_EQ(line->Caption(), L"Errore checksum e2prom. Contattare assistenza!");
    EXPECT_EQ(line->Font->Color(), static_cast<TColor>(0x0000FF));
    // The clock stands still here: the "ok" text does not wait for the blink.
    c.alarms(0);
    f->Timer_comTimer(nullptr);
    EXPECT_EQ(line->Caption(), L"E2prom ok");
    EXPECT_EQ(line->Font->Color(), static_cast<TColor>(0x008000));
    // Both rows share this link, and the next one expects dashes on its first tick.
    lines::DrvLinkRunning(false);
    c.close();
  }
  // close() only deletes, so null here means that destroying the window cleared its global
  // pointer.
  EXPECT_EQ(VC2Form_e2p_chks, nullptr);
  EXPECT_EQ(AfeForm_e2p_chks, nullptr);
}
