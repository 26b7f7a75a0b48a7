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
#include "vc2/files/PrintLineParts.h"
#include "vc2/files/PrintLineTexts.h"
#include "vc2/files/Vc2PrintRows.h"
#include "vc2/files/Vc2PrintSections.h"
#include "vc2/files/Vc2PrintTexts.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/logic/Vc2Logic.h"

using namespace printline;
using namespace vc2print;

namespace {

// Flags at 88, ModBus at 92..98, CanOpen at 100..104.
const PrintBusPlaces kVc2BusPlaces = {88, 92, 96, 94, 98, 100, 102, 104, 0, true};

void ModeRow(const Vc2PrintRows& r) { PrintAddressModeRow(r, kVc2BusPlaces); }
void ModbusBlock(const Vc2PrintRows& r) { PrintModbusBlock(r, kVc2BusPlaces); }
void CanOpenBlock(const Vc2PrintRows& r) { PrintCanOpenBlock(r, kVc2BusPlaces); }

void EtherCatBlock(const Vc2PrintRows& r) {
  r.Group(L"EtherCat");
  r.P(106, 0);
}

void ProfinetBlock(const Vc2PrintRows& r) {
  const Vc2PrintContext& pc = r.pc;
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
void ControlModeSection(const Vc2PrintContext& pc, uint16_t bus, const LangText4& group, uint32_t controlType) {
  const Vc2PrintRows r{pc, bus};
  Vc2PrintSectionTitle(Vc2PrintDataTitle(pc, bus).c_str());
  r.Group(group);
  r.T(controlType, kTxtControlSet, Vc2PrintControlTypeName(pc, pc.U16(controlType)));
  PrintListPositionSections(pc, bus);
  Vc2PrintListReservedSetupSection(pc, bus);
}

}  // namespace

void Vc2PrintListHeaderSection(const Vc2PrintContext& pc) {
  const Vc2PrintRows r{pc, kPrintBusIo};
  Vc2PrintSectionTitle(r.Tx(kTxtFieldBus));
  Vc2PrintGroupNoHeading(r.Tx(kTxtFieldBus));
  const uint16_t source = pc.U16(90);
  r.C(90, Vc2PrintControlSourceName(pc, source));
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

void Vc2PrintListIoControlSection(const Vc2PrintContext& pc) {
  ControlModeSection(pc, kPrintBusIo, kTxtControlInOut, 140);
}

void Vc2PrintListModbusSection(const Vc2PrintContext& pc) {
  ControlModeSection(pc, kPrintBusModbus, kTxtModbusControl, 6404);
}

uint16_t Vc2PrintListWordTable(const uint16_t* values, uint16_t count) {
  PrintListAddLine(nullptr, Tx(kTxtPrintCamTable), nullptr, nullptr, 2, kPrintBlack, 0, 0, 0, PRINT_KIND_TITLE);
  PrintListAddLine(nullptr, nullptr, nullptr, nullptr, 0, kPrintBlack, 0, 0, 4, PRINT_KIND_TABLE_HEADING);
  for (uint16_t i = 0; i < count && values; ++i) PrintListAddTableValue(values[i], 0, i, count, 4);
  return count;
}

const PrintSection kVc2PrintSections[] = {&Vc2PrintListIoControlSection, &Vc2PrintListModbusSection,
                                         &Vc2PrintListCanOpenSection, &Vc2PrintListEtherCatSection,
                                         &Vc2PrintListProfidriveSection};
const PrintListLine kVc2PrintListLine = {
    &_VC2.ImageLock, kDriveImageSize, _VC2.Live.Bytes, sizeof _VC2.Live.Bytes, &Vc2MakePrintContext,
    &Vc2PrintListHeaderSection, kVc2PrintSections, 5,
};

void Vc2BuildPrintList(const Vc2PrintContext& pc, uint16_t choice) {
  BuildPrintLineList(kVc2PrintListLine, pc, choice);
}

void Vc2InstallPrintCommands() { InstallPrintLineCommands<kVc2PrintListLine, g_Vc2FrameServices, &Vc2ViewImage>(); }
