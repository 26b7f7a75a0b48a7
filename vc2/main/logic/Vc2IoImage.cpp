// Rows of the main frame's input and output pictures (see the header).
#include "vc2/main/logic/Vc2IoImage.h"

#include <string>

#include "core/Messaggi.h"
#include "vc2/main/logic/Vc2InputRules.h"
#include "vc2/main/logic/Vc2IoNames.h"
#include "vc2/main/logic/Vc2Logic.h"

#include "pages/TreeCaptionTexts.h"

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kGrey = kIoGray;
// Stands where there is no row or value to show: a missing name row, an analog value without drive
// data, an output code beyond its table. kDashes5 marks an input function or setting that is not
// accepted.
constexpr const wchar_t* kDashes4 = L" ----";
constexpr const wchar_t* kDashes5 = L"-----";

using Text4 = LangText4;
constexpr Text4 kAnalogNames[3] = {
    {{L"In. Analogico 1", L"Analog Input 1", L"Entrée analogique 1", L"模拟输入 1"}},
    {{L"In. Analogico 2", L"Analog Input 2", L"Entrée analogique 2", L"模拟输入 2"}},
    {{L"In. Analogico 3", L"Analog Input 3", L"Entrée analogique 3", L"模拟输入 3"}},
};
constexpr Text4 kOutputText = treetext::kOutput;
constexpr Text4 kAnalogInputText = {{L"Analog-Input", L"Analog-Input", L"Entrée-Analog.", L"模拟输入"}};

// A language index of 4 or more falls back to entry 1 (English), so the four-entry array is not
// read out of bounds.
const wchar_t* T(const Text4& t, unsigned lang) { return t.Text[lang < 4 ? lang : 1]; }

// Bits of "Drive flag1" that make analog inputs 1..3 digital inputs.
constexpr unsigned kSharedFlagBit[3] = {2, 3, 11};
// Output settings of rows 0..6.
constexpr uint32_t kOutputSetting[7] = {1392, 1394, 1396, 1398, 1476, 1478, 1480};

// Without an image the settings read as 0 and the flag bits as clear, so the row builders can run
// on a snapshot that has no drive behind it.
uint16_t Word(const IoImageSnapshot& s, uint32_t off) { return s.Image ? ImgU16(s.Image, off) : 0; }
uint8_t Byte(const IoImageSnapshot& s, uint32_t off) { return s.Image ? s.Image[off] : 0; }

// Analog input index 0..2 of row n on the model, or -1.
int AnalogIndex(unsigned model, unsigned n) {
  // Shared[k] holds the row number of analog input k+1 on this model. The result k also indexes
  // kAnalogNames, kSharedFlagBit and the snapshot's Analog values, so these must stay in the same
  // order.
  const InputLayout& lay = Vc2InputLayout(model);
  for (int k = 0; k < 3; ++k)
    if (lay.Shared[k] == n) return k;
  return -1;
}

bool SharedUsedAsDigital(const IoImageSnapshot& s, int k) {
  // The test for k >= 0 must come first: AnalogIndex gives -1 for a row without an analog input,
  // and that would index the bit table out of bounds. For k = 2 the bit tested is 11.
  return k >= 0 && ((Word(s, kVc2OffDriveFlag1) >> kSharedFlagBit[k]) & 1u) != 0;
}

// The model-1 terminal shared by analog input 2 and output 2 set as output.
bool IsOutputTerminal(const IoImageSnapshot& s, unsigned n) {
  return s.Model == 1 && n == 7 && (Word(s, kVc2OffSettingFlags2) & 0x40) != 0;
}

IoRowView OutputTerminalRow(const IoImageSnapshot& s) {
  IoRowView v;
  v.Kind = IoRowKind::OutputTerminal;
  v.Name = UnicodeString(T(kOutputText, s.Lang)) + L" 2";
  v.NameColour = kGrey;
  return v;
}

// The output-terminal test comes first because row 7 of model 1 may be configured as an output,
// and then neither an analog name nor a value applies. Without drive data the name stays and the
// value becomes dashes.
IoRowView AnalogRow(const IoImageSnapshot& s, unsigned n) {
  if (IsOutputTerminal(s, n)) return OutputTerminalRow(s);
  IoRowView v;
  v.Kind = IoRowKind::Analog;
  const int k = AnalogIndex(s.Model, n);
  v.Name = k >= 0 ? T(kAnalogNames[k], s.Lang) : kDashes4;
  v.NameColour = k >= 0 ? kBlack : kGrey;
  v.Value = (s.Data && k >= 0) ? UnicodeString(std::to_wstring(s.Analog[k])) : UnicodeString(kDashes4);
  return v;
}

uint32_t Outer(const IoImageSnapshot& s, unsigned n) {
  // InputMark has 16 bits, one per input, so n is bounded before the shift. A marked input gets a
  // red surround; without drive data the surround keeps the neutral button colour.
  return (s.Data && n < 16 && ((s.InputMark >> n) & 1u)) ? kIoRed : kIoBtnFace;
}
bool InputOn(const IoImageSnapshot& s, unsigned n) { return s.Data && n < 16 && ((s.InputState >> n) & 1u); }

// A lamp row from a name-table row (grey name when the row is not in use).
IoRowView TableRow(const IoImageSnapshot& s, unsigned n, const IoNameRow* row) {
  IoRowView v;
  v.Kind = IoRowKind::Lamp;
  v.OuterColour = Outer(s, n);
  if (!row) {
    v.Name = kDashes4;
    v.NameColour = kGrey;
    // With no name row there are no row colours either, so the lamp uses lime for on and grey for
    // off. Without drive data it takes the button colour, so that it does not read as an input
    // that is off.
    v.InnerColour = !s.Data ? kIoBtnFace : InputOn(s, n) ? kIoLime : kGrey;
    return v;
  }
  v.Name = IoName(*row, s.Lang);
  v.NameColour = row->Used ? kBlack : kGrey;
  // The lamp follows the input state even for a row that is not in use; there just the name turns
  // grey.
  v.InnerColour = InputOn(s, n) ? row->ActiveColour : row->InactiveColour;
  return v;
}

// Digital row of the I/O and Modbus sources.
IoRowView FunctionRow(const IoImageSnapshot& s, unsigned n, bool modbus) {
  if (IsOutputTerminal(s, n)) return OutputTerminalRow(s);
  const StateIndicatorRecord* table = modbus ? BusInputFunctionTable : InputFunctionTable;
  const uint32_t used = modbus ? BusInputFunctionCount : InputFunctionCount;
  // Gives the function code configured for row i in the fields of the current source. It takes the
  // row as a parameter because the selector numbering below also needs the codes of earlier rows.
  auto codeOf = [&](unsigned i) -> uint16_t {
    return Word(s, modbus ? Vc2InputFields[i].Modbus : Vc2InputFields[i].Digital);
  };
  const uint16_t c = codeOf(n);
  const bool valid = modbus ? Vc2BusInputFunctionValid(c, s.OperatingClass) : Vc2InputFunctionValid(c, s.OperatingClass);
  IoRowView v;
  v.Kind = IoRowKind::Lamp;
  v.OuterColour = Outer(s, n);
  if (valid) {
    // The table is indexed by c without a further bound, so the validity functions must accept no
    // code at or beyond the table's count.
    v.Name = IndicatorLongName(table[c]);
    v.NameColour = kBlack;
    const uint16_t selectStart = modbus ? BUS_FUNC_SELECT_START : uint16_t{FUNC_SELECT_START};
    // Several inputs may carry the same selector function, and each then supplies one bit of the
    // selection. The cam selector exists on the I/O source alone.
    if (c == selectStart || (!modbus && c == FUNC_CAM_SELECT)) {
      // The selector bits go to the inputs in order: r counts the rows
      // before this one that carry the same function.
      unsigned r = 0;
      // Rows working as analog inputs are skipped, since their stored code has no effect. If
      // digital rows 0, 3 and 5 all carry the select-start code, row 5 counts r = 2 and its name
      // ends in ": Bit2/In2"; with the cam selector it would end in ": Bit2".
      for (unsigned i = 0; i < n; ++i)
        if (Vc2InputRowIsDigital(s, i) && codeOf(i) == c) ++r;
      v.Name += L": Bit" + std::to_wstring(r);
      if (c == selectStart) v.Name += L"/In" + std::to_wstring(r);
    }
  } else {
    v.Name = kDashes5;
    v.NameColour = kGrey;
  }
  // A function's lamp follows the input even when the function is not
  // valid in the present class; a code beyond the table takes plain colours.
  const bool inTable = c < used;
  const uint32_t on = inTable ? table[c].ActiveColour : kIoLime;
  const uint32_t off = inTable ? table[c].InactiveColour : kGrey;
  v.InnerColour = InputOn(s, n) ? on : off;
  return v;
}

// Digital row of the CANopen/EtherCAT (profinet false) and Profinet sources.
IoRowView SettingRow(const IoImageSnapshot& s, unsigned n, bool profinet) {
  // Inputs 2 to 4 have fixed roles and no setting, so the row number less 2 picks the name: input
  // 4 takes index 2, the home switch.
  if (n >= 2 && n <= 4) return TableRow(s, n, IoNameAt(&Vc2CanFixedInputNames(), n - 2));
  if (n != 0 && n != 1 && n != 5 && n != 6 && n != 7) return TableRow(s, n, nullptr);
  const bool big = s.Model >= 2;
  // Table B names codes 3 and 4 as touch probes where table A has them reserved. Models 2 and 3
  // offer probes on inputs 6 and 7; models 0 and 1 also on 1 and 5.
  const bool tableB = big ? (n == 6 || n == 7) : n != 0;
  const IoNameTable& table = profinet ? (tableB ? Vc2PnSettingNamesB() : Vc2PnSettingNamesA())
                                      : (tableB ? Vc2CanSettingNamesB() : Vc2CanSettingNamesA());
  const uint32_t off = profinet ? Vc2InputFields[n].Profinet : Vc2InputFields[n].CanOpen;
  const uint8_t setting = Byte(s, off);
  // A setting beyond the table yields a null row, which TableRow shows as grey dashes with a plain
  // lamp.
  IoRowView v = TableRow(s, n, IoNameAt(&table, setting));
  // These are the same inputs that take table B above. Keep the two conditions in step, or the
  // suffix below would land on a reserved row.
  const bool probeInput = n == 6 || n == 7 || (!big && (n == 1 || n == 5));
  if (probeInput && (setting == 3 || setting == 4) && IoNameAt(&table, setting)) {
    // One word configures both probes: bit 2 belongs to probe 1 (setting 3) and bit 10 to probe 2
    // (setting 4). With the word at 0x0400, an input set to 4 reads "Touch Probe 2 [Encod]", while
    // one set to 3 reads "Touch Probe 1 [Input]".
    const uint16_t probe = Word(s, profinet ? 7872 : 7154);
    const unsigned bit = setting == 3 ? 2 : 10;
    v.Name += UnicodeString(L" [") + (((probe >> bit) & 1u) ? L"Encod" : L"Input") + L"]";
  }
  return v;
}

IoRowView EipRow(const IoImageSnapshot& s, unsigned n) {
  if (IsOutputTerminal(s, n)) return OutputTerminalRow(s);
  // The settings lie two bytes apart and one byte of each is read; input 3 is at 5864 + 6 = 5870.
  const uint8_t setting = Byte(s, 5864 + 2 * n);
  const IoNameRow* row = IoNameAt(&Vc2EipSettingNames(), setting);
  IoRowView v = TableRow(s, n, row);
  // Code 0 and the table's rows 12 to 14 are Null-Off entries, and codes from 15 have no row. They
  // all show the same dashes, while the lamp colours from TableRow stay.
  if (setting == 0 || setting >= 12) {
    v.Name = kDashes5;
    v.NameColour = kGrey;
  } else {
    v.NameColour = kBlack;
  }
  return v;
}

}  // namespace

unsigned Vc2InputImageRows(unsigned model) { return Vc2InputLayout(model).Total; }

unsigned Vc2OutputImageRows(unsigned model) {
  static const unsigned kOutputs[4] = {2, 3, 7, 7};
  // A model above 3 counts as 3, which keeps the index inside the array.
  return kOutputs[model < 4 ? model : 3];
}

bool Vc2AnalogValueShown(const uint8_t* image, unsigned model, unsigned k) {
  if (k >= 3 || Vc2InputLayout(model).Shared[k] == kNoInput) return false;
  // A null image counts as shown, in line with Word, which reads the flag as clear when there is
  // no image.
  return image == nullptr || ((ImgU16(image, kVc2OffDriveFlag1) >> kSharedFlagBit[k]) & 1u) == 0;
}

bool Vc2InputRowIsDigital(const IoImageSnapshot& s, unsigned n) {
  const InputLayout& lay = Vc2InputLayout(s.Model);
  if (n >= lay.Total) return false;
  if (n < lay.DigitalOnly) return true;
  const uint16_t cs = s.ControlSource;
  // On Profibus the first 8 rows are lamps whatever the analog flags say. This holds for live data
  // without the fixed assignment; otherwise source 5 falls through and its shared rows are analog.
  if (s.Data && !s.FixedAssignment && cs == 5) return n < 8;
  // Analog terminals count as digital inputs only on the I/O and Modbus
  // sources (and in the neutral and fixed-assignment styles under them).
  if (cs == 0 || cs == 1) return SharedUsedAsDigital(s, AnalogIndex(s.Model, n));
  return false;
}

IoRowView Vc2InputRowView(const IoImageSnapshot& s, unsigned n) {
  if (n >= Vc2InputImageRows(s.Model)) {
    IoRowView v;
    v.Kind = IoRowKind::Keep;
    return v;
  }
  // The neutral and fixed styles are settled before the control source is looked at, so an unknown
  // Profibus mode cannot turn their rows into Keep. Without data the null row gives dashes.
  if (!s.Data || s.FixedAssignment) {
    if (!Vc2InputRowIsDigital(s, n)) return AnalogRow(s, n);
    return TableRow(s, n, s.Data ? IoNameAt(&Vc2FixedInputNames(), n) : nullptr);
  }
  // Must stand before the analog test: in a mode without a name table the analog rows are kept
  // too, not just the lamps.
  if (s.ControlSource == kBusProfibus && !Vc2ProfibusInputNames(s.Mode)) {
    IoRowView v;
    v.Kind = IoRowKind::Keep;
    return v;
  }
  if (!Vc2InputRowIsDigital(s, n)) return AnalogRow(s, n);
  // From here on row n is digital, which the builders below rely on. Sources 2 and 3 share one set
  // of fields and names.
  switch (s.ControlSource) {
    case 0: return FunctionRow(s, n, false);
    case 1: return FunctionRow(s, n, true);
    case 2:
    case 3: return SettingRow(s, n, false);
    case 4: return SettingRow(s, n, true);
    case 5: return TableRow(s, n, IoNameAt(Vc2ProfibusInputNames(s.Mode), n));
    case 6: return EipRow(s, n);
    default: return TableRow(s, n, nullptr);  // a source the drive does not produce
  }
}

IoRowView Vc2OutputRowView(const IoImageSnapshot& s, unsigned n) {
  IoRowView v;
  v.Kind = IoRowKind::Lamp;
  v.Name = kDashes4;
  v.NameColour = kGrey;
  v.InnerColour = kIoBtnFace;
  v.OuterColour = kIoBtnFace;
  // The neutral row built above is the answer for missing data and for rows past 6. The bound also
  // protects kOutputSetting, which has seven entries.
  if (!s.Data || n >= 7) return v;
  // Bits 4 to 10 of the flag word hand outputs 0 to 6 to the fieldbus, so output 2 is governed by
  // bit 6. On the I/O source these bits are ignored and the output's own setting decides.
  const bool busDriven = s.ControlSource != kBusIo && ((Word(s, kVc2OffDriveFlag1) >> (n + 4)) & 1u);
  const IoNameTable& table = busDriven ? Vc2BusOutputNames() : Vc2OutputFunctionList(s.Model);
  const uint32_t code = busDriven ? n : Word(s, kOutputSetting[n]);
  const IoNameRow* row = IoNameAt(&table, code);
  if (!row) return v;
  // Output 2 of model 1 shares its terminal with input row 7. While bit 0x40 is clear the terminal
  // is an analog input, so the row says so in grey with a neutral lamp. IsOutputTerminal tests the
  // same bit from the input side.
  if (s.Model == 1 && n == 2 && !(Word(s, kVc2OffSettingFlags2) & 0x40)) {
    v.Name = T(kAnalogInputText, s.Lang);
    return v;
  }
  v.Name = IoName(*row, s.Lang);
  v.NameColour = row->Used ? kBlack : kGrey;
  v.InnerColour = ((s.Outputs >> n) & 1u) ? row->ActiveColour : row->InactiveColour;
  return v;
}
