// The CANopen and EtherCAT sections of the VC2 print list: the section
// frames, the CiA 301 objects (identity, communication data, error history)
// and the eight PDO blocks. The CiA 402 objects are in Vc2PrintCia402.cpp,
// the PROFIdrive section in Vc2PrintProfidrive.cpp.
#include <string>

#include "core/DevDict.h"
#include "core/Vc2LiveValues.h"
#include "core/forms/ParamDisplay.h"
#include "vc2/files/Vc2PrintBusRows.h"
#include "vc2/files/Vc2PrintBusTexts.h"
#include "vc2/files/Vc2PrintSections.h"
#include "vc2/main/logic/Vc2BusModes.h"
#include "vc2/files/Vc2PrintTexts.h"

#include "pages/Cia301Texts.h"
#include "pages/TreeCaptionTexts.h"

using namespace vc2print;

namespace {

constexpr const wchar_t* kNone = L"-----";

const LangText4 kTxtDriveInfo = {
    {L"Informazioni drive", L"Drive information", L"Informations variateur", L"驱动器信息"}};
const LangText4 kTxtComData = treetext::kComunicationData2;
const LangText4 kTxtCia301Alarms = cia301text::kCiA301Alarms;
const LangText4 kTxtSmType = {{L"Tipo Sync Manager", L"Sync Manager type", L"Type de Sync Manager", L"同步管理器类型"}};
const LangText4 kTxtRpdoAssign = {{L"Assegnazione RPDO", L"RPDO assignation", L"Attribution RPDO", L"RPDO 分配"}};
const LangText4 kTxtTpdoAssign = {{L"Assegnazione TPDO", L"TPDO assignation", L"Attribution TPDO", L"TPDO 分配"}};
const LangText4 kTxtRpdoAssigned = {{L"RPDO assegnato", L"Assigned RPDO", L"RPDO attribué", L"已分配 RPDO"}};
const LangText4 kTxtTpdoAssigned = {{L"TPDO assegnato", L"Assigned TPDO", L"TPDO attribué", L"已分配 TPDO"}};
const LangText4 kTxtSync = {{L"Sincronizzazione", L"Synchronization", L"Synchronisation", L"同步"}};
const LangText4 kTxtSyncType = {
    {L"Tipo sincronizzazione", L"Synchronization type", L"Type de synchronisation", L"同步类型"}};
const LangText4 kSyncTypes[3] = {
    {{L"[0] Free Run", L"[0] Free Run", L"[0] Free Run", L"[0] 自由运行"}},
    {{L"[1] SM2 event", L"[1] SM2 event", L"[1] SM2 event", L"[1] SM2 事件"}},
    {{L"[2] DC Sync0", L"[2] DC Sync0", L"[2] DC Sync0", L"[2] DC Sync0"}},
};

// Where the VC2 keeps its CiA 301 objects.
constexpr BusCia301Layout kVc2Cia301 = {
    kVc2LiveDeviceType,
    kVc2LiveCobIdSync,
    kVc2LiveCanDeviceName,
    kVc2LiveCanSoftwareVersion,
    kVc2LiveCanIdentity,
    kVc2LiveCanIdentity + 4,
    kVc2LiveCanIdentity + 8,
    6472,
    6476,
    6508,
    6512,
    6514,
    6516,
    6520,
    6524,
    6528,
    6560,
    6704,
    6752,
};

// Device name and software version: only the connected drive has them.
void IdentityTextRow(const BusRows& r, uint32_t live) {
  const std::wstring text = r.pc.View == 0 ? r.LiveText(live, 32) : std::wstring();
  if (text.empty())
    r.C(BusRows::Live(live), kNone, kPrintBlack);
  else
    r.C(BusRows::Live(live), text);
}

// Product code and revision number: a hexadecimal row when the connected
// drive reported one.
void IdentityNumberRow(const BusRows& r, uint32_t live) {
  if (r.pc.View == 0 && r.LiveU32(live) != 0)
    r.Hex(BusRows::Live(live), 8);
  else
    r.C(BusRows::Live(live), kNone, kPrintBlack);
}

void DriveInformationGroup(const BusRows& r, const BusCia301Layout& l) {
  r.Group(r.Tx(kTxtDriveInfo));
  r.C(BusRows::Live(l.LiveDeviceType), BusHex(r.LiveU32(l.LiveDeviceType), 8), kPrintBlack);
  IdentityTextRow(r, l.LiveDeviceName);
  IdentityTextRow(r, l.LiveSoftwareVersion);
  r.C(BusRows::Live(l.LiveVendorId), BusHex(r.LiveU32(l.LiveVendorId), 8), kPrintBlack);
  IdentityNumberRow(r, l.LiveProductCode);
  IdentityNumberRow(r, l.LiveRevision);
}

void CommunicationGroup(const BusRows& r, const BusCia301Layout& l) {
  r.Group(r.Tx(kTxtComData));
  r.Hex(BusRows::Live(l.LiveCobIdSync), 8);
  r.P(l.GuardTime, 0);
  r.P(l.LifeTimeFactor, 0);
  r.Hex(l.SdoClient, 8);
  r.Hex(l.SdoServer, 8);
  r.Hex(l.CobIdEmergency, 8);
}

// The error history: each entry names the alarm whose emergency code it
// holds, in red; an empty entry or an unknown code prints "-----".
void AlarmGroup(const BusRows& r, const BusCia301Layout& l) {
  r.Group(r.Tx(kTxtCia301Alarms));
  r.Hex(l.ErrorRegister, 2);
  r.P(l.PreDefinedErrors, 0);
  for (unsigned k = 1; k <= 8; ++k) {
    const uint32_t at = l.StoredErrors + 4 * (k - 1);
    const uint32_t code = r.pc.U32(at);
    const int alarm = code == 0 ? -1 : l.EmcyAlarm ? l.EmcyAlarm(code) : EmcyCodeToAlarmIndex(code);
    const std::wstring name = alarm < 0       ? std::wstring(kNone)
                              : l.AlarmName ? l.AlarmName(r.pc, alarm)
                                            : std::wstring(Vc2PrintAlarmText(r.pc, alarm + 1));
    r.T(at, L"MEM " + std::to_wstring(k) + L": " + name, BusHex(code, 8), alarm >= 0 ? kPrintRed : kPrintBlack);
  }
}

// Rows 2..11 of a PDO block: transmission type, the inhibit time when
// given, number of mapped objects and the eight mapping entries, each
// printed whole.
void PdoRows(const BusRows& r, uint32_t type, uint32_t map, const wchar_t* prefix, uint32_t inhibit = 0) {
  const uint8_t t = r.pc.U8(type);
  r.C(type, std::to_wstring(t) + L" - " +
                TransmissionTypeTexts[TransmissionTypeIndex(t) + 7 * (r.pc.Lang < 4 ? r.pc.Lang : 1)]);
  if (inhibit != 0) r.P(inhibit, 1);
  r.P(map + 32, 0);
  for (unsigned i = 1; i <= 8; ++i) {
    const uint32_t entry = map + 4 * (i - 1);
    r.T(entry, prefix + std::to_wstring(i), BusHex(r.pc.U32(entry), 8), kPrintBlack);
  }
}

// An EtherCAT assignment group: the count, then four entries of 16 bits.
void AssignmentGroup(const BusRows& r, const LangText4& title, const LangText4& row, uint32_t count, uint32_t first) {
  r.Group(r.Tx(title));
  r.P(count, 0);
  for (unsigned i = 1; i <= 4; ++i) {
    const uint32_t at = first + 2 * (i - 1);
    r.T(at, r.Tx(row) + (L"[" + std::to_wstring(i) + L"]"), BusHex(r.pc.U16(at), 4), kPrintBlack);
  }
}

// The synchronisation record of one side (1C32h output, 1C33h input).
void SynchronisationGroup(const BusRows& r, const wchar_t* side, uint32_t at) {
  r.Group(r.Tx(kTxtSync) + std::wstring(side));
  r.T(at, r.Tx(kTxtSyncType), Vc2PrintPick(r.pc, kSyncTypes, r.pc.U16(at)), kPrintBlack);
  r.P(at + 4, 0);
  r.Hex(at + 8, 4);
  r.Params({at + 12, at + 16, at + 20});
}

// The number-of-entries constant of a CANopen object (1C00h,0): a program
// value, found by its object key rather than by an image place.
void ConstantRow(const BusRows& r, uint32_t object) {
  const DictContext& ctx = DictActive();
  if (!ctx.table || !ctx.index) return;
  const auto& keys = ctx.index->keys[DevBusColumn(ctx.table, r.bus)];
  const VarDescriptor* d = DevRow(ctx.table, DevLookupArrayEntry(object, 0, ctx.table, keys));
  if (d) r.P(d->var, 0);
}

}  // namespace

void PrintListModesOfOperation(const BusRows& r) {
  const int8_t mode = static_cast<int8_t>(r.pc.U8(7128));
  r.C(7128, CiA402ModeNameLang(CiA402ModeToIndex(mode), r.pc.Lang));
}

void PrintListRpdoMap(const BusRows& r, uint32_t comm, uint32_t map, const wchar_t* prefix) {
  r.Hex(comm, 8);
  PdoRows(r, comm + 4, map, prefix);
}

void PrintListTpdoMap(const BusRows& r, uint32_t comm, uint32_t map, const wchar_t* prefix, bool inhibitTime) {
  r.Hex(comm, 8);
  if (inhibitTime) {
    // The VC1 record: transmission type at +4, inhibit time at +6.
    PdoRows(r, comm + 4, map, prefix, comm + 6);
    return;
  }
  // +4 holds the inhibit time, +6 the event timer; neither is printed.
  PdoRows(r, comm + 8, map, prefix);
}

void PrintListCia301(const BusRows& r, const BusCia301Layout& l) {
  r.Section(L"CanOpen CiA301");
  DriveInformationGroup(r, l);
  CommunicationGroup(r, l);
  AlarmGroup(r, l);
  for (unsigned n = 0; n < 4; ++n) {
    r.Group(L"DS301 RPDO" + std::to_wstring(n + 1));
    PrintListRpdoMap(r, l.RpdoComm + 8 * n, l.RpdoMap + 36 * n, L"RPDO MAP ");
  }
  for (unsigned n = 0; n < 4; ++n) {
    r.Group(L"DS301 TPDO" + std::to_wstring(n + 1));
    PrintListTpdoMap(r, l.TpdoComm + l.TpdoCommStride * n, l.TpdoMap + 36 * n, L"TPDO MAP ", l.TpdoInhibitTime);
  }
}

void PrintListCanOpen(const Vc2PrintContext& pc) {
  const BusRows r{{pc, kPrintBusCanOpen}};
  PrintListDriveSections(pc, kPrintBusCanOpen);
  PrintListCia301(r, kVc2Cia301);
  Vc2PrintListCia402Objects(pc, kPrintBusCanOpen);
  Vc2PrintListReservedSetupSection(pc, kPrintBusCanOpen);
}

void Vc2PrintListCanOpenSection(const Vc2PrintContext& pc) {
  const BusRows r{{pc, kPrintBusCanOpen}};
  r.Section(Vc2PrintDataTitle(pc, 2));
  r.Group(r.Tx(kTxtControlInOut));
  PrintListModesOfOperation(r);
  PrintListCanOpen(pc);
}

void Vc2PrintListEtherCatSection(const Vc2PrintContext& pc) {
  const BusRows head{{pc, kPrintBusEtherCat}};
  head.Section(Vc2PrintDataTitle(pc, 3));
  head.Group(head.Tx(kTxtControlInOut));
  PrintListModesOfOperation(head);
  // The EtherCAT objects carry CANopen addresses (CANopen over EtherCAT).
  const BusRows r{{pc, kPrintBusCanOpen}};
  PrintListEtherCatObjects(r, {6896, 6908, 6900, 6918, 6910, 6920, 6952, true});
  PrintListCanOpen(pc);
}

void PrintListEtherCatObjects(const BusRows& r, const BusEtherCatLayout& l) {
  r.Section(L"EtherCat");
  r.Group(L"Sync Manager PDO");
  if (l.CountConstant) ConstantRow(r, 0x1C00);
  for (unsigned i = 1; i <= 4; ++i) {
    const uint32_t at = l.SyncManagerTypes + (i - 1);
    r.T(at, r.Tx(kTxtSmType) + (L"[" + std::to_wstring(i) + L"]"), std::to_wstring(r.pc.U8(at)), kPrintBlack);
  }
  AssignmentGroup(r, kTxtRpdoAssign, kTxtRpdoAssigned, l.RpdoCount, l.RpdoFirst);
  AssignmentGroup(r, kTxtTpdoAssign, kTxtTpdoAssigned, l.TpdoCount, l.TpdoFirst);
  SynchronisationGroup(r, L" - Output", l.SyncOutput);
  SynchronisationGroup(r, L" - Input", l.SyncInput);
}
