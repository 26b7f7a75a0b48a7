/*
 * Derives what the AFE remote-control screen shows and does from raw bytes: a copy of the image
 * gives the function assigned to each input and output, and the status record gives the live and
 * forced bits. Small lookups over the input maps feed the choice of power and reset inputs, button
 * texts, fault releases and picture rows. Results are returned by value, except that
 * AfeFindModbusPowerInputs writes shared state, the record AfePowerInputs and two reset fields of
 * _AFE._AfeApp. It has to run again after the Modbus input map changes, or readers of that state
 * keep the old inputs.
 */
#include "afe/main/logic/AfeRemoteRules.h"

#include <string>

#include "afe/model/AfeInputFunctions.h"
#include "afe/model/AfeOutputFunctions.h"
#include "core/ByteOrder.h"
#include "core/LampColours.h"
#include "core/Globvar.h"

#include "core/texts/DriveControlTexts.h"
#include "core/texts/IoFunctionTexts.h"

AfePowerInputsRecord AfePowerInputs;

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kOrange = kLampOrange;

// A row of a name table: the four names, whether the name is black (else
// grey), the lamp's on colour (off is grey).
struct NameRow {
  LangText4 Name;
  bool Black;
  uint32_t On;
};

// Row for an input without a function: the name is grey, yet the lamp still turns green while the
// input is active.
#define NULL_OFF(en) \
  { {{L"Nullo/Off", en, L"Nul/Off", L"无/关"}}, false, kGreen }

// While the drive shows its fixed input assignment.
const NameRow kFixedInputs[kAfeInputs] = {
    {{{L"Power On/Off", L"Power On/Off", L"Puissance On/Off", L"功率开/关"}}, true, kOrange},
    {{{L"Abilita Riferimento", L"Enable Reference", L"Active référence", L"使能给定"}}, true, kYellow},
    NULL_OFF(L"Null/Off"),
    NULL_OFF(L"Null/Off"),
    NULL_OFF(L"Null/Off"),
    {iotext::kResetAlarmIo, true, kGreen},
    NULL_OFF(L"Null/Off"),
    NULL_OFF(L"Null/Off"),
    NULL_OFF(L"Nullo/Off"),
    {drivetext::kPositionInput1, true, kGreen},
    {drivetext::kLimitSwitchCW, true, kGreen},
};
const NameRow kFieldbusInput = NULL_OFF(L"Null/Off");

constexpr unsigned kOutputFunctionRows = kAfeOutputFunctionRows;

const LangText4 kAnalogInput = {{L"In. Analogico ", L"Analog Input ", L"Entrée analogique ", L"模拟输入 "}};
const LangText4 kBusOut = {{L"Bus control out ", L"Bus control out ", L"Sortie bus ", L"总线控制输出 "}};

// A language index above 3 falls back to 1, the English column, so the four-entry name arrays are
// not read past their end.
unsigned L(unsigned lang) { return lang > 3 ? 1 : lang; }
uint16_t Le16At(const uint8_t* p, uint32_t at) { return byteorder::Le16(p + at); }
bool Bit(uint16_t w, unsigned n) { return (w >> n) & 1u; }

// Copies unit by unit; where wchar_t is wider than 16 bits, a character beyond 0xFFFF would lose
// its upper bits.
std::u16string U16(const std::wstring& w) {
  std::u16string s;
  for (wchar_t c : w) s.push_back(static_cast<char16_t>(c));
  return s;
}
UnicodeString W(const char16_t* s) {
  UnicodeString w;
  for (; *s; ++s) w.push_back(static_cast<wchar_t>(*s));
  return w;
}

// The row keeps its kind even without data, so an analog row still gets a value text.
IoRowView NoData(bool analog) {
  IoRowView v;
  v.Kind = analog ? IoRowKind::Analog : IoRowKind::Lamp;
  v.Name = L" ----";
  v.NameColour = kGrey;
  v.OuterColour = kIoBtnFace;
  v.InnerColour = kIoBtnFace;
  if (analog) v.Value = L" ----";
  return v;
}

}  // namespace

bool AfeInputIsDigital(const uint8_t* image, unsigned n) {
  if (n < 8) return true;
  if (n >= kAfeInputs) return false;
  // Inputs 8, 9 and 10 use bits 1, 2 and 3: of these three, flags of 0x0004 make only input 9
  // digital.
  return Bit(Le16At(image, kAfeImgHardwareFlags), n - 7);
}

uint16_t AfeInputFunction(const uint8_t* image, uint32_t map, unsigned n) {
  // Entries are two bytes apart: input 3 of the I/O map is read at 162 + 6 = 168. An input out of
  // range yields 0, the code that picture rows show as dashes.
  return n < kAfeInputs ? Le16At(image, map + 2 * n) : 0;
}

uint8_t AfeFindInputOfFunction(const uint8_t* image, uint32_t map, uint16_t code, bool digitalOnly) {
  for (unsigned n = 0; n < kAfeInputs; ++n) {
    // An input fitted as analog can still hold a code in the map; without this skip it could hide
    // a digital input with the same code further on.
    if (digitalOnly && !AfeInputIsDigital(image, n)) continue;
    // The lowest input wins when several hold the same code.
    if (AfeInputFunction(image, map, n) == code) return static_cast<uint8_t>(n);
  }
  return kAfeNoInput;
}

AfePowerInputsRecord AfeChooseModbusPowerInputs(const uint8_t* image) {
  AfePowerInputsRecord r;
  // Code 3 is looked for first, so it wins over code 1 wherever the two lie: code 1 on input 0 and
  // code 3 on input 4 give mode 2, input 4. With neither, the record keeps mode 0 and kAfeNoInput.
  if (uint8_t n = AfeFindInputOfFunction(image, kAfeImgModbusInputMap, 3, false); n != kAfeNoInput) {
    r.PowerMode = 2;
    r.PowerInput = n;
  } else if (n = AfeFindInputOfFunction(image, kAfeImgModbusInputMap, 1, false); n != kAfeNoInput) {
    r.PowerMode = 1;
    r.PowerInput = n;
  }
  // Searched independently of the power input, so a reset input is recorded even beside a code 3
  // input.
  if (uint8_t n = AfeFindInputOfFunction(image, kAfeImgModbusInputMap, 2, false); n != kAfeNoInput) {
    r.ResetMode = 1;
    r.ResetInput = n;
  }
  return r;
}

void AfeFindModbusPowerInputs(const uint8_t* image) {
  // The whole record is replaced, so a function that is no longer assigned falls back to
  // kAfeNoInput instead of keeping its last input.
  AfePowerInputs = AfeChooseModbusPowerInputs(image);
  _AFE._AfeApp.AlarmResetMode = AfePowerInputs.ResetMode;
  _AFE._AfeApp.AlarmResetBit = AfePowerInputs.ResetInput;
}

AfeFaultRelease AfeFaultReleasedInputs(const uint8_t* image, uint16_t forced) {
  AfeFaultRelease r;
  for (uint16_t code : {1, 2}) {
    const uint8_t n = AfeFindInputOfFunction(image, kAfeImgIoInputMap, code, true);
    // Only the first digital input with the code is tested: if inputs 2 and 5 both hold code 1 and
    // just 5 is forced, nothing is released for that code.
    if (n == kAfeNoInput || !Bit(forced, n)) continue;
    // Two codes give at most two entries, which is the size of Input.
    r.Input[r.Count++] = n;
  }
  return r;
}

bool AfeFaultDropsPower(uint16_t controlSource, uint8_t powerMode) {
  return !(controlSource == kBusModbus && powerMode == 2);
}

AfeButtonTexts AfeFunctionTexts(const StateIndicatorRecord& row, unsigned lang, int n) {
  const unsigned l = L(lang);
  AfeButtonTexts t;
  const std::u16string prefix = n >= 0 ? U16(L"[I." + std::to_wstring(n) + L"] ") : std::u16string();
  t.Caption = prefix + row.ShortName[l];
  t.Hint = prefix + row.LongName[l];
  return t;
}

uint16_t AfeForcingButtonCode(const uint8_t* image, unsigned n, bool fixedAssignment) {
  if (n >= kAfeInputs) return 0;
  // The fixed assignment covers inputs 0..5 here; from 6 on the I/O map decides even while it is
  // shown.
  if (fixedAssignment && n <= 5) return n == 0 ? 1 : n == 5 ? 3 : 0;
  if (!AfeInputIsDigital(image, n)) return 0;
  const uint16_t code = AfeInputFunction(image, kAfeImgIoInputMap, n);
  return code < kAfeIoInputFunctionsOffered ? code : 0;
}

AfeModbusPowerButtons AfeChooseModbusPowerButtons(const uint8_t* image, bool fixedAssignment) {
  AfeModbusPowerButtons b;
  const auto find = [image](uint16_t code) {
    return AfeFindInputOfFunction(image, kAfeImgModbusInputMap, code, false);
  };
  // Under the fixed assignment the map is not consulted, so codes 1 and 2 remain with plain names.
  // Otherwise a code 3 input takes over the power button and hides the separate reset button.
  if (!fixedAssignment) {
    if (const uint8_t n = find(3); n != kAfeNoInput) {
      b.PowerCode = 3;
      b.PowerInput = n;
      b.ResetVisible = false;
      return b;
    }
  }
  b.PowerInput = fixedAssignment ? kAfeNoInput : find(1);
  b.ResetInput = fixedAssignment ? kAfeNoInput : find(2);
  return b;
}

int AfeModbusButtonWidth(const StateIndicatorRecord& row, uint8_t input) {
  const int w = static_cast<int>(row.Width);
  if (input == kAfeNoInput) return w - 15;
  // Input 10 has one more digit in its prefix. A record width of 100 gives 100 for input 3, 108
  // for input 10 and 85 without an input.
  return input == 10 ? w + 8 : w;
}

bool AfeAnalogValueShown(const uint8_t* image, uint16_t controlSource, unsigned k) {
  if (k > 2) return false;
  if (controlSource >= 2) return true;
  // Same test as the one for analog rows in AfeInputRowView; the two have to change together, or a
  // displayed value would not count for a redraw.
  return !AfeInputIsDigital(image, 8 + k);
}

int AfeAnalogBoxWidth(uint16_t controlSource) { return controlSource >= 2 ? 0 : 45; }

IoRowView AfeInputRowView(const AfeIoSnapshot& s, unsigned n) {
  const unsigned lang = L(s.Lang);
  const bool fieldbus = s.ControlSource >= 2;
  const bool fixed = s.Data && (s.Status[kAfeStFlags] & 0x04) != 0;
  // Image is read here before the data check, for inputs 8..10 under a source below 2, so it must
  // be valid even when Data is false.
  const bool analog = n >= 8 && (fieldbus || !AfeInputIsDigital(s.Image, n));
  if (!s.Data) return NoData(analog);
  IoRowView v;
  if (analog) {
    const unsigned k = n - 8;
    v.Kind = IoRowKind::Analog;
    v.Name = UnicodeString(kAnalogInput.Text[lang]) + std::to_wstring(k + 1);
    v.NameColour = kBlack;
    // The cast makes the reading signed: 0xFFFF shows as -1, not 65535.
    v.Value = std::to_wstring(static_cast<int16_t>(Le16At(s.Status, kAfeStAnalog + 2 * k)));
    return v;
  }
  const bool active = Bit(Le16At(s.Status, kAfeStInputs), n);
  v.OuterColour = Bit(Le16At(s.Status, kAfeStForced), n) ? kRed : kIoBtnFace;
  uint32_t on = kGrey;
  // The fixed assignment takes precedence over a fieldbus source. Inputs 8..10 get here only when
  // digital, and kFixedInputs has a row for each of the 11 inputs.
  if (fixed || fieldbus) {
    const NameRow& r = fixed ? kFixedInputs[n] : kFieldbusInput;
    v.Name = r.Name.Text[lang];
    v.NameColour = r.Black ? kBlack : kGrey;
    on = r.On;
  } else {
    const bool io = s.ControlSource == kBusIo;
    const StateIndicatorRecord* table = io ? AfeIoInputFunctions : AfeModbusInputFunctions;
    const uint16_t valid = io ? kAfeIoInputFunctionsOffered : kAfeModbusInputFunctionsOffered;
    const uint16_t code = AfeInputFunction(s.Image, io ? kAfeImgIoInputMap : kAfeImgModbusInputMap, n);
    // Such codes show dashes, but the lamp still follows the input, with the on colour of row 0.
    if (code == 0 || code >= valid) {
      v.Name = L"-----";
      v.NameColour = kGrey;
      on = table[0].ActiveColour;
    } else {
      v.Name = W(table[code].LongName[lang]);
      v.NameColour = kBlack;
      on = table[code].ActiveColour;
    }
  }
  v.InnerColour = active ? on : kGrey;
  return v;
}

const wchar_t* AfeOutputFunctionName(unsigned code, unsigned lang) {
  return code < kOutputFunctionRows ? AfeOutputFunctions[code].Name.Text[L(lang)] : nullptr;
}

IoRowView AfeOutputRowView(const AfeIoSnapshot& s, unsigned n) {
  if (!s.Data) return NoData(false);
  const unsigned lang = L(s.Lang);
  const bool active = (s.Status[kAfeStOutputs] >> n) & 1u;
  IoRowView v;
  v.OuterColour = kIoBtnFace;
  // The bus bits count only away from I/O control: 0x0005 marks outputs 0 and 2 as bus outputs,
  // and the others show their assigned function.
  if (s.ControlSource != kBusIo && Bit(Le16At(s.Image, kAfeImgBusOutputs), n)) {
    v.Name = UnicodeString(kBusOut.Text[lang]) + std::to_wstring(n);
    v.NameColour = kBlack;
    v.InnerColour = active ? kGreen : kGrey;
  } else {
    const uint16_t code = Le16At(s.Image, kAfeImgOutputMap + 2 * n);
    if (code >= kOutputFunctionRows) {
      v.Name = L" ----";
      v.NameColour = kGrey;
      v.InnerColour = kIoBtnFace;
      // Leaving here keeps the dashes for output 0 too, since the precharge name below is not
      // reached.
      return v;
    }
    const AfeOutputFunctionRow& r = AfeOutputFunctions[code];
    v.Name = r.Name.Text[lang];
    v.NameColour = r.Flag ? kBlack : kGrey;
    v.InnerColour = active ? r.ActiveColour : r.InactiveColour;
  }
  // Output 0 changes only its name; its colours still come from the bus bit or the function row.
  if (n == 0) v.Name = kAfePrechargeName.Text[lang];
  return v;
}
