// A selector block as drawn: the grey side panels of the title only when
// the title leaves room, the selected row boxed in red (row 0 without a
// value accessor), the hover row blue only while highlighted and editable.
#include <gtest/gtest.h>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "vc1/diagram/Vc1DiagramDraw.h"

namespace {

const LangText4 kShort = {{L"Coppia", L"Torque", L"Couple", L"转矩"}};
const LangText4 kLong = {
    {L"Titolo lunghissimo", L"A very long title", L"Un titre très long", L"很长很长很长很长很长很长"}};
// Indexed by language, row and character. Each text has 15 characters of room including its
// terminator, and CaptionStride must stay equal to that last dimension.
const wchar_t kRows[4][2][15] = {{L"Uno", L"Due"}, {L"One", L"Two"}, {L"Un", L"Deux"}, {L"一", L"二"}};

// Value returns this whatever block and view it is given, so a case picks the selected row by
// setting it before drawing.
int g_value = 1;
int Value(Vc1DiagramBlock*, uint8_t) { return g_value; }

class Vc1SelectorDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobvarInit();
    Settings.UiLanguage = 1;
  }
  void TearDown() override { GlobvarDone(); }
  // Builds a two-row selector of 110 by 70. A null get leaves the block without a value accessor,
  // the case in which row 0 counts as selected.
  static Vc1DiagramBlock Block(const LangText4* title, Vc1BlockGetFn get) {
    Vc1DiagramBlock b{};
    b.Kind = Vc1BlockSelector;
    b.Text1 = title;
    // Passes the table as one flat run of characters. With 2 rows of 15, the English "One" starts
    // at 2 * 15 = 30 and "Two" at 45.
    b.Captions = &kRows[0][0][0];
    b.CaptionStride = 15;
    b.CaptionRows = b.Points = 2;
    b.GetValue = get;
    b.Clickable = 1;
    b.Width = 110;
    b.Height = 70;
    return b;
  }
};

TEST_F(Vc1SelectorDrawing, SidePanelsOnlyWhenTheTitleLeavesRoom) {
  for (const LangText4* title : {&kShort, &kLong}) {
    Vc1DiagramBlock b = Block(title, &Value);
    TRecordingCanvas c;
    Vc1DrawSelectorBlock(&c, &b, 1, Vc1BlockRect(b, 10, 10), false);
    int panels = 0;
    for (const CanvasOp& op : c.Ops)
      if (op.kind == CanvasOp::Rectangle && op.brushColor == kVc1SideGrey) ++panels;
    // The short title must give exactly two panels, and the long one none.
    EXPECT_EQ(panels, title == &kShort ? 2 : 0) << Tx(*title);
  }
}

TEST_F(Vc1SelectorDrawing, TheSelectedRowIsBoxedInRedAndTheHoverRowBlueWhileHighlighted) {
  struct Case {
    Vc1BlockGetFn get;
    int value;
    bool highlighted;
    int16_t hover;
    const wchar_t* boxed;
    const wchar_t* blue;  // null: none
  } cases[] = {
      {nullptr, 1, false, 1, L"One", nullptr},
      {&Value, 1, false, 0, L"Two", nullptr},
      {&Value, 1, true, 0, L"Two", L"One"},
      {&Value, 0, true, 0, L"One", nullptr},  // the hover row is the selected one
  };
  for (const Case& k : cases) {
    // Set before drawing, since the block reads its value through the accessor. In the first case
    // the accessor is null, so the 1 must have no effect and "One" is boxed.
    g_value = k.value;
    Vc1DiagramBlock b = Block(&kShort, k.get);
    b.HoverRow = k.hover;
    TRecordingCanvas c;
    // View 1: always editable.
    Vc1DrawSelectorBlock(&c, &b, 1, Vc1BlockRect(b, 0, 0), k.highlighted);
    // Both start empty, and a later match replaces an earlier one. An empty blue therefore means
    // that no text was drawn in that colour.
    UnicodeString boxed, blue;
    bool redBox = false;
    for (const CanvasOp& op : c.Ops) {
      // The box is recognised by pen and brush together: a red pen 2 wide around the yellow row
      // fill.
      if (op.kind == CanvasOp::Rectangle && op.penColor == kVc1Red && op.penWidth == 2 &&
          op.brushColor == kVc1RowYellow)
        redBox = true;
      if (op.kind != CanvasOp::TextRect) continue;
      if (op.fontColor == kVc1Black && op.fontStyle.count(fsBold)) boxed = op.text;
      if (op.fontColor == kVc1Blue) blue = op.text;
    }
    EXPECT_TRUE(redBox);
    EXPECT_EQ(boxed, UnicodeString(k.boxed));
    EXPECT_EQ(blue, UnicodeString(k.blue ? k.blue : L""));
  }
}

}  // namespace
