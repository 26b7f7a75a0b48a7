// The VC1 terminal as the user reaches it: the main form's device selector,
// the VC1 frame connected over the pseudo-terminal to the simulated drive,
// the oscilloscope from the frame's button and its terminal button (or the
// cogging window's developer button). The drive says its text in place of
// its replies to polls; typed keys reach it as single-byte CMD_TERMINAL.
#include <string>
#include <vector>

#include "platform/ui/Graphics.h"
#include "scope/Oscx/Oscx.h"
#include "scope/core/OscHooks.h"
#include "tests/vc1/main/FrameFixture.h"
#include "vc1/tools/Vc1ToolWindows.h"
#include "vc1/tools/Vc1pos_quote_test.h"
#include "vc1/tools/Vc1terminal.h"
#include "vc2/commissioning/VC2Terminal.h"
#include "vc2/commissioning/Vc2pos_quote_test.h"

using namespace vc1frame;

namespace {

class Vc1Terminal : public Vc1FrameTest {
 protected:
  void TearDown() override {
    OscxCloseWindow();
    Vc1FrameTest::TearDown();
  }
  // Online, the oscilloscope opened by the frame's button, then its
  // terminal button.
  TVC1Form_terminal* OpenTerminal() {
    TVC1FrameMain* f = Open();
    if (!f) return nullptr;
    ConnectOnline();
    UiTest::Click(f->BitBtn_oscx);
    if (!Form_Oscx) return nullptr;
    UiTest::Click(Form_Oscx->BitBtn_Terminal);
    return VC1Form_terminal;
  }
  static UnicodeString Text() { return VC1Form_terminal->RichEdit_ser_rx->Text(); }
  static std::size_t Count(const UnicodeString& text, const UnicodeString& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != UnicodeString::npos; at = text.find(part, at + part.size())) ++n;
    return n;
  }
};

TEST(Vc1TerminalRules, RateIsAnsweredPerSecondRoundedToTheNearest) {
  struct Case {
    uint32_t answered, elapsed;
    uint16_t rate;
  } const cases[] = {
      {30, 151, 199},   // 198.68
      {1, 2000, 1},     // 0.5 rounds up
      {1, 2001, 0},     // just below a half
      {0, 300, 0},      {50, 0, 0},  // no time: no rate
      {200000, 1000, 65535},        // held to the 16-bit field
  };
  for (const Case& c : cases) EXPECT_EQ(TerminalExchangeRate(c.answered, c.elapsed), c.rate) << c.answered;
}

TEST_F(Vc1Terminal, FrameCreatesItHiddenAndTheScopeButtonShowsTheVc1Window) {
  TVC1FrameMain* f = Open();
  ASSERT_NE(f, nullptr);
  ASSERT_NE(VC1Form_terminal, nullptr) << "created with the frame";
  EXPECT_FALSE(VC1Form_terminal->Visible());
  ConnectOnline();
  UiTest::Click(f->BitBtn_oscx);
  ASSERT_NE(Form_Oscx, nullptr);
  UiTest::Click(Form_Oscx->BitBtn_Terminal);
  EXPECT_TRUE(VC1Form_terminal->Visible());
  EXPECT_EQ(VC2Form_terminal, nullptr) << "no VC2 window on the VC1 line";
  EXPECT_EQ(_VC1.Vc1TerminalShown, 1);
  UiTest::Click(VC1Form_terminal->SpeedButton8);
  EXPECT_FALSE(VC1Form_terminal->Visible()) << "closing only hides it";
  EXPECT_EQ(_VC1.Vc1TerminalShown, 0);
}

TEST_F(Vc1Terminal, DriveTextArrivesInPiecesOfAtMost490Characters) {
  TVC1Form_terminal* w = OpenTerminal();
  ASSERT_NE(w, nullptr);
  std::vector<std::size_t> pieces;
  w->RichEdit_ser_rx->OnChange = [&pieces, last = std::size_t{0}](TObject*) mutable {
    const std::size_t n = VC1Form_terminal->RichEdit_ser_rx->Text().size();
    if (n > last) pieces.push_back(n - last);
    last = n;
  };
  // Five messages of 240 characters (a frame holds at most 251 bytes):
  // 1200 characters, more than two pieces.
  std::wstring expected;
  for (char c : std::string("ABCDE")) {
    const std::string message(240, c);
    sim->QueuePlainText(message);
    expected += std::wstring(message.begin(), message.end());
  }
  ASSERT_TRUE(PumpUntil([] { return Text().size() >= 1200; }, 10000)) << Text().size();
  EXPECT_EQ(std::wstring(Text().c_str()), expected) << "plain text, in order, nothing lost";
  ASSERT_FALSE(pieces.empty());
  for (std::size_t p : pieces) EXPECT_LE(p, 490u);
  // The live values of the status record.
  simvc1::Vc1Status st{};
  st.speed = -1234;
  st.current = 1250;
  st.busVoltage = 560;
  st.positionTurns = -3;
  st.positionOffset = 40000;
  sim->SetStatus(st);
  ASSERT_TRUE(PumpUntil([w] { return w->Panel_offset_giro_disp->Caption() == L"40000"; }, 5000));
  EXPECT_EQ(w->Panel_vel_disp->Caption(), L"-1234");
  EXPECT_EQ(w->Panel_corr_disp->Caption(), L"12.50");
  EXPECT_EQ(w->Panel_volt_disp->Caption(), L"560");
  EXPECT_EQ(w->Panel_giri_disp->Caption(), L"-3");
}

TEST_F(Vc1Terminal, TypedKeysGoToTheDriveAsSingleBytesAndNeverIntoTheText) {
  TVC1Form_terminal* w = OpenTerminal();
  ASSERT_NE(w, nullptr);
  UiTest::PressChar(w->RichEdit_ser_rx, L'h');
  UiTest::PressChar(w->RichEdit_ser_rx, L'?');
  ASSERT_TRUE(PumpUntil([this] { return sim->TerminalKeys().size() >= 2; }, 5000));
  EXPECT_EQ(sim->TerminalKeys(), (std::vector<uint8_t>{'h', '?'}));
  for (const auto& r : sim->RequestsOf(simvc1::TERMINAL)) EXPECT_EQ(r.size(), 5u) << "one key byte a request";
  EXPECT_TRUE(Text().empty()) << std::wstring(Text().c_str()).size() << "[" << WideToUtf8(Text()) << "]";
  // The link down: keys are discarded, nothing is queued.
  UiTest::Click(VC1FrameMain->BitBtn_disconnect);
  ASSERT_TRUE(PumpUntil([] { return !(_VC1.Link.LinkFlags[0].load() & VC1_LF0_LINKED); }, 5000));
  UiTest::PressChar(w->RichEdit_ser_rx, L'x');
  EXPECT_EQ(_VC1.Link.QueueCount.load(), 0);
  EXPECT_TRUE(Text().empty()) << std::wstring(Text().c_str()).size() << "[" << WideToUtf8(Text()) << "]";
}

TEST_F(Vc1Terminal, TextLostWhileHiddenIsMarkedOnce) {
  TVC1FrameMain* f = Open();
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  // Hidden: the ring is not read, and 2400 characters do not fit its 2047.
  for (int i = 0; i < 10; ++i) sim->QueuePlainText(std::string(240, static_cast<char>('a' + i)));
  ASSERT_TRUE(PumpUntil([this] { return sim->TextsQueued() == 0; }, 10000));
  ASSERT_TRUE(PumpUntil([] { return _VC1.Link.TerminalRing.LostBytes.load() > 0; }, 5000));
  UiTest::Click(f->BitBtn_oscx);
  ASSERT_NE(Form_Oscx, nullptr);
  UiTest::Click(Form_Oscx->BitBtn_Terminal);
  const UnicodeString mark = TerminalLostTextMark();
  ASSERT_TRUE(PumpUntil([&] { return Count(Text(), mark) == 1; }, 5000)) << std::wstring(Text().c_str());
  EXPECT_EQ(Text().find(L"aaaa"), 0u) << "what the ring kept comes first";
  // Text that fits adds no second mark.
  sim->QueuePlainText("after");
  ASSERT_TRUE(PumpUntil([] { return Text().find(L"after") != UnicodeString::npos; }, 5000));
  UiTest::ProcessMessagesFor(100);
  EXPECT_EQ(Count(Text(), mark), 1u);
}

TEST_F(Vc1Terminal, TheTextKeepsItsLast1000Lines) {
  TVC1Form_terminal* w = OpenTerminal();
  ASSERT_NE(w, nullptr);
  // 1100 numbered lines in messages of 20, at the pace of a real line (the
  // ring holds 2047 characters between two refreshes).
  sim->SetLineTime(57600);
  for (int m = 0; m < 55; ++m) {
    std::string message;
    for (int i = 0; i < 20; ++i) message += "L" + std::to_string(m * 20 + i) + "\r\n";
    sim->QueuePlainText(message);
  }
  ASSERT_TRUE(PumpUntil([] { return Text().find(L"L1099") != UnicodeString::npos; }, 20000))
      << sim->TextsQueued() << " " << w->RichEdit_ser_rx->Lines->Count() << " "
      << WideToUtf8(Text().substr(Text().size() > 60 ? Text().size() - 60 : 0));
  EXPECT_LE(w->RichEdit_ser_rx->Lines->Count(), 1001);
  EXPECT_EQ(Text().find(L"L0\r\n"), UnicodeString::npos)
      << "the oldest lines went " << w->RichEdit_ser_rx->Lines->Count() << " " << WideToUtf8(Text().substr(0, 40));
}

TEST_F(Vc1Terminal, RateFollowsTheAnsweredExchanges) {
  TVC1Form_terminal* w = OpenTerminal();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(PumpUntil([] { return _VC1.Vc1ExchangeRate > 0; }, 5000));
  UiTest::Click(VC1FrameMain->BitBtn_disconnect);
  ASSERT_TRUE(PumpUntil([] { return _VC1.Link.LinkState.load() != kLinkRunning; }, 5000));
  const TerminalRateLook look = TerminalRateLookOf(false, false, _VC1.Vc1ExchangeRate);
  EXPECT_EQ(look.Number, L"0") << "a stopped link shows 0";
  EXPECT_EQ(look.Lamp, static_cast<uint32_t>(clBtnFace));
}

// The window lives hidden most of a session: its rate cell, whose number
// moves with every measurement, is drawn only while it can be seen, and
// the number it missed is there as soon as the window shows.
TEST_F(Vc1Terminal, TheRateCellIsDrawnWhileShownAndAtOnceWhenShownAgain) {
  TVC1FrameMain* f = Open();
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  UiTest::ProcessMessagesFor(500);  // what the connect changed is drawn
  TVC1Form_terminal* w = VC1Form_terminal;
  ASSERT_NE(w, nullptr);
  ASSERT_FALSE(w->Visible());
  ASSERT_NE(w->Stbar, nullptr);
  auto rateTexts = [](const TRecordingCanvas& c) {
    std::vector<std::wstring> texts;
    for (const CanvasOp& op : c.OfKind(CanvasOp::TextOut))
      if (std::wstring(op.text).rfind(L"N°:", 0) == 0) texts.push_back(std::wstring(op.text));
    return texts;
  };
  TCanvas* const own = w->Stbar->canvas;
  TRecordingCanvas hidden{1400, 40}, shown{1400, 40};
  w->Stbar->canvas = &hidden;
  // A count no serial link reaches: the number shown would change.
  _VC1.Link.Successes.fetch_add(60000);
  ASSERT_TRUE(PumpUntil([] { return _VC1.Vc1ExchangeRate > 1000; }, 2000));
  UiTest::ProcessMessagesFor(200);
  w->Stbar->canvas = &shown;
  Vc1ShowTerminal();
  const std::vector<std::wstring> atShow = rateTexts(shown);
  w->Stbar->canvas = own;
  EXPECT_TRUE(rateTexts(hidden).empty()) << "drawn while nobody could see it";
  ASSERT_FALSE(atShow.empty()) << "the number missed while hidden is drawn when the window shows";
  EXPECT_NE(atShow.back(), L"N°:0");
}

TEST_F(Vc1Terminal, OnTheVc1LineTheScopeOpensNoVc2Window) {
  TVC1FrameMain* f = Open();
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  UiTest::Click(f->BitBtn_oscx);
  ASSERT_NE(Form_Oscx, nullptr);
  UiTest::Click(Form_Oscx->BitBtn_pos_test);
  ASSERT_TRUE(PumpUntil([] { return VC1Form_pos_quote_test && VC1Form_pos_quote_test->Visible(); }, 10000));
  EXPECT_EQ(VC2Form_pos_quote_test, nullptr);
  UiTest::Click(Form_Oscx->BitBtn_Terminal);
  EXPECT_EQ(VC2Form_terminal, nullptr);
  // The oscilloscope's close takes the test with it.
  OscxCloseWindow();
  EXPECT_EQ(VC1Form_pos_quote_test, nullptr);
}

}  // namespace
