// "Output": the function lists by drive model, the reset of a stored code
// the shown list does not hold, the tab a chosen function brings forward,
// the divider, and the list polled for each tab.
#include <algorithm>
#include <set>

#include "Vc1PageFixture.h"
#include "vc1/pages/Vc1PageFrameHooks.h"

using namespace vc1pagetest;

namespace {

// The three output codes are not in sequence: output 0 lies at 262, outputs 1 and 2 at 216 and
// 218. An offset can't be computed from the output number, so the page's CodeOffset gives it.
enum : uint32_t { kOffOut0 = 262, kOffOut1 = 216, kOffOut2 = 218, kOffDivider = 264, kOffBrakeOn = 204 };

// Runs the output page alone against the test link. The drive model comes from the global
// settings, so a test sets the model bits before it creates the page.
class OutputPage : public Vc1OnePageTest<TVC1Frame_output, &VC1Frm_output::Unit> {
 protected:

  // The codes and the divider are cleared in both views because some tests open the page in view
  // 1. Code 0 is in the list of each model, so no reset message appears unless a test asks for
  // one.
  void SetUp() override {
    Vc1PageTest::SetUp();
    for (uint32_t off : {kOffOut0, kOffOut1, kOffOut2, kOffDivider}) {
      SetLive(off, 0);
      SetImg(1, off, 0);
    }
    SetLive(kOffBrakeOn, 100);
    link->LoadDriveFromImage0();
  }
  // Replaces the model bits and keeps the other options in the same byte. The argument must
  // already be in place within the mask: 8 and 16 are model values, not bit numbers.
  static void SetModelBits(uint8_t bits) {
    Settings.Vc1Options = static_cast<uint8_t>((Settings.Vc1Options & ~OPT_MODEL_MASK) | bits);
  }
};

// The bits choose the length of the second output's list and whether a third output exists: 0
// gives six items, 8 gives seven and the third output, 16 gives seven without it. The page is
// created anew for each row so that it builds its lists for that model.
TEST_F(OutputPage, TheListsFollowTheDriveModel) {
  const struct {
    uint8_t bits;
    int out1Items;
    bool out2;
  } cases[] = {{0, 6, false}, {8, 7, true}, {16, 7, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.bits));
    SetModelBits(c.bits);
    Create();
    EXPECT_EQ(Page()->ComboBox_outset[0]->Items->Count(), 2);
    EXPECT_EQ(Page()->ComboBox_outset[1]->Items->Count(), c.out1Items);
    EXPECT_EQ(Page()->Panel_outset[2]->Visible(), c.out2);
    EXPECT_EQ(Page()->ComboBox_outset[1]->Items->Get(4), L"[4] Mot brake");
    unit.PageDestroy(0);
  }
  // The third output has no functions at all on model 0, which agrees with its hidden panel above.
  EXPECT_EQ(Vc1OutputFunctionCount(2, 0), 0);
  EXPECT_EQ(Vc1OutputFunctionItem(2, 8, 5), L"[5] Reserved");
}

// Code 6 needs a list of seven items. Model 0 offers codes 0 to 5, so the page reports the code
// and puts 0 in its place; model 8 holds it and stays quiet. Both views store 6, which shows that
// only the opened one is changed.
TEST_F(OutputPage, AStoredCodeTheListDoesNotHoldIsReportedAndResetInTheViewInUse) {
  const struct {
    uint8_t bits;
    uint8_t view;
    bool reset;
  } cases[] = {{0, 0, true}, {8, 0, false}, {0, 1, true}};
  // The message is compared with its Italian text, so the language is fixed first.
  Settings.UiLanguage = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.bits) + " view " + std::to_string(c.view));
    SetModelBits(c.bits);
    SetLive(kOffOut1, 6);  // "Secure Disable" of the long list
    SetImg(1, kOffOut1, 6);
    link->LoadDriveFromImage0();
    link->Clear();
    boxes->Clear();
    // The view in use is set before the page is created, because creation is what checks the
    // stored code. It goes back to 0 right after.
    _VxCm.CurrentViewIndex = c.view;
    Create(c.view);
    _VxCm.CurrentViewIndex = 0;
    EXPECT_EQ(Img(c.view, kOffOut1), c.reset ? 0 : 6);
    EXPECT_EQ(Img(c.view == 0 ? 1 : 0, kOffOut1), 6) << "the other view keeps its code";
    const auto w = Writes();
    if (c.reset) {
      ASSERT_EQ(boxes->Count(), 1);
      const std::wstring text = boxes->Last().Text;
      EXPECT_NE(text.find(L"Impostazione Out 1: parametro fuori range!\n Impostato valore di default"),
                std::wstring::npos)
          << text;
      EXPECT_EQ(boxes->Last().Caption, L"Attenzione");
      EXPECT_EQ(Page(c.view)->ComboBox_outset[1]->ItemIndex(), 0);
    } else {
      EXPECT_EQ(boxes->Count(), 0);
      EXPECT_EQ(Page(c.view)->ComboBox_outset[1]->ItemIndex(), 6);
    }
    // Only a reset in the live view is also written to the drive. In view 1 the image changes and
    // nothing is sent.
    if (c.reset && c.view == 0) {
      ASSERT_EQ(w.size(), 1u);
      EXPECT_EQ(w[0].place, kOffOut1);
      EXPECT_EQ(link->DriveU16(kOffOut1), 0);
    } else {
      EXPECT_TRUE(w.empty());
    }
    unit.PageDestroy(c.view);
  }
}

int g_outputRedraws = 0;

// The order of the rows matters. Code 6 has no tab of its own, so the second row expects tab 1
// only because the first row's motor brake brought it forward; the third row then moves on to tab
// 0.
TEST_F(OutputPage, AChosenFunctionBringsItsTabForward) {
  const Vc1PageFrameHooks saved = g_Vc1PageFrame;
  g_outputRedraws = 0;
  g_Vc1PageFrame.OutputFunctionsChanged = [] { ++g_outputRedraws; };
  // Only this model has both code 6 on output 1 and a third output, and the rows use both.
  SetModelBits(8);
  Create();
  const struct {
    int output, item, tab;
  } cases[] = {
      {1, 4, 1},  // "Freno mot": motor brake
      {1, 6, 1},  // "Secure Disable": the tab stays
      {1, 2, 0},  // "Velocità 0"
      {1, 5, 2},  // "Vel-Freq out"
      {0, 1, 3},  // "Pos-Freq out"
      {2, 4, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.output) + "/" + std::to_string(c.item));
    link->Clear();
    UiTest::SelectComboItem(Page()->ComboBox_outset[c.output], c.item);
    EXPECT_EQ(Img(0, TVC1Frame_output::CodeOffset(c.output)), c.item);
    EXPECT_EQ(Page()->PageControl_output->ActivePageIndex(), c.tab);
    const auto w = Writes();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].place, TVC1Frame_output::CodeOffset(c.output));
  }
  // The frame's output display is told of each choice.
  EXPECT_EQ(g_outputRedraws, 6);
  g_Vc1PageFrame = saved;
}

// The stored number is the exponent: 9 shows as 2^9 = 512. Choosing item 3 stores 3, not the
// divider 8 that it stands for.
TEST_F(OutputPage, TheDividerShowsPowersOfTwo) {
  SetLive(kOffDivider, 9);
  Create();
  UiTest::SelectTab(Page()->PageControl_output, 3);
  EXPECT_EQ(Page()->ComboBox_freq_pos_div_out->Text(), L"512");
  link->Clear();
  UiTest::SelectComboItem(Page()->ComboBox_freq_pos_div_out, 3);
  EXPECT_EQ(Img(0, kOffDivider), 3);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, kOffDivider);
}

// A marker is put in the read-back copy, image 4, and the fields a poll overwrites are those the
// tab asked for. The three output codes, 216, 218 and 262, are read on each tab; the rest depend
// on it, such as the divider at 264 on tab 3 only.
TEST_F(OutputPage, EachTabPollsItsOwnList) {
  // The fields whose read-back cells one poll of the tab fills (the codes
  // and the tab's parameters).
  const uint32_t candidates[] = {204, 206, 208, 210, 212, 214, 216, 218, 222, 262, 264};
  // None of these values equals the marker, so a filled cell can't be taken for an untouched one.
  // Code 1 also exists in the shortest list, the two items of output 0, so creating the page again
  // does not reset it.
  auto driveValue = [](uint32_t o) -> uint16_t { return o == 262 || o == 216 || o == 218 ? 1 : o == 264 ? 2 : 300; };
  const struct {
    int tab;
    std::set<uint32_t> offsets;
  } cases[] = {
      {0, {216, 218, 212, 214, 262}},
      {1, {204, 206, 208, 210, 216, 218, 262}},
      {2, {216, 218, 222, 262}},
      {3, {216, 218, 262, 264}},
  };
  Create();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    UiTest::SelectTab(Page()->PageControl_output, c.tab);
    // Everything polled so far is read; then the read-back copy is marked
    // and the drive holds other values.
    Run(unit, 150);
    for (uint32_t o : candidates) {
      link->SetReadBackU16(o, 0xBEEF);
      link->SetDriveU16(o, driveValue(o));
    }
    Run(unit, 110);
    for (uint32_t o : candidates) {
      // A cell that no longer holds the marker was read. The comparison works both ways: a missing
      // field fails, and so does a field that belongs to another tab.
      const bool filled = Img(4, o) != 0xBEEF;
      EXPECT_EQ(filled, c.offsets.count(o) == 1) << o;
    }
    // The next round gets a new page whose live values match what the drive was given, so no
    // difference is carried over from this tab.
    unit.PageDestroy(0);
    for (uint32_t o : candidates) SetLive(o, driveValue(o));
    Create();
  }
}

// Both values change on the drive after the page is created, so they arrive by polling. Taking
// them must not count as a choice by the user, hence no write goes back.
TEST_F(OutputPage, ADriveChangeOfACodeReachesItsComboUnderAFieldbus) {
  Create();
  link->SetDriveU16(kOffOut1, 4);
  link->SetDriveU16(kOffBrakeOn, 150);
  // The brake time at 204 is polled on tab 1 only; on another tab its new value would not arrive.
  UiTest::SelectTab(Page()->PageControl_output, 1);
  Run(unit, 250);
  EXPECT_EQ(Img(0, kOffOut1), 4);
  EXPECT_EQ(Page()->ComboBox_outset[1]->ItemIndex(), 4);
  EXPECT_EQ(Img(0, kOffBrakeOn), 150);
  EXPECT_TRUE(link->Writes().empty());
}

}  // namespace
