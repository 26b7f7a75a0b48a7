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

const LangText4 kSaveAll = {{L"Salva Tutto", L"Save all", L"Tout enregistrer", L"全部保存"}};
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

// ---- texts ----------------------------------------------------------------------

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

// A code that names no alarm shows the neutral text of a missing value.
constinit const CiA301Line kVc2CiA301Line{&Vc2AlarmOfCode, L"-----", &Vc2PdoEntryName};

Vc2StoreRecord Vc2StoreRecordOf(const uint8_t* b) {
  Vc2StoreRecord r;
  if (!b) return r;
  r.Value = byteorder::Le32(b);
  r.Progress = byteorder::Le16(b + 4);
  r.Maximum = byteorder::Le16(b + 6);
  return r;
}

Vc2CiA301Cell Vc2StoreCell(int col, int row, const Vc2StoreRecord& r, bool live, bool running) {
  Vc2CiA301Cell c = CiA301StoreCell(col, row, r, Tx(kSaveAll), live, running);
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
    c.Text = kVc2NoValue;
    return c;
  }
  const uint16_t entry = entries[row - 1];
  c.Text = entry == 0 ? UnicodeString(L"0h") : Vc2HexWord(entry);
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
