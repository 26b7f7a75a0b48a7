// Arrow primitives as drawn, and the block diagram engine: hover and click
// on selectors, the rights that guard a click on the live drive, the
// double click, and the placement of a diagram in its scroll box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/Globvar.h"
#include "core/LinkRecords.h"
#include "core/PageNode.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "links/msg/LinkMessage.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/Vc2Diagram.h"

namespace {

// ---- A small diagram: a 3-choice selector and a label beside it ----------------

const wchar_t* const kTitle[4] = {L"Sorgente", L"Source", L"Source", L"源"};
// The first index is the UI language, the second the choice. The table is handed over as one flat
// wchar_t pointer, so the last dimension has to equal the ChoiceStride of 8 set in SetUp, and a
// text may hold 7 characters plus its terminator.
const wchar_t kChoices[4][3][8] = {
    {L"Uno", L"Due", L"Tre"}, {L"One", L"Two", L"Three"}, {L"Un", L"Deux", L"Trois"}, {L"一", L"二", L"三"}};

std::vector<std::pair<DiagramBlock*, uint8_t>> g_setCalls;
// Stands in as the selector's setter: it notes the block and view, then passes the call to
// BlockSetValue, so a test can check both that the setter ran and what reached the drive image.
void RecordSet(DiagramBlock* b, uint8_t view) {
  g_setCalls.push_back({b, view});
  BlockSetValue(b, view);
}
int g_layoutDraws = 0;

DiagramBlock g_choice, g_label;
DiagramBlock* g_list[4];

// Layout callback of the test diagram. It places the blocks and fills the list on every call, and
// draws only when asked, so a measuring pass may come with a null canvas. The blocks span 150 + 80
// = 230 by 90 pixels; the placement test counts on those figures.
void TestLayout(TCanvas* canvas, DiagramBlock** list, uint16_t capacity, uint8_t*, uint8_t view, uint16_t ox,
                uint16_t oy, bool draw) {
  g_choice.X = 0;
  g_choice.Y = 0;
  g_label.X = 150;
  g_label.Y = 20;
  list[0] = &g_choice;
  list[1] = &g_label;
  // Unused slots become null, so the list holds no leftover pointers whatever its capacity.
  for (uint16_t i = 2; i < capacity; ++i) list[i] = nullptr;
  if (!draw) return;
  // Counted after the early return: measuring passes do not show up here.
  ++g_layoutDraws;
  DrawDiagramBlock(canvas, &g_choice, view, BlockRect(g_choice, ox, oy));
  DrawDiagramBlock(canvas, &g_label, view, BlockRect(g_label, ox, oy));
  ConnectArrow(canvas, &g_choice, &g_label, 1, 1, 10, kDiagForwardGreen, psSolid, ox, oy);
}

// The 4 is the capacity of g_list; the layout callback writes that many slots, so the two must
// change together.
BlockDiagramDesc g_desc{g_list, TestLayout, 4};

std::vector<UnicodeString> g_messages;
// Answers OK at once, so a message raised by the engine is recorded and does not hold up the test.
int RecordMessage(const UnicodeString& text, const UnicodeString&, unsigned) {
  g_messages.push_back(text);
  return kIdOk;
}

const PageNode* g_shownPage = nullptr;
uint8_t g_shownView = 9;
void ShowDialog(const PageNode* page, uint8_t view) {
  g_shownPage = page;
  g_shownView = view;
}

// Only its address matters: the tests compare pointers and do not look inside.
const PageNode kSomePage{};

class BlockEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobvarInit();
    std::memset(&Settings, 0, sizeof(Settings));
    // Language 1 picks the English texts, which the expected strings below rely on ("Three",
    // "Function not available yet").
    Settings.UiLanguage = 1;
    DiagramState = {};
    g_setCalls.clear();
    g_messages.clear();
    g_layoutDraws = 0;
    g_shownPage = nullptr;
    g_MessageBoxHook = RecordMessage;
    // The blocks are globals, so each test rebuilds them from zero; otherwise a page or hover
    // value set by one test would leak into the next.
    g_choice = {};
    g_choice.Kind = BlockChoice;
    g_choice.Text1 = kTitle;
    g_choice.Choices = &kChoices[0][0][0];
    g_choice.ChoiceStride = 8;
    g_choice.ChoiceCount = 3;
    g_choice.ValueCount = 3;
    // Value holds the hovered choice, not the stored one; -1 means none is hovered. The stored
    // choice lives in the drive image behind Variable.
    g_choice.Value = -1;
    g_choice.Clickable = 1;
    g_choice.FontSize = 8;
    g_choice.ValueType = 2;
    // One address per view: index 0 is the live drive's image, index 1 the offline one. The tests
    // read and write the same offset 140 directly.
    g_choice.Variable[0] = _VC2.DriveImage[0] + 140;
    g_choice.Variable[1] = _VC2.DriveImage[1] + 140;
    g_choice.GetValue = BlockGetValue;
    g_choice.SetValue = RecordSet;
    g_choice.Width = 120;
    g_choice.Height = 90;
    g_label = {};
    g_label.Kind = BlockLabel;
    g_label.Text1 = kTitle;
    g_label.Color1 = kDiagAmber;
    g_label.Color2 = clWhite;
    g_label.Color3 = clBlack;
    g_label.FontSize = 8;
    g_label.Width = 80;
    g_label.Height = 50;
    // Lay the diagram out at origin (10, 10).
    TestLayout(nullptr, g_list, 4, nullptr, 0, 0, 0, false);
    // The mouse tests do not call DrawBlockDiagram, so the origins it would compute are set by
    // hand. A mouse position minus 10 is then a position in the diagram.
    DiagramState.OriginX[0] = DiagramState.OriginX[1] = 10;
    DiagramState.OriginY[0] = DiagramState.OriginY[1] = 10;
  }
  void TearDown() override {
    g_MessageBoxHook = nullptr;
    g_Vc2FrameServices.ShowBlockDialog = nullptr;
    GlobvarDone();
  }
  // DiagramMouseMove and OpenBlockPage take no view argument; the view they work on is chosen
  // here.
  static void SetView(uint16_t v) { _VxCm.CurrentViewIndex = v; }
  TRecordingCanvas canvas{400, 300};
};

}  // namespace

// ---- Arrow primitives on a canvas ------------------------------------------------

TEST(DiagramArrowDrawing, StraightArrowIsOnePolygonWithABlackOutlineOfTheGivenStyle) {
  TRecordingCanvas c;
  // A wide red pen is set beforehand so that the checks for width 1 and black prove that the arrow
  // sets its own pen.
  c.Pen->Width = 3;
  c.Pen->Color = clRed;
  const int16_t x[2] = {100, 100}, y[2] = {100, 200};
  DrawStraightArrow(&c, 5, x, y, kDiagForwardGreen, psDot);
  ASSERT_EQ(c.Ops.size(), 1u);
  const CanvasOp& op = c.Ops[0];
  EXPECT_EQ(op.kind, CanvasOp::Polygon);
  // Width 5 puts the shaft 2 pixels either side of x = 100. The head starts 4 pixels before the
  // tip, at y = 196, and spans 96 to 104. The tip is the fourth point, index 3, which the
  // connector test uses too.
  EXPECT_EQ(op.points, (std::vector<TPoint>{{102, 100}, {102, 196}, {104, 196}, {100, 200}, {96, 196}, {98, 196},
                                            {98, 100}}));
  EXPECT_EQ(op.penWidth, 1);
  EXPECT_EQ(op.penColor, clBlack);
  EXPECT_EQ(op.penStyle, psDot);
  EXPECT_EQ(op.brushColor, kDiagForwardGreen);
  EXPECT_EQ(c.Pen->Style, psDot);  // left so
}

TEST(DiagramArrowDrawing, ElbowArrowIsTwoLinesAndABorderFillFromInside) {
  TRecordingCanvas c;
  // Not const, because the function changes the caller's coordinates: the tip's x goes in as 200
  // and comes back as 199.
  int16_t x[3] = {100, 100, 200}, y[3] = {100, 200, 200};
  DrawElbowArrow(&c, 10, x, y, kDiagFeedbackOrange, psSolid);
  ASSERT_EQ(c.Ops.size(), 3u);
  EXPECT_EQ(c.Ops[0].kind, CanvasOp::Polyline);
  EXPECT_EQ(c.Ops[1].kind, CanvasOp::Polyline);
  EXPECT_EQ(c.Ops[2].kind, CanvasOp::FloodFill);
  // The fill starts one pixel below the arrow's start and spreads until it meets black, so it
  // depends on the two polylines having closed a black outline first.
  EXPECT_EQ(c.Ops[2].args, (std::vector<int>{100, 101, static_cast<int>(clBlack), fsBorder}));
  EXPECT_EQ(c.Ops[2].brushColor, kDiagFeedbackOrange);
  EXPECT_EQ(c.Ops[1].points.back(), TPoint(200, 199));  // on past the tip (199,200) along the head's side
  EXPECT_EQ(x[2], 199);                                 // written back
}

TEST(DiagramArrowDrawing, DoubleBendAndBandArePolygonsOfTheirOutlines) {
  TRecordingCanvas c;
  const int16_t x[4] = {100, 100, 200, 200}, y[4] = {100, 50, 50, 100};
  DrawDoubleBendArrow(&c, 5, x, y, clWhite, psSolid);
  int16_t bx[3] = {100, 100, 200}, by[3] = {100, 200, 200};
  DrawElbowBand(&c, 10, bx, by, kDiagForwardGreen, psSolid);
  const auto polys = c.OfKind(CanvasOp::Polygon);
  ASSERT_EQ(polys.size(), 2u);
  EXPECT_EQ(polys[0].points.size(), 11u);
  // Width 10 gives 5 pixels either side of the centre line: 95 and 105 on the vertical leg, 195
  // and 205 on the horizontal one. Both ends are drawn one pixel short, at y = 101 and x = 199.
  EXPECT_EQ(polys[1].points, (std::vector<TPoint>{{95, 101}, {95, 205}, {199, 205}, {199, 195}, {105, 195}, {105, 101}}));
}

TEST(DiagramArrowDrawing, ConnectorsLeaveTheSideAtTheirOffsetAndStopAtTheFacingEdge) {
  DiagramBlock a{}, b{};
  a.Width = 90; a.Height = 40;
  b.X = 150; b.Y = 0; b.Width = 60; b.Height = 40;
  TRecordingCanvas c;
  ConnectArrow(&c, &a, &b, 1, 0, 10, clWhite, psSolid, 10, 20);
  ASSERT_EQ(c.Ops.size(), 1u);
  // From the right edge (100) at a third of the height (20 + 13) to b's left edge (160).
  EXPECT_EQ(c.Ops[0].points.front(), TPoint(100, 33 - 5));
  EXPECT_EQ(c.Ops[0].points[3], TPoint(160, 33));
  c.Clear();
  ConnectArrow(&c, &a, &b, 7, 0, 10, clWhite, psSolid, 0, 0);  // unknown side
  EXPECT_TRUE(c.Ops.empty());
  // Rotated arrow between two blocks on one row points along +x.
  ConnectRotatedArrow(&c, &a, &b, 10, clWhite, 0, 0);
  // No Clear is needed before this count, since the unknown side drew nothing. The tip's y of 20
  // is half the common height of 40.
  ASSERT_EQ(c.Ops.size(), 1u);
  EXPECT_EQ(c.Ops[0].points[3].y, 20);
  EXPECT_GT(c.Ops[0].points[3].x, c.Ops[0].points[0].x);
}

// ---- Hover and click -------------------------------------------------------------

TEST_F(BlockEngineTest, SelectorHoverFollowsTheBandsAndLeavingClearsIt) {
  SetView(1);
  // y + 21 exactly: the block is selected but no choice is hovered.
  DiagramMouseMove(&canvas, &g_desc, 10 + 50, 10 + 21);
  EXPECT_EQ(DiagramState.Selected[1], &g_choice);
  EXPECT_EQ(g_choice.Value, -1);
  // 22 pixels below the 21-pixel title falls in the second band, which is choice 1 counting from
  // zero.
  DiagramMouseMove(&canvas, &g_desc, 60, 10 + 21 + 22);
  EXPECT_EQ(g_choice.Value, 1);
  EXPECT_EQ(Screen ? Screen->Cursor : crHandPoint, crHandPoint);
  DiagramMouseMove(&canvas, &g_desc, 60, 10 + 84);
  EXPECT_EQ(g_choice.Value, 2);
  // Straight onto empty image: normal frame, hover cleared, no selection.
  canvas.Clear();
  // Less the origin this is (290, 240), well outside the 230 by 90 diagram.
  DiagramMouseMove(&canvas, &g_desc, 300, 250);
  EXPECT_EQ(DiagramState.Selected[1], nullptr);
  EXPECT_EQ(g_choice.Value, -1);
  EXPECT_FALSE(canvas.Ops.empty());
  // The label is not clickable: nothing selected over it.
  DiagramMouseMove(&canvas, &g_desc, 10 + 160, 10 + 30);
  EXPECT_EQ(DiagramState.Selected[1], nullptr);
}

// Despite its name, RefreshSelectedBlock is what carries out the click: it hands the hovered value
// of the selected block to the block's setter. For the offline view nothing may enter the drive's
// send queue, hence the queue count taken before and after.
TEST_F(BlockEngineTest, OfflineClickWritesTheOfflineImageOnly) {
  SetView(1);
  DiagramMouseMove(&canvas, &g_desc, 60, 10 + 21 + 50);  // choice 2
  ASSERT_EQ(g_choice.Value, 2);
  const uint16_t before = DrvQueueCount();
  RefreshSelectedBlock(nullptr, nullptr, &g_desc, 0, 1);
  ASSERT_EQ(g_setCalls.size(), 1u);
  EXPECT_EQ(g_setCalls[0].second, 1);
  EXPECT_EQ(_VC2.DriveImage[1][140], 2);
  EXPECT_EQ(_VC2.DriveImage[0][140], 0);
  EXPECT_EQ(DrvQueueCount(), before);
}

TEST_F(BlockEngineTest, LiveClickNeedsCompatibleFirmwareAndRights) {
  SetView(0);
  DiagramMouseMove(&canvas, &g_desc, 60, 10 + 21 + 50);
  // Without compatible firmware the hover is not shown and a click writes nothing.
  EXPECT_EQ(g_choice.Value, -1);
  g_choice.Value = 2;  // a hover left from before the rights went away
  // Clears the whole flag word, firmware compatibility included, so the click is refused even
  // though a block is selected and a choice is hovered.
  DrvLink().LinkFlags[0] = 0;
  RefreshSelectedBlock(nullptr, nullptr, &g_desc, 0, 0);
  EXPECT_TRUE(g_setCalls.empty());
  EXPECT_EQ(_VC2.DriveImage[0][140], 0);
}

TEST_F(BlockEngineTest, ClickWithoutAHoveredChoiceWritesNothing) {
  SetView(1);
  DiagramMouseMove(&canvas, &g_desc, 60, 10 + 5);  // over the title
  // Selection and hover are separate states: over the title the block is selected while no choice
  // is hovered, and a click then must not store -1.
  ASSERT_EQ(DiagramState.Selected[1], &g_choice);
  ASSERT_EQ(g_choice.Value, -1);
  // A value other than zero, so that a stray write of 0 would be noticed as well.
  _VC2.DriveImage[1][140] = 1;
  RefreshSelectedBlock(nullptr, nullptr, &g_desc, 0, 1);
  EXPECT_TRUE(g_setCalls.empty());
  EXPECT_EQ(_VC2.DriveImage[1][140], 1);
}

TEST_F(BlockEngineTest, DoubleClickOpensThePageThroughTheHookOrSaysItIsNotAvailable) {
  SetView(1);
  g_choice.Page = &kSomePage;
  DiagramMouseMove(&canvas, &g_desc, 60, 10 + 40);
  OpenBlockPage(&canvas);
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(g_messages[0], L"Function not available yet");
  EXPECT_EQ(Vc2FrameState.BlockDialogPage, nullptr);
  // The selection is dropped even when no page could be opened, so the mouse has to move over the
  // block again before the next double click.
  EXPECT_EQ(DiagramState.Selected[1], nullptr);

  g_Vc2FrameServices.ShowBlockDialog = ShowDialog;
  DiagramMouseMove(&canvas, &g_desc, 60, 10 + 40);
  OpenBlockPage(&canvas);
  EXPECT_EQ(g_shownPage, &kSomePage);
  EXPECT_EQ(g_shownView, 1);
  EXPECT_EQ(Vc2FrameState.BlockDialogPage, &kSomePage);
  EXPECT_EQ(g_choice.Value, -1);

  // Without page and action a double click does nothing.
  Vc2FrameState.BlockDialogPage = nullptr;
  // Cleared because the previous step left the page here, which would hide whether the hook ran
  // again.
  g_shownPage = nullptr;
  g_choice.Page = nullptr;
  DiagramMouseMove(&canvas, &g_desc, 60, 10 + 40);
  OpenBlockPage(&canvas);
  EXPECT_EQ(g_shownPage, nullptr);
  // Unlike the two cases above, a double click with nothing to open keeps the selection.
  EXPECT_EQ(DiagramState.Selected[1], &g_choice);
}

TEST_F(BlockEngineTest, SelectorDrawsItsChoicesAndMarksTheCurrentOne) {
  _VC2.DriveImage[1][140] = 1;
  DrawChoiceBlock(&canvas, &g_choice, 1, BlockRect(g_choice, 10, 10), false);
  std::vector<UnicodeString> texts;
  for (const auto& op : canvas.Ops)
    if (op.kind == CanvasOp::TextRect || op.kind == CanvasOp::TextOut) texts.push_back(op.text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), L"Source"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), L"Three"), texts.end());
  // One red-framed active-yellow rectangle: the current choice.
  int marked = 0;
  // The width condition leaves out yellow rectangles of 10 pixels or less, so that just the full
  // choice band is counted.
  for (const auto& op : canvas.Ops)
    if (op.kind == CanvasOp::Rectangle && op.brushColor == kDiagActiveYellow && op.penColor == clRed &&
        op.args[2] - op.args[0] > 10)
      ++marked;
  EXPECT_EQ(marked, 1);
  // A current value outside the choices marks none.
  canvas.Clear();
  _VC2.DriveImage[1][140] = 7;
  DrawChoiceBlock(&canvas, &g_choice, 1, BlockRect(g_choice, 10, 10), false);
  marked = 0;
  // Checked more strictly than above: no yellow rectangle of any size or frame colour may appear.
  for (const auto& op : canvas.Ops)
    if (op.kind == CanvasOp::Rectangle && op.brushColor == kDiagActiveYellow) ++marked;
  EXPECT_EQ(marked, 0);
}

TEST_F(BlockEngineTest, JunctionWithEqualColoursDrawsNothing) {
  DiagramBlock j{};
  j.Kind = BlockJunction;
  j.Width = j.Height = 20;
  j.Color1 = j.Color2 = clBlack;
  DrawDiagramBlock(&canvas, &j, 0, BlockRect(j, 0, 0));
  EXPECT_TRUE(canvas.Ops.empty());
  j.Color2 = clWhite;
  DrawDiagramBlock(&canvas, &j, 0, BlockRect(j, 0, 0));
  EXPECT_EQ(canvas.OfKind(CanvasOp::Ellipse).size(), 1u);
}

// ---- Placement in the scroll box -------------------------------------------------

TEST_F(BlockEngineTest, DiagramIsCentredWhenItFitsAndGrowsTheImageOtherwise) {
  UiTest::EnsureApplication();
  // The form owns the scroll box and the image, so both go when it leaves scope.
  TForm form(nullptr);
  form.SetBounds(0, 0, 600, 500);
  TScrollBox* box = new TScrollBox(&form);
  box->Parent = &form;
  box->SetBounds(0, 0, 400, 300);
  TImage* image = new TImage(&form);
  image->Parent = box;
  DrawBlockDiagram(image, box, &g_desc, 0, 1);
  // Bounds 230 × 90, needed 250 × 110.
  EXPECT_EQ(DiagramState.OriginX[1], (400 - 250) / 2 + 10);
  // The needed size is the bounds plus a margin of 10 on each side. That gives (400 - 250) / 2 +
  // 10 = 85 across and (300 - 110) / 2 + 10 = 105 down.
  EXPECT_EQ(DiagramState.OriginY[1], (300 - 110) / 2 + 10);
  EXPECT_EQ(image->Picture->Width, 400);
  EXPECT_EQ(g_layoutDraws, 1);
  // The 200-pixel box is now narrower than the needed 250: the origin falls back to the bare
  // margin and the picture widens to 250, while its height stays at the box's 300 because 110
  // still fits.
  box->SetBounds(0, 0, 200, 300);
  DrawBlockDiagram(image, box, &g_desc, 0, 1);
  EXPECT_EQ(DiagramState.OriginX[1], 10);
  EXPECT_EQ(image->Picture->Width, 250);
  EXPECT_EQ(image->Picture->Height, 300);
  EXPECT_TRUE(image->Enabled);
}
