#include "vc2/fieldbus/canopen/Vc2CiA301Cells.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/forms/Graph_draw.h"
#include "vc2/main/Vc2stbarcmx.h"
#include "vc2/main/logic/EcatDecode.h"
#include "vc2/main/logic/Vc2BusModes.h"
#include "vc2/pages/Vc2PagePattern.h"

namespace {

const LangText4 kStopped = {{L"Stopped", L"Stopped", L"Stopped", L"停止"}};
const LangText4 kOperational = {{L"Operational", L"Operational", L"Operational", L"运行"}};
const LangText4 kPreOperational = {{L"Pre-Operational", L"Pre-Operational", L"Pre-Operational", L"预运行"}};
const LangText4 kGuardOff = {{L"Node Guard off", L"Node Guard off", L"Node Guard off", L"节点守护关闭"}};
const LangText4 kGuardOn = {{L"Node Guard attivo", L"Node Guard active", L"Node Guard actif", L"节点守护激活"}};

const LangText4 kNumber = {{L"N°", L"N°", L"N°", L"序号"}};
const LangText4 kEmcyHead[2] = {{{L"Codice", L"Code", L"Code", L"代码"}}, {{L"Allarme", L"Alarm", L"Alarme", L"报警"}}};
const LangText4 kStoreHead[3] = {{{L"Dato", L"Data", L"Donnée", L"数据"}},
                                 {{L"Tipo", L"Type", L"Type", L"类型"}},
                                 {{L"Stato", L"State", L"État", L"状态"}}};
const LangText4 kSaveAll = {{L"Salva Tutto", L"Save all", L"Tout enregistrer", L"全部保存"}};
const LangText4 kPdoHead[2] = {{{L"Dati Mappati", L"Mapped Data", L"Données mappées", L"映射数据"}},
                               {{L"Nome Parametro", L"Parameter Name", L"Nom du paramètre", L"参数名称"}}};
const LangText4 kSmCommHead = {
    {L"Tipo Sync Manager", L"Sync Manager type", L"Type de Sync Manager", L"同步管理器类型"}};
const LangText4 kRpdoAssignHead = {{L"RPDO assegnato", L"Assigned RPDO", L"RPDO assigné", L"已分配 RPDO"}};
const LangText4 kTpdoAssignHead = {{L"TPDO assegnato", L"Assigned TPDO", L"TPDO assigné", L"已分配 TPDO"}};
constexpr const wchar_t* kNoBar = L"- - - - - - -";

Vc2CiA301Cell Header(int col, const LangText4* rest, int restCount) {
  Vc2CiA301Cell c;
  c.Colour = clBlue;
  c.Bold = true;
  c.Align = taCenter;
  if (col == 0) c.Text = Tx(kNumber);
  if (col >= 1 && col <= restCount) c.Text = Tx(rest[col - 1]);
  return c;
}

Vc2CiA301Cell RowNumber(int row, TColor colour) {
  Vc2CiA301Cell c;
  c.Text = std::to_wstring(row);
  c.Colour = colour;
  c.Fill = clBtnFace;
  c.Bold = true;
  c.Align = taCenter;
  return c;
}

Vc2CiA301Cell Grey(int col, int row) {
  if (col == 0) return RowNumber(row, clGray);
  Vc2CiA301Cell c;
  c.Text = kVc2NoValue;
  c.Colour = clGray;
  return c;
}

// "0h" for 0, else eight hex digits and "h".
UnicodeString EntryText(uint32_t v) { return v == 0 ? UnicodeString(L"0h") : Vc2HexDword(v); }

}  // namespace

// ---- texts ----------------------------------------------------------------------

UnicodeString Vc2CiA301Text(const uint8_t* text) {
  UnicodeString s;
  if (!text) return s;
  for (unsigned i = 0; i < kCiA301TextBytes && text[i] != 0; ++i) s.push_back(static_cast<wchar_t>(text[i]));
  return s;
}

bool Vc2CiA301TextDiffers(const uint8_t* a, const uint8_t* b) {
  for (unsigned i = 0; i < kCiA301TextBytes; ++i) {
    if (a[i] != b[i]) return true;
    if (a[i] == 0) return false;
  }
  return false;
}

UnicodeString Vc2NmtStateText(uint8_t state) {
  const LangText4* name = state == 4     ? &kStopped
                          : state == 5   ? &kOperational
                          : state == 127 ? &kPreOperational
                                         : nullptr;
  if (!name) return kVc2NoValue;
  return L"[" + std::to_wstring(state) + L"] " + Tx(*name);
}

const wchar_t* Vc2NodeGuardText(uint8_t state) { return Tx(state == 0 ? kGuardOff : kGuardOn); }

UnicodeString Vc2PdoEntryName(uint32_t entry) {
  if (entry == 0) return UnicodeString();
  const DictContext& ctx = DictActive();
  if (!ctx.table || !ctx.index) return kVc2NoValue;
  const uint16_t index = static_cast<uint16_t>(entry >> 16);
  const uint8_t sub = static_cast<uint8_t>(entry >> 8);
  const auto& keys = ctx.index->keys[kColCanOpen];
  auto it = std::lower_bound(keys.begin(), keys.end(), static_cast<uint32_t>(index),
                             [](const VarKeyEntry& x, uint32_t k) { return x.key < k; });
  for (; it != keys.end() && it->key == index; ++it) {
    const VarDescriptor* d = DevRow(ctx.table, it->row);
    // Only an address the drive knows names its object.
    if (!d || d->sub[kColCanOpen] != sub || !VarKeyIsBusAddress(*d, kColCanOpen)) continue;
    if (!d->names || !d->names[UiLang()]) return kVc2NoValue;
    return d->names[UiLang()];
  }
  return kVc2NoValue;
}

// ---- grid cells -------------------------------------------------------------------

void Vc2DrawCiA301Cell(TCanvas* cv, const TRect& rect, const Vc2CiA301Cell& c) {
  if (!cv) return;
  cv->Brush->Color = c.Fill;
  cv->Brush->Style = bsSolid;
  cv->FillRect(rect);
  if (c.Bar) {
    DrawProgressBar(cv, TRect(rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1), clNavy, c.BarMaximum,
                    c.BarValue, 7);
    return;
  }
  cv->Font->Name = L"Arial";
  cv->Font->Height = -11;
  cv->Font->Style = c.Bold ? (TFontStyles() << fsBold) : TFontStyles();
  cv->Font->Color = c.Colour;
  if (c.Text.empty()) return;
  const int h = cv->TextHeight(c.Text);
  const int w = cv->TextWidth(c.Text);
  const int y = rect.Top + (rect.Bottom - rect.Top - h) / 2;
  int x = rect.Left + 3;
  if (c.Align == taCenter) x = rect.Left + (rect.Right - rect.Left - w) / 2;
  if (c.Align == taRightJustify) x = rect.Right - w - 3;
  cv->Brush->Style = bsClear;
  cv->TextRect(rect, x, y, c.Text);
}

Vc2CiA301Cell Vc2EmergencyCell(int col, int row, const uint32_t* entries, bool live) {
  if (row == 0) return Header(col, kEmcyHead, 2);
  if (!live || !entries || row > 8) return Grey(col, row);
  if (col == 0) return RowNumber(row, clNavy);
  const uint32_t entry = entries[row - 1];
  Vc2CiA301Cell c;
  if (col == 1) {
    c.Text = EntryText(entry);
    c.Colour = clNavy;
    return c;
  }
  // The whole entry is looked up: additional information in its upper
  // half names no alarm.
  const int alarm = entry == 0 ? -1 : EmcyCodeToAlarmIndex(entry);
  if (alarm >= 0) {
    c.Text = DriveAlarmName(static_cast<unsigned>(alarm));
    c.Colour = clRed;
  } else {
    c.Text = kVc2NoValue;
  }
  return c;
}

Vc2StoreRecord Vc2StoreRecordOf(const uint8_t* b) {
  Vc2StoreRecord r;
  if (!b) return r;
  r.Value = byteorder::Le32(b);
  r.Progress = byteorder::Le16(b + 4);
  r.Maximum = byteorder::Le16(b + 6);
  return r;
}

Vc2CiA301Cell Vc2StoreCell(int col, int row, const Vc2StoreRecord& r, bool live, bool running) {
  if (row == 0) return Header(col, kStoreHead, 3);
  if (!live) return Grey(col, row);
  Vc2CiA301Cell c;
  switch (col) {
    case 0: return RowNumber(row, clNavy);
    case 1: c.Text = Vc2HexDword(r.Value); break;
    case 2: c.Text = Tx(kSaveAll); break;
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
      if (c.BarMaximum == 0) c.BarMaximum = c.BarValue = 1;
      break;
  }
  return c;
}

Vc2CiA301Cell Vc2PdoMapCell(int col, int row, const uint32_t* entries, uint8_t count) {
  if (row == 0) return Header(col, kPdoHead, 2);
  if (col == 0) return RowNumber(row, clNavy);
  Vc2CiA301Cell c;
  if (!entries || row > 8) {
    c.Text = kVc2NoValue;
    c.Colour = clGray;
    return c;
  }
  const uint32_t entry = entries[row - 1];
  c.Colour = row - 1 < count ? clBlack : clGray;
  c.Text = col == 1 ? EntryText(entry) : Vc2PdoEntryName(entry);
  return c;
}

namespace {

// Header of a sync-manager grid: the title over column 1 only.
Vc2CiA301Cell SmHeader(int col, const LangText4& title) {
  Vc2CiA301Cell c;
  c.Colour = clBlue;
  c.Bold = true;
  c.Align = taCenter;
  if (col == 1) c.Text = Tx(title);
  return c;
}

}  // namespace

Vc2CiA301Cell Vc2SmCommTypeCell(int col, int row) {
  if (row == 0) return SmHeader(col, kSmCommHead);
  if (col == 0) return RowNumber(row, clNavy);
  Vc2CiA301Cell c;
  c.Text = SmCommTypeText(static_cast<unsigned>(row - 1), static_cast<uint8_t>(UiLang()));
  return c;
}

Vc2CiA301Cell Vc2SmAssignCell(int col, int row, const uint16_t* entries, bool transmit) {
  if (row == 0) return SmHeader(col, transmit ? kTpdoAssignHead : kRpdoAssignHead);
  if (col == 0) return RowNumber(row, clNavy);
  Vc2CiA301Cell c;
  c.Align = taRightJustify;
  if (!entries || row > 4) {
    c.Text = kVc2NoValue;
    return c;
  }
  const uint16_t entry = entries[row - 1];
  c.Text = entry == 0 ? UnicodeString(L"0h") : Vc2HexWord(entry);
  return c;
}

// ---- shared by the five pages -------------------------------------------------------

TStringGrid* Vc2NewCiA301Grid(TComponent* owner, TWinControl* parent, int rows, std::initializer_list<int> widths) {
  auto* g = new TStringGrid(owner);
  g->Parent = parent;
  g->Align = alClient;
  g->ColCount = static_cast<int>(widths.size());
  g->RowCount = rows;
  g->FixedCols = 1;
  g->FixedRows = 1;
  g->DefaultRowHeight = 18;
  int i = 0;
  for (int w : widths) g->ColWidths[i++] = w;
  g->Options = TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine};
  g->DefaultDrawing = false;
  g->Font->Name = L"Arial";
  g->Font->Height = -11;
  return g;
}

UnicodeString Vc2CiA301EntriesLabel(uint32_t object) {
  const DictContext& ctx = DictActive();
  if (!ctx.table || !ctx.index) return UnicodeString();
  // The objects of the CANopen/CoE dictionary sit in the CANopen column.
  const auto& keys = ctx.index->keys[DevBusColumn(ctx.table, 2)];
  const VarDescriptor* d = DevRow(ctx.table, DevLookupArrayEntry(object, 0, ctx.table, keys));
  if (!d) return UnicodeString();
  wchar_t head[24];
  std::swprintf(head, 24, L"[%04Xh,0] ", static_cast<unsigned>(object));
  UnicodeString s(head);
  if (d->names && d->names[UiLang()]) s += d->names[UiLang()];
  return s;
}
