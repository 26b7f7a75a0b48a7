// Shared set-up of the tests of the pages that show the 64-record position
// table (the Modbus, Profinet and EtherNet/IP positioners, the servo
// cylinder's I/O-Modbus and CANopen-EtherCAT pages): a fake link that
// answers object reads, a table every record of which stops (speed 100 + k,
// ramps 10), opening a view as the frame does, and the ops of one grid cell
// drawn on a recording canvas.
#pragma once
#include <cstring>
#include <vector>

#include "PageFixture.h"
#include "vc2/pages/position/Vc2PosTableGrid.h"

namespace pagetest {

// Every record of the table in image 0: its `first` field 100 + k, its ramps
// 10 (a speed table holds its speed in the position field).
inline void SetTableRecords(uint32_t first) {
  const auto set = [](uint32_t off, uint32_t v) { std::memcpy(_VC2.DriveImage[0] + off, &v, 4); };
  for (unsigned k = 0; k < 64; ++k) {
    set(PosTableFieldOffset(k, first), 100 + k);
    set(PosTableFieldOffset(k, kPosRecAccel), 10);
    set(PosTableFieldOffset(k, kPosRecDecel), 10);
  }
}

class PosTablePageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    link->AnswerObjects = true;
    SetTableRecords(kPosRecSpeed);
  }
  // Opens `view` of `unit` with the drive and its read-back copy holding
  // image 0, the view current while the page is made.
  void OpenView(PageUnit& unit, uint8_t view) {
    link->LoadDriveFromImage0();
    link->CopyImage0ToReadBack();
    _VxCm.CurrentViewIndex = view;
    unit.PageCreate(view, host);
    _VxCm.CurrentViewIndex = 0;
  }
  std::vector<FakeRequest> WritesTo(uint32_t place) {
    std::vector<FakeRequest> out;
    for (const FakeRequest& w : Writes())
      if (w.place == place) out.push_back(w);
    return out;
  }
  // Selects a cell as a click does and lets the 30 ms check place the
  // in-cell control.
  static void SelectCell(Vc2PosTableGrid& grid, int col, int row) {
    TStringGrid* g = grid.StringGrid_pos_dati;
    g->TopRow = row > 10 ? row - 5 : 1;
    UiTest::ClickCell(g, col, row);
    UiTest::ProcessMessagesFor(80);
  }
  // The ops of one cell drawn on a recording canvas.
  static std::vector<CanvasOp> CellOps(Vc2PosTableGrid& grid, int col, int row) {
    TRecordingCanvas cv(200, 40);
    grid.DrawCellOn(&cv, col, row, TRect(0, 0, 100, 28));
    return cv.Ops;
  }
  static std::vector<UnicodeString> Texts(const std::vector<CanvasOp>& ops) {
    std::vector<UnicodeString> out;
    for (const CanvasOp& o : ops)
      if ((o.kind == CanvasOp::TextRect || o.kind == CanvasOp::TextOut) && !o.text.empty()) out.push_back(o.text);
    return out;
  }
  static TColor Fill(const std::vector<CanvasOp>& ops) {
    for (const CanvasOp& o : ops)
      if (o.kind == CanvasOp::FillRect) return o.brushColor;
    return clNone;
  }
  static TColor TextColour(const std::vector<CanvasOp>& ops) {
    for (const CanvasOp& o : ops)
      if ((o.kind == CanvasOp::TextRect || o.kind == CanvasOp::TextOut) && !o.text.empty()) return o.fontColor;
    return clNone;
  }
};

// Every column of `grid` can be seen on `page`: the grid and each panel
// around it lie inside the one that holds it, up to the page (whose host
// scrolls), and columns wider than the grid scroll sideways in it.
inline ::testing::AssertionResult EveryColumnOnThePage(TWinControl* page, TStringGrid* grid) {
  int columns = 0;
  for (int c = 0; c < grid->ColCount(); ++c) columns += grid->ColWidths[c] + grid->GridLineWidth();
  if (columns > grid->ClientWidth() && grid->ScrollBars() != ssBoth && grid->ScrollBars() != ssHorizontal)
    return ::testing::AssertionFailure() << "the columns need " << columns << " of " << grid->ClientWidth();
  for (TWinControl* c = grid; c != page && c->Parent(); c = c->Parent())
    if (c->Left() + c->Width() > c->Parent()->ClientWidth())
      return ::testing::AssertionFailure() << "a panel ends at " << c->Left() + c->Width() << " of "
                                           << c->Parent()->ClientWidth();
  return ::testing::AssertionSuccess();
}

// The shown controls of `parent` lie apart, each inside it.
inline ::testing::AssertionResult RowsApart(TWinControl* parent) {
  std::vector<TControl*> shown;
  for (int i = 0; i < parent->ControlCount(); ++i)
    if (parent->GetControls(i)->Visible()) shown.push_back(parent->GetControls(i));
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const TControl* a = shown[i];
    if (a->Top() + a->Height() > parent->ClientHeight() || a->Left() + a->Width() > parent->ClientWidth())
      return ::testing::AssertionFailure() << "row " << i << " ends outside its parent";
    for (std::size_t k = i + 1; k < shown.size(); ++k) {
      const TControl* b = shown[k];
      if (a->Top() < b->Top() + b->Height() && b->Top() < a->Top() + a->Height() &&
          a->Left() < b->Left() + b->Width() && b->Left() < a->Left() + a->Width())
        return ::testing::AssertionFailure() << "rows " << i << " and " << k << " lie over each other";
    }
  }
  return ::testing::AssertionSuccess();
}

// The tests of one page with the table (`UnitOf` gives its unit, `Frame` is
// its page, `Grid` its table): both views go at tear-down, Create opens a
// view as OpenView does and Select clicks a cell of the view's table.
template <class Frame, PageUnit& (*UnitOf)()>
class PosTableUnitTest : public PosTablePageTest {
 protected:
  void TearDown() override {
    UnitOf().PageDestroy(0);
    UnitOf().PageDestroy(1);
    PosTablePageTest::TearDown();
  }
  void Create(uint8_t view = 0) {
    OpenView(UnitOf(), view);
    ASSERT_NE(Page(view), nullptr);
  }
  Frame* Page(uint8_t view = 0) { return PageInstance<Frame>(UnitOf(), view); }
  Vc2PosTableGrid& Grid(uint8_t view = 0) { return *Page(view)->Grid; }
  void Select(int col, int row, uint8_t view = 0) { SelectCell(Grid(view), col, row); }
};

}  // namespace pagetest
