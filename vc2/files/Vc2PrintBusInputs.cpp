// What the fieldbus sections of the VC2 print list share: the row writer,
// the texts both the CiA 402 block and the PROFIdrive section print, and
// their digital-input groups (the two differ only in where the settings are
// kept and in how the row texts name an input).
#include <string>

#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "vc2/files/PrintLineTexts.h"
#include "vc2/files/Vc2PrintBusRows.h"
#include "vc2/files/Vc2PrintBusTexts.h"
#include "vc2/files/Vc2PrintTexts.h"

#include "core/texts/DriveControlTexts.h"
#include "pages/ParameterTexts.h"

using namespace vc2print;

// Gives one text to all four languages. The inner braces fill the array inside LangText4.
#define SAME4(t)   \
  {                \
    { t, t, t, t } \
  }

// The position in the list is the function code, so entries must not be reordered. This list and
// the next differ only at codes 3 and 4, reserved here and touch probes there.
const LangText4 kBusInputFunctionsA[9] = {
    SAME4(L"0)Null-Off"),
    {{L"1)Posiz. su Input x", L"1)Position on Input x", L"1)Position sur entrée x", L"1)输入x定位"}},
    {{L"2)Misura posizione", L"2)Measuring position", L"2)Mesure de position", L"2)位置测量"}},
    {{L"3)Riservato1", L"3)Reserved1", L"3)Réservé1", L"3)保留1"}},
    {{L"4)Riservato2", L"4)Reserved2", L"4)Réservé2", L"4)保留2"}},
    {{L"5)Verifica freno motore", L"5)Check motor brake", L"5)Contrôle frein moteur", L"5)电机抱闸检查"}},
    {{L"6)Selezione FielBus/IO", L"6)FielBus/IO selection", L"6)Sélection bus de terrain/IO", L"6)现场总线/IO选择"}},
    {{L"7)Input quick-stop", L"7)Input quick-stop", L"7)Entrée arrêt rapide", L"7)快速停止输入"}},
    {{L"8)Velocità mis. [rpm]", L"8)Meas. speed [rpm]", L"8)Vitesse mes. [rpm]", L"8)测量速度 [rpm]"}},
};
// The shared entries are copied from the list above, which must therefore stay defined first.
const LangText4 kBusInputFunctionsB[9] = {
    kBusInputFunctionsA[0],
    kBusInputFunctionsA[1],
    kBusInputFunctionsA[2],
    {{L"3)Touch probe 1", L"3)Touch probe 1", L"3)Touch probe 1", L"3)探针 1"}},
    {{L"4)Touch probe 2", L"4)Touch probe 2", L"4)Touch probe 2", L"4)探针 2"}},
    kBusInputFunctionsA[5],
    kBusInputFunctionsA[6],
    kBusInputFunctionsA[7],
    kBusInputFunctionsA[8],
};
// Picked with the polarity bit as index: 0 gives active low, 1 active high.
const LangText4 kBusPolarity[2] = {
    {{L"Attivo basso", L"Active low", L"Actif bas", L"低电平有效"}},
    {{L"Attivo alto", L"Active high", L"Actif haut", L"高电平有效"}},
};
const LangText4 kBusMeasureMode[2] = {
    paramtext::kContinuos,
    {{L"Singolo", L"One Shot", L"Impulsion", L"单次"}},
};
const LangText4 kBusOut2Function[2] = {SAME4(L"Analog2-In. Digit7"), SAME4(L"Output2")};
#undef SAME4

const LangText4 kTxtBusControl = {{L"Controllo", L"Control", L"Contrôle", L"控制"}};
const LangText4 kTxtBusDigitalInput = {{L"Ingressi Digitali", L"Digital Input", L"Entrées digitales", L"数字输入"}};
const LangText4 kTxtBusMeasureSettings = {{L"Impostazioni misura posizione", L"Position measurement  settings",
                                           L"Réglages mesure de position", L"位置测量设置"}};
const LangText4 kTxtBusMeasureEnable = {
    {L"Abilita misura posizione", L"Measuring position Enable", L"Activer mesure de position", L"启用位置测量"}};
const LangText4 kTxtBusSettingOut2 = {{L"Imposta Out2/(Analog2-In. Digit7)", L"Setting Out2/(Analog2-In. Digit7)",
                                       L"Réglage Out2/(Analog2-In. Digit7)", L"设置 Out2/(Analog2-In. Digit7)"}};
const LangText4 kTxtBusLimitCw = drivetext::kLimitSwitchCW;
const LangText4 kTxtBusLimitCcw = {{L"Fine Corsa CCW", L"Limit Switch CCW", L"Fin de course CCW", L"CCW 限位开关"}};

// ---- row writer ---------------------------------------------------------------------

namespace {

// Finds n bytes of live values, or null when the range does not fit. A block given by the print
// context wins, and if it is too short there is no fallback to the dictionary's block. The sum is
// made in 64 bits because offset 0xFFFFFFFF plus 2 would wrap to 1 in 32 bits and pass the check.
const uint8_t* LiveBytes(const Vc2PrintContext& pc, uint32_t offset, uint32_t n) {
  if (pc.Live) return static_cast<uint64_t>(offset) + n <= pc.LiveSize ? pc.Live + offset : nullptr;
  const DictImages& images = DictActive().images;
  return images.live && static_cast<uint64_t>(offset) + n <= images.liveSize ? images.live + offset : nullptr;
}

}  // namespace

// Outside the block the result is 0, which the caller cannot tell from a stored 0.
uint16_t BusRows::LiveU16(uint32_t offset) const {
  const uint8_t* p = LiveBytes(pc, offset, 2);
  return p ? byteorder::Le16(p) : 0;
}

// The low byte comes first: bytes 78 56 34 12 give 0x12345678.
uint32_t BusRows::LiveU32(uint32_t offset) const {
  const uint8_t* p = LiveBytes(pc, offset, 4);
  return p ? byteorder::Le32(p) : 0;
}

// The whole field of n bytes must lie inside the block, even if its text is shorter; otherwise the
// result is empty. Copying stops at the first zero byte or after n characters, and each byte
// becomes one wide character of the same value, so 0xE9 becomes U+00E9.
std::wstring BusRows::LiveText(uint32_t offset, uint32_t n) const {
  std::wstring s;
  const uint8_t* p = LiveBytes(pc, offset, n);
  for (uint32_t i = 0; p && i < n && p[i] != 0; ++i) s.push_back(static_cast<wchar_t>(p[i]));
  return s;
}

// ---- digital inputs ------------------------------------------------------------------

void PrintListBusDigitalInputs(const BusRows& r, const BusInputLayout& l) {
  const bool big = BusBigModel(r.pc);
  // Reads the function byte of the k-th entry of the layout and uses it as the index into the
  // given list. The indices 0 to 4 stand for I.0, I.1, I.5, I.6 and I.7, not for the input
  // numbers.
  const auto function = [&](unsigned k, const LangText4(&list)[9]) {
    r.C(l.Function[k], Vc2PrintPick(r.pc, list, r.pc.U8(l.Function[k])));
  };
  // Models 0 and 1 list the touch probes on I.1 and I.5, models 2 and 3 on
  // I.6 and I.7.
  const auto& late = big ? kBusInputFunctionsA : kBusInputFunctionsB;
  // The layout's wish counts only for models 2 and 3. With TranslatedInput set, model 1 still
  // prints the fixed word "Input".
  const bool translated = big && l.TranslatedInput;
  const auto input = [&](const wchar_t* n) {
    return (translated ? std::wstring(r.Tx(kTxtInput)) : std::wstring(L"Input")) + L" " + n + L": ";
  };
  // One place holds several settings that are not in input order: the polarities of I.2 to I.5 are
  // at bits 1, 3, 4 and 6, and the measuring mode is at 7.
  const uint32_t s = l.Settings;

  r.Group(r.Tx(kTxtBusDigitalInput));
  // I.0 uses list A on every model, so its codes 3 and 4 read as reserved.
  function(0, kBusInputFunctionsA);
  function(1, late);
  r.O(s, input(L"2") + r.Tx(kTxtBusLimitCw), 0);
  r.O(s, input(L"3") + r.Tx(kTxtBusLimitCcw), 2);
  // Input 4 has no setting to show here, so the value is an empty text.
  r.T(s, input(L"4") + r.Tx(printline::kTxtMeasuringPosition), L"", kPrintBlack);
  function(2, late);
  if (big) {
    // I.6 and I.7 are read only for the big models; for models 0 and 1 the last two function
    // places of the layout stay unused.
    function(3, kBusInputFunctionsB);
    function(4, kBusInputFunctionsB);
  }

  r.SubGroup(kTxtBusDigitalInput, kTxtPolarity);
  const std::wstring pol = r.Tx(kTxtPolarity);
  const auto polarity = [&](const std::wstring& name, uint32_t place, unsigned bit) {
    r.T(place, pol + name, Vc2PrintPick(r.pc, kBusPolarity, r.Bits(place, bit)));
  };
  // The first input has three spellings: " I.0" on models 0 and 1, and on the big models the word
  // for input, translated or not, followed by 0.
  const std::wstring first = !big         ? L" I.0"
                             : translated ? L" " + std::wstring(r.Tx(kTxtInput)) + L" 0"
                                          : L" Input 0";
  // The polarity word packs its inputs without gaps: I.0, I.1, I.6 and I.7 are at bits 0, 1, 2 and
  // 3. The inputs between them come from the settings place.
  polarity(first, l.PolarityWord, 0);
  polarity(L" I.1", l.PolarityWord, 1);
  polarity(L" I.2", s, 1);
  polarity(L" I.3", s, 3);
  polarity(L" I.4", s, 4);
  polarity(L" I.5", s, 6);
  if (big) {
    polarity(L" I.6", l.PolarityWord, 2);
    polarity(L" I.7", l.PolarityWord, 3);
  }

  // Only model 1 shares a terminal between analog input 2, digital input 7
  // and output 2.
  if (r.pc.Model == 1) {
    r.SubGroup(kTxtBusDigitalInput, kTxtBusSettingOut2);
    // Offset 1466 is fixed here and not part of the layout, so both sections that use this
    // function read the same place.
    r.T(1466, r.Tx(kTxtBusSettingOut2), Vc2PrintPick(r.pc, kBusOut2Function, r.Bits(1466, 6)));
  }

  r.SubGroup(kTxtBusDigitalInput, kTxtBusMeasureSettings);
  r.O(s, r.Tx(kTxtBusMeasureEnable), 5);
  r.T(s, r.Tx(printline::kTxtMeasuringMode), Vc2PrintPick(r.pc, kBusMeasureMode, r.Bits(s, 7)));
}
