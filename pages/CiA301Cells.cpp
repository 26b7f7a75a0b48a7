/*
 * Works out what the cells of the CANopen (CiA 301) lists show: emergency entries, store records
 * and PDO mappings. The cell functions take raw drive data with a column and row and return a
 * CiA301Cell, which DrawCiA301Cell paints and CiA301CellWidth measures. In each list row 0 is the
 * heading and column 0 the row number. What differs between lines comes in through CiA301Line,
 * whose name functions and text may be null.
 */
#include "pages/CiA301Cells.h"

#include <algorithm>
#include <string>

#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/forms/Graph_draw.h"
#include "pages/ListGrid.h"
#include "pages/PagePattern.h"

namespace {

const LangText4 kNumber = {{L"N°", L"N°", L"N°", L"序号"}};
const LangText4 kEmcyHead[2] = {{{L"Codice", L"Code", L"Code", L"代码"}}, {{L"Allarme", L"Alarm", L"Alarme", L"报警"}}};
const LangText4 kStoreHead[3] = {{{L"Dato", L"Data", L"Donnée", L"数据"}},
                                 {{L"Tipo", L"Type", L"Type", L"类型"}},
                                 {{L"Stato", L"State", L"État", L"状态"}}};
const LangText4 kPdoHead[2] = {{{L"Dati Mappati", L"Mapped Data", L"Données mappées", L"映射数据"}},
                               {{L"Nome Parametro", L"Parameter Name", L"Nom du paramètre", L"参数名称"}}};
constexpr const wchar_t* kNoBar = L"- - - - - - -";
// A cell's text from its side.
constexpr int kCellInset = 3;
// The store progress bar of every line.
constexpr TColor kBarColour = clBlack;
constexpr int kBarFontSize = 9;
const LangText4 kStopped = {{L"Stopped", L"Stopped", L"Stopped", L"停止"}};
const LangText4 kOperational = {{L"Operational", L"Operational", L"Operational", L"运行"}};
const LangText4 kPreOperational = {{L"Pre-Operational", L"Pre-Operational", L"Pre-Operational", L"预运行"}};
const LangText4 kGuardOff = {{L"Node Guard off", L"Node Guard off", L"Node Guard off", L"节点守护关闭"}};
const LangText4 kGuardOn = {{L"Node Guard attivo", L"Node Guard active", L"Node Guard actif", L"节点守护激活"}};

// The row number stays readable while the data is missing; the other columns show the neutral
// text.
CiA301Cell Grey(int col, int row) {
  if (col == 0) return CiA301RowNumberCell(row, clGray);
  CiA301Cell c;
  c.Text = kPageNoValue;
  c.Colour = clGray;
  return c;
}

}  // namespace

// ---- texts ----------------------------------------------------------------------

UnicodeString CiA301Text(const uint8_t* text) {
  UnicodeString s;
  if (!text) return s;
  // A text that fills all kCiA301TextBytes needs no terminator. The bytes are unsigned, so each
  // becomes the character of the same number: 0xE9 gives U+00E9.
  for (unsigned i = 0; i < kCiA301TextBytes && text[i] != 0; ++i) s.push_back(static_cast<wchar_t>(text[i]));
  return s;
}

bool CiA301TextDiffers(const uint8_t* a, const uint8_t* b) {
  for (unsigned i = 0; i < kCiA301TextBytes; ++i) {
    if (a[i] != b[i]) return true;
    // Both texts end here, since the bytes are equal and zero; leftovers behind the terminator do
    // not count as a difference.
    if (a[i] == 0) return false;
  }
  return false;
}

const LangText4 kCiA301SaveAll = {{L"Salva Tutto", L"Save all", L"Tout enregistrer", L"全部保存"}};

UnicodeString CiA301NmtStateText(uint8_t state) {
  // These are the NMT state numbers of CiA 301. State 5 gives "[5] Operational"; a number not
  // listed here gives the neutral text.
  const LangText4* name = state == 4     ? &kStopped
                          : state == 5   ? &kOperational
                          : state == 127 ? &kPreOperational
                                         : nullptr;
  if (!name) return kPageNoValue;
  return L"[" + std::to_wstring(state) + L"] " + Tx(*name);
}

const wchar_t* CiA301NodeGuardText(uint8_t state) { return Tx(state == 0 ? kGuardOff : kGuardOn); }

UnicodeString CiA301PdoEntryName(uint32_t entry) {
  if (entry == 0) return UnicodeString();
  const DictContext& ctx = DictActive();
  if (!ctx.table || !ctx.index) return kPageNoValue;
  // A mapping entry holds the object index in its upper half, then the subindex, then the length
  // in bits: 0x60410010 is index 0x6041, subindex 0, 16 bits.
  const uint16_t index = static_cast<uint16_t>(entry >> 16);
  const uint8_t sub = static_cast<uint8_t>(entry >> 8);
  const auto& keys = ctx.index->keys[kColCanOpen];
  // Needs the keys sorted by value. Several rows can share one index, so the loop below walks
  // through all of them until the subindex fits too.
  auto it = std::lower_bound(keys.begin(), keys.end(), static_cast<uint32_t>(index),
                             [](const VarKeyEntry& x, uint32_t k) { return x.key < k; });
  for (; it != keys.end() && it->key == index; ++it) {
    const VarDescriptor* d = DevRow(ctx.table, it->row);
    // Only an address the drive knows names its object.
    if (!d || d->sub[kColCanOpen] != sub || !VarKeyIsBusAddress(*d, kColCanOpen)) continue;
    if (!d->names || !d->names[UiLang()]) return kPageNoValue;
    return d->names[UiLang()];
  }
  return kPageNoValue;
}

CiA301StoreRecord CiA301StoreRecordOf(const uint8_t* b) {
  CiA301StoreRecord r;
  if (!b) return r;
  // Eight bytes, low byte first: the value in 0..3, the progress in 4..5, the maximum in 6..7.
  // Bytes 0A 00 64 00 from offset 4 mean progress 10 of 100.
  r.Value = byteorder::Le32(b);
  r.Progress = byteorder::Le16(b + 4);
  r.Maximum = byteorder::Le16(b + 6);
  return r;
}

// ---- grid cells -------------------------------------------------------------------

CiA301Cell CiA301HeaderCell(int col, const LangText4* rest, int restCount) {
  CiA301Cell c;
  c.Colour = clBlue;
  c.Bold = true;
  c.Align = taCenter;
  if (col == 0) c.Text = Tx(kNumber);
  // A column beyond restCount keeps an empty heading, and rest is not read past its end.
  if (col >= 1 && col <= restCount) c.Text = Tx(rest[col - 1]);
  return c;
}

CiA301Cell CiA301RowNumberCell(int row, TColor colour) {
  CiA301Cell c;
  c.Text = std::to_wstring(row);
  c.Colour = colour;
  c.Fill = clBtnFace;
  c.Bold = true;
  c.Align = taCenter;
  return c;
}

UnicodeString CiA301EntryText(uint32_t v) { return v == 0 ? UnicodeString(L"0h") : PageHexDword(v); }

void DrawCiA301Cell(TCanvas* cv, const TRect& rect, const CiA301Cell& c) {
  if (!cv) return;
  if (!c.Bar) {
    DrawListCell(cv, rect, c.Text, c.Fill, c.Colour, c.Bold, c.Align, kCellInset);
    return;
  }
  // The cell is filled first because the bar is one pixel smaller on each side and leaves a rim of
  // the fill colour.
  cv->Brush->Color = c.Fill;
  cv->Brush->Style = bsSolid;
  cv->FillRect(rect);
  DrawProgressBar(cv, TRect(rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1), kBarColour,
                  c.BarMaximum, c.BarValue, kBarFontSize);
}

// Uses the same inset as the drawing, so the measured width fits the painted text. A bar is not
// part of the measure.
int CiA301CellWidth(const CiA301Cell& c) { return ListCellWidth(c.Text, c.Bold, kCellInset); }

CiA301Cell CiA301EmergencyCell(const CiA301Line& line, int col, int row, const uint32_t* entries, bool live) {
  if (row == 0) return CiA301HeaderCell(col, kEmcyHead, 2);
  // The caller's array needs eight entries; rows past the eighth are greyed before the array is
  // read.
  if (!live || !entries || row > 8) return Grey(col, row);
  if (col == 0) return CiA301RowNumberCell(row, clNavy);
  const uint32_t entry = entries[row - 1];
  CiA301Cell c;
  if (col == 1) {
    c.Text = CiA301EntryText(entry);
    c.Colour = clNavy;
    return c;
  }
  // The whole entry is looked up: additional information in its upper
  // half names no alarm.
  const UnicodeString name = entry == 0 || !line.emcyAlarmName ? UnicodeString() : line.emcyAlarmName(entry);
  if (!name.empty()) {
    c.Text = name;
    c.Colour = clRed;
  } else {
    c.Text = line.noAlarmText ? line.noAlarmText : kPageNoValue;
  }
  return c;
}

CiA301Cell CiA301StoreCell(int col, int row, const CiA301StoreRecord& r, const UnicodeString& rowText, bool live,
                           bool running) {
  if (row == 0) return CiA301HeaderCell(col, kStoreHead, 3);
  if (!live) return Grey(col, row);
  CiA301Cell c;
  switch (col) {
    case 0: return CiA301RowNumberCell(row, clNavy);
    case 1: c.Text = PageHexDword(r.Value); break;
    case 2:
      c.Text = rowText;
      c.Align = taCenter;
      break;
    default:
      if (!running) {
        c.Text = kNoBar;
        c.Align = taCenter;
        break;
      }
      c.Bar = true;
      // An empty bar before the drive names its maximum; a progress past
      // the maximum fills the bar.
      c.BarMaximum = r.Maximum == 0 && r.Progress == 0 ? 100u : r.Maximum;
      c.BarValue = std::min<uint32_t>(r.Progress, c.BarMaximum);
      // Reached when a progress arrives without a maximum: progress 5 of 0 becomes 1 of 1, a full
      // bar, and no zero maximum goes to the drawing.
      if (c.BarMaximum == 0) c.BarMaximum = c.BarValue = 1;
      break;
  }
  return c;
}

CiA301Cell CiA301PdoMapCell(const CiA301Line& line, int col, int row, const uint32_t* entries, uint8_t count) {
  // Without a name function the list has one data column, so the second heading stays empty, as do
  // the cells below it.
  if (row == 0) return CiA301HeaderCell(col, kPdoHead, line.pdoEntryName ? 2 : 1);
  if (col == 0) return CiA301RowNumberCell(row, clNavy);
  CiA301Cell c;
  if (!entries || row > 8) {
    c.Text = kPageNoValue;
    c.Colour = clGray;
    return c;
  }
  const uint32_t entry = entries[row - 1];
  // Entries past the mapped count are still shown, but in grey: with a count of 3, rows 1 to 3 are
  // black and rows 4 to 8 grey.
  c.Colour = row - 1 < count ? clBlack : clGray;
  if (col == 1)
    c.Text = CiA301EntryText(entry);
  else if (line.pdoEntryName)
    c.Text = line.pdoEntryName(entry);
  return c;
}

TStringGrid* NewCiA301Grid(TComponent* owner, TWinControl* parent, int rows, std::initializer_list<int> widths) {
  return NewListGrid(owner, parent, rows, widths, 18);
}
