/*
 * Builds the printed parameter list of a drive from its image and its live objects, and installs
 * the commands that start a print. A command hands an image to the shared list code together with
 * kVc1PrintListLine, which names the context maker, the header section and one section function
 * per control choice. The sections write their groups in printing order through row helpers, and
 * Vc1PrintResolve turns a place into name, address, unit and value for the chosen bus. Model,
 * motor type and view in the context decide which groups and units appear.
 */
#include "vc1/print/Vc1PrintList.h"

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/Utx.h"
#include "core/drive/HomingMethods.h"
#include "core/forms/DevSet_Print.h"
#include "core/forms/Fz_print.h"
#include "dict/Vc1Fields.h"
#include "links/serial/sercom.h"
#include "pages/MotFeedbackTexts.h"
#include "print/PrintBusRows.h"
#include "print/PrintBusTexts.h"
#include "print/PrintCia402Texts.h"
#include "print/PrintLineParts.h"
#include "print/PrintLineTexts.h"
#include "print/PrintRows.h"
#include "print/PrintTexts.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc1/main/logic/Vc1RemoteRules.h"
#include "vc1/model/Vc1CanOpen.h"
#include "vc1/model/Vc1Dict.h"
#include "vc1/model/Vc1DriveSize.h"
#include "vc1/pages/Vc1PageParts.h"
#include "vc1/pages/Vc1PositionParts.h"

#include "core/texts/DriveControlTexts.h"
#include "core/texts/IoFunctionTexts.h"
#include "core/texts/ToolWindowTexts.h"
#include "pages/ParameterTexts.h"

using namespace printline;

namespace {

using T4 = LangText4;

// The alarm ring's 16 entries follow the newest position's byte.
constexpr uint32_t kAlarmRing = Vc1Fields::kAlarmLogCount.offset + 1;
// AlarmMemoryRows uses the low four bits of this byte as the position in the ring of 16.
constexpr uint32_t kAlarmNewest = Vc1Fields::kAlarmLogCount.offset;
constexpr uint32_t kModbusParity = Vc1Fields::kModbusParity.offset;
constexpr uint32_t kModbusBitRate = Vc1Fields::kModbusBitRate.offset;
constexpr uint32_t kModbusTimeout = Vc1Fields::kModbusTimeout.offset;
constexpr uint32_t kBusFlags = Vc1Fields::kCommFlags.offset;
constexpr uint32_t kCanNodeId = Vc1Fields::kCanNodeId.offset;
constexpr uint32_t kCanBitRate = Vc1Fields::kCanBitRate.offset;
constexpr uint32_t kCanTimeout = Vc1Fields::kCanTimeout.offset;
constexpr uint32_t kIoControlSet = Vc1Fields::kIoControlMode.offset;
constexpr uint32_t kAlarmModes = Vc1Fields::kAlarmModeFlags.offset;
constexpr uint32_t kI2tAlarmTime = Vc1Fields::kI2tAlarmTime.offset;

// Printed where an input has nothing to set, or where a value has no valid text.
constexpr const wchar_t* kNone = L"-----";

// Indexed by the control type field: 0 I/O, 1 Modbus, 2 CANopen. The control section also takes
// its title from here, so the order is fixed.
const T4 kControlTypes[3] = {
    tooltext::kRemoteInputOutPut,
    {{L"Controllo Remoto MODBUS", L"MODBUS Remote Control", L"Contrôle à distance MODBUS", L"MODBUS远程控制"}},
    paramtext::kCanOpenRemoteControl,
};

const T4 kTxtBitSinglePitch = {
    {L"Bit singolo passo polare", L"Bit single magnet pitch", L"Bits pas polaire simple", L"单极距位数"}};
const T4 kTxtBitMultiPitch = {
    {L"Bit multi passo polare", L"Bit multi magnet pitch", L"Bits pas polaire multiple", L"多极距位数"}};
const T4 kTxtPositionRegulator = {{L"Reg. Posizione", L"Position Regulator", L"Régul. Position", L"位置调节器"}};
const T4 kTxtEnableFilterIq = {{L"Abilita Filtro Iq", L"Enable Filter Iq", L"Activer Filtre Iq", L"启用 Iq 滤波"}};

// Indexed by the control set. Under I/O the callers pass a count of 3, which leaves the positioner
// out; under Modbus all four apply. The positioner must therefore stay last.
const T4 kControlSets[4] = {
    drivetext::k0Speed,
    drivetext::k1Torque,
    {{L"[2]Asse Elettrico", L"[2]Electric Axis", L"[2]Axe Électrique", L"[2]电子轴"}},
    {{L"[3]Posizionatore", L"[3]Position", L"[3]Positionneur", L"[3]定位器"}},
};
const T4 kTxtPositionSetting = {{L"Pos. Impostazioni", L"Position Setting", L"Réglages Pos.", L"位置设置"}};
const T4 kTxtEnableRampS = {{L"Abilita rampe S", L"Enable ramp S", L"Activer rampe S", L"启用 S 斜坡"}};

const T4 kTxtSettingInputs = {{L"Impostazione Ingressi", L"Setting Inputs", L"Réglage Entrées", L"输入设置"}};
const T4 kTxtContactType = {{L"Tipo Contatto", L"Type Contact", L"Type Contact", L"触点类型"}};
const T4 kFnPower = {{L"Power On/Off", L"Power On/Off", L"Power On/Off", L"Power On/Off"}};
const T4 kFnEnableRef = {{L"Abilita Riferimento", L"Enable Reference", L"Activer Référence", L"启用参考"}};
const T4 kFnReverseRef = {{L"Inverte Rif.", L"Reverse Ref.", L"Inverse Réf.", L"反转参考"}};
const T4 kFnResetAlarm = iotext::kResetAlarm;
const T4 kFnNotUsed = {{L"Non Usato", L"Not Used", L"Non Utilisé", L"未使用"}};
// Input functions under I/O control by control set (0 speed, 1 torque,
// 2 electric axis) and input IN0..IN5.
const T4* const kIoInputFunctions[3][6] = {
    {&kFnPower, &kFnEnableRef, &kTxtBusLimitCw, &kTxtBusLimitCcw, &kFnReverseRef, &kFnResetAlarm},
    {&kFnPower, &kFnEnableRef, &kFnNotUsed, &kFnNotUsed, &kFnNotUsed, &kFnResetAlarm},
    {&kFnPower, &kFnEnableRef, &kTxtBusLimitCw, &kTxtBusLimitCcw, &kFnNotUsed, &kFnResetAlarm},
};


const T4 kTxtEngagementType = {{L"Tipo aggancio", L"Engagement type", L"Type d'engagement", L"接合类型"}};
const T4 kTxtDisengagementType = {{L"Tipo sgancio", L"Disengagement type", L"Type de désengagement", L"分离类型"}};
const T4 kTxtPositionParameters = {
    {L"Parametri Posizione", L"Position Parameters", L"Paramètres Position", L"位置参数"}};
const T4 kTxtEnablePositioning = {{L"Abilita posizionamento - input 1", L"Enable positioning - input 1",
                                   L"Activer positionnement - entrée 1", L"启用定位 - 输入 1"}};
const T4 kPositionTypes[2] = {
    {{L"[0] Assoluta", L"[0] Absolute", L"[0] Absolue", L"[0] 绝对"}},
    {{L"[1] Relativa", L"[1] Relative", L"[1] Relative", L"[1] 相对"}},
};
const T4 kTxtPositionJog = {{L"Posizione Jog", L"Position Jog", L"Position Jog", L"点动位置"}};
const T4 kTxtDigitalInputs = {{L"Ingressi Digitali", L"Digital Inputs", L"Entrées Digitales", L"数字输入"}};

// Places in the drive image are byte offsets, so a named field and a plain number such as 670 can
// be used alike in the row calls.
uint32_t At(const Vc1ImageField& f) { return f.offset; }

// The motor type decides wording and units throughout the list: a linear motor is described by
// pitch and mm/s, a rotary one by revolution and rpm.
bool LinearMotor(const DrivePrintContext& pc) { return pc.U16(At(Vc1Fields::kMotorType)) == 1; }

// Printed twice in a complete list: among the drive's advanced settings and again at the head of
// the reserved section.
void SizeRows(const PrintRows& r) {
  const DrivePrintContext& pc = r.pc;
  // The size code is looked up in the table of the context's model. A code that table does not
  // hold gives a null row, which prints as hyphens instead of a current.
  const vc1::DriveSizeRow* row =
      Vc1DriveSizeRowOf(Vc1DriveSizeTableOfModel(static_cast<uint8_t>(pc.Model)), pc.U8(At(Vc1Fields::kDriveSize)));
  const std::wstring size = row ? std::wstring(Vc1SizeRowName(*row)) + L" A" : std::wstring(kNone);
  r.T(At(Vc1Fields::kDriveSize), kTxtDriveSize, size);
  // Just the low two bits count. Class 0 or 1 prints 60 V on model 0; on other models 0 gives 230
  // V and 1 gives 460 V. A byte of 5 is masked to 1 and so reads as class 1, while classes 2 and 3
  // leave the text empty.
  const unsigned voltage = pc.U8(At(Vc1Fields::kVoltageClass)) & 3u;
  std::wstring volts;
  if (voltage <= 1) volts = pc.Model == 0 ? L"60 V" : voltage == 0 ? L"230 V" : L"460 V";
  r.T(At(Vc1Fields::kVoltageClass), kTxtVoltageSize, volts);
  std::wstring software = L"----";
  // The version comes from the link and not from the image, so it is shown just for the live view
  // of a drive that answered; otherwise the hyphens stay. Major 3 and minor 7 print as 3.07.
  if (pc.View == 0 && pc.DriveAnswered) {
    wchar_t v[24];
    std::swprintf(v, 24, L"%u.%02u", pc.FwMajor, pc.FwMinor);
    software = std::wstring(pc.Tx(kTxtVersion)) + L" " + v;
  }
  PrintListAddLine(L"----", L"Software Drive", software.c_str(), nullptr, 1, kPrintGreen, 0, 0, 0, PRINT_KIND_ROW);
}

// Alarm codes count from 1 and the name table from 0, so code 1 asks for entry 0. Code 0 wraps
// round to the largest unsigned number.
std::wstring AlarmName(const DrivePrintContext& pc, unsigned code) { return Vc1AlarmName(code - 1, pc.Lang); }

void AlarmMemoryRows(const PrintRows& r) {
  const DrivePrintContext& pc = r.pc;
  r.Group(kTxtAlarmMemory);
  std::wstring key;
  PrintRowFound ring;
  // The key stays empty under I/O control, when the ring cannot be resolved, or when it has no
  // address on this bus.
  if (pc.U16(At(Vc1Fields::kControlType)) != 0 && Vc1PrintResolve(pc, kAlarmRing, r.bus, ring) &&
      ring.Address != L"----") {
    // Cuts the hex index out of the address text made by Vc1PrintResolve: in "[1234h]" the h is at
    // position 5, and four characters from position 1 give "1234". The CANopen form "[1234h,1]"
    // gives the same, so a change to the address format must be followed here.
    const size_t close = ring.Address.find_first_of(L"h");
    key = ring.Address.substr(1, close - 1);
  }
  // Codes past the name table have no name.
  PrintAlarmMemoryRows(pc, kAlarmRing, pc.U8(kAlarmNewest) & 15u, key, &AlarmName);
}

// The feedback type selects the rows that follow the direction and type rows. A type without a
// case, such as 2, prints no more than those two.
void FeedbackRows(const PrintRows& r) {
  const DrivePrintContext& pc = r.pc;
  const bool linear = LinearMotor(pc);
  const uint32_t flags = At(Vc1Fields::kFeedbackFlags);
  r.Group(kTxtFeedback);
  r.O(flags, kMotFbReverse, 1);
  const uint16_t type = pc.U16(At(Vc1Fields::kFeedbackType));
  r.C(At(Vc1Fields::kFeedbackType), PrintPick(pc, kVc1FeedbackTypeNames, type));
  // Prints the pulse count and below it the resolution, which is four times the count: 2048 pulses
  // give 8192. The product is made in 64 bits so that it cannot overflow for a 32-bit count. If
  // the place has no dictionary entry, the resolution row is left out.
  const auto pulses = [&] {
    const uint32_t at = At(Vc1Fields::kEncoderPulses);
    r.PD(at, 0, r.Tx(linear ? kTxtPulsesPitch : kTxtPulsesRev));
    PrintRowFound row;
    if (!Vc1PrintResolve(pc, at, r.bus, row)) return;
    const std::wstring x4 = std::to_wstring(static_cast<int64_t>(row.Value) * 4);
    PrintListAddLine(L"----", r.Tx(linear ? kTxtResolutionPitch : kTxtResolutionRev), x4.c_str(), nullptr, 1,
                     kPrintBlack, 0, 0, 0, PRINT_KIND_ROW);
  };
  switch (type) {
    // Types 0 and 1 share the encoder rows. Type 1 adds the offset, while type 0 adds the phasing
    // mode, read from two bits of the same flags field that holds direction, cogging and encoder
    // input.
    case 0:
    case 1:
      pulses();
      if (type == 1) r.P(At(Vc1Fields::kEncoderOffset), 2);
      r.L(flags, kTxtEncoderInput, kEncoderInputs, r.Bits(flags, 3));
      r.O(flags, kMotFbCogging, 2);
      if (type == 0) r.L(flags, kTxtPhasingMode, kPhasingModes, r.Bits(flags, 4, 2));
      break;
    case 3:
      r.PD(At(Vc1Fields::kSsiSingleTurnBits), 0, r.Tx(linear ? kTxtBitSinglePitch : kMotFbBitSingleTurn));
      r.PD(At(Vc1Fields::kSsiMultiTurnBits), 0, r.Tx(linear ? kTxtBitMultiPitch : kMotFbBitMultiTurn));
      r.P(At(Vc1Fields::kEncoderOffset), 2);
      r.O(flags, kMotFbCogging, 2);
      break;
    case 4: {
      // Titles a subgroup with the feedback heading in square brackets before its own name, so the
      // three blocks of this type can be told from the other groups.
      const auto block = [&](const T4& name) { r.Group(L"[" + std::wstring(r.Tx(kTxtFeedback)) + L"] " + r.Tx(name)); };
      block(kMotFbCovarianceNoise);
      r.Params({{224, 2}, {226, 2}, {228, 4}, {230, 2}});
      block(kMotFbStartParameters);
      r.Params({{234, 1}, {236, 3}, {240, 0}, {242, 0}, {244, 0}, {248, 3}});
      block(kTxtSetting);
      r.L(At(Vc1Fields::kObserverOptions), kTxtZeroCrossing, kZeroCrossing, r.Bits(At(Vc1Fields::kObserverOptions), 0));
      r.Params({{246, 0}, {238, 1}});
      break;
    }
    default: break;
  }
}

// The function of output n by the output rules' table; a selector beyond
// the model's table prints as out of range.
void OutputRow(const PrintRows& r, uint32_t at, unsigned n) {
  // The same selector can name different functions, depending on the output number and the model.
  // With no function found, the row is still printed, in grey, so the output does not vanish from
  // the list.
  const Vc1IoFunction* function = Vc1OutputFunction(n, r.pc.Model, r.pc.U16(at));
  const std::wstring description = std::wstring(r.Tx(kTxtSettingOut)) + L" " + std::to_wstring(n);
  if (function)
    r.T(at, description.c_str(), r.Tx(function->Name));
  else
    r.T(at, description.c_str(), r.Tx(kTxtOutOfRange), kPrintGrey);
}

// The input rows: the settings word at 504 (bits 8 and 9 are bits 0 and 1
// of byte 505), each row named by its input's function for the control set.
void InputRows(const PrintRows& r) {
  const DrivePrintContext& pc = r.pc;
  const uint32_t word = At(Vc1Fields::kSettingInputs);
  const bool modbus = r.bus == kPrintBusModbus;
  // The two control types keep their control sets in different fields; reading the wrong one would
  // name the inputs for a mode that is not in use.
  const uint16_t set = modbus ? pc.U16(At(Vc1Fields::kModbusControlMode)) : pc.U16(kIoControlSet);
  r.Group(std::wstring(r.Tx(kTxtInputColon)) + PrintPick(pc, kControlSets, modbus ? 4 : 3, set));
  PrintListAddParamHex(pc, word, 2, r.bus);
  // One bit chooses the contact's level: set reads 24 V, clear reads 0 V. The head names the
  // input, because several contacts are stored in the same word.
  const auto contact = [&](const std::wstring& head, unsigned bit) {
    r.T(word, (head + r.Tx(kTxtContactType)).c_str(), r.Bits(word, bit) ? L"24 V" : L"0 V");
  };
  if (!modbus) {
    r.Group(kTxtSettingInputs);
    // A set of 3 or more has no row in the table and takes row 1, where IN2 to IN4 are unused.
    // That agrees with the branch below, which prints hyphens for those inputs unless the set is 0
    // or 2.
    const T4* const* fn = kIoInputFunctions[set < 3 ? set : 1];
    const auto name = [&](unsigned in) { return L"IN" + std::to_wstring(in) + L": " + r.Tx(*fn[in]); };
    // IN0 shows the measuring mode of bit 5 next to its function name; the bit picks one of the
    // two texts.
    r.T(word, name(0).c_str(), r.Tx(kMeasuringModes[r.Bits(word, 5)]));
    r.T(word, name(1).c_str(), kNone);
    if (set == 0 || set == 2) {
      r.O(word, name(2).c_str(), 0);
      contact(L"IN2: ", 1);
      r.O(word, name(3).c_str(), 2);
      // IN4 reverses the reference just in speed control, where bit 6 enables it. For the electric
      // axis its function is unused, so hyphens are printed.
      contact(L"IN3: ", 3);
      if (set == 0)
        r.O(word, name(4).c_str(), 6);
      else
        r.T(word, name(4).c_str(), kNone);
    } else {
      for (unsigned in = 2; in <= 4; ++in) r.T(word, name(in).c_str(), kNone);
    }
    r.T(word, name(5).c_str(), kNone);
    // The I/O list ends here: the rows below name the same word bit by bit, in the Modbus wording.
    return;
  }
  r.Group(L"Bit-" + std::wstring(r.Tx(kTxtSettingInputs)));
  // Torque control (1) has no limit inputs, so its list starts at bit 7. The contact of IN4 on bit
  // 4 is printed for the positioner alone.
  if (set == 0 || set == 2 || set == 3) {
    r.O(word, (L"Bit 0 - IN2: " + std::wstring(r.Tx(kTxtBusLimitCw))).c_str(), 0);
    contact(L"Bit 1 - IN2: ", 1);
    r.O(word, (L"Bit 2 - IN3: " + std::wstring(r.Tx(kTxtBusLimitCcw))).c_str(), 2);
    contact(L"Bit 3 - IN3: ", 3);
    if (set == 3) contact(L"Bit 4 - IN4: ", 4);
  }
  // Printed whatever the control set. With the word at 0x0280, bits 7 and 9 are set: measuring is
  // on, the contact reads 0 V, and the mode is entry 1 of its list.
  r.O(word, (L"Bit 7 - IN5: " + std::wstring(r.Tx(kTxtMeasuringPosition))).c_str(), 7);
  contact(L"Bit 8 - IN5: ", 8);
  r.T(word, (L"Bit 9 - IN5: " + std::wstring(r.Tx(kTxtMeasuringMode))).c_str(), r.Tx(kBusMeasureMode[r.Bits(word, 9)]));
}

using namespace printtext;

// The electric axis's type rows as the VC1 list words them (its control
// set-up and its CiA 402 objects alike).
const PrintGearboxTexts kGearboxTexts{cia402print::kEngagement, &kTxtEngagementType, &kTxtDisengagementType,
                                      kPositionTypes};

// The homing-method name as the homing pages' combo names it: a method the
// list does not hold prints its number.
std::wstring HomingName(const DrivePrintContext& pc, const Vc1ImageField& method) {
  // Homing methods can be negative, and the method field is one or two bytes wide depending on the
  // bus. A one-byte field has to be sign-extended: 0xFF is method -1, not 255.
  const int16_t value = method.size == 1 ? static_cast<int8_t>(pc.U8(method.offset)) : pc.I16(method.offset);
  // A language index of 4 or more falls back to 1, English, as it does in Vc1PrintResolve.
  return CiaHomingMethodText(kCiaHomingNoMechanicalStops, value, pc.Lang < 4 ? pc.Lang : 1);
}

void AuxSpeedRows(const BusRows& r) {
  r.Group(r.Tx(kTxtAuxSpeed));
  // Picks from the same source list as the main speed, whose selector is the word just before, at
  // 596.
  r.T(598, kTxtType, PrintPick(r.pc, kSpeedSources, r.pc.U16(598)));
  r.Params({{560, 0}, {564, 1}, {568, 0}, {602, 1}, {604, 1}});
  r.O(At(Vc1Fields::kModbusOutputFlags), kTxtEnable, 2);
}

// The control section prints this group for I/O and Modbus alike, whatever control set is
// selected.
void ElectricAxisRows(const BusRows& r) {
  r.Group(r.Tx(kTxtGearBox));
  r.Params({730, 732});
  r.L(738, kTxtEncoderType, kPrintFreqModes, r.pc.U16(738));
  r.Params({740, 772, 776, 774, 780});
  // The type and phase blocks come from the routine that also prints the CiA 402 gearbox. The
  // layouts differ in their places, while kGearboxTexts keeps the wording the same.
  PrintGearboxBlocks(r, {734, {744, 748}, 752, 736, {756, 760}, 728, {768, 764, 766}, false}, kGearboxTexts);
}

// The positioner blocks of the Modbus choice.
void PositionerRows(const BusRows& r) {
  r.Section(r.Tx(cia402print::kTxtPosition));
  r.Group(r.Tx(kTxtPositionParameters));
  r.Params({632, 636, 640, 648, 644});
  // This and the next flag rows, down to the positioning on input 1, read bits 0 to 4 of one word.
  // A value of 0x0A sets bits 1 and 3: the limits are on and rounding takes entry 1 of its list.
  r.O(670, kTxtReversePosition, 0);
  r.O(670, kTxtEnableLimitsPos, 1);
  r.O(670, kTxtEnablePosTorque, 2);
  r.L(670, kTxtModeRounding, kRoundingModes, r.Bits(670, 3));
  r.P(676, 0);
  r.O(670, kTxtEnablePositioning, 4);
  r.Group(r.Tx(kTxtPositionData));
  r.C(668, PrintPick(r.pc, kProfileTypes, r.pc.U16(668)));
  r.Params({616, 660, 620, 624, 628, 672});
  r.Group(r.Tx(cia402print::kTxtHome));
  // The method goes through HomingName because its number can be negative and so cannot index a
  // list directly.
  r.C(Vc1Fields::kHomingMethod_712.offset, HomingName(r.pc, Vc1Fields::kHomingMethod_712));
  r.Params({700, 704, 708});
  r.Group(r.Tx(kTxtPositionJog));
  r.Params({664, 652, 656});
}

// ---- CANopen choice -----------------------------------------------------------------

// Where the VC1 keeps its CiA 301 objects: the identity among the drive
// objects (the context's live block), the rest in the image.
const BusCia301Layout kVc1Cia301 = {
    Vc1Fields::kDeviceType.offset,
    Vc1Fields::kCobIdSync.offset,
    Vc1Fields::kDeviceName.offset,
    Vc1Fields::kSoftwareVersion.offset,
    Vc1Fields::kVendorID.offset,
    Vc1Fields::kProductCode.offset,
    Vc1Fields::kRevisionNumber.offset,
    Vc1Fields::kErrorRegister.offset,
    1540,
    1572,
    1576,
    1578,
    Vc1Fields::kCobIdEmergency.offset,
    1584,
    1588,
    1596,
    1628,
    1772,
    1836,
    [](uint32_t code) { return static_cast<int>(Vc1EmcyCodeIndex(code)); },
    [](const DrivePrintContext& pc, int alarm) { return Vc1AlarmName(static_cast<unsigned>(alarm), pc.Lang); },
    16,
    true,
};

void Cia402ControlRows(const BusRows& r) {
  r.Group(r.Tx(kTxtBusControl));
  // The order is that of Vc1OpModeToIndex and not of the codes in brackets: code 6 stands at index
  // 4 and code -1 at index 6. The mode sets of the bit-name tables use the same index.
  static const wchar_t* const kModes[7] = {L"[1]Position Mode",    L"[2]Velocity Mode", L"[3]Prof. Vel. Mode",
                                           L"[4]Torque Mode",      L"[6]Homing Mode",   L"[7]Interpolated Mode",
                                           L"[-1]GearBox Mode"};
  // The byte is signed, so 0xFF is read as -1, the gearbox mode. An index outside 0 to 6 prints as
  // out of list, which also guards the array.
  const int mode = Vc1OpModeToIndex(static_cast<int8_t>(r.pc.U8(2052)));
  r.C(2052, mode >= 0 && mode < 7 ? kModes[mode] : r.Tx(kTxtPrintOutOfList));
  // The control and status words belong to the drive objects, not to the image, so their places
  // are made with Live.
  r.Hex(BusRows::Live(Vc1Fields::kCanControlWord.offset), 4);
  r.Hex(BusRows::Live(Vc1Fields::kCanStatusWord.offset), 4);

  r.Group(r.Tx(kTxtControlSetting));
  r.C(2000, PrintPick(r.pc, cia402print::kAbortConnection, r.pc.I16(2000)));
  // The VC1 lists the quick-stop codes 0, 1, 2, 5, 6; any other code reads
  // as the first.
  constexpr int kQuickStopCodes[5] = {0, 1, 2, 5, 6};
  // The code is first turned into its position in the short list and then back into a code: 5 is
  // at position 3, and kQuickStopCodes[3] gives 5 as the index of the text. An unlisted code ends
  // at position 0.
  r.C(2048, r.Tx(cia402print::kQuickStop[kQuickStopCodes[QuickStopCodeToIndex(r.pc.I16(2048))]]));
  // The two reaction rows share one text list, but this one is limited to its first three entries.
  r.C(2050, PrintPick(r.pc, cia402print::kFaultReaction, 3, r.pc.I16(2050)));
  r.C(2308, PrintPick(r.pc, cia402print::kFaultReaction, r.pc.I16(2308)));
  r.Params({2252, 2040, 2044, 2310});
}

void Cia402InputRows(const BusRows& r) {
  // One byte holds these settings, where the Modbus list has a word. Bits 0 to 4 agree with that
  // word; the measuring bits follow without a gap as 5, 6 and 7 instead of 7, 8 and 9. The two
  // routines cannot share bit numbers.
  const uint32_t word = 2266;
  r.Group(r.Tx(kTxtDigitalInputs));
  r.Hex(word, 2);
  r.Group(L"Bit-" + std::wstring(r.Tx(kTxtSettingInputs)));
  const auto contact = [&](const std::wstring& head, unsigned bit) {
    r.T(word, head + r.Tx(kTxtContactType), std::wstring(r.Bits(word, bit) ? L"24 V" : L"0 V"));
  };
  r.O(word, L"Bit 0 - IN2: " + std::wstring(r.Tx(kTxtBusLimitCw)), 0);
  contact(L"Bit 1 - IN2: ", 1);
  r.O(word, L"Bit 2 - IN3: " + std::wstring(r.Tx(kTxtBusLimitCcw)), 2);
  contact(L"Bit 3 - IN3: ", 3);
  contact(L"Bit 4 - IN4: ", 4);
  r.O(word, L"Bit 5 - IN5: " + std::wstring(r.Tx(kTxtMeasuringPosition)), 5);
  contact(L"Bit 6 - IN5: ", 6);
  r.T(word, L"Bit 7 - IN5: " + std::wstring(r.Tx(kTxtMeasuringMode)),
      std::wstring(r.Tx(kBusMeasureMode[r.Bits(word, 7)])));
  r.Group(r.Tx(kTxtInputFilter));
  // Six words, 250 to 260 in steps of two bytes. The I/O and Modbus lists print the same places,
  // so the filters are common to the control types.
  for (uint32_t at = 250; at <= 260; at += 2) r.P(at, 1);
}

void Cia402PositionRows(const BusRows& r) {
  r.Group(r.Tx(cia402print::kTxtFactors));
  r.Params({2240, 2244, 2144, 2148, 2156, 2160, 2168, 2172});
  const std::wstring bitPol = L"Bit " + std::wstring(r.Tx(kTxtPolarity)) + L"-";
  // Both polarities sit in one byte: 0x80 reverses the position and 0x40 the velocity, so 0xC0
  // shows both as on.
  r.O(2185, bitPol + r.Tx(cia402print::kTxtPositionWord), 7);
  r.O(2185, bitPol + r.Tx(cia402print::kTxtVelocityWord), 6);

  r.Group(r.Tx(cia402print::kTxtPosition));
  r.C(2128, PrintPick(r.pc, cia402print::kProfileType, ProfileTypeToIndex(r.pc.I16(2128))));
  r.Params({2100, 2116, 2120, 2124, 2256, 2312, 2260});
  // The flags in this byte lie one bit lower than their counterparts in the Modbus word at 670,
  // which begins with the direction bit. Positioning on input 1 is bit 3 here and bit 4 there.
  r.O(2265, kTxtEnablePositioning, 3);

  r.Group(r.Tx(cia402print::kTxtPosSetting));
  r.Params({2068, 2072, 2108, 2104});
  r.O(2265, cia402print::kTxtEnableLimits, 0);
  r.O(2265, kTxtEnablePosTorque, 1);
  r.L(2265, kTxtModeRounding, kRoundingModes, r.Bits(2265, 2));
  r.P(2180, 0);
}

void Cia402ModeRows(const BusRows& r) {
  r.Group(r.Tx(cia402print::kTxtProfileVelocity));
  // 2120 and 2124 were already printed in the position group. They are single objects listed under
  // both modes, so the two prints show the same value.
  r.Params({2236, 2120, 2124, 2088, 2090, 2092, 2094});
  r.O(2314, cia402print::kTxtEnableErrorSpeed, 0);
  r.Params({2316, 2320});
  r.Group(r.Tx(cia402print::kTxtVelocityMode));
  r.Params({2004, 2024, 2028, 2032, 2036, 2016, 2020});
  r.Group(r.Tx(cia402print::kTxtHome));
  r.C(Vc1Fields::kHomingMethod_2184.offset, HomingName(r.pc, Vc1Fields::kHomingMethod_2184));
  r.Params({2188, 2192, 2200});
  r.Group(r.Tx(cia402print::kTxtInterpolation));
  r.Params({2204, 2221, 2222});
  r.Group(r.Tx(cia402print::kTxtTorqueMode));
  r.C(2136, PrintPick(r.pc, cia402print::kTorqueProfile, OptionCodeToIndex2(r.pc.I16(2136))));
  r.Params({2096, 2132});
  r.Group(r.Tx(kTxtGearBox));
  r.Params({2268, 2270, 2304});
  r.C(2274, PrintPick(r.pc, kPrintFreqModes, r.pc.U8(2274)));
  r.Params({2324, 2322, 2328});
  PrintGearboxBlocks(r, {2272, {2276, 2280}, 2284, 2273, {2288, 2292}, 2275, {2300, 2296, 2298}, true},
                     kGearboxTexts);
}
}  // namespace

// Finds the dictionary entry of a place and fills the row for one bus. It returns false and leaves
// the row as it was when there is no entry. The value comes from the image or from the context's
// copy of the drive objects, according to the kind of place; a place of neither kind, or outside
// that copy, keeps the value 0.
bool Vc1PrintResolve(const DrivePrintContext& pc, uint32_t place, uint16_t bus, PrintRowFound& row) {
  // The dictionary of the bus: the control type that selects it.
  const uint16_t controlType = bus == kPrintBusCanOpen ? 2 : 0;
  const Vc1VarDescriptor* d = Vc1FindParam(Vc1AddressOfPlace(place, 0), controlType);
  if (!d) return false;
  // Marks the first half of a value held in two registers; its address then names both, and its
  // width becomes four bytes on the register buses.
  const bool pair = d->PairRole() == 1;
  // An entry without an index, or one marked kKeyOurs, gets hyphens instead of an address. So does
  // any entry printed for I/O, since neither branch below handles that bus.
  const bool onWire = d->index != 0 && d->src != kKeyOurs;
  // Index 1234h prints as "[1234h]", or as "[1234h,1235h]" for a pair. On CANopen it prints with
  // its subindex, such as "[1234h,2]". AlarmMemoryRows relies on the opening bracket and on the
  // first h ending the index.
  if (onWire && bus == kPrintBusModbus)
    row.Address = pair ? L"[" + PrintHex(d->index, 4) + L"h," + PrintHex(d->index + 1u, 4) + L"h]"
                       : L"[" + PrintHex(d->index, 4) + L"h]";
  else if (onWire && bus == kPrintBusCanOpen)
    row.Address = L"[" + PrintHex(d->index, 4) + L"h," + std::to_wstring(d->sub) + L"]";
  else
    row.Address = L"----";
  const unsigned lang = pc.Lang < 4 ? pc.Lang : 1;
  row.Name = d->names ? d->names[lang] : nullptr;
  // The second unit is for linear motors; an entry that has none keeps the ordinary unit.
  row.Unit = LinearMotor(pc) && d->unit2 ? d->unit2 : d->unit;
  // The entry of a pair describes one register, so outside CANopen the joined width of four bytes
  // is used. Elsewhere the entry's own size applies. Widths other than 1, 2 or 4 match none of the
  // reads below and leave the value 0.
  const unsigned width = bus <= kPrintBusModbus && pair ? 4 : d->Size();
  int64_t v = 0;
  if (Vc1PlaceIsImage(place)) {
    if (width == 1) v = d->Signed() ? static_cast<int8_t>(pc.U8(place)) : pc.U8(place);
    if (width == 2) v = d->Signed() ? static_cast<int16_t>(pc.U16(place)) : pc.U16(place);
    if (width == 4) v = d->Signed() ? static_cast<int32_t>(pc.U32(place)) : pc.U32(place);
  } else if (Vc1PlaceIsBus(place) && pc.Live && place - kVc1PlaceBus + width <= pc.LiveSize) {
    // The drive objects, from the copy the context carries (host order).
    const uint8_t* p = pc.Live + (place - kVc1PlaceBus);
    uint32_t u = 0;
    // The test above has proved that the whole width lies inside the live copy. Starting u at zero
    // and narrowing it afterwards needs a little-endian host, where a value of two bytes fills the
    // low half.
    std::memcpy(&u, p, width <= 4 ? width : 4);
    if (width == 1) v = d->Signed() ? static_cast<int8_t>(u) : static_cast<uint8_t>(u);
    if (width == 2) v = d->Signed() ? static_cast<int16_t>(u) : static_cast<uint16_t>(u);
    if (width == 4) v = d->Signed() ? static_cast<int32_t>(u) : u;
  }
  row.Value = v;
  row.Decimals = 0;
  return true;
}

// Collects what the sections need for one print. Model, link state and firmware come from the
// present link even when the image is the offline one; the sections check the view where this
// matters.
DrivePrintContext Vc1MakePrintContext(const uint8_t* image, uint16_t view) {
  DrivePrintContext pc;
  pc.Line = PrintDriveLine::Vc1;
  pc.Image = image;
  pc.ImageSize = kVc1ImageSize;
  pc.Resolve = &Vc1PrintResolve;
  pc.View = view;
  pc.Lang = UiLang();
  // Reduces the model bits to the index used by the sections: 0 stays 0, 8 becomes 1 and anything
  // else 2. Model 1 is the one that prints the braking resistor, the radiator fan and the
  // secure-disable alarm mode.
  pc.Model = Vc1PageModelBits() == 8 ? 1 : Vc1PageModelBits() == 0 ? 0 : 2;
  pc.DriveAnswered = Vc1PageLinkUp();
  // Loaded once so that both halves belong to the same version: 0x0207 splits into major 2 and
  // minor 7.
  const uint16_t fw = _VC1.Link.FirmwareVersion.load();
  pc.FwMajor = static_cast<uint8_t>(fw >> 8);
  pc.FwMinor = static_cast<uint8_t>(fw & 0xFF);
  return pc;
}

// Goes before the chosen section and shows the Modbus and CANopen settings together, whatever the
// control type in the image. The rows use the I/O bus and therefore carry no address.
void Vc1PrintListHeaderSection(const DrivePrintContext& pc) {
  const PrintRows r{pc, kPrintBusIo};
  PrintSectionTitle(r.Tx(kTxtFieldBus));
  r.Group(kTxtFieldBus);
  const uint32_t type = At(Vc1Fields::kControlType);
  const uint32_t flags = kBusFlags;
  r.C(type, PrintPick(pc, kControlTypes, pc.U16(type)));
  const PrintBusPlaces places = {flags,          At(Vc1Fields::kSerialAddress), kModbusBitRate, kModbusParity,
                                  kModbusTimeout, kCanNodeId,                    kCanBitRate,    kCanTimeout,
                                  0,              false};
  PrintAddressModeRow(r, places);
  PrintModbusBlock(r, places);
  PrintCanOpenBlock(r, places);
}

void Vc1PrintListReservedSection(const DrivePrintContext& pc, uint16_t bus) {
  const PrintRows r{pc, bus};
  // Two row writers share the context: r follows the chosen bus, while io prints the reserved
  // parameters without an address, because Vc1PrintResolve gives none for I/O.
  const PrintRows io{pc, kPrintBusIo};
  PrintSectionTitle(r.Tx(kTxtReservedSetup));
  r.Group(kTxtSizesData);
  SizeRows(r);
  io.Params({{At(Vc1Fields::kDriveI2tTime), 1},
              {At(Vc1Fields::kI2tFrequencyLimit), 2},
              {At(Vc1Fields::kOverTemperature), 1}});
  io.Group(kTxtI2tTest);
  io.Params({{At(Vc1Fields::kHighCurrent), 2},
              {At(Vc1Fields::kHighCurrentTime), 0},
              {At(Vc1Fields::kLowCurrent), 2},
              {At(Vc1Fields::kLowCurrentTime), 0}});
  io.Group(kTxtDcBusThresholds);
  io.Params({{At(Vc1Fields::kMaxOverVoltage), 0},
              {At(Vc1Fields::kOverVoltageHyst), 0},
              {At(Vc1Fields::kMaxUnderVoltage), 0},
              {At(Vc1Fields::kUnderVoltageHyst), 0}});
  // Ends the section for the other models; groups added below this line would appear for model 1
  // alone.
  if (pc.Model != 1) return;
  io.Group(kTxtBrakingResistor);
  io.Params({{At(Vc1Fields::kBrakingResistor), 0},
              {At(Vc1Fields::kBrakingNominalPower), 0},
              {At(Vc1Fields::kBrakingOverloadTime), 0},
              {At(Vc1Fields::kMaxBrakeVoltage), 0},
              {At(Vc1Fields::kBrakeVoltageHyst), 0}});
  io.Group(kTxtRadiatorFan);
  io.Params({{At(Vc1Fields::kFanTempMax), 1}, {At(Vc1Fields::kFanTempHysteresis), 1}});
}

// The part common to the three lists. The I/O and Modbus lists reach it through the control
// section, the CANopen list calls it directly, so a change here shows in all of them.
void Vc1PrintListDriveSections(const DrivePrintContext& pc, uint16_t bus) {
  const PrintRows r{pc, bus};
  const bool linear = LinearMotor(pc);
  r.Group(kTxtMotorData);
  r.C(At(Vc1Fields::kMotorType), PrintPick(pc, kVc1MotorTypeNames, pc.U16(At(Vc1Fields::kMotorType))));
  r.PD(At(Vc1Fields::kNominalSpeed), 0, r.Tx(kTxtNominalSpeed), linear ? L"mm/s" : L"rpm");
  r.Params({{At(Vc1Fields::kNominalCurrent), 2},
             {At(Vc1Fields::kPeakCurrent), 2},
             {At(Vc1Fields::kNominalVoltage), 0},
             {At(Vc1Fields::kPhaseResistance), 2},
             {At(Vc1Fields::kSynchronousInductance), 2},
             {At(Vc1Fields::kI2tTime), 0}});
  const uint32_t poles = At(Vc1Fields::kMotorPolePairs);
  // The field holds pole pairs and the row shows poles: 4 pairs print as 8. For a linear motor the
  // text is a fixed 2, and the pole pitch follows in a row of its own.
  r.C(poles, linear ? std::wstring(L"2") : std::to_wstring(2u * pc.U16(poles)), kPrintBlack);
  if (linear) r.P(At(Vc1Fields::kPolePitch), 2);

  FeedbackRows(r);

  r.Group(kTxtAdvancedSetup);
  SizeRows(r);

  r.Group(kTxtSpeedRegulator);
  r.Params({{At(Vc1Fields::kSpeedKp), 0}, {At(Vc1Fields::kSpeedKi), 0}, {At(Vc1Fields::kSpeedKd), 0}});
  r.Group(kTxtCurrentRegulator);
  r.Params({{At(Vc1Fields::kCurrentKp), 0}, {At(Vc1Fields::kCurrentKi), 0}, {At(Vc1Fields::kCurrentKd), 0}});
  r.Group(kTxtPositionRegulator);
  r.P(At(Vc1Fields::kPositionKp), 0);

  // The alarm ring belongs to the connected drive, so an offline print leaves it out.
  if (pc.View == 0) AlarmMemoryRows(r);

  r.Group(kTxtAlarmMode);
  // The alarm modes share one flags field: bit 0 overvoltage, 1 undervoltage, 2 the I2t mode, 3
  // secure disable and 5 the I2t enable.
  r.L(kAlarmModes, kTxtOverVoltage, kStoredAuto, r.Bits(kAlarmModes, 0));
  r.L(kAlarmModes, kTxtUnderVoltage, kStoredAuto, r.Bits(kAlarmModes, 1));
  r.L(kAlarmModes, LangText4{{L"I2t Drive", L"I2t Drive", L"I2t Drive", L"I2t Drive"}}, kI2tModes,
      r.Bits(kAlarmModes, 2));
  r.O(kAlarmModes, kTxtEnableI2t, 5);
  r.P(kI2tAlarmTime, 2);
  if (pc.Model == 1)
    r.L(kAlarmModes, LangText4{{L"Secure Disable", L"Secure Disable", L"Secure Disable", L"Secure Disable"}},
        kStoredAuto, r.Bits(kAlarmModes, 3));

  r.Group(kTxtLimit);
  r.Params({{At(Vc1Fields::kCurrentLimit), 1}, {At(Vc1Fields::kSpeedLimit), 0}});
  r.Group(kTxtFilters);
  const uint32_t regulator = At(Vc1Fields::kRegulatorFlags);
  r.Params({{At(Vc1Fields::kNotchFrequency), 0}, {At(Vc1Fields::kRNotch), 4}});
  r.O(regulator, kTxtEnableNotch, 0);
  r.P(At(Vc1Fields::kTimeFilterIq), 0);
  r.O(regulator, kTxtEnableFilterIq, 1);

  r.Group(kTxtOutput);
  const uint32_t outputs[3] = {At(Vc1Fields::kOut0Function), At(Vc1Fields::kOut1Function),
                               At(Vc1Fields::kOut2Function)};
  // The array has three places, so Vc1OutputCount must not exceed 3 for any model.
  for (unsigned n = 0; n < Vc1OutputCount(pc.Model); ++n) OutputRow(r, outputs[n], n);
  r.Params({At(Vc1Fields::kSpeed0Window), At(Vc1Fields::kSpeed0Delay), At(Vc1Fields::kFrequencyOutputSpeed)});
  const uint32_t divider = At(Vc1Fields::kEncoderOutputDivider);
  // The field stores the exponent less one: 0 prints 2 and 3 prints 16. Exponents of 63 and more
  // print hyphens, which keeps the shift inside the 64-bit range.
  const unsigned power = pc.U16(divider) + 1u;
  r.T(divider, kTxtDivisorCount, power < 63 ? std::to_wstring(uint64_t{1} << power) : std::wstring(kNone), kPrintBlack);

  r.Group(kTxtMotorBrake);
  r.Params({{At(Vc1Fields::kBrakeOnTime), 0},
             {At(Vc1Fields::kBrakeOffTime), 0},
             {At(Vc1Fields::kBrakeDeceleration), 0},
             {At(Vc1Fields::kBrakeOnSpeed), 0}});
}

// Serves I/O and Modbus; they differ in the title, the control-set field and the input rows. A bus
// other than Modbus is treated as I/O.
void Vc1PrintListControlSection(const DrivePrintContext& pc, uint16_t bus) {
  const PrintRows r{pc, bus};
  PrintSectionTitle(r.Tx(kControlTypes[bus == kPrintBusModbus ? 1 : 0]));
  if (bus == kPrintBusModbus) {
    r.Group(kTxtModbusControl);
    const uint32_t set = At(Vc1Fields::kModbusControlMode);
    r.T(set, kTxtControlSet, PrintPick(pc, kControlSets, pc.U16(set)));
  } else {
    r.Group(kTxtControlInOut);
    r.T(kIoControlSet, kTxtControlSet, PrintPick(pc, kControlSets, 3, pc.U16(kIoControlSet)));
  }
  Vc1PrintListDriveSections(pc, bus);
  InputRows(r);

  r.Group(kTxtInputFilter);
  for (uint32_t at = 250; at <= 260; at += 2) r.P(at, 1);
  r.Group(kTxtFactors);
  r.Params({{At(Vc1Fields::kVelFactorNum), 0},
             {At(Vc1Fields::kVelFactorDen), 0},
             {At(Vc1Fields::kAccFactorNum), 0},
             {At(Vc1Fields::kAccFactorDen), 0}});
  r.O(At(Vc1Fields::kModbusFlags), kTxtReverseSpeed, 0);
  r.Group(kTxtPositionSetting);
  r.Params({{At(Vc1Fields::kMaxPosError), 0}, {At(Vc1Fields::kTimeError), 0}});

  // One field serves several groups: bits 0 and 1 hold the frequency mode, bit 2 enables the
  // auxiliary speed (printed by AuxSpeedRows), bit 3 the ramps and bit 4 the S ramps.
  const uint32_t speedFlags = At(Vc1Fields::kModbusOutputFlags);
  r.Group(kTxtMainSpeed);
  r.T(596, kTxtType, PrintPick(pc, kSpeedSources, pc.U16(596)));
  r.Params({{548, 0}, {552, 1}, {600, 3}, {556, 0}});
  r.L(speedFlags, kTxtPrintFreqMode, kPrintFreqModes, r.Bits(speedFlags, 0, 2));
  r.P(592, 0);
  const BusRows rows{{pc, bus}};
  AuxSpeedRows(rows);
  r.Group(kTxtRamps);
  r.Params({{572, 0}, {576, 0}, {580, 0}, {584, 0}, {588, 0}});
  r.O(speedFlags, kTxtEnableRampS, 4);
  r.O(speedFlags, kTxtEnableRamp, 3);
  r.Group(kTxtTorque);
  // Just bit 0 of this field selects the torque source, so it is read as a bit and not as a whole
  // word.
  r.T(792, kTxtType, PrintPick(pc, kTorqueSources, r.Bits(792, 0)));
  r.Params({{794, 1}, {796, 1}, {798, 1}});
  ElectricAxisRows(rows);
}

void Vc1PrintListIoControlSection(const DrivePrintContext& pc) {
  Vc1PrintListControlSection(pc, kPrintBusIo);
  Vc1PrintListReservedSection(pc, kPrintBusIo);
}

// The control section comes first because it writes the title and the drive groups. The control
// settings and the positioner follow, since they are printed for Modbus and not for I/O.
void Vc1PrintListModbusSection(const DrivePrintContext& pc) {
  Vc1PrintListControlSection(pc, kPrintBusModbus);
  PrintControlSettingGroup({pc, kPrintBusModbus}, {{468, 472, 500}, {514, 498, 506},
                                                  {{508, 0}, {512, 1}, {516, 0}, {520, 0}}, kPowerOffCodes});
  PositionerRows(BusRows{{pc, kPrintBusModbus}});
  Vc1PrintListReservedSection(pc, kPrintBusModbus);
}

// Does not use the control section: inputs, factors and gearbox have places of their own among the
// CiA 402 objects and are printed from there.
void Vc1PrintListCanOpenSection(const DrivePrintContext& pc) {
  const BusRows r{{pc, kPrintBusCanOpen}};
  Vc1PrintListDriveSections(pc, kPrintBusCanOpen);
  PrintListCia301(r, kVc1Cia301);
  r.Section(L"CanOpen CiA402");
  Cia402ControlRows(r);
  Cia402InputRows(r);
  Cia402PositionRows(r);
  Cia402ModeRows(r);
  Vc1PrintListReservedSection(pc, kPrintBusCanOpen);
}

// The order answers the print choices 0, 1 and 2. The count in kVc1PrintListLine is written by
// hand, so adding a section means changing the array, that count and kVc1PrintChoices together.
const PrintSection kVc1PrintSections[] = {&Vc1PrintListIoControlSection, &Vc1PrintListModbusSection,
                                         &Vc1PrintListCanOpenSection};
const PrintListLine kVc1PrintListLine = {
    &_VC1.ImageLock, kVc1ImageSize, &_VC1.Bus, sizeof _VC1.Bus, &Vc1MakePrintContext,
    &Vc1PrintListHeaderSection, kVc1PrintSections, 3,
};

void Vc1BuildPrintList(const DrivePrintContext& pc, uint16_t choice) {
  BuildPrintLineList(kVc1PrintListLine, pc, choice);
}

namespace {
// The VC1's print choices: I/O, Modbus, CANopen.
const std::vector<uint16_t> kVc1PrintChoices{0, 1, 2};
}  // namespace

// Sets the two print hooks of the frame services. The lambdas capture nothing and read _VC1 when
// they are called, so a print uses the image as it is then, not as it was at installation.
void Vc1InstallPrintCommands() {
  g_Vc1FrameServices.PrintDriveParameters = [](uint8_t preview) {
    // The live drive's list prints no file name; its alarm memory is asked
    // for again so the list shows it fresh (the link sends the request only
    // to a compatible drive). Without any printer nothing is asked.
    _VC1.DriveFilePath.clear();
    if (!PrintPrinterNames().empty()) Vc1ReadAlarmLog();
    PrintLineCommand<kVc1PrintListLine, &kVc1PrintChoices>(preview, _VC1.DriveImage[0], 0, UnicodeString());
  };
  // The offline editor prints its own image under the file's name.
  g_Vc1FrameServices.PrintOfflineDriveParameters = [](uint8_t preview, const UnicodeString& path) {
    // View 1 goes with image 1: it leaves out the alarm memory and prints hyphens for the software
    // version, even while a drive is connected.
    PrintLineCommand<kVc1PrintListLine, &kVc1PrintChoices>(preview, _VC1.DriveImage[1], 1, path);
  };
}
