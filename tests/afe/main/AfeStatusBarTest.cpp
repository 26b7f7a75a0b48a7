// The AFE status-bar painters: the link, run-state and alarm cells as the
// AFE windows list them in their bars, and the first active alarm they
// read from the AFE status record. The main frame's third cell is the
// run-state cell.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

#include "afe/main/Afestbarcmx.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/WindowParts.h"
#include "links/msg/LinkMessage.h"
#include "platform/ui/Graphics.h"
#include "tests/afe/pages/AfeFrameFixture.h"

namespace {

// TColor keeps red in the low byte and blue in the high one, so 0x0000FF is red and 0x00FFFF is
// red plus green, yellow. Reading these as web RGB values would swap red and blue.
constexpr TColor kLime = static_cast<TColor>(0x00FF00);
constexpr TColor kRed = static_cast<TColor>(0x0000FF);
constexpr TColor kYellow = static_cast<TColor>(0x00FFFF);
constexpr TColor kOrange = static_cast<TColor>(0x4080FF);

// Writes the alarm word into bytes 4 to 7 of the status image, in host byte order, under the lock
// that guards the image. std::mutex is not recursive, so a caller must not already hold ImageLock.
void SetAlarmWord(uint32_t word) {
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  std::memcpy(_AFE._AfeApp.Status.Bytes + 4, &word, 4);
}

// What a cell drew: its texts (with colour and boldness) and its lamp.
struct Drawn {
  std::wstring text;
  TColor colour = clBlack;
  bool bold = false;
  // clNone means that no rectangle was drawn, which differs from clBtnFace, a lamp painted in the
  // unlit colour.
  TColor lamp = clNone;
};
// Reduces the recorded operations to one result. Text pieces are joined in drawing order without a
// separator, while colour, boldness and lamp come from the last matching operation. Empty texts
// are skipped, so a blank cell keeps the default colour and boldness.
Drawn Of(const TRecordingCanvas& rec) {
  Drawn d;
  for (const CanvasOp& op : rec.Ops) {
    if ((op.kind == CanvasOp::TextOut || op.kind == CanvasOp::TextRect) && !op.text.empty()) {
      d.text += std::wstring(op.text);
      d.colour = op.fontColor;
      d.bold = op.fontStyle.count(fsBold) != 0;
    }
    if (op.kind == CanvasOp::Rectangle) d.lamp = op.brushColor;
  }
  return d;
}

// A window's bar with the three AFE cells, drawn on a recording canvas.
class AfeStatusBarTest : public AfeFrameTest {
 protected:
  void SetUp() override {
    AfeFrameTest::SetUp();
    form_ = new TForm(nullptr);
    panel_ = PlacedControl<TPanel>(form_, form_, 0, 0, 400, 22);
    bar_ = new Stbarx(panel_, cells_, false);
    // The bar's own canvas is kept so that TearDown can put it back before the bar is deleted; the
    // recording canvas belongs to the fixture, not to the bar.
    saved_ = bar_->canvas;
    bar_->canvas = &rec_;
    DrvLink().LinkState.store(kLinkStopped);
    // The link record is global and two of the tables below end with mode 0, so each test has to
    // start from mode 1 again.
    DrvLink().LinkMode.store(1);
    DrvLink().LinkFlags[0].store(0);
    DrvLink().LinkFlags[1].store(0);
    SetAlarmWord(0);
    AfeRunState = 0;
  }
  void TearDown() override {
    bar_->canvas = saved_;
    // The bar was built on a panel of the form, so it goes before the form does.
    DeleteStbarx(bar_);
    delete form_;
    DrvLink().LinkState.store(kLinkStopped);
    DrvLink().LinkFlags[0].store(0);
    DrvLink().LinkFlags[1].store(0);
    SetAlarmWord(0);
    AfeRunState = 0;
    AfeFrameTest::TearDown();
  }
  // Clearing first leaves just this cell's operations in the recording. The index is the position
  // in cells_: 0 link, 1 alarm, 2 run state.
  Drawn Cell(uint16_t index) {
    rec_.Clear();
    bar_->RedrawCell(index);
    return Of(rec_);
  }
  // Sets the blink phases directly, so no timer is needed: 0x10 in flags0 is the lit phase of the
  // link error, and 0x01 in flags1 that of the alarm.
  static void Link(bool running, uint8_t flags0, uint8_t flags1, uint8_t mode = 1) {
    DrvLink().LinkState.store(running ? 2 : 0);
    DrvLink().LinkMode.store(mode);
    DrvLink().LinkFlags[0].store(flags0);
    DrvLink().LinkFlags[1].store(flags1);
  }

  StbarCell link_{0, 0, 0, 114, &AfeStbarLinkCell};
  StbarCell alarm_{0, 0, 0, 114, &AfeStbarAlarmCell};
  StbarCell state_{0, 0, 0, 85, &AfeStbarStateCell};
  // The order here fixes the indexes passed to Cell, and the list ends with a null pointer.
  StbarCell* cells_[4] = {&link_, &alarm_, &state_, nullptr};
  TForm* form_ = nullptr;
  TPanel* panel_ = nullptr;
  Stbarx* bar_ = nullptr;
  TCanvas* saved_ = nullptr;
  TRecordingCanvas rec_{800, 40};
};

// The code is the number of the lowest set bit, with 0x80 added for a fault. That mark keeps a
// fault on bit 0 (0x80) apart from no alarm (0). Bit 21 alone gives 0x95, but with bit 19 also set
// the result is plain 19. In 0xFFC00000 the lowest set bit is 22.
TEST_F(AfeStatusBarTest, FirstActiveAlarmMarksFaultsAndTheLowestBitWins) {
  struct Case {
    uint32_t word;
    uint8_t code;
  } cases[] = {{0, 0},
               {1u << 0, 0x80},
               {1u << 14, 14},
               {(1u << 14) | (1u << 16), 14},  // a warning below a fault wins
               {(1u << 19) | (1u << 21), 19},
               {1u << 21, 0x80 | 21},
               {1u << 22, 22},
               {0xFFC00000u, 22}};
  for (const Case& c : cases) {
    SetAlarmWord(c.word);
    EXPECT_EQ(AfeActiveAlarmCode(), c.code) << std::hex << c.word;
  }
}

TEST_F(AfeStatusBarTest, AlarmNamesInFourLanguages) {
  EXPECT_EQ(AfeAlarmName(0, 0), L"E2prom");
  EXPECT_EQ(AfeAlarmName(14, 1), L"WR-I2t Drive");
  EXPECT_EQ(AfeAlarmName(21, 0), L"Res. Frenatura");
  EXPECT_EQ(AfeAlarmName(21, 1), L"Braking Res.");
  EXPECT_EQ(AfeAlarmName(22, 0), L"-----");
  // Each alarm bit needs a non-empty name in each of the four languages; a placeholder such as the
  // dashes of bit 22 passes too.
  for (unsigned b = 0; b < kAfeAlarmBits; ++b)
    for (unsigned l = 0; l < 4; ++l) EXPECT_FALSE(std::wstring(AfeAlarmName(b, l)).empty()) << b << " " << l;
}

// Each row gives the link inputs, the alarm word and both expected cells. Bits 2 and 15 produce
// the same text, so the colour alone tells fault from warning. In the flash mode row the link is
// up and a fault is lit, yet mode 0 turns the link cell to COM-Off and blanks the alarm cell.
TEST_F(AfeStatusBarTest, LinkAndAlarmCellsFollowTheLinkAndTheAlarmWord) {
  struct Case {
    const char* what;
    bool running;
    uint8_t flags0, flags1, mode;
    uint32_t word;
    Drawn link, alarm;
  } cases[] = {
      {"link stopped", false, 0, 0, 1, 0, {L"COM-Off", clBlack, false, clBtnFace}, {L"", clBlack, false, clBtnFace}},
      {"no answer, error phase", true, 0x10, 0, 1, 0, {L"COM-Er", kRed, true, kRed}, {L"", clBlack, false, clBtnFace}},
      {"no answer, phase off", true, 0, 0, 1, 0, {L"", clBlack, false, clBtnFace}, {L"", clBlack, false, clBtnFace}},
      {"compatible, no alarm",
       true,
       LF0_LINK_UP | LF0_FW_COMPATIBLE,
       0,
       1,
       0,
       {L"COM-Ok", clBlack, true, kLime},
       {L"Drive OK", clBlack, true, kLime}},
      {"fault, blink on",
       true,
       LF0_LINK_UP | LF0_FW_COMPATIBLE,
       0x01,
       1,
       1u << 2,
       {L"COM-Ok", clBlack, true, kLime},
       {L"ALLARME", kRed, true, kRed}},
      {"warning, blink on",
       true,
       LF0_LINK_UP | LF0_FW_COMPATIBLE,
       0x01,
       1,
       1u << 15,
       {L"COM-Ok", clBlack, true, kLime},
       {L"ALLARME", kYellow, true, kYellow}},
      {"warning, blink off",
       true,
       LF0_LINK_UP | LF0_FW_COMPATIBLE,
       0,
       1,
       1u << 15,
       {L"COM-Ok", clBlack, true, kLime},
       {L"", clBlack, false, clBtnFace}},
      {"flash mode",
       true,
       LF0_LINK_UP | LF0_FW_COMPATIBLE,
       0x01,
       0,
       1u << 2,
       {L"COM-Off", clBlack, false, clBtnFace},
       {L"", clBlack, false, clBtnFace}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Link(c.running, c.flags0, c.flags1, c.mode);
    SetAlarmWord(c.word);
    // Cell returns its result by value, so clearing the recording for the alarm cell leaves the
    // link result intact.
    const Drawn link = Cell(0), alarm = Cell(1);
    EXPECT_EQ(link.text, c.link.text);
    // A blank cell has no text colour to compare; its lamp is still checked below.
    if (!c.link.text.empty()) {
      EXPECT_EQ(link.colour, c.link.colour);
      EXPECT_EQ(link.bold, c.link.bold);
    }
    EXPECT_EQ(link.lamp, c.link.lamp);
    EXPECT_EQ(alarm.text, c.alarm.text);
    if (!c.alarm.text.empty()) { EXPECT_EQ(alarm.colour, c.alarm.colour); }
    EXPECT_EQ(alarm.lamp, c.alarm.lamp);
  }
}

// State 9, outside the named states 1 to 4, falls back to the same dashes as state 0. Mode 0 takes
// precedence over the state: 3 reads "Power On" in mode 1 but "Prog" in mode 0.
TEST_F(AfeStatusBarTest, RunStateCellShowsTheFramesRunStateOrProg) {
  struct Case {
    uint8_t state, mode;
    const wchar_t* text;
    bool bold;
    TColor lamp;
  } cases[] = {{0, 1, L"----", false, clBtnFace},  {1, 1, L"Emerg.", true, kRed},     {2, 1, L"Stop", true, kLime},
               {3, 1, L"Power On", true, kOrange}, {4, 1, L"Operat.", true, kYellow}, {9, 1, L"----", false, clBtnFace},
               {3, 0, L"Prog", true, kYellow}};
  Link(false, 0, 0);  // the cell shows the run state also without a link
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    AfeRunState = c.state;
    DrvLink().LinkMode.store(c.mode);
    const Drawn d = Cell(2);
    EXPECT_EQ(d.text, c.text);
    EXPECT_EQ(d.colour, clBlack);
    EXPECT_EQ(d.bold, c.bold);
    EXPECT_EQ(d.lamp, c.lamp);
  }
}

TEST_F(AfeStatusBarTest, TheMainFramesThirdCellIsTheRunState) {
  // A failed ASSERT leaves the test at once, which is harmless here because the canvas has not
  // been swapped yet.
  ASSERT_NE(StartAfe(), nullptr);
  ASSERT_NE(_AFE.Stbar, nullptr);
  TRecordingCanvas rec(2000, 40);
  TCanvas* saved = _AFE.Stbar->canvas;
  _AFE.Stbar->canvas = &rec;
  AfeRunState = 4;
  DrvLink().LinkMode.store(1);
  _AFE.Stbar->RedrawCell(2);
  EXPECT_EQ(Of(rec).text, L"Operat.");
  EXPECT_EQ(Of(rec).lamp, kYellow);
  // The recording canvas is a local, so the bar must get its own canvas back before Shutdown and
  // before this function returns. The EXPECT checks above don't end the test on failure, so this
  // line is still reached.
  _AFE.Stbar->canvas = saved;
  AfeFrameMain->Shutdown();
}

// The frame's own cells: link, state, DC bus, firmware, hardware.
TEST_F(AfeStatusBarTest, TheFramesCellsFollowTheLinkTheAlarmAndTheIdentity) {
  ASSERT_NE(StartAfe(), nullptr);
  ASSERT_NE(_AFE.Stbar, nullptr);
  TRecordingCanvas rec(2000, 40);
  TCanvas* saved = _AFE.Stbar->canvas;
  _AFE.Stbar->canvas = &rec;
  auto cell = [&](uint16_t i) {
    rec.Clear();
    _AFE.Stbar->RedrawCell(i);
    return Of(rec);
  };
  {
    // The block releases ImageLock before any drawing and before SetAlarmWord, which takes the
    // same lock. The values are stored ahead of the checks without a link, so the dashes there
    // come from the link state and not from absent data.
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    DrvLink().Identity.FwMajor = 4;
    DrvLink().Identity.FwMinor = 5;
    DrvLink().Identity.FwBuild = 7;
    DrvLink().Identity.HardwareVersion = 3;
    const int16_t dc = 612;
    std::memcpy(_AFE._AfeApp.Status.Bytes + 24, &dc, 2);
  }

  // No link.
  Link(false, 0, 0);
  EXPECT_EQ(cell(0).text, L"USB-Off");
  EXPECT_EQ(cell(1).text, L"");
  EXPECT_EQ(cell(3).text, L"DC-Bus-----");
  EXPECT_EQ(cell(4).text, L"Fir.: --.--");
  // Grey marks the version as unknown; once the link is compatible the text turns dark blue,
  // 0x800000 in TColor order.
  EXPECT_EQ(cell(4).colour, static_cast<TColor>(0x808080));
  EXPECT_EQ(cell(5).text, L"HW.: --");

  // Started, the drive silent: "USB-Er" blinks red.
  Link(true, 0x10, 0);
  EXPECT_EQ(cell(0).text, L"USB-Er");
  EXPECT_EQ(cell(0).colour, kRed);
  EXPECT_EQ(cell(0).lamp, kRed);
  Link(true, 0, 0);
  // The dark phase drops both the text and the lamp colour, which is what makes the cell blink.
  EXPECT_EQ(cell(0).text, L"");
  EXPECT_EQ(cell(0).lamp, clBtnFace);

  // Online and compatible, no alarm.
  Link(true, LF0_LINK_UP | LF0_FW_COMPATIBLE, 0);
  EXPECT_EQ(cell(0).text, L"USB-On");
  EXPECT_EQ(cell(0).lamp, kLime);
  const Drawn ok = cell(1);
  EXPECT_EQ(ok.text, L"QRV OK");
  EXPECT_EQ(ok.colour, clBlack);
  EXPECT_EQ(ok.lamp, kLime);
  EXPECT_EQ(cell(3).text, L"DC-Bus612V");
  // Minor and build are padded to two digits and major is not, so 4, 5 and 7 become 4.05.07.
  EXPECT_EQ(cell(4).text, L"Fir.: 4.05.07");
  EXPECT_EQ(cell(4).colour, static_cast<TColor>(0x800000));
  EXPECT_EQ(cell(5).text, L"HW.: 3");

  // A fault and a warning in the blink-on phase, nothing in the off phase.
  Link(true, LF0_LINK_UP | LF0_FW_COMPATIBLE, 0x01);
  SetAlarmWord(1u << 2);
  // The number in brackets is the bit plus one: bit 2 shows as [3], and bit 14 below as [15]. The
  // prefix is AL for a fault and WR for a warning.
  EXPECT_EQ(cell(1).text, L" AL - Sovracorrente [3]");
  EXPECT_EQ(cell(1).colour, kRed);
  EXPECT_EQ(cell(1).lamp, kRed);
  SetAlarmWord(1u << 14);
  EXPECT_EQ(cell(1).text, L" WR - WR-I2t Drive [15]");
  EXPECT_EQ(cell(1).lamp, kYellow);
  Link(true, LF0_LINK_UP | LF0_FW_COMPATIBLE, 0);
  // Bit 14 is still set in the alarm word; clearing the phase flag is enough to blank the cell.
  EXPECT_EQ(cell(1).text, L"");
  EXPECT_EQ(cell(1).lamp, clBtnFace);

  _AFE.Stbar->canvas = saved;
  AfeFrameMain->Shutdown();
}

}  // namespace
