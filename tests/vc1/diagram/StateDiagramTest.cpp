// The two state diagrams: positions, colouring by the state and the link,
// and the texts of the four languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "vc1/diagram/Vc1StateDiagrams.h"

namespace {

class Vc1StateDiagram : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobvarInit();
    Settings.UiLanguage = 1;
  }
  void TearDown() override { GlobvarDone(); }
};

// Keeps the drawing order, on which the comparison of lit texts relies: "Operation" has to come
// before "Enabled".
std::vector<CanvasOp> Texts(const TRecordingCanvas& c) {
  std::vector<CanvasOp> out;
  for (const CanvasOp& op : c.Ops)
    if (op.kind == CanvasOp::TextRect || op.kind == CanvasOp::TextOut) out.push_back(op);
  return out;
}

// Takes polygons of seven points or more as arrows, since a straight arrow's outline has seven and
// bent ones have more. Smaller polygons are left out of the counts and colour checks.
std::vector<CanvasOp> Arrows(const TRecordingCanvas& c) {
  std::vector<CanvasOp> out;
  for (const CanvasOp& op : c.Ops)
    if (op.kind == CanvasOp::Polygon && op.points.size() >= 7) out.push_back(op);
  return out;
}

TEST_F(Vc1StateDiagram, Cia402BoxesStandWhereTheTableSaysAndAreCentred) {
  TRecordingCanvas c(358, 337);
  Vc1DrawCia402StateDiagramOn(&c, 358, 337, 0, true);
  Vc1StateBox* const* b = Vc1Cia402Boxes;
  // Boxes 0 to 5 form a column with a step of 40 + 15 = 55, so box 5 lies 275 below box 0.
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(b[i]->X, 0);
    EXPECT_EQ(b[i]->Y, b[i - 1]->Y + 40 + 15);
  }
  EXPECT_EQ(b[6]->X, 90 + 30);
  EXPECT_EQ(b[6]->Y, b[5]->Y);
  EXPECT_EQ(b[7]->X, 120);
  EXPECT_EQ(b[8]->X, 120 + 20);
  EXPECT_EQ(b[8]->Y, 55);
  // 220 by 315 centred in 358 by 337: the first box at (69, 11).
  const auto rr =
      std::find_if(c.Ops.begin(), c.Ops.end(), [](const CanvasOp& op) { return op.kind == CanvasOp::RoundRect; });
  ASSERT_NE(rr, c.Ops.end());
  // The margins are (358 - 220) / 2 = 69 and (337 - 315) / 2 = 11. The table's positions do not
  // include them; only the drawn rectangle does.
  EXPECT_EQ(rr->args[0], 69);
  EXPECT_EQ(rr->args[1], 11);
}

TEST_F(Vc1StateDiagram, TheFaultStateLightsItsBoxWithRedTextAndOthersWithBlue) {
  struct Case {
    uint32_t state;
    std::vector<std::wstring> texts;
    TColor textColour, inner;
  } cases[] = {
      {8, {L"Fault"}, kVc1Red, kVc1LitYellow},
      {5, {L"Operation", L"Enabled"}, kVc1Blue, kVc1LitYellow},
      {0, {L"Start"}, kVc1Blue, clInfoBk},
  };
  for (const Case& k : cases) {
    TRecordingCanvas c(358, 337);
    Vc1DrawCia402StateDiagramOn(&c, 358, 337, k.state, true);
    // Gathers each text drawn in either highlight colour, so a second lit box would add entries
    // and fail the comparison. A caption on two lines counts as two texts.
    std::vector<std::wstring> lit;
    for (const CanvasOp& op : Texts(c)) {
      if (op.fontColor == kVc1Red || op.fontColor == kVc1Blue) {
        lit.push_back(op.text.c_str());
        EXPECT_EQ(op.fontColor, k.textColour) << k.state;
      }
    }
    EXPECT_EQ(lit, k.texts) << k.state;
    // The boxes are shared tables that a drawing pass recolours, so they are read after the draw.
    // State 0 differs from the others in its inner colour, clInfoBk.
    const Vc1StateBox* box = Vc1Cia402Boxes[k.state];
    EXPECT_EQ(box->InnerColour, k.inner);
    EXPECT_EQ(box->FillColour, kVc1Red);
    for (const CanvasOp& a : Arrows(c)) EXPECT_EQ(a.brushColor, kVc1Forward);
  }
}

TEST_F(Vc1StateDiagram, AStateNoBoxCarriesLightsNothingButKeepsTheLiveColours) {
  TRecordingCanvas c(358, 367);
  // No box answers to state 9. The link is up, so the boxes must show the amber fill and the navy
  // or black text instead of the grey of a lost link.
  Vc1DrawMdbStateDiagramOn(&c, 358, 367, 9, true);
  for (Vc1StateBox* b : Vc1MdbBoxes) {
    EXPECT_EQ(b->FillColour, kVc1Amber);
    EXPECT_EQ(b->TextColour, b->Shape == Vc1StateBevelled ? kVc1Navy : kVc1Black);
  }
}

TEST_F(Vc1StateDiagram, ALostLinkDrawsEveryBoxGreyAndTheArrowsLightGrey) {
  for (bool cia : {true, false}) {
    TRecordingCanvas c(358, 367);
    if (cia)
      Vc1DrawCia402StateDiagramOn(&c, 358, 367, 0, false);
    else
      Vc1DrawMdbStateDiagramOn(&c, 358, 367, 0, false);
    const auto texts = Texts(c);
    ASSERT_FALSE(texts.empty());
    for (const CanvasOp& t : texts) EXPECT_EQ(t.fontColor, kVc1Grey) << t.text.c_str();
    const auto arrows = Arrows(c);
    // The exact counts also keep the colour loop below from passing on an empty list.
    EXPECT_EQ(arrows.size(), cia ? 16u : 12u);
    for (const CanvasOp& a : arrows) EXPECT_EQ(a.brushColor, kVc1ArrowOff);
    for (const CanvasOp& op : c.Ops) {
      if (op.kind == CanvasOp::Rectangle || op.kind == CanvasOp::RoundRect) {
        // With the link down, boxes may be filled only with grey or white, so a live colour left
        // over from an earlier draw would fail here.
        EXPECT_TRUE(op.brushColor == kVc1Grey || op.brushColor == kVc1White) << std::hex << op.brushColor;
      }
    }
  }
}

// Draws both diagrams in one language and returns their texts sorted, with repeats kept. The
// language setting stays changed afterwards; SetUp puts English back for the next test.
std::multiset<std::wstring> AllTexts(unsigned language) {
  Settings.UiLanguage = static_cast<uint8_t>(language);
  std::multiset<std::wstring> out;
  TRecordingCanvas c(358, 367);
  Vc1DrawCia402StateDiagramOn(&c, 358, 367, 1, true);
  Vc1DrawMdbStateDiagramOn(&c, 358, 367, 1, true);
  for (const CanvasOp& op : Texts(c)) out.insert(op.text.c_str());
  return out;
}

TEST_F(Vc1StateDiagram, FrenchDiffersFromEnglishOnlyInRampAndFaultReaction) {
  const auto en = AllTexts(1), fr = AllTexts(2), it = AllTexts(0);
  std::vector<std::wstring> onlyEn, onlyFr;
  // set_difference needs sorted ranges, which a multiset gives, and it respects repeats: two
  // "Ramp" against none leave two in the result.
  std::set_difference(en.begin(), en.end(), fr.begin(), fr.end(), std::back_inserter(onlyEn));
  std::set_difference(fr.begin(), fr.end(), en.begin(), en.end(), std::back_inserter(onlyFr));
  EXPECT_EQ(onlyEn, (std::vector<std::wstring>{L"Fault reaction", L"Ramp", L"Ramp"}));
  // The expected texts are in code unit order, which puts "Rampe" before "Réaction défaut" because
  // "a" sorts before "é".
  EXPECT_EQ(onlyFr, (std::vector<std::wstring>{L"Rampe", L"Rampe", L"Réaction défaut"}));
  std::vector<std::wstring> onlyIt;
  // Compared in one direction only: this finds the Italian texts that English lacks, not the
  // English ones missing from Italian.
  std::set_difference(it.begin(), it.end(), en.begin(), en.end(), std::back_inserter(onlyIt));
  EXPECT_EQ(onlyIt, (std::vector<std::wstring>{L"Rampa", L"Rampa"}));
  for (const std::wstring& t : AllTexts(3)) EXPECT_FALSE(t.empty());
}

}  // namespace
