#include "vc2/fieldbus/canopen/Vc2CiA301Cells.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/forms/Graph_draw.h"
#include "vc2/main/Vc2stbarcmx.h"
#include "pages/fieldbus/logic/EcatDecode.h"
#include "vc2/main/logic/Vc2BusModes.h"
#include "vc2/pages/Vc2PagePattern.h"

namespace {

const LangText4 kSmCommHead = {
    {L"Tipo Sync Manager", L"Sync Manager type", L"Type de Sync Manager", L"同步管理器类型"}};
const LangText4 kRpdoAssignHead = {{L"RPDO assegnato", L"Assigned RPDO", L"RPDO assigné", L"已分配 RPDO"}};
const LangText4 kTpdoAssignHead = {{L"TPDO assegnato", L"Assigned TPDO", L"TPDO assigné", L"已分配 TPDO"}};
Vc2CiA301Cell RowNumber(int row, TColor colour) { return CiA301RowNumberCell(row, colour); }

UnicodeString Vc2AlarmOfCode(uint32_t code) {
  const int alarm = EmcyCodeToAlarmIndex(code);
  return alarm >= 0 ? DriveAlarmName(static_cast<unsigned>(alarm)) : UnicodeString();
}

}  // namespace

// ---- grid cells -------------------------------------------------------------------

// A code that names no alarm shows the neutral text of a missing value.
constinit const CiA301Line kVc2CiA301Line{&Vc2AlarmOfCode, L"-----", &CiA301PdoEntryName};

Vc2CiA301Cell Vc2StoreCell(int col, int row, const Vc2StoreRecord& r, bool live, bool running) {
  Vc2CiA301Cell c = CiA301StoreCell(col, row, r, Tx(kCiA301SaveAll), live, running);
  if (row != 0 && col == 2) c.Align = taLeftJustify;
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
    c.Text = kPageNoValue;
    return c;
  }
  const uint16_t entry = entries[row - 1];
  c.Text = entry == 0 ? UnicodeString(L"0h") : PageHexWord(entry);
  return c;
}

// ---- shared by the five pages -------------------------------------------------------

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
