// The CiA 402 block of the CANopen object list of the VC2 print list
// (printed for the CANopen and the EtherCAT print modes): the device-profile
// settings of the drive, group by group, all with CANopen addresses.
#include <string>

#include "core/Utx.h"
#include "core/Vc2LiveValues.h"
#include "print/PrintBusRows.h"
#include "print/PrintBusTexts.h"
#include "print/PrintCia402Texts.h"
#include "print/PrintLineParts.h"
#include "print/PrintLineTexts.h"
#include "print/PrintTexts.h"
#include "vc2/files/Vc2PrintSections.h"
#include "vc2/main/logic/Vc2BusModes.h"
#include "vc2/main/logic/Vc2Logic.h"

using namespace printtext;

namespace {

// Texts only the VC2's CiA 402 block prints.
const LangText4 kTxtTouchProbe = {{L"Touch probe", L"Touch probe", L"Touch probe", L"探针"}};
const LangText4 kTxtSpeedRefSignal = {{L"Impostazione segnale riferimento velocità", L"Setting speed reference signal",
                                       L"Réglage signal de référence vitesse", L"速度参考信号设置"}};
const LangText4 kTxtZeroSpeedSignal = {{L"Impostazione segnale velocità zero", L"Zero speed setting signal",
                                        L"Réglage signal vitesse nulle", L"零速信号设置"}};
const LangText4 kTxtVelocityError = {
    {L"Impostazione errore velocità", L"Velocity error setting", L"Réglage erreur de vitesse", L"速度误差设置"}};

}  // namespace

using namespace cia402print;

namespace {

// Takes the count explicitly so that a caller can offer only the beginning of a list. The value is
// the list position, already converted where the stored code is something else.
void ChoiceOf(const BusRows& r, uint32_t place, const LangText4* list, size_t count, int64_t value) {
  r.C(place, PrintPick(r.pc, list, count, value));
}
// Deduces the count from the array, so a list can grow without its callers changing.
template <size_t N>
void ChoiceOf(const BusRows& r, uint32_t place, const LangText4 (&list)[N], int64_t value) {
  ChoiceOf(r, place, list, N, value);
}

void ControlGroups(const BusRows& r) {
  r.Group(r.Tx(kTxtBusControl));
  PrintListModesOfOperation(r);
  r.Hex(BusRows::Live(kVc2LiveCiA402ControlWord), 4);
  r.Hex(BusRows::Live(kVc2LiveCiA402StatusWord), 4);

  r.Group(r.Tx(kTxtControlSetting));
  ChoiceOf(r, 7084, kAbortConnection, r.pc.U16(7084));
  // Read as signed, unlike the field above: a stored 0xFFFF arrives as -1 here, while U16 would
  // make it 65535.
  ChoiceOf(r, 7124, kQuickStop, r.pc.I16(7124));
  ChoiceOf(r, 7126, kFaultReaction, 3, r.pc.I16(7126));  // halt: the first three
  ChoiceOf(r, 7188, kFaultReaction, r.pc.I16(7188));
  r.Params({7180, 7116, 7120, 7190});
}

void InputGroups(const BusRows& r) {
  // The braces fill BusInputLayout by position: five function places, the settings place, the
  // polarity word and the translation flag. Swapping two numbers would still compile but would
  // print another field's value.
  PrintListBusDigitalInputs(r, {{7204, 7205, 7206, 7207, 7208}, 7186, 7202, true});
  r.Group(r.Tx(printline::kTxtInputFilter));
  // Eight 16-bit filter fields lie in a row, from 1402 for i = 0 to 1416 for i = 7.
  for (uint32_t i = 0; i < 8; ++i) r.P(1402 + 2 * i, 1);
  // The three further inputs of the big models have their filters in a separate run, not directly
  // after 1416.
  if (BusBigModel(r.pc)) r.Params({1482, 1484, 1486}, 1);
}

// Touch-probe results exist only for the connected drive.
void TouchProbeGroup(const BusRows& r) {
  r.Group(r.Tx(kTxtTouchProbe));
  // This field comes from the image, so it is printed in all views, unlike the results below.
  r.Hex(7154, 4);
  const bool live = r.pc.View == 0;
  if (live)
    r.Hex(BusRows::Live(kVc2LiveTouchProbeStatus), 4);
  else
    r.C(BusRows::Live(kVc2LiveTouchProbeStatus), L"-----");
  // Each probe gives its positive result before its negative one. Other views pass dashes for the
  // same places, so old live values are not shown as part of a data set.
  for (uint32_t at : {kVc2LiveTouchProbe1Pos, kVc2LiveTouchProbe1Neg, kVc2LiveTouchProbe2Pos, kVc2LiveTouchProbe2Neg}) {
    if (live)
      r.P(BusRows::Live(at), 0);
    else
      r.C(BusRows::Live(at), L"-----");
  }
}

void FactorAndPositionGroups(const BusRows& r) {
  r.Group(r.Tx(kTxtFactors));
  r.Params({7172, 7176, 1304, 1308, 1312, 1316, 1320, 1324});
  const std::wstring bitPol = L"Bit " + std::wstring(r.Tx(kTxtPolarity)) + L"-";
  r.O(7153, bitPol + r.Tx(kTxtPositionWord), 7);
  r.O(7153, bitPol + r.Tx(kTxtVelocityWord), 6);

  r.Group(r.Tx(kTxtPosition));
  // The stored code is not the list position, so it is converted first; the direct picks in the
  // control group need no such step.
  ChoiceOf(r, 7138, kProfileType, ProfileTypeToIndex(r.pc.I16(7138)));
  r.Params({1728, 1732, 1736, 1740, 1744, 1786});

  r.Group(r.Tx(kTxtPosSetting));
  r.Params({1344, 1352, 1760, 1756});
  r.O(7185, r.Tx(kTxtEnableLimits), 0);
  r.O(7185, r.Tx(kTxtEnablePosTorque), 1);
  r.T(7185, r.Tx(kTxtModeRounding), PrintPick(r.pc, kRoundingModes, r.Bits(7185, 2)));
  // Same description as the row above but another field, so two rounding rows in this group are
  // expected.
  r.T(1780, r.Tx(kTxtModeRounding), PrintPick(r.pc, kRoundingModes, r.Bits(1780, 3)));
  r.P(1752, 0);
}

void VelocityGroups(const BusRows& r) {
  r.Group(r.Tx(kTxtProfileVelocity));
  // 1736 and 1740 also appear in the position group; both groups show the same stored values.
  r.Params({1552, 1736, 1740});
  r.SubGroup(kTxtProfileVelocity, kTxtSpeedRefSignal);
  r.Params({7130, 7132});
  r.SubGroup(kTxtProfileVelocity, kTxtZeroSpeedSignal);
  r.Params({7134, 7136});
  r.SubGroup(kTxtProfileVelocity, kTxtVelocityError);
  r.O(7192, r.Tx(kTxtEnableErrorSpeed), 0);
  r.Params({7196, 7200});

  r.Group(r.Tx(kTxtVelocityMode));
  r.Params({7088, 7100, 7104, 7108, 7112, 7092, 7096});
}

void HomingInterpolationTorque(const BusRows& r) {
  r.Group(r.Tx(kTxtHome));
  // The method is a signed byte: 0xFF must become -1, and without the cast it would be looked up
  // as 255.
  const int8_t method = static_cast<int8_t>(r.pc.U8(7152));
  // A language number of 4 or more falls back to 1, the English column, which keeps the index
  // inside the four languages.
  r.C(7152, CiaHomingMethodText(kCiaHomingAllMethods, method, r.pc.Lang < 4 ? r.pc.Lang : 1));
  r.Params({1628, 1632, 1636, 1624});
  r.SubGroup(kTxtHome, kTxtMechStop);
  r.P(1642, 1);
  r.P(1644, 0);

  r.Group(r.Tx(kTxtInterpolation));
  r.Params({7156, 7168, 7169});

  r.Group(r.Tx(kTxtTorqueMode));
  // Like the profile type, the signed code is turned into a list position before the pick.
  ChoiceOf(r, 7144, kTorqueProfile, OptionCodeToIndex2(r.pc.I16(7144)));
  r.Params({5370, 7140});
}

void GearboxGroups(const BusRows& r) {
  r.Group(r.Tx(kTxtGearBox));
  r.Params({1666, 1668, 1676, 1456, 1460, 1462});
  ChoiceOf(r, 1674, kPrintFreqModes, r.pc.U16(1674));
  // Both brace lists are matched by position, including the nested groups, so the order of the
  // numbers decides which field each row reads. Note that 1704 stands before 1700 and 1702.
  PrintGearboxBlocks(r, {1670, {1680, 1684}, 1688, 1672, {1692, 1696}, 1664, {1704, 1700, 1702}, false},
                     {kEngagement, nullptr, nullptr, kAbsRel});
}

}  // namespace

// The order of these calls is the order of the printed groups. One row writer carries the context
// and the bus type through them all, so the whole block is looked up under the same bus type.
void Vc2PrintListCia402Objects(const DrivePrintContext& pc, uint16_t bus) {
  const BusRows r{{pc, bus}};
  r.Section(L"CanOpen CiA402");
  ControlGroups(r);
  InputGroups(r);
  TouchProbeGroup(r);
  FactorAndPositionGroups(r);
  VelocityGroups(r);
  HomingInterpolationTorque(r);
  GearboxGroups(r);
}
