/*
 * Shows a map record read-only as two grids side by side, and supplies the grid builder and the
 * column fitting that the map editor uses as well. The frame's constructor creates the controls;
 * ShowCounts and ShowLists then fill them from the bytes of Record(), looking ids up in
 * Dictionary(). DrawCell only paints the texts already in the cells, so a changed record stays
 * unseen until those two methods run again.
 */
#include "pages/fieldbus/maps/TelegramMapPage.h"

#include <algorithm>
#include <string>

#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/DevUserDict.h"
#include "pages/PageBlocks.h"

namespace {

const LangText4 kTxtName = {{L"Nome parametro", L"Parameter name", L"Nom paramètre", L"参数名称"}};
const LangText4 kTxtSize = {{L"Len", L"size", L"taille", L"长度"}};
const wchar_t* const kNone = L"---";

}  // namespace

// Uses the field's address in the live data to find its dictionary row. If that row has a Profinet
// bus address, it goes in front of the name with the slot range: a key of 1200 with 24 slots gives
// "[1200,0..23]", followed directly by the name. Without a row or such a key, only the name is
// returned.
UnicodeString MapListTitle(const PageLine& line, const MapDictionary& dict, const DictLiveField& f,
                           const LangText4& name) {
  const VariableTable& table = dict.table();
  const int row = DevFindByAddress(line.liveBytes() + f.offset, &table, dict.index().address[kColProfinet]);
  const VarDescriptor* d = DevRow(&table, row);
  UnicodeString s;
  if (d && VarKeyIsBusAddress(*d, kColProfinet))
    s = L"[" + std::to_wstring(d->key[kColProfinet]) + L",0.." + std::to_wstring(kMapSlots - 1) + L"]";
  return s + Tx(name);
}

// `width` counts only for alLeft; other alignments take their size from the parent. Default
// drawing is off, so the caller must set OnDrawCell or the cells stay blank.
TStringGrid* NewMapGrid(TComponent* owner, TWinControl* parent, TAlign align, int width, int nameWidth) {
  auto* g = new TStringGrid(owner);
  g->Parent = parent;
  g->Align = align;
  if (align == alLeft) g->Width = width;
  g->ColCount = 4;
  g->RowCount = 2;
  g->FixedCols = 1;
  g->FixedRows = 1;
  g->DefaultRowHeight = 18;
  g->ColWidths[0] = 29;
  g->ColWidths[1] = 45;
  g->ColWidths[2] = nameWidth;
  g->ColWidths[3] = 37;
  g->Options = TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect};
  g->DefaultDrawing = false;
  return g;
}

// Widens or narrows the id column to its longest text and takes the difference from the name
// column, so the total width stays the same. With widths 45 and 230 and a text of 80 pixels, the
// columns become 88 and 187. If the name would fall below 60 pixels, both stay unchanged. Font and
// bold header must match those of the draw methods, or the measured widths are wrong.
void FitMapIdColumn(TStringGrid* g) {
  constexpr int kNarrowest = 45;
  TCanvas* cv = g->Canvas;
  cv->Font->Name = L"Arial";
  cv->Font->Height = -13;
  int widest = 0;
  for (int r = 0; r < g->RowCount(); ++r) {
    // The header is drawn bold.
    cv->Font->Style = r == 0 ? (TFontStyles() << fsBold) : TFontStyles();
    widest = std::max(widest, cv->TextWidth(g->Cells[1][r]) + 8);
  }
  cv->Font->Style = TFontStyles();
  const int id = std::max(kNarrowest, widest);
  const int name = g->ColWidths[2] - (id - g->ColWidths[1]);
  if (id == g->ColWidths[1] || name < 60) return;
  g->ColWidths[1] = id;
  g->ColWidths[2] = name;
}

// The arrays of pointers to members let one loop build both lists. The set-point group has a fixed
// width and the other takes the rest, so their name columns differ: 215 and 193 pixels.
TTelegramMapFrame::TTelegramMapFrame(TComponent* owner, uint8_t view, int height, const PageLine& line)
    : TPageFrame(owner, view, 720, height, line) {
  GroupBox_Map = NewTitleGroup(Panel_frm, 16);
  Panel_tools = NewBlankPanel(this, GroupBox_Map, alTop, 0, 36);
  GroupBox_MapSet = new TGroupBox(this);
  GroupBox_MapSet->Parent = GroupBox_Map;
  GroupBox_MapSet->Align = alLeft;
  GroupBox_MapSet->Width = 355;
  GroupBox_MapMis = new TGroupBox(this);
  GroupBox_MapMis->Parent = GroupBox_Map;
  GroupBox_MapMis->Align = alClient;
  TGroupBox* groups[2] = {GroupBox_MapSet, GroupBox_MapMis};
  TPanel** strs[2] = {&Panel_NumSet_str, &Panel_NumMis_str};
  TPanel** dats[2] = {&Panel_NumSet_dat, &Panel_NumMis_dat};
  TStringGrid** grids[2] = {&StringGrid_MapParSet, &StringGrid_MapParMis};
  for (int list = 0; list < 2; ++list) {
    TPanel* row = NewBlankPanel(this, groups[list], alBottom, 0, 30);
    *strs[list] = NewPlainPanel(this, row, 4, 3, 300, 24);
    *dats[list] = NewTextPanel(this, *strs[list], 220, 0, 70, true);
    *grids[list] = NewMapGrid(this, groups[list], alClient, 0, list == kMapSetList ? 215 : 193);
    (*grids[list])->RowCount = kMapSlots + 1;
    (*grids[list])->OnDrawCell = [this, list](TObject*, int col, int r, const TRect& rect, TGridDrawState) {
      DrawCell(list, col, r, rect);
    };
  }
}

// The two counts are little-endian words behind the id lists, at offsets 96 and 98. Without
// values, both boxes show dashes and the record is not read.
void TTelegramMapFrame::ShowCounts(bool values) {
  const uint8_t* r = Record();
  Panel_NumSet_dat->Caption = values ? UnicodeString(std::to_wstring(byteorder::Le16(r + 96))) : kNone;
  Panel_NumMis_dat->Caption = values ? UnicodeString(std::to_wstring(byteorder::Le16(r + 98))) : kNone;
}

// ShowLists asks for this text only for an id found in the dictionary; an empty or unknown one
// gets dashes instead.
UnicodeString TTelegramMapFrame::IdCell(uint16_t id) const { return std::to_wstring(id); }

// Rewrites every cell of both grids, headers included, so it also brings in a changed UI language.
void TTelegramMapFrame::ShowLists() {
  const uint8_t* record = Record();
  const MapDictionary& dict = Dictionary();
  for (int list = 0; list < 2; ++list) {
    TStringGrid* g = MapGrid(list);
    g->Cells[0][0] = L"N°";
    g->Cells[1][0] = IdHeader();
    g->Cells[2][0] = Tx(kTxtName);
    g->Cells[3][0] = Tx(kTxtSize);
    for (int slot = 0; slot < kMapSlots; ++slot) {
      const int r = slot + 1;
      g->Cells[0][r] = std::to_wstring(slot);
      // Each list takes 48 bytes with two per id: slot 3 of the second list lies at 48 + 6 = 54.
      // Id 0 marks an empty slot and is not looked up.
      const uint16_t id = byteorder::Le16(record + list * 48 + slot * 2);
      const int row =
          id == 0 ? -1 : DevLookupBusAddress(id, dict.column, &dict.table(), dict.index().keys[dict.column]);
      const VarDescriptor* d = row < 0 ? nullptr : DevRow(&dict.table(), row);
      // Empty slots and unknown ids look alike here, whereas the editor shows their number. When
      // ShowsEntries() is false, all slots get dashes whatever the record holds.
      if (!ShowsEntries() || !d) {
        g->Cells[1][r] = kNone;
        g->Cells[2][r] = kNone;
        g->Cells[3][r] = kNone;
        continue;
      }
      g->Cells[1][r] = IdCell(id);
      g->Cells[2][r] = NameCell(id, row, *d);
      g->Cells[3][r] = std::to_wstring(VarSize(d->attr));
    }
    FitMapIdColumn(g);
    g->Invalidate();
  }
}

// Paints nothing until the frame is ready. No selection colour is drawn, although the grid selects
// whole rows.
void TTelegramMapFrame::DrawCell(int list, int col, int row, const TRect& rect) {
  if (!Ready()) return;
  TStringGrid* g = MapGrid(list);
  TCanvas* cv = g->Canvas;
  const bool fixed = row == 0 || col == 0;
  cv->Brush->Style = bsSolid;
  cv->Brush->Color = fixed ? clBtnFace : clWhite;
  cv->FillRect(rect);
  cv->Font->Name = L"Arial";
  cv->Font->Height = -13;
  cv->Font->Style = row == 0 ? (TFontStyles() << fsBold) : TFontStyles();
  // The order decides the colour: the header is blue, the number column navy, and only the
  // remaining cells ask Greyed, which takes the slot and not the grid row.
  cv->Font->Color = row == 0 ? clBlue : col == 0 ? clNavy : Greyed(list, row - 1) ? clGray : clBlack;
  const UnicodeString text = g->Cells[col][row];
  const int h = cv->TextHeight(text);
  const int y = rect.Top + (rect.Bottom - rect.Top - h) / 2;
  int x = rect.Left + 2;
  // Fixed cells are centred, the name column keeps the left margin, and id and size end 3 pixels
  // before the right edge.
  if (fixed)
    x = rect.Left + (rect.Right - rect.Left - cv->TextWidth(text)) / 2;
  else if (col != 2)
    x = rect.Right - 3 - cv->TextWidth(text);
  cv->TextRect(rect, x, y, text);
}
