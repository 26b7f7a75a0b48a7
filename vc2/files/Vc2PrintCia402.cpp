// The CiA 402 block of the CANopen object list of the VC2 print list
// (printed for the CANopen and the EtherCAT print modes): the device-profile
// settings of the drive, group by group, all with CANopen addresses.
#include <string>

#include "core/Utx.h"
#include "core/Vc2LiveValues.h"
#include "vc2/files/PrintLineParts.h"
#include "vc2/files/PrintLineTexts.h"
#include "vc2/files/Vc2PrintBusRows.h"
#include "vc2/files/Vc2PrintBusTexts.h"
#include "vc2/files/Vc2PrintCia402Texts.h"
#include "vc2/main/logic/Vc2BusModes.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/files/Vc2PrintTexts.h"

using namespace vc2print;

namespace cia402print {

const LangText4 kAbortConnection[] = {
    {{L"[0] Nessuna azione", L"[0] No action", L"[0] Aucune action", L"[0] 无动作"}},
    {{L"[1] Malfunzionamento", L"[1] Malfunction", L"[1] Dysfonctionnement", L"[1] 故障"}},
    {{L"[2] Disabilta Tensione", L"[2] Disable Voltage", L"[2] Désactiver tension", L"[2] 禁用电压"}},
    {{L"[3] Stop veloce", L"[3] Quick stop", L"[3] Arrêt rapide", L"[3] 快速停止"}},
};
// Option codes 0..6 of quick stop, halt and fault reaction; 3 and 4 are
// torque limit for the fault reaction and unused for the quick stop.
const LangText4 kDisableDrive = {
    {L"[0] Disabilita drive", L"[0] Disable drive", L"[0] Désactiver variateur", L"[0] 禁用驱动器"}};
const LangText4 kSlowDown = {{L"[1] Rampa lenta", L"[1] Slow down ramp", L"[1] Rampe lente", L"[1] 慢速斜坡"}};
const LangText4 kQuickRamp = {{L"[2] Rampa veloce", L"[2] Quick stop ramp", L"[2] Rampe rapide", L"[2] 快速斜坡"}};
const LangText4 kQuickStop[] = {
    kDisableDrive,
    kSlowDown,
    kQuickRamp,
    kTxtPrintOutOfList,
    kTxtPrintOutOfList,
    {{L"[5] Rampa lenta(Q.S.)", L"[5] Slow stop ramp(Q.S.)", L"[5] Rampe lente(Q.S.)", L"[5] 慢速斜坡(Q.S.)"}},
    {{L"[6] Rampa veloce(Q.S.)", L"[6] Quick stop ramp(Q.S.)", L"[6] Rampe rapide(Q.S.)", L"[6] 快速斜坡(Q.S.)"}},
};
const LangText4 kFaultReaction[] = {
    kDisableDrive,
    kSlowDown,
    kQuickRamp,
    {{L"[3] Limite coppia", L"[3] Torque limit", L"[3] Limite couple", L"[3] 转矩限制"}},
};
const LangText4 kProfileType[] = {
    {{L"[-1] Rampa lineare(limit.)", L"[-1] Linear ramp(limit)", L"[-1] Rampe linéaire(limit.)",
      L"[-1] 线性斜坡(限制)"}},
    {{L"[ 0] Rampa lineare", L"[ 0] Linear ramp", L"[ 0] Rampe linéaire", L"[ 0] 线性斜坡"}},
    {{L"[ 3] Jerk-rampe limitate", L"[ 3] Jerk-limited ramp", L"[ 3] Rampe à jerk limité", L"[ 3] 加加速度限制斜坡"}},
};
const LangText4 kTorqueProfile[] = {
    {{L"[-1] Immediato", L"[-1] Immediate", L"[-1] Immédiat", L"[-1] 立即"}},
    {{L"[ 0] Rampa lineare", L"[ 0] Linear ramp", L"[ 0] Rampe linéaire", L"[ 0] 线性斜坡"}},
};
const LangText4 kEngagement[] = {
    {{L"[0] Immediato", L"[0] Immediate", L"[0] Immédiat", L"[0] 立即"}},
    {{L"[1] Velocità", L"[1] Velocity", L"[1] vitesse", L"[1] 速度"}},
    {{L"[2] Posizione", L"[2] Position", L"[2] Position", L"[2] 位置"}},
};

const LangText4 kTxtTouchProbe = {{L"Touch probe", L"Touch probe", L"Touch probe", L"探针"}};
const LangText4 kTxtFactors = {{L"CiA402 Fattori", L"CiA402 Factors", L"CiA402 Facteurs", L"CiA402 因子"}};
const LangText4 kTxtPosition = {{L"Posizionatore", L"Position", L"Positionneur", L"定位器"}};
const LangText4 kTxtPositionWord = {{L"Posizione", L"Position", L"Position", L"位置"}};
const LangText4 kTxtVelocityWord = {{L"Velocità", L"Velocity", L"Vitesse", L"速度"}};
const LangText4 kTxtPosSetting = {{L"Pos. Impostazioni", L"Position Setting", L"Réglages position", L"定位设置"}};
const LangText4 kTxtEnableLimits = {
    {L"Abilita limiti posizione", L"Enable position limits", L"Activer limites de position", L"启用位置限制"}};
const LangText4 kTxtProfileVelocity = {{L"Profile Velocity", L"Profile Velocity", L"Vitesse de profil", L"轮廓速度"}};
const LangText4 kTxtSpeedRefSignal = {{L"Impostazione segnale riferimento velocità", L"Setting speed reference signal",
                                       L"Réglage signal de référence vitesse", L"速度参考信号设置"}};
const LangText4 kTxtZeroSpeedSignal = {{L"Impostazione segnale velocità zero", L"Zero speed setting signal",
                                        L"Réglage signal vitesse nulle", L"零速信号设置"}};
const LangText4 kTxtVelocityError = {
    {L"Impostazione errore velocità", L"Velocity error setting", L"Réglage erreur de vitesse", L"速度误差设置"}};
const LangText4 kTxtEnableErrorSpeed = {
    {L"Abilita errore velocità", L"Enable error speed", L"Activer erreur de vitesse", L"启用速度误差"}};
const LangText4 kTxtVelocityMode = {{L"Velocity Mode", L"Velocity Mode", L"Mode vitesse", L"速度模式"}};
const LangText4 kTxtHome = {{L"Ricerca Origine", L"Home Position", L"Prise d'origine", L"回原点"}};
const LangText4 kTxtMechStop = {
    {L"Dati battuta meccanica", L"Mechanic stop data", L"Données butée mécanique", L"机械止挡数据"}};
const LangText4 kTxtInterpolation = {{L"Interpolatore", L"Interpolation", L"Interpolation", L"插补"}};
const LangText4 kTxtTorqueMode = {{L"Modo Coppia", L"Torque Mode", L"Mode couple", L"转矩模式"}};

}  // namespace cia402print

using namespace cia402print;

namespace {

void ChoiceOf(const BusRows& r, uint32_t place, const LangText4* list, size_t count, int64_t value) {
  r.C(place, Vc2PrintPick(r.pc, list, count, value));
}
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
  ChoiceOf(r, 7124, kQuickStop, r.pc.I16(7124));
  ChoiceOf(r, 7126, kFaultReaction, 3, r.pc.I16(7126));  // halt: the first three
  ChoiceOf(r, 7188, kFaultReaction, r.pc.I16(7188));
  r.Params({7180, 7116, 7120, 7190});
}

void InputGroups(const BusRows& r) {
  PrintListBusDigitalInputs(r, {{7204, 7205, 7206, 7207, 7208}, 7186, 7202, true});
  r.Group(r.Tx(printline::kTxtInputFilter));
  for (uint32_t i = 0; i < 8; ++i) r.P(1402 + 2 * i, 1);
  if (BusBigModel(r.pc)) r.Params({1482, 1484, 1486}, 1);
}

// Touch-probe results exist only for the connected drive.
void TouchProbeGroup(const BusRows& r) {
  r.Group(r.Tx(kTxtTouchProbe));
  r.Hex(7154, 4);
  const bool live = r.pc.View == 0;
  if (live)
    r.Hex(BusRows::Live(kVc2LiveTouchProbeStatus), 4);
  else
    r.C(BusRows::Live(kVc2LiveTouchProbeStatus), L"-----");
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
  ChoiceOf(r, 7138, kProfileType, ProfileTypeToIndex(r.pc.I16(7138)));
  r.Params({1728, 1732, 1736, 1740, 1744, 1786});

  r.Group(r.Tx(kTxtPosSetting));
  r.Params({1344, 1352, 1760, 1756});
  r.O(7185, r.Tx(kTxtEnableLimits), 0);
  r.O(7185, r.Tx(kTxtEnablePosTorque), 1);
  r.T(7185, r.Tx(kTxtModeRounding), Vc2PrintPick(r.pc, kRoundingModes, r.Bits(7185, 2)));
  r.T(1780, r.Tx(kTxtModeRounding), Vc2PrintPick(r.pc, kRoundingModes, r.Bits(1780, 3)));
  r.P(1752, 0);
}

void VelocityGroups(const BusRows& r) {
  r.Group(r.Tx(kTxtProfileVelocity));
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
  const int8_t method = static_cast<int8_t>(r.pc.U8(7152));
  r.C(7152, CiaHomingMethodNameLang(CiaHomingMethodToIndex(method), r.pc.Lang));
  r.Params({1628, 1632, 1636, 1624});
  r.SubGroup(kTxtHome, kTxtMechStop);
  r.P(1642, 1);
  r.P(1644, 0);

  r.Group(r.Tx(kTxtInterpolation));
  r.Params({7156, 7168, 7169});

  r.Group(r.Tx(kTxtTorqueMode));
  ChoiceOf(r, 7144, kTorqueProfile, OptionCodeToIndex2(r.pc.I16(7144)));
  r.Params({5370, 7140});
}

void GearboxGroups(const BusRows& r) {
  r.Group(r.Tx(kTxtGearBox));
  r.Params({1666, 1668, 1676, 1456, 1460, 1462});
  ChoiceOf(r, 1674, kPrintFreqModes, r.pc.U16(1674));
  PrintGearboxBlocks(r, {1670, {1680, 1684}, 1688, 1672, {1692, 1696}, 1664, {1704, 1700, 1702}, false},
                     {kEngagement, nullptr, nullptr, kAbsRel});
}

}  // namespace

void Vc2PrintListCia402Objects(const Vc2PrintContext& pc, uint16_t bus) {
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
