// The drive terminal: the ring drained in chunks into the text area as
// plain text, keys sent (only with a running, answering link), the live
// values, the rate cell, and the window living with the main frame.
#include <mutex>
#include <string>
#include <vector>

#include "ProcFixture.h"
#include "links/Debugx.h"
#include "vc2/commissioning/VC2Terminal.h"
#include "vc2/commissioning/Vc2InstallCommissioning.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/Vc2Commissioning.h"

namespace proctest {
namespace {

class TerminalTest : public ProcTest {
 protected:
  void SetUp() override {
    ProcTest::SetUp();
    g_Vc2FrameServices.Tools.CreateTerminal();
    w = VC2Form_terminal;
    ASSERT_NE(w, nullptr);
  }
  void TearDown() override {
    g_Vc2FrameServices.Tools.FreeTerminal();
    EXPECT_EQ(VC2Form_terminal, nullptr);
    ProcTest::TearDown();
  }
  // What the link thread does with CMD_TERMINAL replies.
  static void DriveSays(const std::string& text) {
    TerminalRingWrite(DrvLink().TerminalRing, text.data(), text.size());
  }
  std::wstring Shown() const {
    std::wstring t = w->RichEdit_ser_rx->Text().c_str();
    std::wstring out;
    for (wchar_t c : t)
      if (c != L'\r') out.push_back(c);
    return out;
  }
  TVC2Form_terminal* w = nullptr;
};

// The rate numbers ("N°:...") a status bar draws, recorded on its canvas
// for as long as this lives; each call gives those drawn since the last.
class RateNumbers {
 public:
  explicit RateNumbers(Stbarx* bar) : bar_(bar), saved_(bar->canvas) { bar_->canvas = &rec_; }
  ~RateNumbers() { bar_->canvas = saved_; }
  RateNumbers(const RateNumbers&) = delete;
  RateNumbers& operator=(const RateNumbers&) = delete;
  std::vector<std::wstring> operator()() {
    std::vector<std::wstring> out;
    for (const CanvasOp& op : rec_.OfKind(CanvasOp::TextOut))
      if (op.text.rfind(L"N°:", 0) == 0) out.push_back(op.text.c_str());
    rec_.Clear();
    return out;
  }

 private:
  Stbarx* bar_;
  TCanvas* saved_;
  TRecordingCanvas rec_{800, 40};
};

TEST_F(TerminalTest, ThousandCharactersArriveOverThreeTicksAs490_490_20) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text.push_back(static_cast<char>('a' + i % 26));
  DriveSays(text);
  const size_t expected[] = {490, 980, 1000, 1000};
  for (size_t n : expected) {
    g_Vc2FrameServices.Tools.TerminalTick();
    EXPECT_EQ(Shown().size(), n);
  }
  EXPECT_EQ(Shown(), std::wstring(text.begin(), text.end()));
}

TEST_F(TerminalTest, AWrappedRingGivesTheTailThenTheHeadInOrder) {
  TerminalTextRing& ring = DrvLink().TerminalRing;
  for (unsigned i = 0; i < TerminalTextRing::kSize; ++i) ring.Data[i] = static_cast<uint8_t>('A' + i % 26);
  ring.ReadPos = 2000;
  ring.WritePos = 100;
  TerminalStatusTick();
  const std::wstring t = Shown();
  ASSERT_EQ(t.size(), 148u);
  EXPECT_EQ(t[0], static_cast<wchar_t>('A' + 2000 % 26));
  EXPECT_EQ(t[47], static_cast<wchar_t>('A' + 2047 % 26));
  EXPECT_EQ(t[48], L'A');
  EXPECT_EQ(t[147], static_cast<wchar_t>('A' + 99 % 26));
}

TEST_F(TerminalTest, TextAfterAZeroByteIsKeptAndMarkupStaysText) {
  const std::string chunk = std::string("ok") + '\0' + "after {\\rtf1 \\b bold} <b>x</b>";
  DriveSays(chunk);
  TerminalStatusTick();
  EXPECT_EQ(Shown(), L"okafter {\\rtf1 \\b bold} <b>x</b>");
}

TEST_F(TerminalTest, KeysGoToTheDriveAndAreNotInsertedNothingWithoutTheLink) {
  wchar_t key = L'A';
  w->RichEdit_ser_rxKeyPress(nullptr, key);
  EXPECT_EQ(key, 0);
  auto sent = Taken(CMD_TERMINAL);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].bytes.size(), 3u);
  EXPECT_EQ(sent[0].bytes[2], 'A');

  link->SetLinkUp(false);
  key = L'A';
  w->RichEdit_ser_rxKeyPress(nullptr, key);
  EXPECT_EQ(key, 0);
  EXPECT_TRUE(Taken(CMD_TERMINAL).empty());
  EXPECT_EQ(Shown(), L"");
}

TEST_F(TerminalTest, LiveValuesComeFromTheStatusRecordOnlyAfterAReply) {
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    _VC2.Status.Speed = -1500;
    _VC2.Status.Current = 1234;
    _VC2.Status.Voltage = 560;
    _VC2.Status.Turns = -3;
    _VC2.Status.PositionInTurn = 65535;
  }
  link->SetLinkUp(false);
  TerminalShowLiveValues(w);
  EXPECT_EQ(w->Panel_vel_disp->Caption(), L"");
  link->SetLinkUp(true);
  TerminalShowLiveValues(w);
  EXPECT_EQ(w->Panel_vel_disp->Caption(), L"-1500");
  EXPECT_EQ(w->Panel_corr_disp->Caption(), L"12.34");
  EXPECT_EQ(w->Panel_volt_disp->Caption(), L"560");
  EXPECT_EQ(w->Panel_giri_disp->Caption(), L"-3");
  EXPECT_EQ(w->Panel_offset_giro_disp->Caption(), L"65535");
}

TEST_F(TerminalTest, RateCellLooks) {
  const struct {
    bool running, answered;
    float rate;
    const wchar_t* number;
    bool bold;
    uint32_t lamp;
  } cases[] = {
      {false, false, 40.f, L"0", false, static_cast<uint32_t>(clBtnFace)},
      {true, false, 40.f, L"0", false, 0x0000FFu},  // a dead drive: red lamp
      {true, true, 37.6f, L"38", true, 0x00FF00u},
      {true, true, -1.f, L"0", true, 0x00FF00u},
  };
  for (const auto& c : cases) {
    const TerminalRateLook look = TerminalRateLookOf(c.running, c.answered, c.rate);
    EXPECT_EQ(look.Number, c.number) << c.running << c.answered;
    EXPECT_EQ(look.Bold, c.bold);
    EXPECT_EQ(look.Lamp, c.lamp);
  }
}

// The rate moves by fractions with every measurement; the cell is drawn
// again only when the number it shows changes, and once more when replies
// return after a loss (the bar then showed "0").
TEST_F(TerminalTest, TheRateCellIsDrawnWhenItsNumberChanges) {
  g_Vc2FrameServices.Tools.ShowTerminal();
  ASSERT_NE(w->Stbar, nullptr);
  RateNumbers drawnNumbers(w->Stbar);
  const struct {
    float rate;
    bool linkUp;
    std::vector<std::wstring> drawn;
  } steps[] = {
      {72.2f, true, {L"N°:72"}},
      {72.4f, true, {}},  // still 72
      {72.6f, true, {L"N°:73"}},
      {72.9f, true, {}},   // 73 rounded, its integer part still 72
      {72.9f, false, {}},  // a loss: the whole bar with its "0"
      {72.9f, true, {L"N°:73"}},
  };
  int i = 0;
  for (const auto& st : steps) {
    DevRateMeter().Rate.store(st.rate);
    link->SetLinkUp(st.linkUp);
    TerminalStatusTick();
    const std::vector<std::wstring> numbers = drawnNumbers();
    if (st.linkUp) {
      EXPECT_EQ(numbers, st.drawn) << "step " << i;
    }
    ++i;
  }
}

// The window lives hidden with the frame: while hidden the ticks draw
// nothing and set no value, but still take the drive's text; the first tick
// after it is shown draws the whole bar with the rate as it is then, and
// the values.
TEST_F(TerminalTest, AHiddenWindowIsDrawnOnlyOnceShown) {
  ASSERT_NE(w->Stbar, nullptr);
  RateNumbers numbersDrawn(w->Stbar);
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    _VC2.Status.Speed = 321;
  }
  ASSERT_FALSE(w->Visible());
  for (float rate : {40.2f, 55.7f, 61.1f}) {
    DevRateMeter().Rate.store(rate);
    TerminalStatusTick();
  }
  DriveSays("hidden");
  TerminalStatusTick();
  EXPECT_TRUE(numbersDrawn().empty());
  EXPECT_EQ(w->Panel_vel_disp->Caption(), L"");
  EXPECT_EQ(DrvLink().TerminalRing.ReadPos.load(), DrvLink().TerminalRing.WritePos.load()) << "the text is taken";

  g_Vc2FrameServices.Tools.ShowTerminal();
  DevRateMeter().Rate.store(64.4f);
  TerminalStatusTick();
  const std::vector<std::wstring> drawn = numbersDrawn();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back(), L"N°:64");
  EXPECT_EQ(w->Panel_vel_disp->Caption(), L"321");
  EXPECT_EQ(Shown(), L"hidden");
  // Visible from then on: an unchanged number is not drawn again.
  TerminalStatusTick();
  EXPECT_TRUE(numbersDrawn().empty());
}

TEST_F(TerminalTest, AHiddenWindowKeepsCollectingAndShowingItAgainShowsEverything) {
  g_Vc2FrameServices.Tools.ShowTerminal();
  EXPECT_TRUE(w->Visible());
  EXPECT_EQ(_VC2.Vc2TerminalShown, 1);
  UiTest::Click(w->SpeedButton8);
  EXPECT_FALSE(w->Visible());
  EXPECT_EQ(_VC2.Vc2TerminalShown, 0);
  EXPECT_EQ(VC2Form_terminal, w) << "closing only hides it";
  DriveSays("first ");
  TerminalStatusTick();
  DriveSays("second");
  TerminalStatusTick();
  g_Vc2FrameServices.Tools.ShowTerminal();
  EXPECT_EQ(VC2Form_terminal, w);
  EXPECT_EQ(Shown(), L"first second");
  UiTest::Click(w->SpeedButton9);
  EXPECT_EQ(Shown(), L"");
}

TEST_F(TerminalTest, TheTickWithoutAWindowOrLinkDoesNothingHarmful) {
  g_Vc2FrameServices.Tools.FreeTerminal();
  DriveSays("x");
  TerminalStatusTick();
  link->SetLinkUp(false);
  TerminalStatusTick();
  EXPECT_EQ(DrvLink().TerminalRing.ReadPos.load(), 0) << "no window: the ring waits for it";
  g_Vc2FrameServices.Tools.CreateTerminal();
  w = VC2Form_terminal;
  link->SetLinkUp(true);
  TerminalStatusTick();
  EXPECT_EQ(Shown(), L"x");
}

}  // namespace
}  // namespace proctest
