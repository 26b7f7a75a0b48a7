/*
 * Turns a drive image into the rows of the printed parameter list. AfeMakePrintContext says what
 * is read, and the section functions then add titles, groups and rows in the order they appear in
 * the list, with the bus number choosing the addressing. The sections are layered: the I/O and
 * Modbus ones go through AfePrintListInputs, which begins with AfePrintListDriveParams, while the
 * CANopen, EtherCAT and Profinet ones reach the drive parameters without the input functions.
 * kAfePrintListLine gathers these parts for the shared builder that AfeBuildPrintList calls.
 */
#include "afe/print/AfePrintList.h"

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "afe/main/AfeFrmMain.h"
#include "afe/main/Afestbarcmx.h"
#include "afe/main/logic/AfeRemoteRules.h"
#include "afe/model/AfeEmcyCodes.h"
#include "afe/model/AfeSizeTable.h"
#include "afe/tree/AfePageTree.h"
#include "core/AfeLiveValues.h"
#include "core/DevDict.h"
#include "core/DriveAlarmNames.h"
#include "core/Globvar.h"
#include "core/forms/DevSet_Print.h"
#include "core/forms/Fz_print.h"
#include "dict/AfeFields.h"
#include "links/msg/LinkMessage.h"
#include "pages/DriveSizeGrid.h"
#include "pages/InputTexts.h"
#include "print/PrintBusRows.h"
#include "print/PrintBusTexts.h"
#include "print/PrintLineParts.h"
#include "print/PrintLineTexts.h"
#include "print/PrintRows.h"
#include "print/PrintTexts.h"

#include "pages/TreeCaptionTexts.h"

using namespace printline;
using namespace printtext;

namespace {

using F = DictImageField;

const LangText4 kTxtInputs = treetext::kInputs;

const LangText4 kTxtPidRegulators = {{L"Regolatori PID", L"PID Regulators", L"Régulateurs PID", L"PID 调节器"}};
const LangText4 kTxtI2tModeAlarm = {{L"Modo allarme I2t", L"I2t mode alarm", L"Mode alarme I2t", L"I2t 报警模式"}};

const LangText4 kTxtCurrentSize = {{L"Taglia corrente", L"Current size", L"Taille courant", L"电流规格"}};
const LangText4 kTxtSoftwareVersion = {{L"Versione software", L"Software version", L"Version logiciel", L"软件版本"}};

constexpr const wchar_t* kNone = L"-----";

// Where the AFE keeps its CiA 301 and EtherCAT objects.
const BusCia301Layout kAfeCia301 = {
    kAfeLiveCiA301DeviceType,
    kAfeLiveCiA301CobIdSync,
    kAfeLiveCiA301DeviceName,
    kAfeLiveCiA301SoftwareVersion,
    kAfeLiveCiA301VendorId,
    kAfeLiveCiA301ProductCode,
    kAfeLiveCiA301Revision,
    AfeFields::kErrorRegister.offset,
    AfeFields::kStoredError1.offset,
    AfeFields::kPreDefinedErrorField.offset,
    AfeFields::kGuardTime.offset,
    AfeFields::kLifeTimeFactor.offset,
    AfeFields::kCOBIDEmergency.offset,
    AfeFields::kCobIDSDOClient.offset,
    AfeFields::kCobIDSDOServer.offset,
    AfeFields::kCobID_2272.offset,
    AfeFields::kPDOMappingEntry1_2304.offset,
    AfeFields::kCobID_2448.offset,
    AfeFields::kPDOMappingEntry1_2496.offset,
    // The AFE's own code table; the names are the drive alarm names.
    [](uint32_t code) { return static_cast<int>(AfeEmcyCodeIndex(code)); },
    [](const DrivePrintContext& pc, int alarm) {
      // An alarm number outside 0..31, a negative one included, gets the out-of-list text and
      // never reaches the name lookup. A language number above 3 falls back to 1, English.
      return alarm >= 0 && alarm < 32 ? std::wstring(DriveAlarmDefaultName(alarm, pc.Lang < 4 ? pc.Lang : 1))
                                      : std::wstring(pc.Tx(kTxtPrintOutOfList));
    },
};
const BusEtherCatLayout kAfeEtherCat = {
    AfeFields::kSyncManagerType1.offset,
    AfeFields::kSyncManager2PDOAssignment.offset,
    AfeFields::kAssignedRPDO1.offset,
    AfeFields::kSyncManager3PDOAssignment.offset,
    AfeFields::kAssignedTPDO1.offset,
    AfeFields::kSynchronizationType_2664.offset,
    AfeFields::kSynchronizationType_2696.offset,
    false,
};

// Inputs 0 to 10; the last three are the analog inputs when used as digital ones, see
// AfePrintListInputs.
constexpr unsigned kInputs = 11;
constexpr unsigned kOutputs = 7;

// The element is an index, not a byte distance: element 3 of a field of size 2 lies 6 bytes after
// its offset.
uint32_t At(const F& f, unsigned element = 0) { return f.offset + element * f.size; }

// 8-bit text of at most `count` bytes from `offset`, up to its first zero.
std::wstring ByteText(const DrivePrintContext& pc, uint32_t offset, uint32_t count) {
  std::wstring text;
  // The limit is tested before the byte is read, so a text that fills the field needs no closing
  // zero and nothing past `count` is touched. Each byte becomes one character, with no multi-byte
  // decoding.
  for (uint32_t i = 0; i < count && pc.U8(offset + i) != 0; ++i) text += static_cast<wchar_t>(pc.U8(offset + i));
  return text;
}

// A row with the dictionary's own decimals.
void P(const PrintRows& r, const F& f, unsigned element = 0) {
  PrintListAddParam(r.pc, At(f, element), kPrintDictDecimals, r.bus);
}

std::wstring Numbered(const DrivePrintContext& pc, const LangText4& word, unsigned n) {
  return std::wstring(pc.Tx(word)) + L" IN" + std::to_wstring(n);
}

const PrintBusPlaces kAfeBusPlaces = {
    At(AfeFields::kFieldbusFlags), At(AfeFields::kAddress_96), At(AfeFields::kBitRate_100),
    At(AfeFields::kParityBit),     At(AfeFields::kTimeout_102), At(AfeFields::kNodeID),
    At(AfeFields::kBitRate_106),   At(AfeFields::kTimeout_108), kPrintDictDecimals,
    false,
};

void EtherCatBlock(const PrintRows& r) {
  r.Group(L"EtherCat");
  P(r, AfeFields::kConfigStationAlias);
}

void ProfinetBlock(const PrintRows& r) {
  const DrivePrintContext& pc = r.pc;
  r.Group(L"Profinet");
  // The fieldbus settings page stores the station name as 8-bit text.
  const F& name = AfeFields::kDeviceName_3292;
  r.T(At(AfeFields::kName_212), kTxtDeviceName, ByteText(pc, name.offset, 32), kPrintBlack);
  const uint32_t ip = At(AfeFields::kIPAddress_116);
  // The address is stored with its last part first, so the byte at ip + 3 is printed first.
  const std::wstring text = std::to_wstring(pc.U8(ip + 3)) + L"." + std::to_wstring(pc.U8(ip + 2)) + L"." +
                            std::to_wstring(pc.U8(ip + 1)) + L"." + std::to_wstring(pc.U8(ip));
  r.T(ip, kTxtIpAddress, text, kPrintBlack);
}

void AlarmMemoryRows(const PrintRows& r) {
  const DrivePrintContext& pc = r.pc;
  r.Group(kTxtAlarmMemory);
  const uint32_t ring = At(AfeFields::kAlarmMemory);
  std::wstring key;
  PrintEntry e;
  // The key stays empty when the control source is 0, when the lookup finds no entry, or when the
  // entry has no bus address in the chosen column. Extra entries take the Modbus column whatever
  // the bus.
  if (pc.U16(At(AfeFields::kControlSource)) != 0 && PrintLookup(pc, ring, r.bus, e)) {
    const int column = e.Extra ? kColModbus : DevBusColumn(nullptr, r.bus);
    if (VarKeyIsBusAddress(*e.Desc, column)) key = PrintHex(e.Desc->key[column], 4);
  }
  PrintAlarmMemoryRows(pc, ring, pc.U8(At(AfeFields::kAlarmMemoryIndex)), key, &AfePrintAlarmName);
}

// Kept apart from AfePrintListInputs because the CANopen list prints the filters without the input
// functions.
void InputFilterRows(const PrintRows& r) {
  r.Group(kTxtInputFilter);
  for (unsigned i = 0; i < kInputs; ++i) P(r, AfeFields::kFilterTimeInput0, i);
}

// "Data - <control mode name>".
void DataTitle(const DrivePrintContext& pc, unsigned source) {
  PrintSectionTitle(PrintDataTitle(pc, source).c_str());
}

}  // namespace

DrivePrintContext AfeMakePrintContext(const uint8_t* image, uint16_t view) {
  DrivePrintContext pc = PrintContextOfDriveLink(PrintDriveLine::Afe, image, view);
  // The same size is given to the shared builder in kAfePrintListLine; the two must agree.
  pc.ImageSize = kDriveImageSize;
  return pc;
}

// Code 0 has to be caught before the subtraction: the code is unsigned, and 0 - 1 would wrap to
// the largest value.
std::wstring AfePrintAlarmName(const DrivePrintContext& pc, unsigned code) {
  // Codes 1..22 name the alarm word's bits 0..21; the rest have no name.
  return code >= 1 ? AfeAlarmName(code - 1, pc.Lang < 4 ? pc.Lang : 1) : UnicodeString(kNone);
}

void AfePrintListFieldbusHeader(const DrivePrintContext& pc) {
  const PrintRows r{pc, kPrintBusIo};
  PrintSectionTitle(r.Tx(kTxtFieldBus));
  PrintGroupNoHeading(r.Tx(kTxtFieldBus));
  const uint32_t flags = At(AfeFields::kFieldbusFlags);
  const uint16_t source = pc.U16(At(AfeFields::kControlSource));
  r.C(At(AfeFields::kControlSource), PrintControlSourceName(pc, source));
  // Outside view 0 the control source alone picks the block: 1 Modbus, 2 CANopen, 3 EtherCAT, 4
  // Profinet. Source 0 prints no block.
  unsigned block = source;
  if (pc.View == 0) {
    // The live drive: the block of the board it reported, when enabled.
    if (!r.Bits(flags, 3)) return;
    switch (pc.FieldbusBoard) {
      // Board 1 serves two protocols, told apart by flag bit 4: set gives block 2, CANopen, and
      // clear gives block 1, Modbus. Boards 3 and 4 match their block numbers, and a board not
      // listed prints nothing more.
      case 1: block = r.Bits(flags, 4) ? 2 : 1; break;
      case 3: block = 3; break;
      case 4: block = 4; break;
      default: block = 0; break;
    }
  }
  switch (block) {
    case 1: PrintModbusBlock(r, kAfeBusPlaces); break;
    case 2: PrintCanOpenBlock(r, kAfeBusPlaces); break;
    case 3: EtherCatBlock(r); break;
    case 4: ProfinetBlock(r); break;
    default: break;
  }
}

// The rows that all five sections share. The caller prints the section title beforehand, and the
// bus it passes decides the addressing of the rows.
void AfePrintListDriveParams(const DrivePrintContext& pc, uint16_t bus) {
  const PrintRows r{pc, bus};
  r.Group(L"[QRV]");
  r.T(At(AfeFields::kName_212), kTxtDeviceName, ByteText(pc, At(AfeFields::kName_212), 12), kPrintBlack);
  for (const F* f : {&AfeFields::kDCReferenceVoltage, &AfeFields::kControlPhaseOffset, &AfeFields::kSetGridVoltage,
                     &AfeFields::kMaximumVoltage, &AfeFields::kMinimumVoltage, &AfeFields::kMaxVoltageImbalance,
                     &AfeFields::kGridFrequency_258, &AfeFields::kMaxFrequency, &AfeFields::kMinFrequency,
                     &AfeFields::kFRTTime, &AfeFields::kNominalCurrent, &AfeFields::kCurrentLimit})
    P(r, *f);

  r.Group(kTxtPidRegulators);
  for (const F* f : {&AfeFields::kDCBusKp, &AfeFields::kDCBusKi, &AfeFields::kCurrentKp, &AfeFields::kCurrentKi})
    P(r, *f);

  r.Group(kTxtOutput);
  for (unsigned n = 0; n < kOutputs; ++n) {
    const uint32_t at = At(AfeFields::kSettingOut0, n);
    std::wstring description = std::wstring(r.Tx(kTxtSettingOut)) + L" " + std::to_wstring(n);
    // Only the last output, number 6, is marked as the relay, so a change of kOutputs moves the
    // mark.
    if (n == kOutputs - 1) description += std::wstring(L" ") + r.Tx(kTxtRelay);
    const wchar_t* name = AfeOutputFunctionName(pc.U16(at), pc.Lang);
    // The name is null for a function number without a text; the dashes keep a null pointer out of
    // the row.
    r.T(at, description.c_str(), name ? name : kNone);
  }

  // The alarm memory is the drive's own history, so it is printed for view 0 alone.
  if (pc.View == 0) AlarmMemoryRows(r);

  // The four rows that follow carry this one address, as each shows a different bit of the same
  // field: 0 to 2 for the modes and 4 for the I2t enable.
  const uint32_t modes = At(AfeFields::kAlarmFlags);
  r.Group(kTxtAlarmMode);
  r.L(modes, kTxtOverVoltage, kStoredAuto, r.Bits(modes, 0));
  r.L(modes, kTxtUnderVoltage, kStoredAuto, r.Bits(modes, 1));
  r.L(modes, kTxtI2tModeAlarm, kI2tModes, r.Bits(modes, 2));
  r.O(modes, kTxtEnableI2t, 4);
  P(r, AfeFields::kTimeAlarmI2t);
}

void AfePrintListInputs(const DrivePrintContext& pc, uint16_t bus) {
  AfePrintListDriveParams(pc, bus);
  const PrintRows r{pc, bus};
  r.Group(kTxtInputs);
  const uint32_t qrv = At(AfeFields::kFlagsQRV);
  // Each analog input as the input page offers it: the analog use or the
  // digital input 8 + k.
  for (unsigned k = 0; k < 3; ++k) {
    // kDigitalInputPrefix is indexed directly, so a language number of 4 or more must be brought
    // to 1 first.
    const unsigned lang = pc.Lang < 4 ? pc.Lang : 1;
    const std::wstring digital = kDigitalInputPrefix[lang] + std::to_wstring(8 + k);
    // Bit k + 1 belongs to analog input k: for k = 2, bit 3 set prints digital input 10, and clear
    // prints the analog use.
    r.T(qrv, kTxtSetAn[k], r.Bits(qrv, k + 1) ? digital : std::wstring(pc.Tx(kTxtAnalog[k])));
  }

  const std::wstring input = L"Input: ";
  r.Group(input + r.Tx(kTxtSetting));
  // Every bus other than the I/O one takes its functions from the Modbus input fields and gets no
  // polarity group.
  const bool terminals = bus == kPrintBusIo;
  for (unsigned i = 0; i < kInputs; ++i) {
    wchar_t name[70];
    uint32_t colour = 0;
    if (terminals)
      AfeIoInputFunctionName(pc.Image, i, colour, name, sizeof name);
    else
      AfeInputFunctionName(pc.Image, i, colour, name, sizeof name);
    const uint32_t at = terminals ? At(AfeFields::kInputIN0, i) : At(AfeFields::kModbusInputIN0, i);
    r.T(at, Numbered(pc, kTxtInput, i).c_str(), name, kPrintBlack);
  }
  if (terminals) {
    // All polarity rows share this field's address; bit i belongs to input i.
    const uint32_t polarity = At(AfeFields::kInputsPolarity);
    r.Group(input + r.Tx(kTxtPolarity));
    for (unsigned i = 0; i < kInputs; ++i)
      r.T(polarity, Numbered(pc, kTxtPolarity, i).c_str(), pc.Tx(kBusPolarity[r.Bits(polarity, i)]));
  }
  InputFilterRows(r);
}

void AfePrintListReservedSetup(const DrivePrintContext& pc, uint16_t bus) {
  const PrintRows r{pc, bus};
  // The parameter rows below go through `io`, so they keep the I/O addressing even inside a bus
  // section; `r` serves the headings and the size rows.
  const PrintRows io{pc, kPrintBusIo};
  PrintSectionTitle(r.Tx(kTxtReservedSetup));
  PrintGroupNoHeading(r.Tx(kTxtSizesData));

  // Null when the stored size number is not in the table; the row then shows dashes.
  const AfeSizeRow* row = AfeFindSizeRow(pc.U8(At(AfeFields::kCurrentSize)));
  const std::wstring size = row ? std::wstring(DriveSizeRowName(*row)) : std::wstring(kNone);
  r.T(At(AfeFields::kCurrentSize), kTxtCurrentSize, size);
  // Bits 1 and 2 hold the voltage size: a field value of 2 gives (2 >> 1) & 3 = 1, printed as 460
  // V. Results 2 and 3 print dashes.
  const unsigned voltage = (pc.U16(At(AfeFields::kVoltageSize)) >> 1) & 3u;
  r.T(At(AfeFields::kVoltageSize), kTxtVoltageSize, voltage == 0 ? L"230 V" : voltage == 1 ? L"460 V" : kNone);

  std::wstring version = L"----";
  if (pc.View == 0 && pc.DriveAnswered) {
    wchar_t v[32];
    // Minor and build are padded to two digits: 4, 3 and 12 give "4.03.12". The dashes set above
    // stay for a stored view or a drive that has not answered.
    std::swprintf(v, 32, L"%u.%02u.%02u", pc.FwMajor, pc.FwMinor, pc.FwBuild);
    version = std::wstring(pc.Tx(kTxtVersion)) + L" " + v;
  }
  // The version comes from the context and not from an image field, so the row is added directly,
  // with dashes in place of an address.
  PrintListAddLine(L"----", pc.Tx(kTxtSoftwareVersion), version.c_str(), nullptr, 1, kPrintGreen, 0, 0, 0,
                   PRINT_KIND_ROW);
  for (const F* f : {&AfeFields::kFrequencyPWM, &AfeFields::kI2tTime_46, &AfeFields::kI2tFrequencyLimit,
                     &AfeFields::kOverTemperatureAlarm})
    P(io, *f);

  PrintGroupNoHeading(r.Tx(kTxtI2tTest));
  for (const F* f :
       {&AfeFields::kHighCurrent, &AfeFields::kHighCurrentTime, &AfeFields::kLowCurrent, &AfeFields::kLowCurrentTime})
    P(io, *f);

  PrintGroupNoHeading(r.Tx(kTxtDcBusThresholds));
  for (const F* f : {&AfeFields::kMaxOverVoltage, &AfeFields::kOverVoltageHysteresis, &AfeFields::kMaxUnderVoltage,
                     &AfeFields::kUnderVoltageHysteresis})
    P(io, *f);
}

void AfePrintListIoControlSection(const DrivePrintContext& pc) {
  DataTitle(pc, 0);
  AfePrintListInputs(pc, kPrintBusIo);
  AfePrintListReservedSetup(pc, kPrintBusIo);
}

void AfePrintListModbusSection(const DrivePrintContext& pc) {
  AfePrintListInputs(pc, kPrintBusModbus);
  AfePrintListReservedSetup(pc, kPrintBusModbus);
}

// Prints no data title, because the CANopen and EtherCAT sections both call it after printing
// their own.
void AfePrintListCiA301(const DrivePrintContext& pc) {
  const BusRows r{{pc, kPrintBusCanOpen}};
  AfePrintListDriveParams(pc, kPrintBusCanOpen);
  PrintListCia301(r, kAfeCia301);
  InputFilterRows(r);
}

void AfePrintListCanOpenSection(const DrivePrintContext& pc) {
  DataTitle(pc, 2);
  AfePrintListCiA301(pc);
}

void AfePrintListEtherCatSection(const DrivePrintContext& pc) {
  // The EtherCAT objects carry CANopen addresses (CANopen over EtherCAT).
  const BusRows r{{pc, kPrintBusCanOpen}};
  DataTitle(pc, 3);
  // The EtherCAT objects go between the title and the CiA 301 list, which is the same one the
  // CANopen section prints.
  PrintListEtherCatObjects(r, kAfeEtherCat);
  AfePrintListCiA301(pc);
}

void AfePrintListProfinetSection(const DrivePrintContext& pc) {
  const BusRows r{{pc, kPrintBusProfinet}};
  DataTitle(pc, 4);
  AfePrintListDriveParams(pc, kPrintBusProfinet);
  r.Section(L"Profidrive");
  r.Group(r.Tx(kTxtBusControl));
  P(r, AfeFields::kActiveTelegramNum);
  // The control and status words lie in the live values and not in the drive image; Live marks the
  // offset so that the row reads the right block.
  r.Hex(BusRows::Live(kAfeLiveControlWord), 4);
  r.Hex(BusRows::Live(kAfeLiveStatusWord), 4);
  r.Group(r.Tx(kTxtControlSetting));
  const uint32_t setting = At(AfeFields::kControlSetting);
  r.C(setting, PrintPick(pc, kPowerOffModes, pc.U16(setting)));
  // The flag tells references (true) from actual values (false); each map comes with its own count
  // field.
  PrintListTelegramMap(r, true, At(AfeFields::kReferences_3324), At(AfeFields::kReferencesNumber_3420));
  PrintListTelegramMap(r, false, At(AfeFields::kActualValue_3372), At(AfeFields::kNumberActualValue_3422));
}

// The position is the control source number, as the 0, 2, 3 and 4 passed to DataTitle show, so the
// order must be kept. The count 5 in kAfePrintListLine has to follow any change in length.
const PrintSection kAfePrintSections[] = {&AfePrintListIoControlSection, &AfePrintListModbusSection,
                                         &AfePrintListCanOpenSection, &AfePrintListEtherCatSection,
                                         &AfePrintListProfinetSection};
// The functions above read through the context and take no lock themselves; the image lock is only
// handed over here, to the shared print code.
const PrintListLine kAfePrintListLine = {
    &_AFE.ImageLock, kDriveImageSize, &_AFE.Live, sizeof _AFE.Live, &AfeMakePrintContext,
    &AfePrintListFieldbusHeader, kAfePrintSections, 5,
};

void AfeBuildPrintList(const DrivePrintContext& pc, uint16_t choice) {
  BuildPrintLineList(kAfePrintListLine, pc, choice);
}

namespace {
// The view is used as an index without a test, so the caller must pass one that DriveImage holds.
uint8_t* AfePrintImage(int view) { return _AFE.DriveImage[view]; }
}  // namespace

// The line table and the services are template arguments, so they must be objects with static
// storage and cannot be swapped at run time.
void AfeInstallPrintCommands() { InstallPrintLineCommands<kAfePrintListLine, g_AfeFrameServices, &AfePrintImage>(); }
