// String and draw grids: fixed rows/columns, owner drawing on the grid's
// canvas, selection, scrolling by whole cells and an in-cell editor.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "platform/ui/Controls.h"

enum TGridOption { goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected,
                   goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect,
                   goAlwaysShowEditor, goThumbTracking, goFixedColClick, goFixedRowClick, goFixedHotTrack };
using TGridOptions = TSet<TGridOption>;
enum TGridDrawStateFlag { gdSelected, gdFocused, gdFixed, gdHotTrack, gdPressed };
using TGridDrawState = TSet<TGridDrawStateFlag>;

struct TGridCoord {
  int X = 0, Y = 0;
  bool operator==(const TGridCoord&) const = default;
};
struct TGridRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TGridRect&) const = default;
};

using TDrawCellEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State)>;
using TSelectCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TGetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, UnicodeString& Value)>;
using TSetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, const UnicodeString& Value)>;

// The grid without cell texts (TDrawGrid); TStringGrid adds Cells.
class TDrawGrid : public TWinControl {
 public:
  explicit TDrawGrid(TComponent* AOwner);
  ~TDrawGrid() override;

  // Cells in the kept range keep their texts; cut ones are cleared.
  FVS_FIELD_PROPERTY(TDrawGrid, int, ColCount, colCount_);
  FVS_FIELD_PROPERTY(TDrawGrid, int, RowCount, rowCount_);
  // Must stay below ColCount (as in VCL, an exception otherwise).
  FVS_FIELD_PROPERTY(TDrawGrid, int, FixedCols, fixedCols_);
  FVS_FIELD_PROPERTY(TDrawGrid, int, FixedRows, fixedRows_);
  // Resets every column to the new width.
  FVS_FIELD_PROPERTY(TDrawGrid, int, DefaultColWidth, defColWidth_);
  FVS_FIELD_PROPERTY(TDrawGrid, int, DefaultRowHeight, defRowHeight_);
  FVS_FIELD_PROPERTY(TDrawGrid, int, GridLineWidth, lineWidth_);
  int GetColWidths(int i) const;
  void SetColWidths(int i, int v);
  int GetRowHeights(int i) const;
  void SetRowHeights(int i, int v);
  FVS_FIELD_PROPERTY(TDrawGrid, TGridOptions, Options, options_);
  // Moving the current cell from code runs OnSelectCell (which may
  // refuse) and OnClick, as in VCL.
  FVS_FIELD_PROPERTY(TDrawGrid, int, Col, col_);
  FVS_FIELD_PROPERTY(TDrawGrid, int, Row, row_);
  FVS_FIELD_PROPERTY(TDrawGrid, int, TopRow, topRow_);
  FVS_FIELD_PROPERTY(TDrawGrid, int, LeftCol, leftCol_);
  FVS_FIELD_PROPERTY(TDrawGrid, TGridRect, Selection, sel_);
  FVS_FIELD_PROPERTY_THEN(TDrawGrid, bool, DefaultDrawing, defaultDrawing_, Invalidate);
  FVS_FIELD_PROPERTY_THEN(TDrawGrid, TColor, FixedColor, fixedColor_, Invalidate);
  FVS_FIELD_PROPERTY_THEN(TDrawGrid, TScrollStyle, ScrollBars, scrollBars_, UpdateScrollBars);
  FVS_FIELD_PROPERTY(TDrawGrid, TBorderStyle, BorderStyle, borderStyle_);
  bool GetEditorMode() const;
  void SetEditorMode(bool v);
  int GetVisibleColCount() const;
  int GetVisibleRowCount() const;
  TCanvas* GetCanvas() const;

  FVS_INDEXED_PROPERTY(TDrawGrid, int, ColWidths);
  FVS_INDEXED_PROPERTY(TDrawGrid, int, RowHeights);
  FVS_PROPERTY(TDrawGrid, bool, EditorMode);
  FVS_READ_PROPERTY(TDrawGrid, int, VisibleColCount);
  FVS_READ_PROPERTY(TDrawGrid, int, VisibleRowCount);
  FVS_READ_PROPERTY(TDrawGrid, TCanvas*, Canvas);

  // The outer width that shows every column whole without scrolling
  // sideways: the columns and their lines, the frame, and the room of a
  // vertical scroll bar where the rows scroll.
  int WidthForColumns() const;
  // The cell's rectangle in client coordinates; empty when not visible.
  TRect CellRect(int ACol, int ARow) const;
  // The cell under a client point; -1, -1 when none.
  void MouseToCell(int X, int Y, int& ACol, int& ARow) const;
  TGridCoord MouseCoord(int X, int Y) const;
  void InvalidateCell(int ACol, int ARow);
  void InvalidateRow(int ARow);
  void InvalidateCol(int ACol);
  void Invalidate() override;
  // A click on a cell as a user makes it (selection, OnSelectCell, OnClick).
  void UserClickCell(int ACol, int ARow);
  // The in-cell editor's widget while editing (platform/ui code only).
  QWidget* InplaceEditor() const { return GetEditorMode() ? editor_ : nullptr; }

  TDrawCellEvent OnDrawCell;
  TSelectCellEvent OnSelectCell;
  TGetEditEvent OnGetEditText;
  TSetEditEvent OnSetEditText;
  TNotifyEvent OnTopLeftChanged;

 protected:
  friend class GridBridge;
  // Text shown by default drawing and given to the editor ("" here).
  virtual UnicodeString CellText(int, int) const { return UnicodeString(); }
  virtual void StoreEditText(int ACol, int ARow, const UnicodeString& v);
  virtual void SizeChanged(int /*oldCols*/, int /*oldRows*/) {}
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override;
  void MouseMove(TShiftState s, int x, int y) override;
  void MouseUp(TMouseButton b, TShiftState s, int x, int y) override;
  bool KeyDownHook(WORD& key, TShiftState shift) override;
  bool WantsTab() const override { return options_.Contains(goTabs); }
  bool WantsDialogKey(WORD key) const override { return GetEditorMode() || TWinControl::WantsDialogKey(key); }
  void BoundsChanged(bool sizeChanged) override;
  void ApplyColor() override;
  void ApplyFont() override;

 private:
  // Moves the current cell (OnSelectCell may refuse), then OnClick.
  void FocusCell(int c, int r, bool moveAnchor);
  bool MoveCurrent(int c, int r, bool moveAnchor);
  void ScrollInView(int c, int r);
  // Columns and rows run the same logic: an Axis describes one direction
  // (Grids.cpp).
  struct Axis;
  int ClientW() const;
  int ClientH() const;
  int ColX(int c) const;
  int RowY(int r) const;
  void UpdateScrollBars();
  void ShowEditor(bool selectAll, const UnicodeString* initial = nullptr);
  void HideEditor(bool commit);
  void PlaceEditor();
  bool CanEdit(int c, int r) const;

  int colCount_ = 5, rowCount_ = 5, fixedCols_ = 1, fixedRows_ = 1;
  int defColWidth_ = 64, defRowHeight_ = 24, lineWidth_ = 1;
  std::vector<int> colWidths_, rowHeights_;
  TGridOptions options_{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
  int col_ = 1, row_ = 1, topRow_ = 1, leftCol_ = 1;
  int anchorCol_ = 1, anchorRow_ = 1;
  TGridRect sel_{1, 1, 1, 1};
  bool defaultDrawing_ = true;
  TColor fixedColor_ = clBtnFace;
  TScrollStyle scrollBars_ = ssBoth;
  TBorderStyle borderStyle_ = bsSingle;
  bool selecting_ = false;
  int sizingCol_ = -1, sizingStartX_ = 0, sizingStartW_ = 0;
  bool paintFailed_ = false;
  bool syncingScroll_ = false;
  class QWidget* editor_ = nullptr;
  UnicodeString editOriginal_;
  int editCol_ = -1, editRow_ = -1;
  mutable std::unique_ptr<class CanvasSurface> surface_;
};

class TStringGrid;
// A row or column of a string grid as a string list.
class TGridStrings : public TStrings {
 public:
  TGridStrings(TStringGrid* g, bool isRow, int index) : grid_(g), isRow_(isRow), index_(index) {}
  int GetCount() const override;
  UnicodeString Get(int i) const override;
  void Put(int i, const UnicodeString& s) override;
  TObject* GetObject(int i) const override;
  void PutObject(int i, TObject* o) override;
  // Sets the cell at i (cells do not shift).
  void Insert(int i, const UnicodeString& s) override;
  // Clears the cell at i.
  void Delete(int i) override;
  void Clear() override;
  int Add(const UnicodeString& s) override;

 private:
  TStringGrid* grid_;
  bool isRow_;
  int index_;
};

class TStringGrid : public TDrawGrid {
 public:
  explicit TStringGrid(TComponent* AOwner);
  ~TStringGrid() override;

  UnicodeString GetCell(int c, int r) const;
  void SetCell(int c, int r, const UnicodeString& v);
  TObject* GetObject(int c, int r) const;
  void SetObject(int c, int r, TObject* o);

  // Cells[col][row], as in VCL.
  class CellRef {
   public:
    CellRef(TStringGrid* g, int c, int r) : g_(g), c_(c), r_(r) {}
    operator UnicodeString() const { return g_->GetCell(c_, r_); }
    UnicodeString operator()() const { return g_->GetCell(c_, r_); }
    CellRef& operator=(const UnicodeString& v) {
      g_->SetCell(c_, r_, v);
      return *this;
    }
    CellRef& operator=(const wchar_t* v) {
      g_->SetCell(c_, r_, v);
      return *this;
    }
    CellRef& operator=(const CellRef& o) {
      g_->SetCell(c_, r_, o());
      return *this;
    }
    CellRef& operator+=(const UnicodeString& v) {
      g_->SetCell(c_, r_, g_->GetCell(c_, r_) + v);
      return *this;
    }
    bool operator==(const UnicodeString& v) const { return g_->GetCell(c_, r_) == v; }
    bool operator!=(const UnicodeString& v) const { return g_->GetCell(c_, r_) != v; }
    bool operator==(const wchar_t* v) const { return g_->GetCell(c_, r_) == v; }
    bool operator!=(const wchar_t* v) const { return g_->GetCell(c_, r_) != v; }

   private:
    TStringGrid* g_;
    int c_, r_;
  };
  class ObjectRef {
   public:
    ObjectRef(TStringGrid* g, int c, int r) : g_(g), c_(c), r_(r) {}
    operator TObject*() const { return g_->GetObject(c_, r_); }
    ObjectRef& operator=(TObject* o) {
      g_->SetObject(c_, r_, o);
      return *this;
    }

   private:
    TStringGrid* g_;
    int c_, r_;
  };
  struct CellsAccess {
    TStringGrid* g;
    struct Column {
      TStringGrid* g;
      int c;
      CellRef operator[](int r) const { return CellRef(g, c, r); }
    };
    Column operator[](int c) const { return Column{g, c}; }
  } Cells{this};
  struct ObjectsAccess {
    TStringGrid* g;
    struct Column {
      TStringGrid* g;
      int c;
      ObjectRef operator[](int r) const { return ObjectRef(g, c, r); }
    };
    Column operator[](int c) const { return Column{g, c}; }
  } Objects{this};

  TStrings* GetRows(int r) const;
  TStrings* GetCols(int c) const;
  FVS_INDEXED_READ_PROPERTY(TStringGrid, TStrings*, Rows);
  FVS_INDEXED_READ_PROPERTY(TStringGrid, TStrings*, Cols);

 protected:
  UnicodeString CellText(int c, int r) const override { return GetCell(c, r); }
  void StoreEditText(int c, int r, const UnicodeString& v) override;
  void SizeChanged(int oldCols, int oldRows) override;

 private:
  struct Cell {
    UnicodeString text;
    TObject* object = nullptr;
  };
  std::vector<std::vector<Cell>> cells_;  // [col][row]
  mutable std::map<std::pair<bool, int>, std::unique_ptr<TGridStrings>> lines_;
};
