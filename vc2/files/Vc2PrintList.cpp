// The VC2 parameter list's frame: the field-bus header, the I/O and Modbus
// sections, the cam editor's word table, the list build by print choice and
// the print and preview commands of the main frame and the offline window.
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "core/Globvar.h"
#include "core/forms/DevSet_Print.h"
#include "core/forms/Fz_print.h"
#include "platform/sys/Files.h"
#include "print/PrintLineParts.h"
#include "print/PrintLineTexts.h"
#include "print/PrintRows.h"
#include "print/PrintTexts.h"
#include "vc2/files/Vc2PrintSections.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/Vc2stbarcmx.h"
#include "vc2/main/logic/Vc2Logic.h"

using namespace printline;
using namespace printtext;

namespace {

// Flags at 88, ModBus at 92..98, CanOpen at 100..104.
const PrintBusPlaces kVc2BusPlaces = {88, 92, 96, 94, 98, 100, 102, 104, 0, true};

void ModeRow(const PrintRows& r) { PrintAddressModeRow(r, kVc2BusPlaces); }
void ModbusBlock(const PrintRows& r) { PrintModbusBlock(r, kVc2BusPlaces); }
void CanOpenBlock(const PrintRows& r) { PrintCanOpenBlock(r, kVc2BusPlaces); }

void EtherCatBlock(const PrintRows& r) {
  r.Group(L"EtherCat");
  r.P(106, 0);
}

void ProfinetBlock(const PrintRows& r) {
  const DrivePrintContext& pc = r.pc;
  r.Group(L"Profinet");
  std::wstring name;
  for (uint32_t i = 0; i < 32 && pc.U8(7740 + i) != 0; ++i) name += static_cast<wchar_t>(pc.U8(7740 + i));
  // The drive-name field has no register of the I/O column, whose code text
  // is "----" for every row: the row is written as that row would read.
  PrintListAddLine(L"----", r.Tx(kTxtDeviceName), name.c_str(), nullptr, 1, kPrintBlack, 0, 0, 0, PRINT_KIND_ROW);
  const std::wstring ip = std::to_wstring(pc.U8(115)) + L"." + std::to_wstring(pc.U8(114)) + L"." +
                          std::to_wstring(pc.U8(113)) + L"." + std::to_wstring(pc.U8(112));
  r.T(112, kTxtIpAddress, ip, kPrintBlack);
}

// The I/O and Modbus sections: title, control-type row, the control part
// and the reserved set-up.
void ControlModeSection(const DrivePrintContext& pc, uint16_t bus, const LangText4& group, uint32_t controlType) {
  const PrintRows r{pc, bus};
  PrintSectionTitle(PrintDataTitle(pc, bus).c_str());
  r.Group(group);
  r.T(controlType, kTxtControlSet, Vc2PrintControlTypeName(pc, pc.U16(controlType)));
  PrintListPositionSections(pc, bus);
  Vc2PrintListReservedSetupSection(pc, bus);
}

}  // namespace

DrivePrintContext Vc2MakePrintContext(const uint8_t* image, uint16_t view) {
  DrivePrintContext pc = PrintContextOfDriveLink(PrintDriveLine::Vc2, image, view);
  pc.Model = Vc2DriveModel();
  return pc;
}

const wchar_t* Vc2PrintAlarmText(const DrivePrintContext& pc, int64_t code) {
  // Codes 1..32 name the drive's error bits 0..31, as the status bar does.
  if (code >= 1 && code <= 32) return DriveAlarmNames[code - 1][pc.Lang < 4 ? pc.Lang : 1];
  if (code == 33) return pc.Lang == 0 ? L"----" : L"------";
  return pc.Tx(kTxtPrintOutOfList);
}

std::wstring Vc2PrintAlarmName(const DrivePrintContext& pc, int alarm) { return Vc2PrintAlarmText(pc, alarm + 1); }

void Vc2PrintListHeaderSection(const DrivePrintContext& pc) {
  const PrintRows r{pc, kPrintBusIo};
  PrintSectionTitle(r.Tx(kTxtFieldBus));
  PrintGroupNoHeading(r.Tx(kTxtFieldBus));
  const uint16_t source = pc.U16(90);
  r.C(90, PrintControlSourceName(pc, source));
  if (pc.View == 0) {
    if (!r.Bits(88, 3)) return;
    switch (pc.FieldbusBoard) {
      case 1:
        ModeRow(r);
        if (r.Bits(88, 4))
          CanOpenBlock(r);
        else
          ModbusBlock(r);
        break;
      case 3: EtherCatBlock(r); break;
      case 4: ProfinetBlock(r); break;
      default: break;
    }
    return;
  }
  switch (source) {
    case 1:
      ModeRow(r);
      ModbusBlock(r);
      break;
    case 2:
      ModeRow(r);
      CanOpenBlock(r);
      break;
    case 3: EtherCatBlock(r); break;
    case 4: ProfinetBlock(r); break;
    default: break;
  }
}

void Vc2PrintListIoControlSection(const DrivePrintContext& pc) {
  ControlModeSection(pc, kPrintBusIo, kTxtControlInOut, 140);
}

void Vc2PrintListModbusSection(const DrivePrintContext& pc) {
  ControlModeSection(pc, kPrintBusModbus, kTxtModbusControl, 6404);
}

const PrintSection kVc2PrintSections[] = {&Vc2PrintListIoControlSection, &Vc2PrintListModbusSection,
                                         &Vc2PrintListCanOpenSection, &Vc2PrintListEtherCatSection,
                                         &Vc2PrintListProfidriveSection};
const PrintListLine kVc2PrintListLine = {
    &_VC2.ImageLock, kDriveImageSize, _VC2.Live.Bytes, sizeof _VC2.Live.Bytes, &Vc2MakePrintContext,
    &Vc2PrintListHeaderSection, kVc2PrintSections, 5,
};

void Vc2BuildPrintList(const DrivePrintContext& pc, uint16_t choice) {
  BuildPrintLineList(kVc2PrintListLine, pc, choice);
}

void Vc2InstallPrintCommands() { InstallPrintLineCommands<kVc2PrintListLine, g_Vc2FrameServices, &Vc2ViewImage>(); }
