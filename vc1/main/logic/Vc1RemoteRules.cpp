/*
 * Turns raw drive values such as control types, modes, selectors and status words into the rows,
 * texts, toolbars and requests of the main frame. An input row takes two steps: Vc1InputSetOf
 * picks a set, then Vc1InputFunction finds the row in kInputSets by the set's number. An output
 * row comes straight from output, model and selector. Both lookups return pointers to shared
 * constants, or null where nothing applies. The PC control step is the one function with memory,
 * held in the caller's latch, so it depends on being called repeatedly with the same latch.
 */
#include "vc1/main/logic/Vc1RemoteRules.h"

#include <cstdlib>

#include "core/DriveAlarmNames.h"
#include "core/LampColours.h"
#include "core/drive/BusSourceNames.h"

#include "core/texts/DriveControlTexts.h"
#include "core/texts/IoFunctionTexts.h"

namespace {

constexpr uint32_t kOrange = kLampOrange;
constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kLime = 0x00FF00;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGrey = 0x808080;

// ---- input rows
const Vc1IoFunction kPower = {
    {{L"Power On/Off", L"Power On/Off", L"Puissance On/Off", L"电源 开/关"}}, true, kOrange, kGrey};
const Vc1IoFunction kEnableRef = {
    {{L"Abilita Riferimento", L"Enable Reference", L"Activer la référence", L"使能参考"}}, true, kYellow, kGrey};
const Vc1IoFunction kLimitCw = {iotext::kLimitSwitchCW, true, kLime, kGrey};
const Vc1IoFunction kLimitCcw = {iotext::kLimitSwitchCCW, true, kLime, kGrey};
const Vc1IoFunction kReverse = {
    {{L"Inverte Rif.", L"Reverse Ref.", L"Inverser réf.", L"反转参考"}}, true, kLime, kGrey};
const Vc1IoFunction kResetAlarm = {
    {{L"Reset Allarmi", L"Reset Alarm", L"Réarmement alarmes", L"报警复位"}}, true, kLime, kGrey};
const Vc1IoFunction kNotUsed = {{{L"Non Usato", L"Not Used", L"Non utilisé", L"未使用"}}, false, kLime, kGrey};
const Vc1IoFunction kMeasure = {drivetext::kMeasuringPosition, true, kLime, kGrey};
const Vc1IoFunction kPosInput1 = {drivetext::kPositionInput1, true, kLime, kGrey};
const Vc1IoFunction kLimitHome = {
    {{L"Fine Corsa Home", L"Limit Switch Home", L"Fin de course origine", L"原点限位开关"}}, true, kLime, kGrey};
const Vc1IoFunction kNullOff = {drivetext::kNullOff, false, kLime, kGrey};
const Vc1IoFunction kHomeSwitch = {
    {{L"Sensore Home", L"Home Switch", L"Capteur d'origine", L"原点传感器"}}, true, kLime, kGrey};

// The first index is the numeric value of Vc1InputSet, so the lines must stay in the enum's order,
// IoMode0 = 0 to Other = 7. None is 8 and fails the bound in Vc1InputFunction, which must grow
// with the table.
const Vc1IoFunction* const kInputSets[8][6] = {
    {&kPower, &kEnableRef, &kLimitCw, &kLimitCcw, &kReverse, &kResetAlarm},        // I/O mode 0
    {&kPower, &kEnableRef, &kNotUsed, &kNotUsed, &kNotUsed, &kResetAlarm},         // I/O mode 1
    {&kPower, &kEnableRef, &kLimitCw, &kLimitCcw, &kNotUsed, &kResetAlarm},        // I/O mode 2
    {&kNotUsed, &kNotUsed, &kLimitCw, &kLimitCcw, &kNotUsed, &kMeasure},           // Modbus modes 0, 2
    {&kNotUsed, &kNotUsed, &kNotUsed, &kNotUsed, &kNotUsed, &kMeasure},            // Modbus mode 1
    {&kNotUsed, &kPosInput1, &kLimitCw, &kLimitCcw, &kLimitHome, &kMeasure},       // Modbus mode 3
    {&kNullOff, &kPosInput1, &kLimitCw, &kLimitCcw, &kHomeSwitch, &kMeasure},      // CANopen
    {&kNullOff, &kNullOff, &kLimitCw, &kLimitCcw, &kHomeSwitch, &kNullOff},        // other types
};

// ---- output rows
const Vc1IoFunction kOutputO0[] = {
    {{{L"Drive OK", L"Drive OK", L"Variateur OK", L"驱动器 OK"}}, true, kLime, kGrey},
    {{{L"Pos-Freq out", L"Pos-Freq out", L"Sortie pos-fréq", L"位置-频率输出"}}, true, kLime, kGrey},
};
const Vc1IoFunction kTorqueLimit = {iotext::kTorqueLim, true, kRed, kGrey};
const Vc1IoFunction kI2tAlarm = {drivetext::kI2tAlarm, true, kRed, kGrey};
const Vc1IoFunction kSpeedZero = {iotext::kSpeed0, true, kLime, kGrey};
const Vc1IoFunction kPosReached = {
    {{L"Pos ragg.", L"Pos. reached", L"Pos. atteinte", L"位置到达"}}, true, kLime, kGrey};
const Vc1IoFunction kMotorBrake = {{{L"Freno mot", L"Mot brake", L"Frein mot", L"电机制动"}}, true, kLime, kGrey};
const Vc1IoFunction kSpeedFreq = {
    {{L"Vel-Freq out", L"Speed-Freq out", L"Sortie vit-fréq", L"速度-频率输出"}}, true, kLime, kGrey};
const Vc1IoFunction kSecureDisable = {
    {{L"Secure Disable", L"Secure Disable", L"Secure Disable", L"安全禁用"}}, true, kRed, kGrey};
const Vc1IoFunction kReserved = {drivetext::kReserved, false, kLime, kGrey};

// Indexed by the selector. Secure Disable must stay last: Vc1OutputFunction hides it on models
// other than 1 by cutting the range from seven to six, so selector 6 gives null there.
const Vc1IoFunction* const kOutputO1[] = {&kTorqueLimit, &kI2tAlarm,  &kSpeedZero,    &kPosReached,
                                          &kMotorBrake,  &kSpeedFreq, &kSecureDisable};
const Vc1IoFunction* const kOutputO2[] = {&kTorqueLimit, &kI2tAlarm, &kSpeedZero,    &kPosReached,
                                          &kMotorBrake,  &kReserved, &kSecureDisable};

const LangText4 kModeSpeed = drivetext::k0Speed;
const LangText4 kModeTorque = drivetext::k1Torque;
const LangText4 kModeAxis = {{L"[2]Asse Elettrico", L"[2]Electric Axis", L"[2]Arbre électrique", L"[2]电子轴"}};
const LangText4 kModePosition = {{L"[3]Posizionatore", L"[3]Position", L"[3]Positionneur", L"[3]定位器"}};

// A language above 3 falls back to column 1, English, which keeps the four-entry text arrays from
// being read past their end.
unsigned Lang(unsigned lang) { return lang > 3 ? 1 : lang; }

}  // namespace

// External linkage comes from the extern declaration in the header; a namespace-scope const would
// otherwise be local to this unit.
const LangText4 kVc1AnalogInputAux = {
    {L"Analog-Input Aux", L"Analog-Input Aux", L"Analog-Input Aux", L"Analog-Input Aux"}};

// The control type decides which mode counts: type 0 reads ioMode, type 1 reads modbusMode and the
// rest ignore both. An unlisted mode gives None, not a default set.
Vc1InputSet Vc1InputSetOf(uint16_t controlType, uint16_t ioMode, uint16_t modbusMode) {
  switch (controlType) {
    case 0:
      if (ioMode == 0) return Vc1InputSet::IoMode0;
      if (ioMode == 1) return Vc1InputSet::IoMode1;
      if (ioMode == 2) return Vc1InputSet::IoMode2;
      return Vc1InputSet::None;
    case 1:
      if (modbusMode == 0 || modbusMode == 2) return Vc1InputSet::Modbus02;
      if (modbusMode == 1) return Vc1InputSet::Modbus1;
      if (modbusMode == 3) return Vc1InputSet::Modbus3;
      return Vc1InputSet::None;
    case 2: return Vc1InputSet::CanOpen;
    default: return Vc1InputSet::Other;
  }
}

const Vc1IoFunction* Vc1InputFunction(Vc1InputSet set, unsigned row) {
  const auto s = static_cast<unsigned>(set);
  if (s >= 8 || row >= 6) return nullptr;
  return kInputSets[s][row];
}

unsigned Vc1OutputCount(unsigned model) { return model == 1 ? 3 : 2; }

const Vc1IoFunction* Vc1OutputFunction(unsigned output, unsigned model, uint16_t selector) {
  switch (output) {
    case 0: return selector < 2 ? &kOutputO0[selector] : nullptr;
    case 1: return selector < (model == 1 ? 7u : 6u) ? kOutputO1[selector] : nullptr;
    case 2: return model == 1 && selector < 7 ? kOutputO2[selector] : nullptr;
    default: return nullptr;
  }
}

std::wstring Vc1BusTypeText(uint16_t controlType) {
  // The VC2 line's names, the I/O one in the UI language.
  return controlType <= 2 ? BusSourceShortName(controlType) : L"";
}

// Types 0 and 1 index one list of translated names, up to mode 2 and mode 3 respectively. Type 2
// numbers its modes differently and has fixed texts, so a mode means nothing without its control
// type.
std::wstring Vc1ModeText(uint16_t controlType, int8_t mode, unsigned lang) {
  lang = Lang(lang);
  const LangText4* const common[4] = {&kModeSpeed, &kModeTorque, &kModeAxis, &kModePosition};
  if (controlType == 0) return mode >= 0 && mode <= 2 ? common[mode]->Text[lang] : L"";
  if (controlType == 1) return mode >= 0 && mode <= 3 ? common[mode]->Text[lang] : L"";
  if (controlType != 2) return L"";
  switch (mode) {
    case 1: return L"[1]Position";
    case 2: return L"[2]Velocity";
    case 3: return L"[3]Prof. Vel.";
    case 4: return L"[4]Torque";
    case 6: return L"[6]Homing";
    case 7: return L"[7]Interpolated";
    case -1: return L"[-1]GearBox";
    default: return L"";
  }
}

std::wstring Vc1VoltageClassText(unsigned model, unsigned voltageClass) {
  if (voltageClass >= 2) return L"";
  if (model == 0) return L"60 V";
  return voltageClass == 0 ? L"230 V" : L"460 V";
}

// Works on the magnitude and adds the sign last, so small negatives keep it: -5 with two decimals
// splits into 0 and 05 and gives -0.05. decimals must not exceed 18, or scale overflows int64_t.
std::wstring Vc1Fixed(int64_t value, unsigned decimals, wchar_t sep) {
  int64_t scale = 1;
  for (unsigned i = 0; i < decimals; ++i) scale *= 10;
  const bool negative = value < 0;
  const uint64_t a = static_cast<uint64_t>(negative ? -value : value);
  std::wstring s = std::to_wstring(a / static_cast<uint64_t>(scale));
  if (decimals) {
    std::wstring frac = std::to_wstring(a % static_cast<uint64_t>(scale));
    // to_wstring drops leading zeros, so the fraction is padded to full width; otherwise 1.05
    // would read 1.5.
    frac.insert(0, decimals - frac.size(), L'0');
    s += sep;
    s += frac;
  }
  return negative ? L"-" + s : s;
}

Vc1MonitorTexts Vc1MonitorTextsOf(bool linear, int32_t speed, int16_t current, int16_t turns, uint16_t offset,
                                  int16_t temperature, wchar_t sep) {
  Vc1MonitorTexts t;
  t.Speed = linear ? Vc1Fixed(speed, 1, sep) : std::to_wstring(speed);
  t.Current = Vc1Fixed(current, 2, sep);
  // turns is the high half and offset the low half of a signed count, joined unsigned to avoid
  // shifting a negative number. Turns 1 and offset 5 give 65541; turns -1 and offset 65535 give
  // -1.
  const int32_t count = static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(turns)) << 16) | offset);
  // A linear axis shows the joined count with two decimals, 65541 as 655.41, and leaves Turns and
  // Position empty.
  if (linear) {
    t.Offset = Vc1Fixed(count, 2, sep);
  } else {
    t.Turns = std::to_wstring(turns);
    t.Offset = std::to_wstring(offset);
    t.Position = std::to_wstring(count);
  }
  t.Temperature = Vc1Fixed(temperature, 1, sep);
  return t;
}

Vc1MotionBar Vc1MotionBarOf(uint16_t controlType, int8_t mode) {
  if (controlType == 1) {
    if (mode == 2) return kVc1BarMdbGrbx;
    if (mode == 3) return kVc1BarMdbPos;
    return kVc1BarNone;
  }
  if (controlType == 2) {
    switch (mode) {
      case 1: return kVc1BarCanPos;
      case 2: return kVc1BarCanVel;
      case 6: return kVc1BarCanHp;
      case -1: return kVc1BarCanGrbx;
      default: return kVc1BarNone;
    }
  }
  return kVc1BarNone;
}

// AlsoClear is applied before the button's own bit, so a press sets that bit even if the mask
// covers it. Word 0x0010 with Bit 5 and AlsoClear 0x0010 becomes 0x0020 on a press and 0 on a
// release. Bit must be below 16.
uint16_t Vc1ToggledWord(uint16_t word, const Vc1Toggle& t, bool down) {
  const uint16_t bit = static_cast<uint16_t>(1u << t.Bit);
  word = static_cast<uint16_t>(word & ~t.AlsoClear);
  return static_cast<uint16_t>(down ? (word | bit) : (word & ~bit));
}

// Status flags 0x20 and 0x40 move down to bits 1 and 2, while remote flag 0x08 keeps its place:
// compatible, 0x60 and 0x08 give 0x0F.
uint8_t Vc1EditStateByteOf(bool drive, bool compatible, uint16_t statusFlags, uint8_t remoteFlags) {
  if (!drive) return 0;
  uint8_t b = compatible ? 0x01 : 0;
  if (statusFlags & 0x20) b |= 0x02;
  if (statusFlags & 0x40) b |= 0x04;
  if (remoteFlags & 0x08) b |= 0x08;
  return b;
}

// The mask covers bits 0 to 13, 17 and 20 to 27. The remaining bits can be set without counting as
// a fault, so 0x00004000 gives false.
bool Vc1AlarmWordHasFault(uint32_t alarmWord) { return (alarmWord & 0x0FF23FFFu) != 0; }

// With the button down and status bit 9 set, the first call stores and returns Take, and later
// calls return None while the bit stays set. The call that finds it clear empties the latch. A
// request the drive ignores is not repeated until Rearm or a moment of agreement clears Sent.
Vc1PcRequest Vc1PcControlStep(Vc1PcLatch& latch, bool wanted, uint16_t statusWord) {
  const bool driveHasControl = (statusWord & 0x0200) != 0;
  Vc1PcRequest needed = Vc1PcRequest::None;
  if (wanted && driveHasControl) needed = Vc1PcRequest::Take;
  if (!wanted && !driveHasControl) needed = Vc1PcRequest::GiveBack;
  if (needed == Vc1PcRequest::None) {
    // The drive follows the wish: a later change asks again.
    latch.Sent = Vc1PcRequest::None;
    return needed;
  }
  if (latch.Sent == needed) return Vc1PcRequest::None;
  latch.Sent = needed;
  return needed;
}

std::wstring Vc1AlarmName(unsigned bit, unsigned lang) {
  if (bit >= kVc1AlarmNameCount) return L"-----";
  return kDriveAlarmNamesShared[bit][Lang(lang)];
}
