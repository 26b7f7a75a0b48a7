// The CANopen and EtherCAT sections of the VC2 print list: the section
// frames, the VC2's CiA 301 layout and its CiA 402 mode row. The CiA 301
// and EtherCAT objects are the shared blocks of print/PrintBusRows.h, the
// CiA 402 objects are in Vc2PrintCia402.cpp, the PROFIdrive section in
// Vc2PrintProfidrive.cpp.
#include <string>

#include "core/Vc2LiveValues.h"
#include "print/PrintBusRows.h"
#include "print/PrintTexts.h"
#include "vc2/files/Vc2PrintSections.h"
#include "vc2/main/logic/Vc2BusModes.h"

using namespace printtext;

namespace {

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
    // The VC2's code table and the drive alarm names of the status bar.
    &EmcyCodeToAlarmIndex,
    &Vc2PrintAlarmName,
};

}  // namespace

void PrintListModesOfOperation(const BusRows& r) {
  const int8_t mode = static_cast<int8_t>(r.pc.U8(7128));
  r.C(7128, CiA402ModeNameLang(CiA402ModeToIndex(mode), r.pc.Lang));
}

void PrintListCanOpen(const DrivePrintContext& pc) {
  const BusRows r{{pc, kPrintBusCanOpen}};
  PrintListDriveSections(pc, kPrintBusCanOpen);
  PrintListCia301(r, kVc2Cia301);
  Vc2PrintListCia402Objects(pc, kPrintBusCanOpen);
  Vc2PrintListReservedSetupSection(pc, kPrintBusCanOpen);
}

void Vc2PrintListCanOpenSection(const DrivePrintContext& pc) {
  const BusRows r{{pc, kPrintBusCanOpen}};
  r.Section(PrintDataTitle(pc, 2));
  r.Group(r.Tx(kTxtControlInOut));
  PrintListModesOfOperation(r);
  PrintListCanOpen(pc);
}

void Vc2PrintListEtherCatSection(const DrivePrintContext& pc) {
  const BusRows head{{pc, kPrintBusEtherCat}};
  head.Section(PrintDataTitle(pc, 3));
  head.Group(head.Tx(kTxtControlInOut));
  PrintListModesOfOperation(head);
  // The EtherCAT objects carry CANopen addresses (CANopen over EtherCAT).
  const BusRows r{{pc, kPrintBusCanOpen}};
  PrintListEtherCatObjects(r, {6896, 6908, 6900, 6918, 6910, 6920, 6952, true});
  PrintListCanOpen(pc);
}
