// The AFE service dialogs against the recording fake of the message layer
// (the main form switched to the AFE line): the PWM check every data send
// runs and the checksum dialog's size grid; and the error-line step the
// lines' checksum windows share. The I2t monitor is tested with every line's
// in tests/commissioning/lines.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>

#include "afe/forms/AfeForm_e2p_chk_er.h"
#include "afe/forms/AfeFormx_freq_pwm_chk.h"
#include "afe/forms/AfeServiceDialogs.h"
#include "core/Settings.h"
#include "core/forms/E2pParts.h"
#include "core/forms/Password.h"
#include "links/msg/Afecomxrx.h"
#include "links/msg/LinkMessage.h"
#include "tests/afe/pages/AfePageFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/NewChild.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Without a developer switch: no service access before the password.
class AfePwmCheckTest : public AfePageTest {
 protected:
  const wchar_t* CommandLine() const override { return L""; }
};

// Frequencies are in tenths of a kilohertz, so 25 means 2.5 kHz. A request that is not above the
// nominal frequency must return true without a dialog and leave AfePwmValue() at the requested
// number.
TEST_F(AfePwmCheckTest, AtOrBelowTheNominalFrequencyTheDataGoWithTheirOwn) {
  int shown = 0;
  UiTest::ModalAnswerer modal([&](TForm& f) {
    ++shown;
    f.ModalResult = mrCancel;
  });
  // The last case sits on the limit: the unknown size 0xFE falls back to a nominal 2.5 kHz, and a
  // request of exactly 25 still passes.
  const struct {
    uint8_t size;
    uint16_t pwm;
  } cases[] = {{0, 100}, {0, 20}, {11, 25}, {0xFE, 25}};
  for (const auto& c : cases) {
    EXPECT_TRUE(g_AfeFrameServices.CheckPwmFrequency(c.size, c.pwm));
    EXPECT_EQ(AfePwmValue(), c.pwm);
  }
  EXPECT_EQ(shown, 0);
}

TEST_F(AfePwmCheckTest, AnUnknownSizeAsksForThePasswordBeforeTwentyKilohertz) {
  int passwords = 0;
  bool locked = false, stillLocked = false;
  UnicodeString shownValue, line2;
  // This callback is entered twice, nested: clicking the password button inside the check window
  // opens the password form, which comes back here and is cancelled by the first branch.
  UiTest::ModalAnswerer modal([&](TForm& f) {
    if (dynamic_cast<TForm_Password*>(&f)) {
      ++passwords;
      f.ModalResult = mrCancel;
      return;
    }
    auto* p = dynamic_cast<TAfeForm_freq_pwm_chk*>(&f);
    if (!p) return;
    // The window's state is copied out here because the window no longer exists once the check
    // returns.
    locked = !p->Editor->Memo->Enabled();
    shownValue = p->Editor->Memo->Text();
    line2 = p->RichEdit_dialog->Lines->Strings[1];
    UiTest::Click(p->BitBtn_password);
    // Read after the click, when the nested password form has already been cancelled.
    stillLocked = !p->Editor->Memo->Enabled();
    UiTest::Click(p->BitBtn_canc);
  });
  EXPECT_FALSE(g_AfeFrameServices.CheckPwmFrequency(0xFE, 200));
  EXPECT_TRUE(locked);
  EXPECT_EQ(shownValue, L"2.5") << "the lowest nominal frequency of the table";
  EXPECT_EQ(passwords, 1);
  EXPECT_TRUE(stillLocked) << "a cancelled password leaves it locked";
  EXPECT_EQ(line2, L"Frequenza PWM: 20.0kHz, maggiore della frequenza PWM nominale: 2.5kHz, [Taglia: -----]");
  EXPECT_EQ(AfeForm_freq_pwm_chk, nullptr);
}

TEST(AfeE2pSizeGrid, CellsShowTheSortedRowsWithTheTemperatureOfTheClass) {
  EXPECT_EQ(AfeE2pSizeCell(1, 0, 0), L"Nome");
  EXPECT_EQ(AfeE2pSizeCell(6, 0, 0), L"ID");
  EXPECT_EQ(AfeE2pSizeCell(0, 4, 0), L"4");
  // Row 0 holds the headings and column 0 the row number. In this row 16.97 and 8.49 are 12 and 6
  // times the square root of two.
  EXPECT_EQ(AfeE2pSizeCell(1, 4, 0), L"6.0-12A");
  EXPECT_EQ(AfeE2pSizeCell(2, 4, 0), L"18.33 A");
  EXPECT_EQ(AfeE2pSizeCell(3, 4, 0), L"16.97 A");
  EXPECT_EQ(AfeE2pSizeCell(4, 4, 0), L"8.49 A");
  EXPECT_EQ(AfeE2pSizeCell(5, 12, 0), L"85.0°");
  EXPECT_EQ(AfeE2pSizeCell(5, 1, 0), L"70.0°");
  EXPECT_EQ(AfeE2pSizeCell(5, 1, 1), L"75.0°");
  EXPECT_EQ(AfeE2pSizeCell(5, 1, 3), L"75.0°") << "any class but 0 is the second column";
  EXPECT_EQ(AfeE2pSizeCell(6, 12, 0), L"11");
  EXPECT_EQ(AfeE2pSizeCell(1, 13, 0), L"") << "past the table";
}

TEST(E2pChecksumLine, BlinksOnceASecondWhileTheAlarmStaysAndShowsTheStateOtherwise) {
  UiTest::EnsureApplication();
  TForm form(nullptr);
  auto* line = NewChild<TPanel>(&form);
  // The step keeps the time of its last change here between calls. Starting at 0 with the clock at
  // 50000 makes the first call overdue, so it draws the message at once.
  uint32_t last = 0;
  const std::wstring message = L"Errore checksum e2prom. Contattare assistenza!";
  uint32_t now = 50000;
  E2pChecksumLineStep(line, true, true, last, now);
  EXPECT_EQ(line->Caption(), message);
  EXPECT_EQ(line->Font->Color(), static_cast<TColor>(0x0000FF));
  // 30 ms ticks: the next change at the first tick more than 1000 ms later.
  uint32_t elapsed = 0;
  // The 3000 ms bound ends the loop if the caption never changes.
  while (line->Caption() == message && elapsed < 3000) {
    now += 30;
    elapsed += 30;
    E2pChecksumLineStep(line, true, true, last, now);
  }
  // 33 ticks make 990 ms, not yet over 1000; the 34th makes 1020.
  EXPECT_EQ(elapsed, 1020u);
  EXPECT_EQ(line->Caption(), L"");
  // A cleared alarm shows at the next tick, without waiting for the blink period.
  E2pChecksumLineStep(line, true, false, last, now + 30);
  EXPECT_EQ(line->Caption(), L"E2prom ok");
  EXPECT_EQ(line->Font->Color(), static_cast<TColor>(0x008000));
  // With the first flag false the line shows dashes, even though the alarm flag is set.
  E2pChecksumLineStep(line, false, true, last, now + 60);
  EXPECT_EQ(line->Caption(), L"-----");
  EXPECT_EQ(line->Font->Color(), clBlack);
}

}  // namespace
