/*
 * Runs a cell grid on a Qt scroll area, with a line edit for in-cell editing, and adds a grid that
 * stores text and an object per cell. Widget events enter through GridBridge and become calls on
 * TDrawGrid, while Axis does the size and scroll arithmetic once for both directions. Key and
 * mouse moves end in MoveCurrent, which asks OnSelectCell, closes the editor, updates the
 * selection and scrolls. Edited text is stored as it is typed, so Escape writes the old text back.
 * Handlers may destroy the grid, hence the IsAlive tests.
 */
#include "platform/ui/Grids.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "platform/ui/Forms.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/qt/VclQt.h"

// Static entry points for the Qt classes below, which hold no grid logic themselves; this class
// reaches the private state of TDrawGrid on their behalf.
class GridBridge {
 public:
  static void Paint(TDrawGrid* g, QWidget* viewport);
  static void Scrolled(TDrawGrid* g, bool vertical, int value) {
    // UpdateScrollBars moves the bars itself with syncingScroll_ set. Without this test, its own
    // setValue would come back as a scroll made by the user.
    if (g->syncingScroll_ || g->Destroying()) return;
    Safe([&] {
      if (vertical)
        g->SetTopRow(value);
      else
        g->SetLeftCol(value);
    });
  }
  static void EditorChanged(TDrawGrid* g, const QString& text) {
    if (g->editCol_ < 0 || g->Destroying()) return;
    // The cell is copied first, because a handler may close the editor and reset editCol_ and
    // editRow_ to -1 before the second call uses them.
    int c = g->editCol_, r = g->editRow_;
    UnicodeString v = WStr(text);
    Safe([&] {
      g->StoreEditText(c, r, v);
      if (g->OnSetEditText) g->OnSetEditText(g, c, r, v);
    });
  }
  static bool EditorKey(TDrawGrid* g, QKeyEvent* e) {
    // Keys the editor leaves to the grid: vertical moves, Enter, Escape, Tab.
    switch (e->key()) {
      case Qt::Key_Escape: {
        // Each keystroke has already been stored by EditorChanged, so cancelling means storing the
        // original text again and telling OnSetEditText about it. HideEditor(false) then closes
        // without comparing or storing.
        UnicodeString orig = g->editOriginal_;
        int c = g->editCol_, r = g->editRow_;
        Safe([&] {
          g->StoreEditText(c, r, orig);
          if (g->OnSetEditText) g->OnSetEditText(g, c, r, orig);
        });
        if (TComponent::IsAlive(g)) g->HideEditor(false);
        return true;
      }
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // With goAlwaysShowEditor the key is consumed but the editor stays open; otherwise Enter
        // commits and closes it.
        if (!g->options_.Contains(goAlwaysShowEditor)) g->HideEditor(true);
        return true;
      default: return false;
    }
  }
  static bool CharTyped(TDrawGrid* g, const UnicodeString& ch) {
    // False sends the key on to normal key handling: either the editor is already open, or the
    // current cell takes no text.
    if (g->GetEditorMode() || !g->CanEdit(g->col_, g->row_)) return false;
    Safe([&] { g->ShowEditor(false, &ch); });
    return true;
  }
  static void ViewportResized(TDrawGrid* g) {
    // Changing the scroll bar policies can itself resize the viewport. The flag stops
    // UpdateScrollBars from being entered again from inside its own run.
    if (g->Destroying() || g->syncingScroll_) return;
    g->UpdateScrollBars();
    g->PlaceEditor();
  }
  static void EditorFocusOut(TDrawGrid* g) {
    // HideEditor sets editCol_ to -1 before it hides the line edit, so the focus loss caused by
    // that hiding ends here and does not commit a second time.
    if (g->Destroying() || g->editCol_ < 0) return;
    if (g->options_.Contains(goAlwaysShowEditor)) return;
    g->HideEditor(true);
  }
};

namespace {
// The scroll area behind a TDrawGrid. Its scroll bars count cells, not pixels, and painting is
// left entirely to GridBridge::Paint.
class GridWidget : public VclScrollWidget<QAbstractScrollArea> {
 public:
  explicit GridWidget(TDrawGrid* g) : VclScrollWidget<QAbstractScrollArea>(g) {
    // Paint covers the whole viewport with its own image, so a background fill by Qt beforehand
    // would be wasted.
    viewport()->setAutoFillBackground(false);
    QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, [this](int v) {
      if (ctrl) GridBridge::Scrolled(static_cast<TDrawGrid*>(ctrl), true, v);
    });
    QObject::connect(horizontalScrollBar(), &QScrollBar::valueChanged, [this](int v) {
      if (ctrl) GridBridge::Scrolled(static_cast<TDrawGrid*>(ctrl), false, v);
    });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (ctrl) GridBridge::Paint(static_cast<TDrawGrid*>(ctrl), viewport());
  }
  // Cells are placed by index from the first one shown, so scrolling repaints everything instead
  // of shifting pixels.
  void scrollContentsBy(int, int) override { viewport()->update(); }
  void keyPressEvent(QKeyEvent* e) override {
    // Typing on an editable cell opens the editor with that character.
    QString t = e->text();
    // Ctrl and Alt combinations are kept out so that shortcuts do not open the editor, and isPrint
    // rejects control characters such as the one Enter delivers. When CharTyped refuses, the key
    // falls through to the base class.
    if (ctrl && !t.isEmpty() && t.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        GridBridge::CharTyped(static_cast<TDrawGrid*>(ctrl), WStr(t.left(1)))) {
      e->accept();
      return;
    }
    VclScrollWidget<QAbstractScrollArea>::keyPressEvent(e);
  }
  bool viewportEvent(QEvent* e) override {
    // The visible area changes when scroll bars come and go.
    if (e->type() == QEvent::Resize && ctrl) GridBridge::ViewportResized(static_cast<TDrawGrid*>(ctrl));
    return VclScrollWidget<QAbstractScrollArea>::viewportEvent(e);
  }
};

// The in-cell editor: keys go through the grid's key events first (as the
// framework's in-place editor forwards them), then to the line edit.
class CellEditor : public QLineEdit {
 public:
  CellEditor(TDrawGrid* g, QWidget* parent) : QLineEdit(parent), grid_(g) {
    setFrame(false);
    // textEdited fires for changes by the user but not for setText, so filling the editor in
    // ShowEditor does not count as an edit.
    QObject::connect(this, &QLineEdit::textEdited, [this](const QString& t) {
      if (TComponent::IsAlive(grid_)) GridBridge::EditorChanged(grid_, t);
    });
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::KeyPress && TComponent::IsAlive(grid_) && !g_rawKeyDelivery) {
      auto* ke = static_cast<QKeyEvent*>(e);
      // Key handlers may delete this editor along with its grid. The QPointer then turns null, and
      // the event is reported as handled without touching the object again.
      QPointer<QWidget> guard(this);
      bool handled = VclBridge::Event(grid_, this, e, [this](QEvent* ev) {
        auto* k = static_cast<QKeyEvent*>(ev);
        // Reached when the event is passed on to the widget: Escape and Enter are taken here, and
        // other keys go to the line edit.
        if (GridBridge::EditorKey(grid_, k)) return true;
        return QLineEdit::event(ev);
      });
      (void)ke;
      return guard ? handled : true;
    }
    // Reached for key presses while g_rawKeyDelivery is set: the grid's key events are bypassed,
    // but Escape and Enter still end the edit.
    if (e->type() == QEvent::KeyPress && TComponent::IsAlive(grid_)) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (GridBridge::EditorKey(grid_, k)) return true;
    }
    return QLineEdit::event(e);
  }
  void focusOutEvent(QFocusEvent* e) override {
    // The line edit finishes its own focus handling first, since EditorFocusOut may commit the
    // text and hide it.
    QLineEdit::focusOutEvent(e);
    if (TComponent::IsAlive(grid_)) GridBridge::EditorFocusOut(grid_);
  }

 private:
  // Plain pointer that does not own the grid; it is tested with IsAlive before use.
  TDrawGrid* grid_;
};
}  // namespace

// ------------------------------------------------------------------ TDrawGrid

TDrawGrid::TDrawGrid(TComponent* AOwner) : TWinControl(AOwner) {
  // Qt needs an application object before the first widget is created, so this comes ahead of
  // GridWidget.
  UiTest::EnsureApplication();
  width_ = 320;
  height_ = 120;
  color_ = clWindow;
  tabStop_ = true;
  clickFromWidget_ = true;
  // The size vectors hold one entry per column and per row. They must be filled before
  // UpdateScrollBars, which adds them up.
  colWidths_.assign(static_cast<size_t>(colCount_), defColWidth_);
  rowHeights_.assign(static_cast<size_t>(rowCount_), defRowHeight_);
  auto* w = new GridWidget(this);
  w->setFocusPolicy(Qt::StrongFocus);
  w->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  // The client area is the viewport, so cell coordinates leave out the frame and the scroll bars.
  client_ = w->viewport();
  AttachWidget(w);
  UpdateScrollBars();
}

TDrawGrid::~TDrawGrid() {
  // Marked first, so that widget events arriving during teardown turn back at the Destroying tests
  // in GridBridge.
  MarkDestroying();
  delete editor_;
  editor_ = nullptr;
}

// One direction of the grid: which members hold its state, so that one
// piece of code serves columns and rows.
struct TDrawGrid::Axis {
  // Needed where the directions differ: the argument order of SizeChanged, and row selection,
  // which stretches columns but not rows.
  bool columns;
  int TDrawGrid::*count;
  int TDrawGrid::*fixed;
  // Kept exactly as long as the count, because Size reads it without a check.
  std::vector<int> TDrawGrid::*sizes;
  int TDrawGrid::*defaultSize;
  int TDrawGrid::*current;
  int TDrawGrid::*first;  // first scrolling cell shown (LeftCol, TopRow)
  // The end of a range selection that stays put while the current cell moves.
  int TDrawGrid::*anchor;
  int TGridRect::*selStart;
  int TGridRect::*selEnd;
  int (TDrawGrid::*extent)() const;  // ClientW, ClientH
  const wchar_t* tooManyFixed;

  // Built once and shared by all grids: it holds member pointers, no values of a particular grid.
  static const Axis& Cols() {
    static const Axis a{true, &TDrawGrid::colCount_, &TDrawGrid::fixedCols_, &TDrawGrid::colWidths_,
                        &TDrawGrid::defColWidth_, &TDrawGrid::col_, &TDrawGrid::leftCol_, &TDrawGrid::anchorCol_,
                        &TGridRect::Left, &TGridRect::Right, &TDrawGrid::ClientW,
                        L"Fixed column count must be less than column count"};
    return a;
  }
  static const Axis& Rows() {
    static const Axis a{false, &TDrawGrid::rowCount_, &TDrawGrid::fixedRows_, &TDrawGrid::rowHeights_,
                        &TDrawGrid::defRowHeight_, &TDrawGrid::row_, &TDrawGrid::topRow_, &TDrawGrid::anchorRow_,
                        &TGridRect::Top, &TGridRect::Bottom, &TDrawGrid::ClientH,
                        L"Fixed row count must be less than row count"};
    return a;
  }

  int Size(const TDrawGrid& g, int i) const { return (g.*sizes)[static_cast<size_t>(i)]; }
  int Extent(const TDrawGrid& g) const { return (g.*extent)(); }
  // Room taken by the fixed cells and their lines.
  int FixedSpan(const TDrawGrid& g) const {
    int x = 0;
    for (int k = 0; k < g.*fixed; ++k) x += Size(g, k) + g.lineWidth_;
    return x;
  }
  // Where cell i starts in the client area; -1 while scrolled out of view.
  int Offset(const TDrawGrid& g, int i) const {
    // With one fixed column, widths of 64, lines of 1 and first at 3, column 3 starts at 65,
    // column 4 at 130, and column 2 gives -1. The far edge is not tested here, so callers compare
    // the result with the extent themselves.
    int x = 0;
    if (i < g.*fixed) {
      for (int k = 0; k < i; ++k) x += Size(g, k) + g.lineWidth_;
      return x;
    }
    if (i < g.*first) return -1;
    x = FixedSpan(g);
    for (int k = g.*first; k < i; ++k) x += Size(g, k) + g.lineWidth_;
    return x;
  }
  // The cell at client offset p (its line included); -1 when none.
  int At(const TDrawGrid& g, int p) const {
    // Offsets of the cells in view rise with the index, so the search can stop at the first one
    // beyond p. With widths of 64 and lines of 1, offset 64 is the line after column 0 and still
    // belongs to it, while 65 belongs to the next column shown.
    for (int i = 0; i < g.*count; ++i) {
      int x = Offset(g, i);
      if (x < 0) continue;
      if (x > p) break;
      if (p < x + Size(g, i) + g.lineWidth_) return i;
    }
    return -1;
  }
  // The furthest first cell: the last cells just fill the client area.
  int MaxFirst(const TDrawGrid& g) const {
    // Walks back from the last cell while whole cells fit; the line after the last one needs no
    // room. With 10 rows of 20, one of them fixed, lines of 1 and a height of 120, room is 99.
    // Rows 9 to 6 take 83 and row 5 would make it 104, so the result is 6.
    const int room = Extent(g) - FixedSpan(g);
    int i = g.*count - 1, acc = 0;
    while (i >= g.*fixed && acc + Size(g, i) <= room) {
      acc += Size(g, i) + g.lineWidth_;
      --i;
    }
    // A last cell larger than the room stops the walk at once with i + 1 equal to the count; the
    // inner min turns that back into the last index.
    return std::max(g.*fixed, std::min(g.*count - 1, i + 1));
  }
  // Scrolling cells shown whole from the first one on.
  int VisibleCount(const TDrawGrid& g) const {
    // Fixed cells use up room but are not counted, and a cell cut off at the edge is not counted
    // either. KeyDownHook takes this number as its page size.
    const int room = Extent(g);
    int x = FixedSpan(g), n = 0;
    for (int i = g.*first; i < g.*count; ++i) {
      x += Size(g, i);
      if (x > room) break;
      ++n;
      x += g.lineWidth_;
    }
    return n;
  }
  // Scrolls so that cell i shows: back to it, or forward until it fits.
  // Returns the new first cell (already stored when scrolled forward).
  int BringIntoView(TDrawGrid& g, int i) const {
    int f = g.*first;
    if (i >= g.*fixed) {
      if (i < f) f = i;
      // The new first cell is stored at each step because Offset measures from it. With rows of
      // 20, one fixed row, lines of 1 and a height of 120, going from first 1 to row 6 ends at
      // first 3, where row 6 covers 84 to 104. A cell larger than the view ends the loop once it
      // is itself the first.
      while (f < i && Offset(g, i) >= 0 && Offset(g, i) + Size(g, i) > Extent(g) && f < MaxFirst(g))
        ++f, g.*first = f;
    }
    return f;
  }
  void SyncScrollBar(const TDrawGrid& g, QScrollBar* sb, int maxFirst) const {
    // The bar's value is a cell index. When everything fits, both ends of the range equal the
    // fixed count, and a bar shown as needed disappears.
    sb->setRange(g.*fixed, std::max(g.*fixed, maxFirst));
    sb->setPageStep(std::max(1, VisibleCount(g)));
    sb->setValue(g.*first);
  }
  // Cells cut off lose their width; the current cell, the first one shown
  // and the selection stay inside.
  void SetCount(TDrawGrid& g, int v) const {
    v = std::max(1, v);
    if (v == g.*count) return;
    // The edit is committed while the old count still holds, since its cell may be about to be cut
    // off.
    g.HideEditor(true);
    int old = g.*count;
    // At least one cell stays scrollable: two fixed columns reduced to a count of 2 leave one
    // fixed, and a count of 1 leaves none. The clamps below rely on this, as their lower bound
    // must not exceed v - 1.
    if (v <= g.*fixed) g.*fixed = v - 1;
    // The count must be stored before SizeChanged is called, because TStringGrid reads the new
    // counts from the grid and ignores the old ones it is passed.
    g.*count = v;
    (g.*sizes).resize(static_cast<size_t>(v), g.*defaultSize);
    if (columns)
      g.SizeChanged(old, g.rowCount_);
    else
      g.SizeChanged(g.colCount_, old);
    g.*current = std::clamp(g.*current, g.*fixed, v - 1);
    g.*first = std::clamp(g.*first, g.*fixed, std::max(g.*fixed, v - 1));
    g.sel_.*selStart = std::clamp(g.sel_.*selStart, g.*fixed, v - 1);
    g.sel_.*selEnd = std::clamp(g.sel_.*selEnd, g.*fixed, v - 1);
    g.*anchor = std::clamp(g.*anchor, g.*fixed, v - 1);
    g.UpdateScrollBars();
    g.Invalidate();
  }
  // As in VCL, the view starts again right after the fixed cells (fewer
  // fixed cells show the ones they gave up) and the current cell moves there.
  void SetFixed(TDrawGrid& g, int v) const {
    // Zero fixed cells are allowed, but at least one cell must remain beyond them. The exception
    // comes before anything has changed.
    if (v < 0 || v >= g.*count) throw Exception(tooManyFixed);
    if (v == g.*fixed) return;
    g.HideEditor(true);
    g.*fixed = v;
    g.*current = v;
    g.*first = v;
    g.*anchor = v;
    g.sel_.*selStart = v;
    // Under row selection the selected range keeps reaching the last column.
    g.sel_.*selEnd = columns && g.options_.Contains(goRowSelect) ? g.*count - 1 : v;
    g.UpdateScrollBars();
    g.Invalidate();
  }
  // After a size or the scroll position changed: scroll range, editor and
  // picture follow.
  static void ViewChanged(TDrawGrid& g) {
    // The bars come first, since showing or hiding one changes the client area against which
    // PlaceEditor tests the edited cell.
    g.UpdateScrollBars();
    g.PlaceEditor();
    g.Invalidate();
  }
  // Every cell takes the new default size.
  void SetDefaultSize(TDrawGrid& g, int v) const {
    // Negative sizes become 0, and sizes set earlier for single cells are overwritten.
    g.*defaultSize = std::max(0, v);
    std::fill((g.*sizes).begin(), (g.*sizes).end(), g.*defaultSize);
    ViewChanged(g);
  }
  int GetSize(const TDrawGrid& g, int i) const {
    CheckListIndex(i, g.*count);
    return Size(g, i);
  }
  void SetSize(TDrawGrid& g, int i, int v) const {
    CheckListIndex(i, g.*count);
    (g.*sizes)[static_cast<size_t>(i)] = std::max(0, v);
    ViewChanged(g);
  }
  void SetFirst(TDrawGrid& g, int v) const {
    // Values past either end are clamped, not rejected, so a scroll never goes beyond the point
    // where the last cells fill the view.
    v = std::clamp(v, g.*fixed, std::max(g.*fixed, MaxFirst(g)));
    // No change means no repaint and no OnTopLeftChanged. The event comes last, once the bars and
    // the editor match the new position.
    if (v == g.*first) return;
    g.*first = v;
    ViewChanged(g);
    if (g.OnTopLeftChanged) g.OnTopLeftChanged(&g);
  }
};

namespace {
// The viewport's width (height) once it is shown; before that the
// control's size less the frame.
int ViewportExtent(QWidget* w, bool horizontal, int outer, bool framed) {
  // A framed control 320 wide that is not yet shown counts as 316. The cast relies on the widget
  // being null or a scroll area.
  if (auto* a = static_cast<QAbstractScrollArea*>(w); a && a->isVisible()) {
    int v = horizontal ? a->viewport()->width() : a->viewport()->height();
    if (v > 0) return v;
  }
  return std::max(0, outer - (framed ? 4 : 0));
}
}  // namespace

int TDrawGrid::ClientW() const { return ViewportExtent(widget_, true, width_, borderStyle_ != bsNone); }
int TDrawGrid::ClientH() const { return ViewportExtent(widget_, false, height_, borderStyle_ != bsNone); }

// Gives the outer width at which the columns fit without horizontal scrolling: the columns with
// their lines, the frame, and a vertical bar if one is allowed and the rows are higher than the
// inside of the control. Three columns of 64 with lines of 1 need 195 before frame and bar.
int TDrawGrid::WidthForColumns() const {
  int columns = 0, rows = 0;
  for (int c = 0; c < colCount_; ++c) columns += colWidths_[static_cast<size_t>(c)] + lineWidth_;
  for (int r = 0; r < rowCount_; ++r) rows += rowHeights_[static_cast<size_t>(r)] + lineWidth_;
  auto* a = static_cast<QAbstractScrollArea*>(widget_);
  const int frame = borderStyle_ == bsNone ? 0 : a ? 2 * a->frameWidth() : 4;
  const bool vertical = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
  const int bar = vertical && rows > height_ - frame && a
                      ? a->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, a->verticalScrollBar())
                      : 0;
  return columns + frame + bar;
}

int TDrawGrid::ColX(int c) const { return Axis::Cols().Offset(*this, c); }
int TDrawGrid::RowY(int r) const { return Axis::Rows().Offset(*this, r); }

TRect TDrawGrid::CellRect(int c, int r) const {
  // An empty rectangle stands for a cell that does not exist, is scrolled away or starts beyond
  // the client area. A cell cut off at the edge still gives its full size. The line after the cell
  // is left out, although MouseToCell counts it as part of the cell.
  if (c < 0 || r < 0 || c >= colCount_ || r >= rowCount_) return TRect();
  int x = ColX(c), y = RowY(r);
  if (x < 0 || y < 0 || x >= ClientW() || y >= ClientH()) return TRect();
  return TRect(x, y, x + colWidths_[static_cast<size_t>(c)], y + rowHeights_[static_cast<size_t>(r)]);
}

void TDrawGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const {
  ACol = ARow = -1;
  if (X < 0 || Y < 0) return;
  ACol = Axis::Cols().At(*this, X);
  ARow = Axis::Rows().At(*this, Y);
  // A point counts only when it hits both a column and a row, so callers need to test just one of
  // the two results.
  if (ACol < 0 || ARow < 0) ACol = ARow = -1;
}

TGridCoord TDrawGrid::MouseCoord(int X, int Y) const {
  TGridCoord g;
  MouseToCell(X, Y, g.X, g.Y);
  return g;
}

int TDrawGrid::GetVisibleColCount() const { return Axis::Cols().VisibleCount(*this); }
int TDrawGrid::GetVisibleRowCount() const { return Axis::Rows().VisibleCount(*this); }

void TDrawGrid::UpdateScrollBars() {
  auto* a = static_cast<QAbstractScrollArea*>(widget_);
  if (!a) return;
  // Set for the whole run: setRange and setValue can both emit valueChanged, and the policy
  // changes can resize the viewport.
  syncingScroll_ = true;
  int maxTop = Axis::Rows().MaxFirst(*this), maxLeft = Axis::Cols().MaxFirst(*this);
  bool v = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
  bool h = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
  a->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  a->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  Axis::Rows().SyncScrollBar(*this, a->verticalScrollBar(), maxTop);
  Axis::Cols().SyncScrollBar(*this, a->horizontalScrollBar(), maxLeft);
  syncingScroll_ = false;
}

void TDrawGrid::Invalidate() {
  // After OnDrawCell has thrown, Paint stops calling it; a fresh invalidation gives it another
  // try.
  paintFailed_ = false;
  if (auto* a = static_cast<QAbstractScrollArea*>(widget_)) a->viewport()->update();
  TWinControl::Invalidate();
}

// Paint redraws the whole picture each time, so a partial invalidation would gain nothing.
void TDrawGrid::InvalidateCell(int, int) { Invalidate(); }
void TDrawGrid::InvalidateRow(int) { Invalidate(); }
void TDrawGrid::InvalidateCol(int) { Invalidate(); }

void TDrawGrid::SetColCount(int v) { Axis::Cols().SetCount(*this, v); }
void TDrawGrid::SetRowCount(int v) { Axis::Rows().SetCount(*this, v); }
void TDrawGrid::SetFixedCols(int v) { Axis::Cols().SetFixed(*this, v); }
void TDrawGrid::SetFixedRows(int v) { Axis::Rows().SetFixed(*this, v); }
void TDrawGrid::SetDefaultColWidth(int v) { Axis::Cols().SetDefaultSize(*this, v); }
void TDrawGrid::SetDefaultRowHeight(int v) { Axis::Rows().SetDefaultSize(*this, v); }

void TDrawGrid::SetGridLineWidth(int v) {
  lineWidth_ = std::max(0, v);
  Axis::ViewChanged(*this);
}

int TDrawGrid::GetColWidths(int i) const { return Axis::Cols().GetSize(*this, i); }
void TDrawGrid::SetColWidths(int i, int v) { Axis::Cols().SetSize(*this, i, v); }
int TDrawGrid::GetRowHeights(int i) const { return Axis::Rows().GetSize(*this, i); }
void TDrawGrid::SetRowHeights(int i, int v) { Axis::Rows().SetSize(*this, i, v); }

void TDrawGrid::SetOptions(TGridOptions v) {
  options_ = v;
  // options_ already holds the new set here. Losing goEditing closes the editor but keeps its
  // text.
  if (!v.Contains(goEditing)) HideEditor(true);
  if (v.Contains(goRowSelect)) {
    sel_.Left = fixedCols_;
    sel_.Right = colCount_ - 1;
  }
  if (v.Contains(goAlwaysShowEditor) && v.Contains(goEditing) && GetShowing()) ShowEditor(false);
  Invalidate();
}

bool TDrawGrid::MoveCurrent(int c, int r, bool moveAnchor) {
  // Only the bounds of the grid are checked, so a fixed cell is accepted here; the key and mouse
  // handlers keep out of fixed cells themselves.
  if (c < 0 || r < 0 || c >= colCount_ || r >= rowCount_) throw Exception(L"Grid index out of range");
  bool can = true;
  if (OnSelectCell) OnSelectCell(this, c, r, can);
  // A refusal leaves everything as it was, including an open editor. The handler may also have
  // destroyed the grid, so its members are not touched before the test.
  if (!can || !TComponent::IsAlive(this)) return false;
  HideEditor(true);
  col_ = c;
  row_ = r;
  // Without goRangeSelect the anchor always follows, which keeps the selection at one cell unless
  // whole rows are selected.
  if (moveAnchor || !options_.Contains(goRangeSelect)) {
    anchorCol_ = c;
    anchorRow_ = r;
  }
  // The selection spans anchor and current cell in either direction: with the anchor at column 2,
  // row 2, a move to column 4, row 1 selects columns 2 to 4 and rows 1 to 2.
  sel_.Left = std::min(anchorCol_, c);
  sel_.Right = std::max(anchorCol_, c);
  sel_.Top = std::min(anchorRow_, r);
  sel_.Bottom = std::max(anchorRow_, r);
  if (options_.Contains(goRowSelect)) {
    sel_.Left = fixedCols_;
    sel_.Right = colCount_ - 1;
  }
  ScrollInView(c, r);
  Invalidate();
  if (options_.Contains(goAlwaysShowEditor) && options_.Contains(goEditing)) ShowEditor(false);
  return true;
}

// Click follows even when OnSelectCell refused the move. Dragging calls MoveCurrent directly and
// so raises no Click.
void TDrawGrid::FocusCell(int c, int r, bool moveAnchor) {
  MoveCurrent(c, r, moveAnchor);
  if (TComponent::IsAlive(this)) Click();
}

void TDrawGrid::ScrollInView(int c, int r) {
  int top = Axis::Rows().BringIntoView(*this, r);
  int left = Axis::Cols().BringIntoView(*this, c);
  bool changed = top != topRow_ || left != leftCol_;
  topRow_ = top;
  leftCol_ = left;
  UpdateScrollBars();
  if (changed && OnTopLeftChanged) OnTopLeftChanged(this);
}

void TDrawGrid::SetCol(int v) {
  if (v == col_) return;
  FocusCell(v, row_, true);
}

void TDrawGrid::SetRow(int v) {
  if (v == row_) return;
  FocusCell(col_, v, true);
}

void TDrawGrid::SetTopRow(int v) { Axis::Rows().SetFirst(*this, v); }
void TDrawGrid::SetLeftCol(int v) { Axis::Cols().SetFirst(*this, v); }

void TDrawGrid::SetSelection(TGridRect v) {
  // Asks no OnSelectCell and does not scroll. The left top corner becomes the anchor, from which
  // later Shift moves extend, and the right bottom corner becomes the current cell, clamped to the
  // scrolling cells.
  sel_ = v;
  anchorCol_ = v.Left;
  anchorRow_ = v.Top;
  col_ = std::clamp(v.Right, fixedCols_, colCount_ - 1);
  row_ = std::clamp(v.Bottom, fixedRows_, rowCount_ - 1);
  Invalidate();
}

void TDrawGrid::SetBorderStyle(TBorderStyle v) {
  borderStyle_ = v;
  static_cast<QAbstractScrollArea*>(widget_)->setFrameStyle(v == bsNone ? QFrame::NoFrame
                                                                         : (QFrame::StyledPanel | QFrame::Sunken));
}

TCanvas* TDrawGrid::GetCanvas() const {
  // The same surface is used by Paint, which fills it with the background first. Drawing done here
  // outside OnDrawCell therefore lasts only until the next paint.
  SurfaceOf(surface_).Ensure(ClientW(), ClientH(), QColorOf(EffectiveColor()));
  return surface_->Canvas();
}

void TDrawGrid::BoundsChanged(bool sizeChanged) {
  TWinControl::BoundsChanged(sizeChanged);
  if (sizeChanged) {
    UpdateScrollBars();
    PlaceEditor();
  }
}

void TDrawGrid::ApplyColor() {
  TWinControl::ApplyColor();
  Invalidate();
}

void TDrawGrid::ApplyFont() {
  TWinControl::ApplyFont();
  // The line edit has a font of its own, set when it is created, so it must be told of later
  // changes.
  if (editor_) editor_->setFont(QFontOf(*Font));
  Invalidate();
}

// The draw grid keeps no text; TStringGrid has its own version that writes to the cell.
void TDrawGrid::StoreEditText(int, int, const UnicodeString&) {}

bool TDrawGrid::CanEdit(int c, int r) const {
  // Row selection rules out editing even with goEditing set, and fixed cells cannot be edited.
  return options_.Contains(goEditing) && !options_.Contains(goRowSelect) && c >= fixedCols_ && r >= fixedRows_;
}

// The line edit is kept for reuse after an edit ends, so its existence alone does not mean that a
// cell is being edited.
bool TDrawGrid::GetEditorMode() const { return editor_ && editor_->isVisible() && editCol_ >= 0; }

void TDrawGrid::SetEditorMode(bool v) {
  if (v)
    ShowEditor(false);
  else
    HideEditor(true);
}

void TDrawGrid::ShowEditor(bool selectAll, const UnicodeString* initial) {
  if (!CanEdit(col_, row_)) return;
  auto* a = static_cast<QAbstractScrollArea*>(widget_);
  // Created at the first edit as a child of the viewport, so that CellRect coordinates can
  // position it directly.
  if (!editor_) {
    editor_ = new CellEditor(this, a->viewport());
    editor_->setFont(QFontOf(*Font));
  }
  auto* ed = static_cast<QLineEdit*>(editor_);
  UnicodeString text = CellText(col_, row_);
  if (OnGetEditText) OnGetEditText(this, col_, row_, text);
  // Escape restores what the cell holds, not the text OnGetEditText may have supplied for editing.
  editOriginal_ = CellText(col_, row_);
  editCol_ = col_;
  editRow_ = row_;
  {
    QSignalBlocker b(ed);
    // A typed character replaces the whole text: typing a over 123 leaves a in the editor with the
    // cursor behind it, while editOriginal_ keeps 123.
    ed->setText(QStr(initial ? *initial : text));
  }
  PlaceEditor();
  ed->show();
  ed->setFocus(Qt::OtherFocusReason);
  if (selectAll)
    ed->selectAll();
  else
    ed->setCursorPosition(static_cast<int>(ed->text().size()));
  // The typed character has to be passed on explicitly, since setText does not emit textEdited.
  if (initial) GridBridge::EditorChanged(this, ed->text());
}

void TDrawGrid::HideEditor(bool commit) {
  if (!editor_ || editCol_ < 0) return;
  auto* ed = static_cast<QLineEdit*>(editor_);
  int c = editCol_, r = editRow_;
  // Cleared before anything else happens, so that a nested call, from a handler or from the focus
  // loss that hiding causes, returns at the first test.
  editCol_ = editRow_ = -1;
  if (commit) {
    UnicodeString v = WStr(ed->text());
    // Only text that differs from the cell is stored and reported, so an edit that the cell
    // already holds raises no further OnSetEditText.
    if (v != CellText(c, r)) {
      StoreEditText(c, r, v);
      if (OnSetEditText) OnSetEditText(this, c, r, v);
    }
  }
  // Must be read before hiding, which takes the focus away. The grid gets it back so that the
  // keyboard keeps working on the cells.
  bool hadFocus = ed->hasFocus();
  ed->hide();
  if (hadFocus && widget_) widget_->setFocus(Qt::OtherFocusReason);
  Invalidate();
}

void TDrawGrid::PlaceEditor() {
  if (!editor_ || editCol_ < 0) return;
  TRect r = CellRect(editCol_, editRow_);
  // The cell is out of view or has no width: the editor is hidden, but the edit is not ended and
  // editCol_ keeps its value.
  if (r.Width() <= 0) {
    editor_->hide();
    return;
  }
  editor_->setGeometry(r.Left, r.Top, r.Width(), r.Height());
}

void TDrawGrid::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  TWinControl::MouseDown(b, s, x, y);
  // The base class call may run handlers that destroy the grid.
  if (b != mbLeft || !TComponent::IsAlive(this)) return;
  int c, r;
  MouseToCell(x, y, c, r);
  if (c < 0) return;
  // Column sizing on the lines of the fixed rows.
  if (options_.Contains(goColSizing) && r < fixedRows_) {
    for (int k = 0; k < colCount_; ++k) {
      int cx = ColX(k);
      if (cx < 0) continue;
      int edge = cx + colWidths_[static_cast<size_t>(k)];
      // A press up to 2 pixels from a column's right edge starts sizing: a column at 65 with width
      // 64 has its edge at 129, so x from 127 to 131 counts. The first matching column wins.
      if (std::abs(x - edge) <= 2) {
        sizingCol_ = k;
        sizingStartX_ = x;
        sizingStartW_ = colWidths_[static_cast<size_t>(k)];
        return;
      }
    }
  }
  if (c < fixedCols_ || r < fixedRows_) return;
  // Must be taken before FocusCell changes the current cell. It makes the first click select a
  // cell and the next click on it open the editor.
  bool wasCurrent = c == col_ && r == row_;
  bool extend = s.Contains(ssShift) && options_.Contains(goRangeSelect);
  FocusCell(c, r, !extend);
  if (!TComponent::IsAlive(this)) return;
  selecting_ = options_.Contains(goRangeSelect);
  // The current cell is compared again because a handler may have moved it during FocusCell.
  if (wasCurrent && col_ == c && row_ == r && CanEdit(c, r) && !GetEditorMode()) ShowEditor(false);
}

void TDrawGrid::MouseMove(TShiftState s, int x, int y) {
  TWinControl::MouseMove(s, x, y);
  if (sizingCol_ >= 0) {
    // The width is worked out from where the drag began, not from the last move, so clamping at 0
    // loses nothing: started at x 129 with width 64, x 149 gives 84, and returning to 129 gives 64
    // again.
    SetColWidths(sizingCol_, std::max(0, sizingStartW_ + (x - sizingStartX_)));
    return;
  }
  if (!selecting_ || !s.Contains(ssLeft)) return;
  int c, r;
  MouseToCell(x, y, c, r);
  // A point outside the cells gives -1 and fails the first test, since the fixed counts are never
  // negative. Staying within the current cell asks OnSelectCell nothing.
  if (c < fixedCols_ || r < fixedRows_ || (c == col_ && r == row_)) return;
  MoveCurrent(c, r, false);
}

void TDrawGrid::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
  // The drag state is cleared before the base class runs, so code called from there finds the drag
  // finished.
  sizingCol_ = -1;
  selecting_ = false;
  TWinControl::MouseUp(b, s, x, y);
}

// Performs a full click, press and release, at the centre of the cell: a cell from 65 to 129 is
// pressed at x 97.
void TDrawGrid::UserClickCell(int c, int r) {
  TRect rc = CellRect(c, r);
  if (rc.Width() <= 0) {
    // Not visible: bring it into view first, as a user would scroll.
    ScrollInView(c, r);
    rc = CellRect(c, r);
  }
  int x = rc.Width() > 0 ? (rc.Left + rc.Right) / 2 : 0;
  int y = rc.Height() > 0 ? (rc.Top + rc.Bottom) / 2 : 0;
  TShiftState s{ssLeft};
  if (rc.Width() > 0) {
    // A cell that still has no visible width after scrolling cannot be hit by coordinates, so a
    // scrolling cell is focused directly instead.
    MouseDown(mbLeft, s, x, y);
  } else if (c >= fixedCols_ && r >= fixedRows_) {
    FocusCell(c, r, true);
  }
  if (TComponent::IsAlive(this)) MouseUp(mbLeft, TShiftState(), x, y);
}

// Works out a target cell, then moves there in one place at the end. True means the key is used
// up. Targets are clamped to the scrolling cells, so the keys never enter the fixed ones.
bool TDrawGrid::KeyDownHook(WORD& key, TShiftState shift) {
  bool editing = GetEditorMode();
  int c = col_, r = row_;
  // At least 1, so that paging still moves when not even one row fits whole.
  int page = std::max(1, GetVisibleRowCount());
  bool move = true;
  switch (key) {
    case VK_UP: r = std::max(fixedRows_, r - 1); break;
    case VK_DOWN: r = std::min(rowCount_ - 1, r + 1); break;
    case VK_LEFT:
      // While editing, Left, Right, Home and End belong to the text cursor. Up, Down and the page
      // keys still change the cell, and MoveCurrent commits the text on the way.
      if (editing) return false;
      c = std::max(fixedCols_, c - 1);
      break;
    case VK_RIGHT:
      if (editing) return false;
      c = std::min(colCount_ - 1, c + 1);
      break;
    case VK_PRIOR: r = std::max(fixedRows_, r - page); break;
    case VK_NEXT: r = std::min(rowCount_ - 1, r + page); break;
    case VK_HOME:
      if (editing) return false;
      if (shift.Contains(ssCtrl)) r = fixedRows_;
      c = fixedCols_;
      break;
    case VK_END:
      if (editing) return false;
      if (shift.Contains(ssCtrl)) r = rowCount_ - 1;
      c = colCount_ - 1;
      break;
    case VK_TAB:
      // Tab runs through the cells line by line. With three columns, one of them fixed, Tab from
      // column 2, row 1 goes to column 1, row 2, and Shift+Tab goes back. At the very last or
      // first cell nothing moves, yet the key is still consumed.
      if (!options_.Contains(goTabs)) return false;
      if (shift.Contains(ssShift)) {
        if (c > fixedCols_) {
          --c;
        } else if (r > fixedRows_) {
          c = colCount_ - 1;
          --r;
        }
      } else if (c < colCount_ - 1) {
        ++c;
      } else if (r < rowCount_ - 1) {
        c = fixedCols_;
        ++r;
      }
      break;
    case VK_F2:
      if (!editing && CanEdit(col_, row_)) ShowEditor(false);
      return true;
    case VK_RETURN:
      // Enter opens the editor with its text selected. During an edit it is not handled here,
      // which leaves the commit to EditorKey.
      if (!editing && CanEdit(col_, row_)) {
        ShowEditor(true);
        return true;
      }
      move = false;
      break;
    default: move = false; break;
  }
  if (!move) return false;
  if (c != col_ || r != row_) {
    // Shift with Tab means going backwards, so it must not extend the selection.
    bool extend = shift.Contains(ssShift) && options_.Contains(goRangeSelect) && key != VK_TAB;
    FocusCell(c, r, !extend);
  }
  return true;
}

void GridBridge::Paint(TDrawGrid* g, QWidget* viewport) {
  // Everything is drawn into an offscreen image and copied to the viewport at the end, so
  // OnDrawCell can use the grid's canvas.
  CanvasSurface& s = SurfaceOf(g->surface_);
  const int vw = viewport->width(), vh = viewport->height();
  QColor bg = QColorOf(VclBridge::EffectiveColor(g));
  s.Resize(vw, vh, bg);
  s.Image().fill(bg);
  const int lw = g->lineWidth_;
  // The scroll area takes the focus, not its viewport. While the cell editor has it, this is false
  // and the current cell is drawn as selected.
  const bool focused = viewport->parentWidget() && viewport->parentWidget()->hasFocus();
  // Grid lines first, in the gaps after each cell.
  {
    // The block ends this painter before the canvas draws into the same image, as Qt allows one
    // active painter per image.
    QPainter p(&s.Image());
    const QColor normal = QColorOf(clSilver), fixed = QColorOf(clBlack);
    // The line after each visible cell of an axis where the options ask
    // for it: black after a fixed cell, silver after the others.
    const auto axisLines = [&](const TDrawGrid::Axis& axis, int extent, TGridOption fixedOption, TGridOption option,
                               auto line) {
      for (int i = 0; i < g->*axis.count; ++i) {
        const int at = axis.Offset(*g, i);
        if (at < 0) continue;
        if (at >= extent) break;
        const bool fixedCell = i < g->*axis.fixed;
        if (lw > 0 && g->options_.Contains(fixedCell ? fixedOption : option))
          line(at + axis.Size(*g, i), fixedCell ? fixed : normal);
      }
    };
    // Rows come first, so where both kinds of line cross, the column line lies on top.
    axisLines(TDrawGrid::Axis::Rows(), vh, goFixedHorzLine, goHorzLine,
              [&](int y, const QColor& c) { p.fillRect(0, y, vw, lw, c); });
    axisLines(TDrawGrid::Axis::Cols(), vw, goFixedVertLine, goVertLine,
              [&](int x, const QColor& c) { p.fillRect(x, 0, lw, vh, c); });
  }
  TCanvas* cv = s.Canvas();
  bool ok = true;
  for (int r = 0; r < g->rowCount_ && ok; ++r) {
    int y = g->RowY(r);
    if (y < 0) continue;
    if (y >= vh) break;
    for (int c = 0; c < g->colCount_ && ok; ++c) {
      int x = g->ColX(c);
      if (x < 0) continue;
      if (x >= vw) break;
      TRect rect(x, y, x + g->colWidths_[static_cast<size_t>(c)], y + g->rowHeights_[static_cast<size_t>(r)]);
      TGridDrawState st;
      bool isFixed = c < g->fixedCols_ || r < g->fixedRows_;
      if (isFixed) st << gdFixed;
      bool inSel = c >= g->sel_.Left && c <= g->sel_.Right && r >= g->sel_.Top && r <= g->sel_.Bottom;
      bool isCurrent = c == g->col_ && r == g->row_;
      if (isCurrent && focused) st << gdFocused;
      // With the focus in the grid, the current cell of a range stays unhighlighted to stand out,
      // unless goDrawFocusSelected or goRowSelect asks for the highlight.
      if (!isFixed && inSel &&
          (!isCurrent || g->options_.Contains(goDrawFocusSelected) || g->options_.Contains(goRowSelect) ||
           !focused))
        st << gdSelected;
      // Clip, font, pen and brush are set again for each cell, since OnDrawCell may have changed
      // them for the previous one.
      cv->SetClipRect(TRect());
      cv->Font->Assign(*g->Font);
      cv->Pen->Color = clBlack;
      cv->Pen->Style = psSolid;
      cv->Pen->Mode = pmCopy;
      cv->Brush->Style = bsSolid;
      if (isFixed)
        cv->Brush->Color = g->fixedColor_;
      else if (st.Contains(gdSelected)) {
        cv->Brush->Color = clHighlight;
        cv->Font->Color = clHighlightText;
      } else {
        cv->Brush->Color = VclBridge::EffectiveColor(g);
      }
      // Default text goes in before OnDrawCell, so a handler can paint over it; the frame of fixed
      // cells and the dotted focus rectangle are added afterwards and stay on top.
      if (g->defaultDrawing_) cv->TextRect(rect, rect.Left + 2, rect.Top + 2, g->CellText(c, r));
      if (g->OnDrawCell && !g->paintFailed_) {
        try {
          g->OnDrawCell(g, c, r, rect, st);
        } catch (...) {
          // Report once; painting again would report again and again.
          g->paintFailed_ = true;
          ok = false;
          HandleCurrentException();
        }
        // The surface belongs to the grid, so once a handler has destroyed it neither the image
        // nor the loop state may be used.
        if (!TComponent::IsAlive(g)) return;
      }
      if (g->defaultDrawing_ && isFixed) {
        QPainter p(&s.Image());
        QRect qr(rect.Left, rect.Top, rect.Width(), rect.Height());
        DrawFrame3D(p, qr, QColorOf(clBtnHighlight), QColorOf(clBtnShadow), 1);
      }
      if (g->defaultDrawing_ && isCurrent && focused && !g->options_.Contains(goRowSelect) && !isFixed) {
        QPainter p(&s.Image());
        QPen pen(QColorOf(clBlack));
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.drawRect(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1);
      }
    }
  }
  QPainter p(viewport);
  p.drawImage(0, 0, s.Image());
}

// ---------------------------------------------------------------- TStringGrid

int TGridStrings::GetCount() const { return isRow_ ? grid_->GetColCount() : grid_->GetRowCount(); }

// Nothing is stored in the line object; each access goes to the grid. A row is indexed by column
// and a column by row, fixed cells included.
UnicodeString TGridStrings::Get(int i) const {
  CheckListIndex(i, GetCount());
  return isRow_ ? grid_->GetCell(i, index_) : grid_->GetCell(index_, i);
}

void TGridStrings::Put(int i, const UnicodeString& s) {
  CheckListIndex(i, GetCount());
  if (isRow_)
    grid_->SetCell(i, index_, s);
  else
    grid_->SetCell(index_, i, s);
}

TObject* TGridStrings::GetObject(int i) const {
  CheckListIndex(i, GetCount());
  return isRow_ ? grid_->GetObject(i, index_) : grid_->GetObject(index_, i);
}

void TGridStrings::PutObject(int i, TObject* o) {
  CheckListIndex(i, GetCount());
  if (isRow_)
    grid_->SetObject(i, index_, o);
  else
    grid_->SetObject(index_, i, o);
}

// The number of cells is set by the grid, so this replaces the text of cell i and shifts nothing;
// an index outside the line is ignored.
void TGridStrings::Insert(int i, const UnicodeString& s) {
  if (i >= 0 && i < GetCount()) Put(i, s);
}

// Empties the cell and drops its object pointer. The cells after it stay where they are.
void TGridStrings::Delete(int i) {
  Put(i, UnicodeString());
  PutObject(i, nullptr);
}

void TGridStrings::Clear() {
  for (int i = 0; i < GetCount(); ++i) {
    Put(i, UnicodeString());
    PutObject(i, nullptr);
  }
}

// Returns the index used, or -1 when no cell is free: in a row holding a, nothing and c, the text
// goes to index 1. Only the text is tested, so a cell that holds just an object counts as empty.
int TGridStrings::Add(const UnicodeString& s) {
  // The first empty cell of the line takes the text.
  for (int i = 0; i < GetCount(); ++i)
    if (Get(i).empty()) {
      Put(i, s);
      return i;
    }
  return -1;
}

TStringGrid::TStringGrid(TComponent* AOwner) : TDrawGrid(AOwner) {
  // Outer index column, inner index row. The base constructor has already set both counts.
  cells_.assign(static_cast<size_t>(GetColCount()), std::vector<Cell>(static_cast<size_t>(GetRowCount())));
}

TStringGrid::~TStringGrid() = default;

UnicodeString TStringGrid::GetCell(int c, int r) const {
  // Reading outside the grid gives empty text, whereas SetCell throws for the same position.
  if (c < 0 || r < 0 || c >= GetColCount() || r >= GetRowCount()) return UnicodeString();
  return cells_[static_cast<size_t>(c)][static_cast<size_t>(r)].text;
}

void TStringGrid::SetCell(int c, int r, const UnicodeString& v) {
  if (c < 0 || r < 0 || c >= GetColCount() || r >= GetRowCount())
    throw Exception(L"Grid index out of range");
  auto& cell = cells_[static_cast<size_t>(c)][static_cast<size_t>(r)].text;
  // Storing equal text causes no repaint.
  if (cell == v) return;
  cell = v;
  Invalidate();
}

TObject* TStringGrid::GetObject(int c, int r) const {
  if (c < 0 || r < 0 || c >= GetColCount() || r >= GetRowCount()) return nullptr;
  return cells_[static_cast<size_t>(c)][static_cast<size_t>(r)].object;
}

void TStringGrid::SetObject(int c, int r, TObject* o) {
  if (c < 0 || r < 0 || c >= GetColCount() || r >= GetRowCount())
    throw Exception(L"Grid index out of range");
  // The previous pointer is overwritten, not deleted, and nothing is repainted.
  cells_[static_cast<size_t>(c)][static_cast<size_t>(r)].object = o;
}

void TStringGrid::StoreEditText(int c, int r, const UnicodeString& v) {
  // A position outside the grid is skipped quietly here, where SetCell would throw.
  if (c >= 0 && r >= 0 && c < GetColCount() && r < GetRowCount()) SetCell(c, r, v);
}

// Called by SetCount once the new counts are in place. Cells inside both the old and the new size
// keep their contents; those cut off are gone for good, even if the grid grows again.
void TStringGrid::SizeChanged(int, int) {
  cells_.resize(static_cast<size_t>(GetColCount()));
  for (auto& col : cells_) col.resize(static_cast<size_t>(GetRowCount()));
}

TStrings* TStringGrid::GetRows(int r) const {
  CheckListIndex(r, GetRowCount());
  // Line objects are made on first use, then kept and owned by the grid, so callers must not
  // delete them. One whose row has since been cut off reads as empty text, because GetCell checks
  // the range.
  auto& p = lines_[{true, r}];
  if (!p) p = std::make_unique<TGridStrings>(const_cast<TStringGrid*>(this), true, r);
  return p.get();
}

TStrings* TStringGrid::GetCols(int c) const {
  CheckListIndex(c, GetColCount());
  // The flag in the key keeps column 2 apart from row 2 in the shared map.
  auto& p = lines_[{false, c}];
  if (!p) p = std::make_unique<TGridStrings>(const_cast<TStringGrid*>(this), false, c);
  return p.get();
}
