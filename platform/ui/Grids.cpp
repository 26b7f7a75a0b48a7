#include "platform/ui/Grids.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "platform/ui/Forms.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/qt/VclQt.h"

class GridBridge {
 public:
  static void Paint(TDrawGrid* g, QWidget* viewport);
  static void Scrolled(TDrawGrid* g, bool vertical, int value) {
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
        if (!g->options_.Contains(goAlwaysShowEditor)) g->HideEditor(true);
        return true;
      default: return false;
    }
  }
  static bool CharTyped(TDrawGrid* g, const UnicodeString& ch) {
    if (g->GetEditorMode() || !g->CanEdit(g->col_, g->row_)) return false;
    Safe([&] { g->ShowEditor(false, &ch); });
    return true;
  }
  static void ViewportResized(TDrawGrid* g) {
    if (g->Destroying() || g->syncingScroll_) return;
    g->UpdateScrollBars();
    g->PlaceEditor();
  }
  static void EditorFocusOut(TDrawGrid* g) {
    if (g->Destroying() || g->editCol_ < 0) return;
    if (g->options_.Contains(goAlwaysShowEditor)) return;
    g->HideEditor(true);
  }
};

namespace {
class GridWidget : public VclScrollWidget<QAbstractScrollArea> {
 public:
  explicit GridWidget(TDrawGrid* g) : VclScrollWidget<QAbstractScrollArea>(g) {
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
  void scrollContentsBy(int, int) override { viewport()->update(); }
  void keyPressEvent(QKeyEvent* e) override {
    // Typing on an editable cell opens the editor with that character.
    QString t = e->text();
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
    QObject::connect(this, &QLineEdit::textEdited, [this](const QString& t) {
      if (TComponent::IsAlive(grid_)) GridBridge::EditorChanged(grid_, t);
    });
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::KeyPress && TComponent::IsAlive(grid_) && !g_rawKeyDelivery) {
      auto* ke = static_cast<QKeyEvent*>(e);
      QPointer<QWidget> guard(this);
      bool handled = VclBridge::Event(grid_, this, e, [this](QEvent* ev) {
        auto* k = static_cast<QKeyEvent*>(ev);
        if (GridBridge::EditorKey(grid_, k)) return true;
        return QLineEdit::event(ev);
      });
      (void)ke;
      return guard ? handled : true;
    }
    if (e->type() == QEvent::KeyPress && TComponent::IsAlive(grid_)) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (GridBridge::EditorKey(grid_, k)) return true;
    }
    return QLineEdit::event(e);
  }
  void focusOutEvent(QFocusEvent* e) override {
    QLineEdit::focusOutEvent(e);
    if (TComponent::IsAlive(grid_)) GridBridge::EditorFocusOut(grid_);
  }

 private:
  TDrawGrid* grid_;
};
}  // namespace

// ------------------------------------------------------------------ TDrawGrid

TDrawGrid::TDrawGrid(TComponent* AOwner) : TWinControl(AOwner) {
  UiTest::EnsureApplication();
  width_ = 320;
  height_ = 120;
  color_ = clWindow;
  tabStop_ = true;
  clickFromWidget_ = true;
  colWidths_.assign(static_cast<size_t>(colCount_), defColWidth_);
  rowHeights_.assign(static_cast<size_t>(rowCount_), defRowHeight_);
  auto* w = new GridWidget(this);
  w->setFocusPolicy(Qt::StrongFocus);
  w->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  client_ = w->viewport();
  AttachWidget(w);
  UpdateScrollBars();
}

TDrawGrid::~TDrawGrid() {
  MarkDestroying();
  delete editor_;
  editor_ = nullptr;
}

int TDrawGrid::ClientW() const {
  auto* a = static_cast<QAbstractScrollArea*>(widget_);
  if (a && a->viewport()->width() > 0 && a->isVisible()) return a->viewport()->width();
  int frame = borderStyle_ == bsNone ? 0 : 2;
  return std::max(0, width_ - 2 * frame);
}

int TDrawGrid::ClientH() const {
  auto* a = static_cast<QAbstractScrollArea*>(widget_);
  if (a && a->viewport()->height() > 0 && a->isVisible()) return a->viewport()->height();
  int frame = borderStyle_ == bsNone ? 0 : 2;
  return std::max(0, height_ - 2 * frame);
}

int TDrawGrid::ColX(int c) const {
  int x = 0;
  if (c < fixedCols_) {
    for (int k = 0; k < c; ++k) x += colWidths_[static_cast<size_t>(k)] + lineWidth_;
    return x;
  }
  if (c < leftCol_) return -1;
  for (int k = 0; k < fixedCols_; ++k) x += colWidths_[static_cast<size_t>(k)] + lineWidth_;
  for (int k = leftCol_; k < c; ++k) x += colWidths_[static_cast<size_t>(k)] + lineWidth_;
  return x;
}

int TDrawGrid::RowY(int r) const {
  int y = 0;
  if (r < fixedRows_) {
    for (int k = 0; k < r; ++k) y += rowHeights_[static_cast<size_t>(k)] + lineWidth_;
    return y;
  }
  if (r < topRow_) return -1;
  for (int k = 0; k < fixedRows_; ++k) y += rowHeights_[static_cast<size_t>(k)] + lineWidth_;
  for (int k = topRow_; k < r; ++k) y += rowHeights_[static_cast<size_t>(k)] + lineWidth_;
  return y;
}

TRect TDrawGrid::CellRect(int c, int r) const {
  if (c < 0 || r < 0 || c >= colCount_ || r >= rowCount_) return TRect();
  int x = ColX(c), y = RowY(r);
  if (x < 0 || y < 0 || x >= ClientW() || y >= ClientH()) return TRect();
  return TRect(x, y, x + colWidths_[static_cast<size_t>(c)], y + rowHeights_[static_cast<size_t>(r)]);
}

void TDrawGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const {
  ACol = ARow = -1;
  if (X < 0 || Y < 0) return;
  for (int c = 0; c < colCount_; ++c) {
    int x = ColX(c);
    if (x < 0) continue;
    if (x > X) break;
    if (X < x + colWidths_[static_cast<size_t>(c)] + lineWidth_) {
      ACol = c;
      break;
    }
  }
  for (int r = 0; r < rowCount_; ++r) {
    int y = RowY(r);
    if (y < 0) continue;
    if (y > Y) break;
    if (Y < y + rowHeights_[static_cast<size_t>(r)] + lineWidth_) {
      ARow = r;
      break;
    }
  }
  if (ACol < 0 || ARow < 0) ACol = ARow = -1;
}

TGridCoord TDrawGrid::MouseCoord(int X, int Y) const {
  TGridCoord g;
  MouseToCell(X, Y, g.X, g.Y);
  return g;
}

int TDrawGrid::MaxTopRow() const {
  int h = ClientH();
  for (int k = 0; k < fixedRows_; ++k) h -= rowHeights_[static_cast<size_t>(k)] + lineWidth_;
  int r = rowCount_ - 1, acc = 0;
  while (r >= fixedRows_ && acc + rowHeights_[static_cast<size_t>(r)] <= h) {
    acc += rowHeights_[static_cast<size_t>(r)] + lineWidth_;
    --r;
  }
  return std::max(fixedRows_, std::min(rowCount_ - 1, r + 1));
}

int TDrawGrid::MaxLeftCol() const {
  int w = ClientW();
  for (int k = 0; k < fixedCols_; ++k) w -= colWidths_[static_cast<size_t>(k)] + lineWidth_;
  int c = colCount_ - 1, acc = 0;
  while (c >= fixedCols_ && acc + colWidths_[static_cast<size_t>(c)] <= w) {
    acc += colWidths_[static_cast<size_t>(c)] + lineWidth_;
    --c;
  }
  return std::max(fixedCols_, std::min(colCount_ - 1, c + 1));
}

int TDrawGrid::GetVisibleColCount() const {
  int w = ClientW(), x = 0, n = 0;
  for (int k = 0; k < fixedCols_; ++k) x += colWidths_[static_cast<size_t>(k)] + lineWidth_;
  for (int c = leftCol_; c < colCount_; ++c) {
    x += colWidths_[static_cast<size_t>(c)];
    if (x > w) break;
    ++n;
    x += lineWidth_;
  }
  return n;
}

int TDrawGrid::GetVisibleRowCount() const {
  int h = ClientH(), y = 0, n = 0;
  for (int k = 0; k < fixedRows_; ++k) y += rowHeights_[static_cast<size_t>(k)] + lineWidth_;
  for (int r = topRow_; r < rowCount_; ++r) {
    y += rowHeights_[static_cast<size_t>(r)];
    if (y > h) break;
    ++n;
    y += lineWidth_;
  }
  return n;
}

void TDrawGrid::UpdateScrollBars() {
  auto* a = static_cast<QAbstractScrollArea*>(widget_);
  if (!a) return;
  syncingScroll_ = true;
  int maxTop = MaxTopRow(), maxLeft = MaxLeftCol();
  bool v = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
  bool h = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
  a->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  a->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  a->verticalScrollBar()->setRange(fixedRows_, std::max(fixedRows_, maxTop));
  a->verticalScrollBar()->setPageStep(std::max(1, GetVisibleRowCount()));
  a->verticalScrollBar()->setValue(topRow_);
  a->horizontalScrollBar()->setRange(fixedCols_, std::max(fixedCols_, maxLeft));
  a->horizontalScrollBar()->setPageStep(std::max(1, GetVisibleColCount()));
  a->horizontalScrollBar()->setValue(leftCol_);
  syncingScroll_ = false;
}

void TDrawGrid::Invalidate() {
  paintFailed_ = false;
  if (auto* a = static_cast<QAbstractScrollArea*>(widget_)) a->viewport()->update();
  TWinControl::Invalidate();
}

void TDrawGrid::InvalidateCell(int, int) { Invalidate(); }
void TDrawGrid::InvalidateRow(int) { Invalidate(); }
void TDrawGrid::InvalidateCol(int) { Invalidate(); }

void TDrawGrid::SetColCount(int v) {
  v = std::max(1, v);
  if (v == colCount_) return;
  HideEditor(true);
  int old = colCount_;
  if (v <= fixedCols_) fixedCols_ = v - 1;
  colCount_ = v;
  colWidths_.resize(static_cast<size_t>(v), defColWidth_);
  SizeChanged(old, rowCount_);
  col_ = std::clamp(col_, fixedCols_, v - 1);
  leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, v - 1));
  sel_.Left = std::clamp(sel_.Left, fixedCols_, v - 1);
  sel_.Right = std::clamp(sel_.Right, fixedCols_, v - 1);
  anchorCol_ = std::clamp(anchorCol_, fixedCols_, v - 1);
  UpdateScrollBars();
  Invalidate();
}

void TDrawGrid::SetRowCount(int v) {
  v = std::max(1, v);
  if (v == rowCount_) return;
  HideEditor(true);
  int old = rowCount_;
  if (v <= fixedRows_) fixedRows_ = v - 1;
  rowCount_ = v;
  rowHeights_.resize(static_cast<size_t>(v), defRowHeight_);
  SizeChanged(colCount_, old);
  row_ = std::clamp(row_, fixedRows_, v - 1);
  topRow_ = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, v - 1));
  sel_.Top = std::clamp(sel_.Top, fixedRows_, v - 1);
  sel_.Bottom = std::clamp(sel_.Bottom, fixedRows_, v - 1);
  anchorRow_ = std::clamp(anchorRow_, fixedRows_, v - 1);
  UpdateScrollBars();
  Invalidate();
}

void TDrawGrid::SetFixedCols(int v) {
  if (v < 0 || v >= colCount_) throw Exception(L"Fixed column count must be less than column count");
  fixedCols_ = v;
  col_ = std::max(col_, v);
  leftCol_ = std::max(leftCol_, v);
  anchorCol_ = std::max(anchorCol_, v);
  sel_.Left = std::max(sel_.Left, v);
  sel_.Right = std::max(sel_.Right, v);
  UpdateScrollBars();
  Invalidate();
}

void TDrawGrid::SetFixedRows(int v) {
  if (v < 0 || v >= rowCount_) throw Exception(L"Fixed row count must be less than row count");
  fixedRows_ = v;
  row_ = std::max(row_, v);
  topRow_ = std::max(topRow_, v);
  anchorRow_ = std::max(anchorRow_, v);
  sel_.Top = std::max(sel_.Top, v);
  sel_.Bottom = std::max(sel_.Bottom, v);
  UpdateScrollBars();
  Invalidate();
}

void TDrawGrid::SetDefaultColWidth(int v) {
  defColWidth_ = std::max(0, v);
  std::fill(colWidths_.begin(), colWidths_.end(), defColWidth_);
  UpdateScrollBars();
  PlaceEditor();
  Invalidate();
}

void TDrawGrid::SetDefaultRowHeight(int v) {
  defRowHeight_ = std::max(0, v);
  std::fill(rowHeights_.begin(), rowHeights_.end(), defRowHeight_);
  UpdateScrollBars();
  PlaceEditor();
  Invalidate();
}

void TDrawGrid::SetGridLineWidth(int v) {
  lineWidth_ = std::max(0, v);
  UpdateScrollBars();
  PlaceEditor();
  Invalidate();
}

int TDrawGrid::GetColWidths(int i) const {
  CheckListIndex(i, colCount_);
  return colWidths_[static_cast<size_t>(i)];
}

void TDrawGrid::SetColWidths(int i, int v) {
  CheckListIndex(i, colCount_);
  colWidths_[static_cast<size_t>(i)] = std::max(-1, v) < 0 ? 0 : v;
  UpdateScrollBars();
  PlaceEditor();
  Invalidate();
}

int TDrawGrid::GetRowHeights(int i) const {
  CheckListIndex(i, rowCount_);
  return rowHeights_[static_cast<size_t>(i)];
}

void TDrawGrid::SetRowHeights(int i, int v) {
  CheckListIndex(i, rowCount_);
  rowHeights_[static_cast<size_t>(i)] = std::max(0, v);
  UpdateScrollBars();
  PlaceEditor();
  Invalidate();
}

void TDrawGrid::SetOptions(TGridOptions v) {
  options_ = v;
  if (!v.Contains(goEditing)) HideEditor(true);
  if (v.Contains(goRowSelect)) {
    sel_.Left = fixedCols_;
    sel_.Right = colCount_ - 1;
  }
  if (v.Contains(goAlwaysShowEditor) && v.Contains(goEditing) && GetShowing()) ShowEditor(false);
  Invalidate();
}

bool TDrawGrid::MoveCurrent(int c, int r, bool moveAnchor) {
  if (c < 0 || r < 0 || c >= colCount_ || r >= rowCount_) throw Exception(L"Grid index out of range");
  bool can = true;
  if (OnSelectCell) OnSelectCell(this, c, r, can);
  if (!can || !TComponent::IsAlive(this)) return false;
  HideEditor(true);
  col_ = c;
  row_ = r;
  if (moveAnchor || !options_.Contains(goRangeSelect)) {
    anchorCol_ = c;
    anchorRow_ = r;
  }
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

void TDrawGrid::FocusCell(int c, int r, bool moveAnchor) {
  MoveCurrent(c, r, moveAnchor);
  if (TComponent::IsAlive(this)) Click();
}

void TDrawGrid::ScrollInView(int c, int r) {
  int top = topRow_, left = leftCol_;
  if (r >= fixedRows_) {
    if (r < top) top = r;
    while (top < r && RowY(r) >= 0 &&
           RowY(r) + rowHeights_[static_cast<size_t>(r)] > ClientH() && top < MaxTopRow())
      ++top, topRow_ = top;
  }
  if (c >= fixedCols_) {
    if (c < left) left = c;
    while (left < c && ColX(c) >= 0 &&
           ColX(c) + colWidths_[static_cast<size_t>(c)] > ClientW() && left < MaxLeftCol())
      ++left, leftCol_ = left;
  }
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

void TDrawGrid::SetTopRow(int v) {
  v = std::clamp(v, fixedRows_, std::max(fixedRows_, MaxTopRow()));
  if (v == topRow_) return;
  topRow_ = v;
  UpdateScrollBars();
  PlaceEditor();
  Invalidate();
  if (OnTopLeftChanged) OnTopLeftChanged(this);
}

void TDrawGrid::SetLeftCol(int v) {
  v = std::clamp(v, fixedCols_, std::max(fixedCols_, MaxLeftCol()));
  if (v == leftCol_) return;
  leftCol_ = v;
  UpdateScrollBars();
  PlaceEditor();
  Invalidate();
  if (OnTopLeftChanged) OnTopLeftChanged(this);
}

void TDrawGrid::SetSelection(TGridRect v) {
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
  if (!surface_) surface_ = std::make_unique<CanvasSurface>();
  surface_->Ensure(ClientW(), ClientH(), QColorOf(EffectiveColor()));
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
  if (editor_) editor_->setFont(QFontOf(*Font));
  Invalidate();
}

void TDrawGrid::StoreEditText(int, int, const UnicodeString&) {}

bool TDrawGrid::CanEdit(int c, int r) const {
  return options_.Contains(goEditing) && !options_.Contains(goRowSelect) && c >= fixedCols_ && r >= fixedRows_;
}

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
  if (!editor_) {
    editor_ = new CellEditor(this, a->viewport());
    editor_->setFont(QFontOf(*Font));
  }
  auto* ed = static_cast<QLineEdit*>(editor_);
  UnicodeString text = CellText(col_, row_);
  if (OnGetEditText) OnGetEditText(this, col_, row_, text);
  editOriginal_ = CellText(col_, row_);
  editCol_ = col_;
  editRow_ = row_;
  {
    QSignalBlocker b(ed);
    ed->setText(QStr(initial ? *initial : text));
  }
  PlaceEditor();
  ed->show();
  ed->setFocus(Qt::OtherFocusReason);
  if (selectAll)
    ed->selectAll();
  else
    ed->setCursorPosition(static_cast<int>(ed->text().size()));
  if (initial) GridBridge::EditorChanged(this, ed->text());
}

void TDrawGrid::HideEditor(bool commit) {
  if (!editor_ || editCol_ < 0) return;
  auto* ed = static_cast<QLineEdit*>(editor_);
  int c = editCol_, r = editRow_;
  editCol_ = editRow_ = -1;
  if (commit) {
    UnicodeString v = WStr(ed->text());
    if (v != CellText(c, r)) {
      StoreEditText(c, r, v);
      if (OnSetEditText) OnSetEditText(this, c, r, v);
    }
  }
  bool hadFocus = ed->hasFocus();
  ed->hide();
  if (hadFocus && widget_) widget_->setFocus(Qt::OtherFocusReason);
  Invalidate();
}

void TDrawGrid::PlaceEditor() {
  if (!editor_ || editCol_ < 0) return;
  TRect r = CellRect(editCol_, editRow_);
  if (r.Width() <= 0) {
    editor_->hide();
    return;
  }
  editor_->setGeometry(r.Left, r.Top, r.Width(), r.Height());
}

void TDrawGrid::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  TWinControl::MouseDown(b, s, x, y);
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
      if (std::abs(x - edge) <= 2) {
        sizingCol_ = k;
        sizingStartX_ = x;
        sizingStartW_ = colWidths_[static_cast<size_t>(k)];
        return;
      }
    }
  }
  if (c < fixedCols_ || r < fixedRows_) return;
  bool wasCurrent = c == col_ && r == row_;
  bool extend = s.Contains(ssShift) && options_.Contains(goRangeSelect);
  FocusCell(c, r, !extend);
  if (!TComponent::IsAlive(this)) return;
  selecting_ = options_.Contains(goRangeSelect);
  if (wasCurrent && col_ == c && row_ == r && CanEdit(c, r) && !GetEditorMode()) ShowEditor(false);
}

void TDrawGrid::MouseMove(TShiftState s, int x, int y) {
  TWinControl::MouseMove(s, x, y);
  if (sizingCol_ >= 0) {
    SetColWidths(sizingCol_, std::max(0, sizingStartW_ + (x - sizingStartX_)));
    return;
  }
  if (!selecting_ || !s.Contains(ssLeft)) return;
  int c, r;
  MouseToCell(x, y, c, r);
  if (c < fixedCols_ || r < fixedRows_ || (c == col_ && r == row_)) return;
  MoveCurrent(c, r, false);
}

void TDrawGrid::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
  sizingCol_ = -1;
  selecting_ = false;
  TWinControl::MouseUp(b, s, x, y);
}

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
    MouseDown(mbLeft, s, x, y);
  } else if (c >= fixedCols_ && r >= fixedRows_) {
    FocusCell(c, r, true);
  }
  if (TComponent::IsAlive(this)) MouseUp(mbLeft, TShiftState(), x, y);
}

bool TDrawGrid::KeyDownHook(WORD& key, TShiftState shift) {
  bool editing = GetEditorMode();
  int c = col_, r = row_;
  int page = std::max(1, GetVisibleRowCount());
  bool move = true;
  switch (key) {
    case VK_UP: r = std::max(fixedRows_, r - 1); break;
    case VK_DOWN: r = std::min(rowCount_ - 1, r + 1); break;
    case VK_LEFT:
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
    bool extend = shift.Contains(ssShift) && options_.Contains(goRangeSelect) && key != VK_TAB;
    FocusCell(c, r, !extend);
  }
  return true;
}

void GridBridge::Paint(TDrawGrid* g, QWidget* viewport) {
  if (!g->surface_) g->surface_ = std::make_unique<CanvasSurface>();
  CanvasSurface& s = *g->surface_;
  const int vw = viewport->width(), vh = viewport->height();
  QColor bg = QColorOf(VclBridge::EffectiveColor(g));
  s.Resize(vw, vh, bg);
  s.Image().fill(bg);
  const int lw = g->lineWidth_;
  const bool focused = viewport->parentWidget() && viewport->parentWidget()->hasFocus();
  // Grid lines first, in the gaps after each cell.
  {
    QPainter p(&s.Image());
    QColor normal = QColorOf(clSilver), fixed = QColorOf(clBlack);
    for (int r = 0; r < g->rowCount_; ++r) {
      int y = g->RowY(r);
      if (y < 0) continue;
      if (y >= vh) break;
      bool fixedRow = r < g->fixedRows_;
      bool draw = fixedRow ? g->options_.Contains(goFixedHorzLine) : g->options_.Contains(goHorzLine);
      if (draw && lw > 0) {
        int ly = y + g->rowHeights_[static_cast<size_t>(r)];
        p.fillRect(0, ly, vw, lw, fixedRow ? fixed : normal);
      }
    }
    for (int c = 0; c < g->colCount_; ++c) {
      int x = g->ColX(c);
      if (x < 0) continue;
      if (x >= vw) break;
      bool fixedCol = c < g->fixedCols_;
      bool draw = fixedCol ? g->options_.Contains(goFixedVertLine) : g->options_.Contains(goVertLine);
      if (draw && lw > 0) {
        int lx = x + g->colWidths_[static_cast<size_t>(c)];
        p.fillRect(lx, 0, lw, vh, fixedCol ? fixed : normal);
      }
    }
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
      if (!isFixed && inSel &&
          (!isCurrent || g->options_.Contains(goDrawFocusSelected) || g->options_.Contains(goRowSelect) ||
           !focused))
        st << gdSelected;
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

void TGridStrings::Insert(int i, const UnicodeString& s) {
  if (i >= 0 && i < GetCount()) Put(i, s);
}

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
  cells_.assign(static_cast<size_t>(GetColCount()), std::vector<Cell>(static_cast<size_t>(GetRowCount())));
}

TStringGrid::~TStringGrid() = default;

UnicodeString TStringGrid::GetCell(int c, int r) const {
  if (c < 0 || r < 0 || c >= GetColCount() || r >= GetRowCount()) return UnicodeString();
  return cells_[static_cast<size_t>(c)][static_cast<size_t>(r)].text;
}

void TStringGrid::SetCell(int c, int r, const UnicodeString& v) {
  if (c < 0 || r < 0 || c >= GetColCount() || r >= GetRowCount())
    throw Exception(L"Grid index out of range");
  auto& cell = cells_[static_cast<size_t>(c)][static_cast<size_t>(r)].text;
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
  cells_[static_cast<size_t>(c)][static_cast<size_t>(r)].object = o;
}

void TStringGrid::StoreEditText(int c, int r, const UnicodeString& v) {
  if (c >= 0 && r >= 0 && c < GetColCount() && r < GetRowCount()) SetCell(c, r, v);
}

void TStringGrid::SizeChanged(int, int) {
  cells_.resize(static_cast<size_t>(GetColCount()));
  for (auto& col : cells_) col.resize(static_cast<size_t>(GetRowCount()));
}

TStrings* TStringGrid::GetRows(int r) const {
  CheckListIndex(r, GetRowCount());
  auto& p = lines_[{true, r}];
  if (!p) p = std::make_unique<TGridStrings>(const_cast<TStringGrid*>(this), true, r);
  return p.get();
}

TStrings* TStringGrid::GetCols(int c) const {
  CheckListIndex(c, GetColCount());
  auto& p = lines_[{false, c}];
  if (!p) p = std::make_unique<TGridStrings>(const_cast<TStringGrid*>(this), false, c);
  return p.get();
}
