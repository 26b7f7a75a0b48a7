/*
 * Shows the position table as a grid, one record per row under a title row, and edits it through a
 * few controls shared by all cells. The owner's Context callback supplies variant, model and drive
 * state, and is asked afresh at each draw, check and placement. A timer runs Check, which notices
 * a moved selection and has PlaceCellEditor rebind and place the fitting control. Edits go
 * straight into the frame's image. SetColumns sets the column set, and GridReady holds back
 * drawing and checking until the columns are consistent.
 */
#include "vc2/pages/position/Vc2PosTableGrid.h"

#include <algorithm>
#include <cstring>

#include "core/ByteOrder.h"
#include "core/DevCaption.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/Utxgraph.h"
#include "vc2/pages/Vc2GridCells.h"
#include "vc2/pages/Vc2PagePattern.h"

namespace {

constexpr TColor kGrey = static_cast<TColor>(0x808080);
// TColor keeps blue in the high byte, 0x00BBGGRR, so 0x800000 is a dark blue and not a dark red.
constexpr TColor kNavy = static_cast<TColor>(0x800000);
constexpr TColor kYellowBg = static_cast<TColor>(kPosGridYellow);

}  // namespace

Vc2PosTableGrid::Vc2PosTableGrid(TPageFrame* frame, TWinControl* parent, const int* designWidths, unsigned count,
                                 int rowHeight, bool measureTexts)
    : frame_(frame) {
  // One row more than there are records, for the titles, and ten columns at most, the same bound
  // the width loop below keeps.
  StringGrid_pos_dati = Vc2NewCellGrid(frame, parent, static_cast<int>(std::min(count, 10u)),
                                       static_cast<int>(kPosTableRecords) + 1, rowHeight);
  TStringGrid* g = StringGrid_pos_dati;
  for (unsigned i = 0; i < count && i < 10; ++i) {
    // Remembered apart from the grid's own widths, because SetColumns later picks from this list
    // by index and overwrites what the grid has.
    DesignColWidths[i] = designWidths[i];
    g->ColWidths[static_cast<int>(i)] = designWidths[i];
  }
  // The font must be set before measuring and match the Arial 10 that DrawCellOn uses, or the
  // columns would not fit the text drawn. The measured widths replace the first five design widths
  // and reach the grid with the next SetColumns.
  if (measureTexts) {
    TCanvas* cv = g->Canvas;
    cv->Font->Name = L"Arial";
    cv->Font->Size = 10;
    DesignColWidths[0] = cv->TextWidth(L"WWWWWW");
    const int wide = cv->TextWidth(L"-2147483648 WWWWWW");
    for (int c = 1; c <= 4; ++c) DesignColWidths[c] = wide;
  }
  g->OnDrawCell = Bind(this, &Vc2PosTableGrid::StringGrid_pos_datiDrawCell);
  g->OnSelectCell = Bind(this, &Vc2PosTableGrid::StringGrid_pos_datiSelectCell);
  // One host for each field type, signed 32-bit, unsigned 32-bit and 16-bit, plus a combo for the
  // packed settings. No cell has a control of its own.
  FlowPanel_rifpw_grid = Vc2NewInCellHost(frame, g);
  FlowPanel_dat_grid_u32 = Vc2NewInCellHost(frame, g);
  FlowPanel_dat_grid_u16 = Vc2NewInCellHost(frame, g);
  Panel_CombBox_grid = Vc2NewInCellCombo(frame, g, ComboBox_grid);
  ComboBox_grid->OnChange = Bind(this, &Vc2PosTableGrid::ComboBox_gridChange);
  Timer_chk = Vc2NewGridCheck(frame, g, Bind(this, &Vc2PosTableGrid::Timer_chkTimer));
}

Vc2PosTableGrid::~Vc2PosTableGrid() {
  // The editors go before the frame that owns their controls.
  PositionEditor.reset();
  ValueEditor.reset();
  DwellEditor.reset();
}

// Creates the three editors bound to record 0 as a starting point; PlaceCellEditor binds them to
// the selected record before they are shown. It must run before any cell can be edited.
void Vc2PosTableGrid::CreateEditors(int extraWidth) {
  const uint8_t view = frame_->ViewIndex;
  uint8_t* img = frame_->Image();
  const MemoSendFn send = frame_->OwnLine().send;
  PositionEditor = std::make_unique<MemoUpDwx<int32_t>>(
      FlowPanel_rifpw_grid, reinterpret_cast<int32_t*>(img + PosTableFieldOffset(0, kPosRecPosition)), view,
      2147483647.0, -2147483648.0, 0, 0, 0, send);
  // The limits passed run from 1, which leaves 0 out, up to the largest signed 32-bit number
  // although the field is unsigned. PlaceCellEditor repeats them when it rebinds, so change both
  // places.
  ValueEditor = std::make_unique<MemoUpDwx<uint32_t>>(
      FlowPanel_dat_grid_u32, reinterpret_cast<uint32_t*>(img + PosTableFieldOffset(0, kPosRecSpeed)), view,
      2147483647.0, 1.0, 0, 0, 0, send);
  DwellEditor = std::make_unique<MemoUpDwx<uint16_t>>(
      FlowPanel_dat_grid_u16, reinterpret_cast<uint16_t*>(img + PosTableFieldOffset(0, kPosRecDwell)), view, 60000.0,
      0.0, 0, 0, 0, send);
  // The position column is wide enough for its in-cell editor to show the
  // widest position whole (the memo takes the cell less its up/down and a
  // margin, as Vc2FitInCell lays it out).
  const int widest = ScreenTextWidth(*PositionEditor->Memo->Font, L"-2147483648") + 6;
  // This can widen the column but not narrow it. With text 80 px wide and an up/down of 16 px it
  // needs 80 + 6 + 16 + 6 = 108 px; a design width of 120 would stay.
  DesignColWidths[1] = std::max(DesignColWidths[1], widest + PositionEditor->UpDown->Width() + 6);
  PositionEditor->SetGrid(StringGrid_pos_dati);
  ValueEditor->SetGrid(StringGrid_pos_dati);
  DwellEditor->SetGrid(StringGrid_pos_dati);
  ExtraWidth = extraWidth;
  HideInCell();
  // Set after the editors exist, and the timer is started last, so the first check finds
  // everything in place.
  GridReady = true;
  Timer_chk->Enabled = true;
}

// Row 1 is record 0, because row 0 holds the titles. The title row, a row past the table and a
// view without an image all give null, which callers must test.
uint8_t* Vc2PosTableGrid::RecordOf(int r) const {
  if (r < 1 || r > static_cast<int>(kPosTableRecords)) return nullptr;
  uint8_t* img = frame_->Image();
  return img ? img + PosTableFieldOffset(static_cast<unsigned>(r - 1), 0) : nullptr;
}

// Each view has its own group table; the mask keeps the index at 0 or 1.
const uint8_t* Vc2PosTableGrid::Groups() const { return _VC2.PosTableGroups[frame_->ViewIndex & 1]; }

// Derives the groups from the records in the image. They do not follow an edit by themselves, so
// this must run after an end action changes and before the next drawing.
void Vc2PosTableGrid::BuildGroups() {
  if (uint8_t* img = frame_->Image())
    PosTableBuildGroups(img + kPosTableOffset, _VC2.PosTableGroups[frame_->ViewIndex & 1]);
}

void Vc2PosTableGrid::Redraw() { StringGrid_pos_dati->Invalidate(); }

void Vc2PosTableGrid::HideInCell() {
  FlowPanel_rifpw_grid->Visible = false;
  FlowPanel_dat_grid_u32->Visible = false;
  FlowPanel_dat_grid_u16->Visible = false;
  Panel_CombBox_grid->Visible = false;
}

int Vc2PosTableGrid::SetColumns() {
  // Holds off drawing and placement while the column count and widths are being changed, since a
  // cell could otherwise be asked for under the wrong column set.
  GridReady = false;
  HideInCell();
  // Without a callback a default context is used, here and wherever else the context is asked for.
  const PosGridContext c = Context ? Context() : PosGridContext{};
  const PosGridColumnSet& set = PosGridColumns(c.Variant);
  ShownVariant = c.Variant;
  StringGrid_pos_dati->ColCount = set.Count;
  int sum = 0;
  for (int i = 0; i < set.Count; ++i) {
    // A variant may show fewer columns or another order, so each one names the design width it
    // takes; position i in the grid is not the index into the widths.
    const int w = DesignColWidths[set.DesignWidthIndex[i]];
    StringGrid_pos_dati->ColWidths[i] = w;
    sum += w;
  }
  // The in-cell control belongs to the old column set.
  LastRow = LastCol = -1;
  GridReady = true;
  Redraw();
  // With the last position reset to -1 this check sees a move and places the control for the new
  // set at once. GridReady has to be true again by then, or Check would return without doing
  // anything.
  Check();
  return sum;
}

// Keeps whatever the host has around the grid: a host of 600 px with a grid of 580 leaves 20, so
// columns needing 640 give 660, and a designed width of 620 loses to it. A grid not yet laid out
// gives the designed width.
int Vc2PosTableGrid::HostWidthForColumns(const TWinControl* host, int designed) const {
  const TStringGrid* g = StringGrid_pos_dati;
  if (g->Width() <= 0) return designed;
  return std::max(designed, host->Width() - g->Width() + g->WidthForColumns());
}

void Vc2PosTableGrid::PlaceHost(TWinControl* host, int col, int row) {
  Vc2PlaceInCell(StringGrid_pos_dati, host, col, row);
}

void Vc2PosTableGrid::SetHint(TWinControl* host, TMemo* memo, const void* field, const UnicodeString& rangeHint) {
  const PosGridContext c = Context ? Context() : PosGridContext{};
  if (!c.AddressHint) return;
  Vc2InCellHint(host, memo, field, frame_->ViewIndex, rangeHint);
}

void Vc2PosTableGrid::PlaceCellEditor(int col, int row) {
  TStringGrid* g = StringGrid_pos_dati;
  // A request for a cell that is no longer selected is dropped. The editor is tested as well
  // because SetColumns can turn GridReady on before CreateEditors has run.
  if (!GridReady || col != g->Col() || row != g->Row() || !PositionEditor) return;
  uint8_t* rec = RecordOf(row);
  // The title row and the index column have nothing to edit.
  if (!rec || col < 1) {
    HideInCell();
    return;
  }
  const PosGridContext c = Context ? Context() : PosGridContext{};
  const PosGridColumn kind = PosGridColumnAt(c.Variant, col);
  TWinControl* shown = nullptr;
  TMemo* memo = nullptr;
  switch (kind) {
    // Both column kinds edit the same signed field of the record; they differ in the variant that
    // shows them, not in storage.
    case PosGridColumn::Position:
    case PosGridColumn::TableSpeed:
      PositionEditor->Bind(reinterpret_cast<int32_t*>(rec + kPosRecPosition), 0, 2147483647.0, -2147483648.0);
      PositionEditor->ShowValue();
      shown = FlowPanel_rifpw_grid;
      memo = PositionEditor->Memo;
      break;
    case PosGridColumn::Speed:
    case PosGridColumn::Accel:
    case PosGridColumn::Decel: {
      const uint32_t off = kind == PosGridColumn::Speed   ? kPosRecSpeed
                           : kind == PosGridColumn::Accel ? kPosRecAccel
                                                          : kPosRecDecel;
      // One editor serves three fields: it is bound to the chosen offset in this record and then
      // reloaded, so it does not keep showing the number of the previous cell.
      ValueEditor->Bind(reinterpret_cast<uint32_t*>(rec + off), 0, 2147483647.0, 1.0);
      ValueEditor->ShowValue();
      shown = FlowPanel_dat_grid_u32;
      memo = ValueEditor->Memo;
      break;
    }
    case PosGridColumn::Dwell:
      DwellEditor->Bind(reinterpret_cast<uint16_t*>(rec + kPosRecDwell), 0, 60000.0, 0.0);
      DwellEditor->ShowValue();
      shown = FlowPanel_dat_grid_u16;
      memo = DwellEditor->Memo;
      break;
    case PosGridColumn::AbsRel:
    case PosGridColumn::SpeedSource:
    case PosGridColumn::EndAction:
    case PosGridColumn::Output: {
      shown = Panel_CombBox_grid;
      // Remembers which setting the shared combo stands for, as ComboBox_gridChange has nothing
      // else to tell it.
      comboColumn_ = kind;
      // Clearing and refilling the list may raise change events; the flag makes the handler ignore
      // them, so that filling does not write to the record.
      filling_ = true;
      ComboBox_grid->Items->Clear();
      // The number of items depends on the drive model as well as the column, so the list is
      // rebuilt at each placement.
      const unsigned n = PosGridComboItemCount(kind, c.Model);
      for (unsigned i = 0; i < n; ++i) ComboBox_grid->Items->Add(PosGridComboItem(kind, i, UiLang()));
      const unsigned v = PosSettingGet(byteorder::Le16(rec + kPosRecSetting), PosGridSettingField(kind));
      // A value the combo has no item for (end action 3, an output beyond
      // the model's) leaves it without a selection.
      ComboBox_grid->ItemIndex = v < n ? static_cast<int>(v) : -1;
      filling_ = false;
      break;
    }
    case PosGridColumn::Index: break;
  }
  if (!shown) {
    HideInCell();
    return;
  }
  // Hides the other hosts, so that a single control is visible however the selection jumped
  // between column types.
  for (TWinControl* h :
       {static_cast<TWinControl*>(FlowPanel_rifpw_grid), static_cast<TWinControl*>(FlowPanel_dat_grid_u32),
        static_cast<TWinControl*>(FlowPanel_dat_grid_u16), static_cast<TWinControl*>(Panel_CombBox_grid)})
    if (h != shown) h->Visible = false;
  PlaceHost(shown, col, row);
  if (memo) {
    if (memo == PositionEditor->Memo)
      Vc2FitInCell(*PositionEditor, shown);
    else if (memo == ValueEditor->Memo)
      Vc2FitInCell(*ValueEditor, shown);
    else
      Vc2FitInCell(*DwellEditor, shown);
    // Taken after Bind, so the address in the hint is that of the selected cell's field and not of
    // record 0.
    SetHint(shown, memo,
            memo == PositionEditor->Memo ? static_cast<const void*>(PositionEditor->Field)
            : memo == ValueEditor->Memo  ? static_cast<const void*>(ValueEditor->Field)
                                         : static_cast<const void*>(DwellEditor->Field),
            memo->Hint());
  } else {
    // All combo columns hint at the same address, because their settings are packed into one word.
    SetHint(shown, nullptr, rec + kPosRecSetting, UnicodeString());
  }
  shown->Visible = true;
  TWinControl* focus = memo ? static_cast<TWinControl*>(memo) : ComboBox_grid;
  // The VCL raises an exception when a hidden or disabled control is given the focus, hence the
  // two tests.
  if (focus->Enabled() && focus->CanFocus()) focus->SetFocus();
}

void Vc2PosTableGrid::VisibleRows(int& first, int& last) const { Vc2GridVisibleRows(StringGrid_pos_dati, first, last); }

// Follows the selection by comparing it with the last one seen, pulls it back into the visible
// rows and repaints when the drive state has moved on. The timer calls it, and SetColumns does so
// directly.
void Vc2PosTableGrid::Check() {
  if (!GridReady) return;
  TStringGrid* g = StringGrid_pos_dati;
  if (g->Row() != LastRow || g->Col() != LastCol) {
    LastRow = g->Row();
    LastCol = g->Col();
    PlaceCellEditor(LastCol, LastRow);
  }
  VisibleRows(FirstVisibleRow, LastVisibleRow);
  // Scrolling drags the selection along, so the editor never lies outside
  // the grid.
  if (FirstVisibleRow > 0 && g->Row() < FirstVisibleRow) {
    g->Row = FirstVisibleRow;
    // Storing the new row at once keeps the next check from taking this correction for another
    // move.
    LastRow = g->Row();
    PlaceCellEditor(g->Col(), g->Row());
  }
  if (LastVisibleRow > 0 && g->Row() > LastVisibleRow) {
    g->Row = LastVisibleRow;
    LastRow = g->Row();
    PlaceCellEditor(g->Col(), g->Row());
  }
  const PosGridContext c = Context ? Context() : PosGridContext{};
  bool redraw = false;
  // Just a changed cycle length or active row costs a repaint, so the timer does not redraw an
  // idle grid.
  if (c.State.CycleLength != ShownIndex) {
    ShownIndex = c.State.CycleLength;
    redraw = true;
  }
  if (static_cast<uint8_t>(c.State.ActiveRow) != ShownPositionNumber) {
    ShownPositionNumber = static_cast<uint8_t>(c.State.ActiveRow);
    redraw = true;
  }
  if (redraw) Redraw();
}

// May run before CreateEditors, hence the tests. The combo is judged by record 0's setting word,
// whichever row it stands in.
void Vc2PosTableGrid::ApplyEditRights(uint16_t rights) {
  if (PositionEditor) PositionEditor->ApplyEditRights(rights);
  if (ValueEditor) ValueEditor->ApplyEditRights(rights);
  if (DwellEditor) DwellEditor->ApplyEditRights(rights);
  if (uint8_t* img = frame_->Image())
    ApplyEditRightsPair(img + PosTableFieldOffset(0, kPosRecSetting), ComboBox_grid, Panel_CombBox_grid, rights);
  Redraw();
}

// Reloads just the editors on show; a hidden one is reloaded by PlaceCellEditor when its turn
// comes.
void Vc2PosTableGrid::ShowValues() {
  if (!GridReady) return;
  if (FlowPanel_rifpw_grid->Visible() && PositionEditor) PositionEditor->ShowValue();
  if (FlowPanel_dat_grid_u32->Visible() && ValueEditor) ValueEditor->ShowValue();
  if (FlowPanel_dat_grid_u16->Visible() && DwellEditor) DwellEditor->ShowValue();
}

// The grid raises this event before it takes the new cell, so Row and Col still name the old one
// and the editor cannot be placed from here.
void Vc2PosTableGrid::StringGrid_pos_datiSelectCell(TObject*, int, int, bool& canSelect) {
  canSelect = true;
  // An unfinished entry is dropped; the editor moves on the next check.
  ShowValues();
  Vc2GridMoved(Timer_chk);
}

void Vc2PosTableGrid::Timer_chkTimer(TObject*) { Check(); }

void Vc2PosTableGrid::DrawIndexCell(TCanvas* cv, const PosGridContext& c, int row, const TRect& rect) {
  const PosGridRowLook look = PosGridRow(c.State, Groups(), row);
  // A row counts as active only on the live view and while the drive answers; a stored state does
  // not light it up.
  const bool active = look.Active && frame_->ViewIndex == 0 && c.State.Online;
  Vc2DrawIndexFace(cv, rect, active);
  const int label = PosGridRowLabel(c.Variant, row);
  const PosGridMarking m = c.State.Marking;
  if (m == PosGridMarking::Cycle || m == PosGridMarking::Plain) {
    const TRect disc = Vc2DrawIndexDisc(cv, rect);
    TColor colour;
    // With a cycle length of 5, row 6 and beyond are numbered grey, while rows 1 to 5 are navy or,
    // for the active one, red.
    if (m == PosGridMarking::Cycle && row > c.State.CycleLength)
      colour = kGrey;
    else if (m == PosGridMarking::Plain)
      // The speed table numbers the entry in use red on the live view
      // even while the drive does not answer.
      colour = look.Active && frame_->ViewIndex == 0 ? clRed : kNavy;
    else
      colour = active ? clRed : kNavy;
    Vc2DrawIndexNumber(cv, TRect(disc.Left + 5, disc.Top + 5, disc.Right - 5, disc.Bottom - 5), colour,
                       std::to_wstring(label));
    return;
  }
  cv->Font->Style = TFontStyles() << fsBold;
  const int h = cv->TextHeight(L"0");
  const int w = cv->TextWidth(L"00") + 10;
  // Centres one line of text: in a cell 24 px high, text of 16 px starts 4 px down.
  const int top = rect.Top + (rect.Bottom - rect.Top - h) / 2;
  // The place is worked out even for a row without a badge, so the circles of all rows stand in
  // one line.
  const TRect badge(rect.Left + 5, top, rect.Left + 5 + w, top + h);
  if (look.Badge) {
    cv->Font->Color = look.GreyBadge ? kGrey : clRed;
    DrawButtonFace(cv, badge, clBtnFace, 2, false, true, TEXT_ALIGN_CENTER, std::to_wstring(look.BadgeNumber));
  }
  // For text 16 px high and a badge 24 px wide, the badge runs from 5 to 29 and the circle from 34
  // to 54, measured from the cell's left edge.
  const TRect circle(badge.Right + 5, badge.Top - 3, badge.Right + 5 + h + 4, badge.Bottom + 2);
  cv->Ellipse(circle);
  cv->Font->Style = TFontStyles();
  // The canvas is shared by all cells, so the smaller font size is undone at the end, as is the
  // brush style, or it would carry over into the next cell drawn.
  const int size = cv->Font->Size;
  cv->Font->Size = size - 1;
  cv->Font->Color = look.GreyBadge ? kGrey : active ? clRed : kNavy;
  // A clear brush lets the number stand on the circle without painting a box over it.
  cv->Brush->Style = bsClear;
  DrawTextInRect(cv, TRect(circle.Left + 4, circle.Top + 4, circle.Right - 4, circle.Bottom - 4), TEXT_ALIGN_CENTER,
                 std::to_wstring(label));
  cv->Brush->Style = bsSolid;
  cv->Font->Size = size;
}

void Vc2PosTableGrid::StringGrid_pos_datiDrawCell(TObject*, int col, int row, const TRect& rect, TGridDrawState) {
  DrawCellOn(StringGrid_pos_dati->Canvas, col, row, rect);
}

// Takes the canvas as a parameter, so the same drawing can go to another canvas than the grid's
// own.
void Vc2PosTableGrid::DrawCellOn(TCanvas* cv, int col, int row, const TRect& rect) {
  if (!GridReady || !cv) return;
  const PosGridContext c = Context ? Context() : PosGridContext{};
  // Without the drive's answers nothing is edited.
  if (!c.State.Online) HideInCell();
  cv->Font->Name = L"Arial";
  cv->Font->Size = 10;
  if (row == 0) {
    Vc2DrawGridTitle(cv, rect, PosGridTitle(c.Variant, col, UiLang()));
    return;
  }
  // Title cells have returned above and are not counted.
  ++CellsDrawn;
  if (col == 0) {
    DrawIndexCell(cv, c, row, rect);
    cv->Font->Color = clBlack;
    return;
  }
  // The row's look, from drive state and groups, sets background and text colour for the whole
  // row, whatever the column.
  const PosGridRowLook look = PosGridRow(c.State, Groups(), row);
  cv->Brush->Color = look.Yellow ? kYellowBg : clWindow;
  cv->Brush->Style = bsSolid;
  cv->FillRect(rect);
  cv->Font->Style = TFontStyles();
  cv->Font->Color = look.GreyText ? kGrey : clBlack;
  PosTableRecord rec;
  const uint8_t* img = frame_->Image();
  // The cell is drawn from a decoded copy of the record, so drawing does not alter the image.
  PosTableRead(img ? img + kPosTableOffset : nullptr, static_cast<unsigned>(row - 1), rec);
  const PosGridColumn kind = PosGridColumnAt(c.Variant, col);
  const UnicodeString text = PosGridCellText(kind, rec, UiLang());
  cv->Brush->Style = bsClear;
  // Combo columns hold words and are set to the left, numbers to the right.
  if (PosGridIsCombo(kind))
    DrawTextInRect(cv, TRect(rect.Left + 2, rect.Top, rect.Right - 4, rect.Bottom), TEXT_ALIGN_LEFT, text);
  else
    DrawTextInRect(cv, TRect(rect.Left, rect.Top, rect.Right - 4, rect.Bottom), TEXT_ALIGN_RIGHT, text);
  cv->Brush->Style = bsSolid;
  cv->Font->Color = clBlack;
}

void Vc2PosTableGrid::ComboBox_gridChange(TObject*) {
  // Ignores changes made by the code itself while it fills or resets the combo, and those that
  // come before the frame is ready.
  if (filling_ || !frame_->Ready()) return;
  const int r = StringGrid_pos_dati->Row();
  uint8_t* rec = RecordOf(r);
  const int item = ComboBox_grid->ItemIndex;
  if (!rec || item < 0 || !PosGridIsCombo(comboColumn_)) return;
  const uint16_t w = byteorder::Le16(rec + kPosRecSetting);
  const PosSettingField field = PosGridSettingField(comboColumn_);
  const uint8_t view = frame_->ViewIndex;
  // Settings other than the end action leave the groups as they are, so they need no rebuilding
  // and have no refused value.
  if (comboColumn_ != PosGridColumn::EndAction) {
    // The setting is merged into the word read above, so the other settings packed there keep
    // their values; the whole word is then sent, on the live view only.
    byteorder::PutLe16(rec + kPosRecSetting, PosSettingWith(w, field, static_cast<unsigned>(item)));
    Redraw();
    if (view == 0) frame_->Send(rec + kPosRecSetting);
    if (OnSettingChanged) OnSettingChanged();
    return;
  }
  unsigned chosen = static_cast<unsigned>(item);
  const unsigned before = PosSettingGet(w, field);
  if (chosen == kPosEndBlend && r == static_cast<int>(kPosTableRecords)) {
    // The last record has no next one to blend into: the record keeps its
    // end action and nothing is sent.
    filling_ = true;
    // The combo goes back to the stored action; a value of 3 has no item and clears the selection.
    // The flag around it keeps the reset from entering this handler again.
    ComboBox_grid->ItemIndex = before < 3 ? static_cast<int>(before) : -1;
    filling_ = false;
    memo::ShowMessageBox(Tx(kPosBlendRefused));
    // From here on the refused choice behaves like no change: the word is written back as it was
    // and the comparison below stops the sending.
    chosen = before;
  }
  byteorder::PutLe16(rec + kPosRecSetting, PosSettingWith(w, field, chosen));
  // The new word must be stored first, because the groups are read from the image, and the repaint
  // must follow, because the row looks are read from the groups.
  BuildGroups();
  Redraw();
  // An end action is sent only if it differs from the stored one, whereas the other settings are
  // sent on each choice.
  if (view == 0 && chosen != before) frame_->Send(rec + kPosRecSetting);
  // Called on both views, and after a refused choice too.
  if (OnSettingChanged) OnSettingChanged();
}
