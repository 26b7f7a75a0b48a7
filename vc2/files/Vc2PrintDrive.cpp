// The groups of the VC2 list that every control mode shares (motor,
// feedback, regulators, alarm memory and modes, limits, filters, outputs,
// brake, generic data, braking resistor and fan) and the reserved set-up
// section that ends the mode sections.
#include <string>

#include "core/forms/Fz_print.h"
#include "pages/MotorTypeNames.h"
#include "print/PrintLineParts.h"
#include "print/PrintLineTexts.h"
#include "print/PrintRows.h"
#include "vc2/files/Vc2PrintSections.h"
#include "vc2/main/logic/Vc2IoNames.h"
#include "vc2/main/logic/Vc2Logic.h"

#include "core/texts/DriveControlTexts.h"
#include "pages/TreeCaptionTexts.h"

using namespace printline;

namespace {

// Fills the four languages with one text. The macro pastes an L in front of its argument, so it
// must be given a plain narrow literal: SAME4("256") becomes four times L"256".
#define SAME4(t) {{L##t, L##t, L##t, L##t}}

// ---- feedback ----

const LangText4 kTxtReverseFeedback = {{L"Inverti feedback", L"Reverse feedback", L"Inverser feedback", L"反馈反向"}};
const LangText4 kTxtCogging = {
    {L"Compensazione cogging", L"Cogging compensation", L"Compensation cogging", L"齿槽补偿"}};
const LangText4 kTxtBitSingleTurn = {{L"Bit singolo giro", L"Bit single-turn", L"Bit mono-tour", L"单圈位数"}};
const LangText4 kTxtBitSinglePitch = {
    {L"Bit singolo passo polare", L"Bit single magnet pitch", L"Bit pas polaire simple", L"单极距位数"}};
const LangText4 kTxtBitMultiTurn = {{L"Bit multi giro", L"Bit multi-turn", L"Bit multi-tour", L"多圈位数"}};
const LangText4 kTxtBitMultiPitch = {
    {L"Bit multi passo polare", L"Bit multi magnet pitch", L"Bit multi pas polaire", L"多极距位数"}};
const LangText4 kTxtResolverPrecision = {
    {L"Risoluzione resolver", L"Resolver precision", L"Précision résolveur", L"旋变精度"}};
// Indexed by bits 6 and 7 of word 216, and kEncoderPrecision below by bits 8 and 9. With 0x0140 in
// the word both fields are 1, which prints "12 Bit" and "1024".
const LangText4 kResolverPrecision[4] = {SAME4("10 Bit"), SAME4("12 Bit"), SAME4("14 Bit"), SAME4("16 Bit")};
const LangText4 kTxtEncoderPrecision = {
    {L"Risoluzione encoder", L"Encoder precision", L"Précision codeur", L"编码器精度"}};
const LangText4 kEncoderPrecision[4] = {SAME4("256"), SAME4("1024"), SAME4("4096"), SAME4("16384")};
const LangText4 kTxtReverseEncoderOut = {
    {L"Inverti uscita encoder", L"Reverse encoder output", L"Inverser sortie codeur", L"编码器输出反向"}};

// Sensor and position-feedback names: number, name, connector.
enum SensorWord : uint8_t {
  // The values are indexes into kSensorWords, so both lists must keep the same order and length.
  // Neither has a stated size that the compiler could compare, and a name added to one alone would
  // shift the texts after it.
  kIncrNoHalls, kIncrHalls, kHallsOnly, kSsi, kSensorless, kReserved, kResolver, kBiss, kEndat, kBissSinCos,
  kEndatSinCos, kIncrSinCos, kSsiSinCos, kBissRenishaw, kHiperface, kMotorFb, kEncRef, kEncFb, kAnalogIn2,
  kAnalogIn,
};
const LangText4 kSensorWords[] = {
    {{L"Encoder Incr. senza Halls", L"Incr. Encoder without Halls", L"Codeur Incr. sans Halls",
      L"增量编码器(无霍尔)"}},
    {{L"Encoder Incr. con Halls", L"Incr. Encoder with Halls", L"Codeur Incr. avec Halls", L"增量编码器(带霍尔)"}},
    {{L"Solo sonde Halls", L"Halls only", L"Sondes Halls seules", L"仅霍尔传感器"}},
    {{L"Encoder SSI", L"Encoder SSI", L"Codeur SSI", L"SSI编码器"}},
    {{L"Sensorless", L"Sensorless", L"Sans capteur", L"无传感器"}},
    drivetext::kReserved,
    {{L"Resolver", L"Resolver", L"Résolveur", L"旋转变压器"}},
    {{L"Encoder Biss", L"Encoder Biss", L"Codeur Biss", L"Biss编码器"}},
    {{L"Encoder Endat", L"Encoder Endat", L"Codeur Endat", L"Endat编码器"}},
    {{L"Encoder Biss Sin/Cos", L"Encoder Biss Sin/Cos", L"Codeur Biss Sin/Cos", L"Biss Sin/Cos编码器"}},
    {{L"Encoder Endat Sin/Cos", L"Encoder Endat Sin/Cos", L"Codeur Endat Sin/Cos", L"Endat Sin/Cos编码器"}},
    {{L"Encoder Incr. Sin/Cos", L"Incr. Encoder Sin/Cos", L"Codeur Incr. Sin/Cos", L"增量Sin/Cos编码器"}},
    {{L"Encoder SSI Sin/Cos", L"Encoder SSI Sin/Cos", L"Codeur SSI Sin/Cos", L"SSI Sin/Cos编码器"}},
    {{L"Enc. Biss Renishaw", L"Enc. Biss Renishaw", L"Cod. Biss Renishaw", L"Biss Renishaw编码器"}},
    {{L"Encoder Hiperface", L"Encoder Hiperface", L"Codeur Hiperface", L"Hiperface编码器"}},
    {{L"Retroazione motore", L"Motor feedback", L"Retour moteur", L"电机反馈"}},
    {{L"Encoder riferimento", L"Encoder reference", L"Codeur référence", L"参考编码器"}},
    {{L"Encoder retroazione", L"Encoder feedback", L"Codeur retour", L"反馈编码器"}},
    {{L"Ingresso Analogico 2", L"Analog Input 2", L"Entrée Analogique 2", L"模拟输入2"}},
    {{L"Ingresso Analogico", L"Analog Input", L"Entrée Analogique", L"模拟输入"}},
};
// The position of an entry in its list is the code stored in the drive image; Word selects just
// the text. The same word can therefore stand at several codes with different connectors.
struct NamedTerminal {
  SensorWord Word;
  const wchar_t* Connector;  // null: none
};
// Reserved entries hold the place of codes this model does not use, so later codes keep their
// number. Code 12 prints as 12, the Biss Renishaw text and J4; removing a reserved entry would
// move it to 11.
const NamedTerminal kSensorsModel0[] = {
    {kIncrNoHalls, L"J4"}, {kIncrHalls, L"J4"}, {kHallsOnly, L"J4"}, {kSsi, L"J4"},  {kSensorless, nullptr},
    {kReserved, nullptr},  {kBiss, L"J4"},      {kEndat, L"J4"},     {kReserved, nullptr}, {kReserved, nullptr},
    {kReserved, nullptr},  {kReserved, nullptr}, {kBissRenishaw, L"J4"},
};
const NamedTerminal kSensorsModel1[] = {
    {kIncrNoHalls, L"J5"}, {kIncrHalls, L"J5"}, {kHallsOnly, L"J5"}, {kSsi, L"J5"},  {kSensorless, nullptr},
    {kResolver, L"J5"},    {kBiss, L"J5"},      {kEndat, L"J5"},     {kReserved, nullptr}, {kReserved, nullptr},
    {kReserved, nullptr},  {kReserved, nullptr}, {kBissRenishaw, L"J5"},
};
// The one sensor list that reaches code 13. The Sin/Cos types, the resolver and Hiperface are on
// J6, the remaining ones with a connector on J5.
const NamedTerminal kSensorsModel2[] = {
    {kIncrNoHalls, L"J5"}, {kIncrHalls, L"J5"},   {kHallsOnly, L"J5"},  {kSsi, L"J5"},        {kSensorless, nullptr},
    {kResolver, L"J6"},    {kBiss, L"J5"},        {kEndat, L"J5"},      {kBissSinCos, L"J6"}, {kEndatSinCos, L"J6"},
    {kIncrSinCos, L"J6"},  {kSsiSinCos, L"J6"},   {kBissRenishaw, L"J5"}, {kHiperface, L"J6"},
};
const NamedTerminal kPosFeedbackModel0[] = {
    {kMotorFb, nullptr}, {kEncRef, L"J3"}, {kEncFb, L"J4"}, {kAnalogIn2, L"J3"}};
const NamedTerminal kPosFeedbackModel1[] = {
    {kMotorFb, nullptr}, {kEncRef, L"J4"}, {kEncFb, L"J5"}, {kAnalogIn2, L"J4"}};
// Codes 4 and 8 are both SSI encoders and differ just in the connector, J5 or J6. The number and
// connector that TerminalName adds are what tells such rows apart.
const NamedTerminal kPosFeedbackModel2[] = {
    {kMotorFb, nullptr},    {kEncRef, L"J7"},       {kEncFb, L"J5"},        {kAnalogIn, L"J9"},
    {kSsi, L"J5"},          {kBiss, L"J5"},         {kEndat, L"J5"},        {kBissRenishaw, L"J5"},
    {kSsi, L"J6"},          {kBiss, L"J6"},         {kEndat, L"J6"},        {kBissRenishaw, L"J6"},
    {kBissSinCos, L"J6"},   {kEndatSinCos, L"J6"},  {kSsiSinCos, L"J6"},    {kHiperface, L"J6"},
    {kIncrSinCos, L"J6"},
};

// N is deduced from the array, so each list is checked against its own length: code 13 is found in
// kSensorsModel2 but prints the out-of-list text with the 13 entries of the other two. Negative
// numbers are rejected before the cast, which would turn them into huge ones.
template <size_t N>
std::wstring TerminalName(const DrivePrintContext& pc, const NamedTerminal (&list)[N], int64_t index) {
  if (index < 0 || static_cast<uint64_t>(index) >= N) return pc.Tx(kTxtPrintOutOfList);
  const NamedTerminal& t = list[index];
  std::wstring s = std::to_wstring(index) + L" - " + pc.Tx(kSensorWords[t.Word]);
  if (t.Connector) s += std::wstring(L" - ") + t.Connector;
  return s;
}

// Models other than 0 and 1 use the list of model 2, here and in PosFeedbackName. A new model with
// different connectors needs its own branch in both.
std::wstring SensorName(const DrivePrintContext& pc, int64_t type) {
  if (pc.Model == 0) return TerminalName(pc, kSensorsModel0, type);
  if (pc.Model == 1) return TerminalName(pc, kSensorsModel1, type);
  return TerminalName(pc, kSensorsModel2, type);
}

std::wstring PosFeedbackName(const DrivePrintContext& pc, int64_t code) {
  if (pc.Model == 0) return TerminalName(pc, kPosFeedbackModel0, code);
  if (pc.Model == 1) return TerminalName(pc, kPosFeedbackModel1, code);
  return TerminalName(pc, kPosFeedbackModel2, code);
}

// ---- regulators and position loop ----

const LangText4 kTxtPositionRegulator = {{L"Reg. Posizione", L"Position Regulator", L"Rég. Position", L"位置调节器"}};
const LangText4 kTxtFeedbackLoop = {{L"Retroazione anello posizione", L"Feedback position loop",
                                     L"Retour boucle position", L"位置环反馈"}};
const LangText4 kTxtPositionFeedback = {
    {L"Retroazione posizione", L"Position feedback", L"Retour position", L"位置反馈"}};
const LangText4 kEndPositionModes[2] = {
    {{L"Controllo Posizione", L"Position Control", L"Contrôle Position", L"位置控制"}},
    {{L"Controllo Velocità 0", L"Speed Control 0", L"Contrôle Vitesse 0", L"速度控制 0"}},
};
const LangText4 kTxtGearRatio = {{L"Rapporto riduzione sensore pos. esterno", L"Gear ratio external position sensor",
                                  L"Rapport réduction capteur pos. externe", L"外部位置传感器减速比"}};

// ---- alarms ----

const LangText4 kTxtI2tDrive = {{L"I2t Drive", L"I2t Drive", L"I2t Variateur", L"I2t 驱动器"}};
const LangText4 kTxtSecureDisable = SAME4("Secure Disable");

// ---- limits, filters, outputs, brake, generic data ----

const LangText4 kTxtEnableFilterIq = {{L"Abilita Filtro Iq", L"Enable Filter Iq", L"Activer Filtre Iq", L"启用Iq滤波"}};
const LangText4 kTxtOutputGroup = treetext::kOutput;
const LangText4 kTxtTimeOutput = {{L"Tempo out", L"Time output", L"Temps sortie", L"输出时间"}};
const LangText4 kTxtGenericData = {{L"Dati generici", L"Generic data", L"Données génériques", L"通用数据"}};
const LangText4 kTxtGenericDatum = {{L"Dato generico", L"Generic data", L"Donnée générique", L"通用数据"}};

// ---- reserved set-up ----

#undef SAME4

// The offsets come in two runs, outputs 0 to 3 from 1392 and 4 to 6 from 1476, so they are listed
// instead of computed from the output number.
constexpr unsigned kOutputFunctionOffsets[7] = {1392, 1394, 1396, 1398, 1476, 1478, 1480};

// The result must not exceed the seven entries of kOutputFunctionOffsets, since OutputGroups
// indexes that array up to this count without a further check.
unsigned OutputCount(unsigned model) { return model == 0 ? 2 : model == 1 ? 3 : 7; }

void MotorGroup(const PrintRows& r) {
  const DrivePrintContext& pc = r.pc;
  r.Group(kTxtMotorData);
  r.C(218, PrintPick(pc, kMotorTypeNames, pc.U16(218)));
  r.PD(220, 0, r.Tx(kTxtNominalSpeed), pc.LinearMotor() ? L"mm/s" : L"rpm");
  r.Params({{222, 2}, {224, 2}, {228, 0}, {230, 2}, {232, 2}, {234, 0}});
  // A rotary motor prints twice the stored word, so 4 in the image shows as 8. A linear motor
  // prints a fixed 2 and the word is not read.
  r.C(212, pc.LinearMotor() ? std::wstring(L"2") : std::to_wstring(2u * pc.U16(212)), kPrintBlack);
  if (pc.LinearMotor()) r.P(200, 3);
}

// Pulses per revolution (or magnet pitch) and the resolution line four times it.
void EncoderPulseRows(const PrintRows& r) {
  const DrivePrintContext& pc = r.pc;
  const bool linear = pc.LinearMotor();
  r.PD(204, 0, r.Tx(linear ? kTxtPulsesPitch : kTxtPulsesRev));
  // Quadrature counting sees four edges per pulse, so 2500 pulses give a resolution of 10000. The
  // product is kept to 32 bits.
  const std::wstring resolution = std::to_wstring(static_cast<uint32_t>(pc.U32(204) * 4u));
  // The resolution is computed and has no word of its own, so it is added as a plain line with
  // dashes where the other rows show an address.
  PrintListAddLine(L"----", r.Tx(linear ? kTxtResolutionPitch : kTxtResolutionRev), resolution.c_str(), nullptr, 1,
                   kPrintBlack, 0, 0, 0, PRINT_KIND_ROW);
}

void FeedbackGroup(const PrintRows& r) {
  const DrivePrintContext& pc = r.pc;
  const bool linear = pc.LinearMotor();
  r.Group(kTxtFeedback);
  r.O(216, kTxtReverseFeedback, 1);
  // The number is both the index into the model's sensor list and the case below, so the two have
  // to agree. Sensors without a case print their name row and no further settings.
  const uint16_t sensor = pc.U16(242);
  r.C(242, SensorName(pc, sensor));
  switch (sensor) {
    case 0:
      EncoderPulseRows(r);
      r.O(216, kTxtCogging, 2);
      // An incremental encoder without Hall sensors does not tell the rotor position at power-on,
      // so the phasing mode is listed for this sensor and not for the one with Halls.
      r.L(216, kTxtPhasingMode, kPhasingModes, r.Bits(216, 4, 2));
      break;
    case 1:
      EncoderPulseRows(r);
      r.P(214, 2);
      r.O(216, kTxtCogging, 2);
      break;
    case 3:
      // Words 208 and 210 are printed again by PositionLoopGroups for any sensor. Here they get
      // labels per turn or per magnet pitch, depending on the motor.
      r.PD(208, 0, r.Tx(linear ? kTxtBitSinglePitch : kTxtBitSingleTurn));
      r.PD(210, 0, r.Tx(linear ? kTxtBitMultiPitch : kTxtBitMultiTurn));
      r.P(214, 2);
      r.O(216, kTxtCogging, 2);
      break;
    case 4:
      r.Params({{520, 2}, {522, 2}, {524, 4}, {526, 2}, {530, 1}, {532, 3}, {536, 0}, {538, 0}, {540, 0}, {544, 3}});
      r.L(528, kTxtZeroCrossing, kZeroCrossing, r.Bits(528, 0));
      r.P(534, 1);
      r.P(542, 0);
      break;
    case 5:
      r.P(214, 2);
      // Doubled in the same way as word 212 in MotorGroup: a stored 1 is shown as 2.
      r.C(546, std::to_wstring(2u * pc.U16(546)), kPrintBlack);
      // The settings in word 216 are spread over the list: bit 1 reverses the feedback, bit 2 is
      // cogging, bit 3 the encoder input, bits 4 and 5 phasing, 6 to 9 the two precisions and bit
      // 10 the reversed encoder output.
      r.L(216, kTxtResolverPrecision, kResolverPrecision, r.Bits(216, 6, 2));
      r.L(216, kTxtEncoderPrecision, kEncoderPrecision, r.Bits(216, 8, 2));
      r.O(216, kTxtReverseEncoderOut, 10);
      r.Params({{64, 1}, {60, 2}, {62, 0}});
      r.O(216, kTxtCogging, 2);
      break;
    default: break;
  }
}

// Drive size, voltage size and software rows of the advanced and reserved
// set-up (the size rows with the section's bus).
void SizeRows(const DrivePrintContext& pc, uint16_t bus) {
  const DriveSizeTableDescriptor& sizes = Vc2DriveSizeTableOfModel(pc.Model);
  const uint8_t code = pc.U8(1);
  std::wstring size = pc.Tx(kTxtPrintOutOfList);
  // A model may have no table, and the code comes straight from the image, so both are checked
  // before the row is read. If either check fails, the out-of-list text stays in place.
  if (sizes.Table && code < sizes.Rows) {
    const DriveSizeRow& row = sizes.Table[code];
    // The length is bounded by the size of the field, so a name that fills it without a closing
    // zero is still read correctly. The assignment widens it character by character.
    size.assign(row.Name, row.Name + strnlen(row.Name, sizeof row.Name));
    // The table's names carry their unit already ("75-150A").
    if (size.empty() || size.back() != L'A') size += L" A";
  }
  PrintListAddParamTextUnit(pc, 1, bus, pc.Tx(kTxtDriveSize), nullptr, kPrintGreen, size.c_str());

  // Bits 1 and 2 of word 56 hold the voltage code: a word of 2 gives code 1, which is 460 V, or 60
  // V on model 0. Codes 2 and 3 keep the out-of-list text.
  const unsigned voltage = (pc.U16(56) >> 1) & 3u;
  const wchar_t* volts = pc.Tx(kTxtPrintOutOfList);
  if (pc.Model == 0 && voltage <= 1) volts = L"60 V";
  if (pc.Model != 0 && voltage <= 1) volts = voltage == 0 ? L"230 V" : L"460 V";
  PrintListAddParamTextUnit(pc, 56, bus, pc.Tx(kTxtVoltageSize), nullptr, kPrintGreen, volts);

  std::wstring software = L"----";
  // The version comes from the connected drive and not from the image, so it is shown just for
  // view 0 and when the drive has answered; otherwise the dashes remain. Version 1, 2, 3 prints as
  // 1.02.03.
  if (pc.View == 0 && pc.DriveAnswered) {
    wchar_t v[32];
    std::swprintf(v, 32, L"%u.%02u.%02u", pc.FwMajor, pc.FwMinor, pc.FwBuild);
    software = std::wstring(pc.Tx(kTxtVersion)) + L" " + v;
  }
  PrintListAddLine(L"----", L"Software Drive", software.c_str(), nullptr, 1, kPrintGreen, 0, 0, 0, PRINT_KIND_ROW);
}

void PositionLoopGroups(const PrintRows& r) {
  const DrivePrintContext& pc = r.pc;
  r.Group(kTxtFeedbackLoop);
  r.T(1510, kTxtPositionFeedback, PosFeedbackName(pc, pc.U16(1510)));
  r.P(1512, 0);
  // Word 1466 gives two rows: its lowest two bits are the frequency mode and bit 2 the mode at the
  // end position. The encoder input between them comes from word 216.
  r.L(1466, kTxtPrintFreqMode, kPrintFreqModes, r.Bits(1466, 0, 2));
  r.L(216, kTxtEncoderInput, kEncoderInputs, r.Bits(216, 3));
  r.P(208, 0);
  r.P(210, 0);
  r.L(1466, kTxtPrintModeEndPosition, kEndPositionModes, r.Bits(1466, 2));
  r.Group(kTxtGearRatio);
  r.P(1468, 0);
  r.P(1472, 0);
}

// The ring of 16 entries at offsets 5..20, newest first from the head at
// offset 4. A head beyond the ring names no entry: its rows print "-----".
std::wstring AlarmName(const DrivePrintContext& pc, unsigned code) { return Vc2PrintAlarmText(pc, code); }

void AlarmMemoryGroup(const PrintRows& r) {
  const DrivePrintContext& pc = r.pc;
  r.Group(kTxtAlarmMemory);
  std::wstring key;
  PrintEntry ring;
  // The tests must stay in this order: ring is filled by the lookup, and its descriptor may be
  // read just after that succeeded. If one test fails the key stays empty and the rows are printed
  // without a Modbus address.
  if (pc.U16(90) != 0 && PrintLookup(pc, 5, kPrintBusIo, ring) && VarKeyIsBusAddress(*ring.Desc, kColModbus))
    key = PrintHex(ring.Desc->key[kColModbus], 4);
  // Passes the ring's offset, the head and the name function on to PrintAlarmMemoryRows, which
  // prints the entries. The head is handed over unchecked, as described above.
  PrintAlarmMemoryRows(pc, 5, pc.U8(4), key, &AlarmName);
}

void AlarmModeGroup(const PrintRows& r) {
  r.Group(kTxtAlarmMode);
  r.L(1362, kTxtOverVoltage, kStoredAuto, r.Bits(1362, 0));
  r.L(1362, kTxtUnderVoltage, kStoredAuto, r.Bits(1362, 1));
  r.L(1362, kTxtI2tDrive, kI2tModes, r.Bits(1362, 2));
  r.O(1362, kTxtEnableI2t, 5);
  r.P(1464, 2);
  // Bit 3 is listed for models 1 and 2 alone. The other alarm modes are bits 0, 1, 2 and 5 of the
  // same word and are printed for every model.
  if (r.pc.Model == 1 || r.pc.Model == 2) r.L(1362, kTxtSecureDisable, kStoredAuto, r.Bits(1362, 3));
}

void OutputGroups(const PrintRows& r) {
  const DrivePrintContext& pc = r.pc;
  const unsigned count = OutputCount(pc.Model);
  r.Group(kTxtOutputGroup);
  // The names the digital outputs page offers for the model.
  const OutputFunctionList& functions = Vc2OutputFunctionList(pc.Model);
  for (unsigned i = 0; i < count; ++i) {
    std::wstring description = std::wstring(r.Tx(kTxtSettingOut)) + L" " + std::to_wstring(i);
    // Output 6 is reached just when the model has seven outputs, so the relay label never appears
    // for models 0 and 1.
    if (i == 6) description += std::wstring(L" ") + r.Tx(kTxtRelay);
    const uint16_t code = pc.U16(kOutputFunctionOffsets[i]);
    // The lookup gives null for a code that the model's list does not contain. Such an output
    // still gets its row, in grey with the out-of-range text, so the number of rows depends on the
    // model and not on the stored codes.
    const IoNameRow* row = IoNameAt(&functions, code);
    if (row)
      r.T(kOutputFunctionOffsets[i], description.c_str(), IoName(*row, pc.Lang).c_str(), kPrintGreen);
    else
      r.T(kOutputFunctionOffsets[i], description.c_str(), r.Tx(kTxtOutOfRange), kPrintGrey);
  }
  r.P(1356, 0);
  r.P(1358, 0);
  // The divider the page shows: 2 to the power of the value (512 for 9).
  const unsigned exponent = pc.U16(1418);
  // Shifting a 64-bit value by 64 or more is undefined in C++, and the exponent comes unchecked
  // from the image. Values up to 63 are computed; larger ones print the out-of-list text.
  const std::wstring divider = exponent < 64 ? std::to_wstring(uint64_t{1} << exponent) : r.Tx(kTxtPrintOutOfList);
  r.T(1418, kTxtDivisorCount, divider, kPrintBlack);

  r.Group(kTxtMotorBrake);
  r.Params({1384, 1386, 1388, 1390});

  r.Group(kTxtTimeOutput);
  for (unsigned i = 0; i < count; ++i)
    r.PD(1490 + 2 * i, 2, (std::wstring(r.Tx(kTxtTimeOutput)) + L" " + std::to_wstring(i + 1)).c_str(), L"s");
}

void GenericDataGroup(const PrintRows& r) {
  r.Group(kTxtGenericData);
  for (unsigned i = 0; i < 16; ++i) {
    // The sixteen words run from 1424 to 1454. They are printed as four hex digits with an h, so a
    // stored 18 shows as 0012h.
    const uint32_t off = 1424 + 2 * i;
    r.T(off, (std::wstring(r.Tx(kTxtGenericDatum)) + L" " + std::to_wstring(i + 1)).c_str(),
        (PrintHex(r.pc.U16(off), 4) + L"h").c_str(), kPrintBlack);
  }
}

// Only models 1 and 2 get these groups. The rows use the I/O addresses whatever bus the list is
// for, which is why the function takes the context and not the caller's PrintRows.
void ResistorAndFanGroups(const DrivePrintContext& pc) {
  if (pc.Model != 1 && pc.Model != 2) return;
  const PrintRows io{pc, kPrintBusIo};
  PrintGroupNoHeading(pc.Tx(kTxtBrakingResistor));
  io.Params({1292, 1294, 1296, 1298, 1300});
  PrintGroupNoHeading(pc.Tx(kTxtRadiatorFan));
  io.P(50, 1);
  io.P(52, 1);
}

}  // namespace

// Prints the groups in list order, and PrintListPositionSections calls it before its own groups.
// The bus decides which addresses the rows carry, apart from the resistor and fan groups at the
// end.
void PrintListDriveSections(const DrivePrintContext& pc, uint16_t bus) {
  const PrintRows r{pc, bus};
  MotorGroup(r);
  FeedbackGroup(r);
  r.Group(kTxtAdvancedSetup);
  SizeRows(pc, bus);
  r.Group(kTxtSpeedRegulator);
  r.Params({1364, 1366, 1368});
  r.Group(kTxtCurrentRegulator);
  r.Params({236, 238, 240});
  r.Group(kTxtPositionRegulator);
  r.P(1370, 0);
  PositionLoopGroups(r);
  // The alarm memory is printed for view 0 alone, the same view that SizeRows requires for the
  // software version.
  if (pc.View == 0) AlarmMemoryGroup(r);
  AlarmModeGroup(r);
  r.Group(kTxtLimit);
  r.P(1376, 1);
  r.P(1374, 0);
  r.Group(kTxtFilters);
  r.P(1378, 0);
  r.P(1380, 4);
  // Bits 0 and 1 of word 1360 are the two filter switches; bits 2 and 3 hold the uses of An1 and
  // An2, printed with the inputs.
  r.O(1360, kTxtEnableNotch, 0);
  r.P(1382, 2);
  r.O(1360, kTxtEnableFilterIq, 1);
  OutputGroups(r);
  GenericDataGroup(r);
  ResistorAndFanGroups(pc);
}

// Works with two buses: the size rows follow the bus of the caller, as in the advanced set-up,
// while the remaining rows of the section use the I/O bus.
void Vc2PrintListReservedSetupSection(const DrivePrintContext& pc, uint16_t bus) {
  const PrintRows io{pc, kPrintBusIo};
  PrintSectionTitle(pc.Tx(kTxtReservedSetup));
  PrintGroupNoHeading(pc.Tx(kTxtSizesData));
  SizeRows(pc, bus);
  io.Params({{54, 1}, {46, 1}, {36, 2}, {48, 1}});
  io.Group(kTxtI2tTest);
  io.Params({{28, 2}, {32, 0}, {30, 2}, {34, 0}});
  io.Group(kTxtDcBusThresholds);
  io.Params({38, 40, 42, 44});
}
