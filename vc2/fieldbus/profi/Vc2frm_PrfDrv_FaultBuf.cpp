/*
 * Shows the drive's fault buffer from two copies in the live block, one received and one shown.
 * BuildCycle requests the object, and PageRefresh copies a differing reply over the shown copy,
 * updates the counter and invalidates the grid. The grid keeps no cell texts: each data cell
 * decodes the shown copy again when it is painted. Replies therefore reach the screen only through
 * CopyToImage.
 */
#include "vc2/fieldbus/profi/Vc2frm_PrfDrv_FaultBuf.h"

#include <span>

#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Vc2LiveValues.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/Utxgraph.h"
#include "pages/PageWidgets.h"
#include "platform/ui/Grids.h"
#include "vc2/main/logic/PrfDrvRecords.h"
#include "vc2/pages/Vc2PagePattern.h"

namespace {

using namespace Vc2Fields;

const LangText4 kTxtFaultBuffer = {{L"Fault Buffer", L"Fault Buffer", L"Tampon de défauts", L"故障缓冲区"}};
const LangText4 kTxtFaultNumber = {{L"Numero fault", L"Fault number", L"Numéro de défaut", L"故障编号"}};
const LangText4 kTxtFaultCode = {{L"Codice fault", L"Fault code", L"Code de défaut", L"故障代码"}};

constexpr TColor kBand = RGB(253, 254, 203);
// The headers, with their parameter number, fit in every language.
constexpr int kColumnWidths[kPrfFaultColumns] = {31, 20, 146, 130, 79};

uint8_t* Shown() { return _VC2.Live.Bytes + kVc2LivePrfFaultBuffer; }
// The received copy directly follows the shown one, so the live block has to reserve twice
// kPrfFaultBufferBytes, 520 bytes, from this offset.
uint8_t* Received() { return _VC2.Live.Bytes + kVc2LivePrfFaultBuffer + kPrfFaultBufferBytes; }

Vc2ObjectRead g_object{Shown(), Received(), static_cast<uint16_t>(kPrfFaultBufferBytes)};
PageUnit g_unit{"Vc2frm_PrfDrv_FaultBuf", MakePageFrame<TVC2Frame_PrfDrv_FaultBuf>, {}, {.textsBeforeLoad = true}};

// "[947]": the PROFIdrive parameter number of a variable of the buffer.
UnicodeString ParamNumber(const void* field) {
  // The variable is found by its address, so field must point to where the dictionary knows it, in
  // the shown copy. Without a dictionary row the result is "[0]".
  int row = -1;
  const VariableTable* t = DevLookupVar(field, 0, row);
  const VarDescriptor* d = DevRow(t, row);
  return UnicodeString(L"[") + std::to_wstring(d ? d->key[kColProfinet] : 0) + L"]";
}

}  // namespace

TVC2Frame_PrfDrv_FaultBuf::TVC2Frame_PrfDrv_FaultBuf(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, 470, 460, kVc2PageLine) {
  GroupBox_AlarmAse = NewTitleGroup(Panel_frm, 16);
  Panel_fault_counter = NewRowPanel(GroupBox_AlarmAse, 28);
  Panel_fault_counter->Align = alTop;
  Panel_fault_counter_dat = NewValuePanel(this, Panel_fault_counter, 80);
  StringGrid_AlarmAse = new TStringGrid(this);
  StringGrid_AlarmAse->Parent = GroupBox_AlarmAse;
  StringGrid_AlarmAse->Align = alClient;
  StringGrid_AlarmAse->ColCount = kPrfFaultColumns;
  // The two fixed columns are the ones DrawFaultCell paints in its column < 2 branch, and the
  // fixed row is its header branch; these numbers have to change together.
  StringGrid_AlarmAse->FixedCols = 2;
  StringGrid_AlarmAse->FixedRows = 1;
  StringGrid_AlarmAse->DefaultRowHeight = 20;
  for (int c = 0; c < kPrfFaultColumns; ++c) StringGrid_AlarmAse->ColWidths[c] = kColumnWidths[c];
  StringGrid_AlarmAse->Options = TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect};
  // With default drawing off, the grid fills no cell itself, so DrawFaultCell must paint the
  // background of each cell before its text.
  StringGrid_AlarmAse->DefaultDrawing = false;
  StringGrid_AlarmAse->OnDrawCell = Bind(this, &TVC2Frame_PrfDrv_FaultBuf::StringGrid_AlarmAseDrawCell);
}

void TVC2Frame_PrfDrv_FaultBuf::ShowCounter() {
  // The counter is the first word of the buffer, low byte first: the bytes 05 01 show as 261.
  Panel_fault_counter_dat->Caption = std::to_wstring(byteorder::Le16(Shown()));
}

void TVC2Frame_PrfDrv_FaultBuf::LoadPage() {
  // One header row and 64 entries make 65 rows, in the offline view too.
  StringGrid_AlarmAse->RowCount = 1 + kPrfFaultEntries;
  if (ViewIndex != 0) {
    Panel_fault_counter_dat->Caption = kPageNoValue;
  } else {
    ShowCounter();
    // Only a reply that differs from what is shown counts as new.
    g_object.Seed();
  }
  StringGrid_AlarmAse->Invalidate();
}

void TVC2Frame_PrfDrv_FaultBuf::TextsPage() {
  GroupBox_AlarmAse->Caption = Tx(kTxtFaultBuffer);
  // The counter lies at the start of the buffer, so the buffer's address also finds the counter's
  // label.
  ShowParamLabel(Shown(), Panel_fault_counter, ViewIndex);
  StringGrid_AlarmAse->Invalidate();
}

void TVC2Frame_PrfDrv_FaultBuf::PageRefresh(const PageRefreshGate& gate) {
  if (ViewIndex != 0 || !gate.linkNormal || !g_object.DiffersFromImage()) return;
  // The copy has to come first, because the counter and the grid cells both read the shown copy.
  g_object.CopyToImage();
  ShowCounter();
  ++Repaints;
  StringGrid_AlarmAse->Invalidate();
}

void TVC2Frame_PrfDrv_FaultBuf::BuildCycle(PageRequestCycle& cycle) { cycle.Object(g_object); }

void TVC2Frame_PrfDrv_FaultBuf::DrawFaultCell(TCanvas* canvas, int column, int row, const TRect& rect) {
  // A paint request can come before the page is ready; the cell is then left alone.
  if (!Ready() || !canvas) return;
  canvas->Font->Name = L"Arial";
  canvas->Font->Size = 10;
  if (row == 0) {
    canvas->Font->Style = TFontStyles() << fsBold;
    canvas->Font->Color = clBlue;
    canvas->Brush->Color = clBtnFace;
    canvas->FillRect(rect);
    // Column 1 matches none of the cases below and keeps an empty header.
    UnicodeString text;
    if (column == 0) text = L"N°";
    if (column == 2) text = ParamNumber(Shown() + kPrfFaultNumbersAt) + Tx(kTxtFaultNumber);
    if (column == 3) text = ParamNumber(Shown() + kPrfFaultCodesAt) + Tx(kTxtFaultCode);
    if (column == 4) text = L"Sub-Index";
    DrawTextInRect(canvas, rect, TEXT_ALIGN_CENTER, text);
    return;
  }
  PrfFaultBuffer buffer;
  // The offline view and a buffer that does not decode take the same path: PrfFaultCellText gets a
  // null pointer instead of entries.
  const bool live =
      ViewIndex == 0 && DecodePrfFaultBuffer(std::span<const uint8_t>(Shown(), kPrfFaultBufferBytes), buffer);
  const UnicodeString text = PrfFaultCellText(live ? &buffer : nullptr, column, row);
  if (column < 2) {
    canvas->Brush->Color = clBtnFace;
    canvas->FillRect(rect);
    canvas->Font->Style = TFontStyles();
    canvas->Font->Color = clNavy;
    DrawTextInRect(canvas, rect, TEXT_ALIGN_CENTER, text);
    return;
  }
  // Row 0 is the header, so grid row 1 is entry 0, and the band is chosen by entry.
  canvas->Brush->Color = PrfFaultBand(row - 1) ? kBand : clWhite;
  canvas->FillRect(rect);
  // Only the text rectangle shrinks, by 4 pixels on the right; the fill above covers the full
  // cell, so the margin keeps the band colour.
  TRect inner = rect;
  inner.Right -= 4;
  canvas->Font->Name = L"Courier New";
  canvas->Font->Size = 11;
  canvas->Font->Style = TFontStyles();
  canvas->Font->Color = clBlack;
  DrawTextInRect(canvas, inner, TEXT_ALIGN_RIGHT, text);
}

void TVC2Frame_PrfDrv_FaultBuf::StringGrid_AlarmAseDrawCell(TObject*, int column, int row, const TRect& rect,
                                                            TGridDrawState) {
  DrawFaultCell(StringGrid_AlarmAse->Canvas, column, row, rect);
}

namespace Vc2frm_PrfDrv_FaultBuf {
PageObjectRead& Object() { return g_object; }
}  // namespace Vc2frm_PrfDrv_FaultBuf

PAGE_UNIT_CALLBACKS(Vc2frm_PrfDrv_FaultBuf, g_unit)
