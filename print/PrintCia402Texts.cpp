/*
 * Defines the four-language texts, in the order Italian, English, French and Chinese, for the CiA
 * 402 part of the print lists. The value lists are read by position: where the bracketed code
 * equals the position it can serve as the index, while the lists that start at -1 need a
 * conversion first. Array lengths come from the entries and have to match those declared in the
 * header, or the file does not compile.
 */
#include "print/PrintCia402Texts.h"

#include "print/PrintFormat.h"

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
// The two fillers at 3 and 4 keep codes 5 and 6 at indices 5 and 6; without them code 5 would fall
// past the end of the list.
const LangText4 kQuickStop[] = {
    kDisableDrive,
    kSlowDown,
    kQuickRamp,
    kTxtPrintOutOfList,
    kTxtPrintOutOfList,
    {{L"[5] Rampa lenta(Q.S.)", L"[5] Slow stop ramp(Q.S.)", L"[5] Rampe lente(Q.S.)", L"[5] 慢速斜坡(Q.S.)"}},
    {{L"[6] Rampa veloce(Q.S.)", L"[6] Quick stop ramp(Q.S.)", L"[6] Rampe rapide(Q.S.)", L"[6] 快速斜坡(Q.S.)"}},
};
// Only codes 0 to 3 have an entry here, so PrintPick answers code 4 with the out-of-list text.
const LangText4 kFaultReaction[] = {
    kDisableDrive,
    kSlowDown,
    kQuickRamp,
    {{L"[3] Limite coppia", L"[3] Torque limit", L"[3] Limite couple", L"[3] 转矩限制"}},
};
// Codes -1, 0 and 3 sit at indices 0, 1 and 2. A raw code cannot be the index: 0 would show the
// text of -1.
const LangText4 kProfileType[] = {
    {{L"[-1] Rampa lineare(limit.)", L"[-1] Linear ramp(limit)", L"[-1] Rampe linéaire(limit.)",
      L"[-1] 线性斜坡(限制)"}},
    {{L"[ 0] Rampa lineare", L"[ 0] Linear ramp", L"[ 0] Rampe linéaire", L"[ 0] 线性斜坡"}},
    {{L"[ 3] Jerk-rampe limitate", L"[ 3] Jerk-limited ramp", L"[ 3] Rampe à jerk limité", L"[ 3] 加加速度限制斜坡"}},
};
// Code -1 is at index 0 and code 0 at index 1, so the index is the code plus one.
const LangText4 kTorqueProfile[] = {
    {{L"[-1] Immediato", L"[-1] Immediate", L"[-1] Immédiat", L"[-1] 立即"}},
    {{L"[ 0] Rampa lineare", L"[ 0] Linear ramp", L"[ 0] Rampe linéaire", L"[ 0] 线性斜坡"}},
};
const LangText4 kEngagement[] = {
    {{L"[0] Immediato", L"[0] Immediate", L"[0] Immédiat", L"[0] 立即"}},
    {{L"[1] Velocità", L"[1] Velocity", L"[1] vitesse", L"[1] 速度"}},
    {{L"[2] Posizione", L"[2] Position", L"[2] Position", L"[2] 位置"}},
};

const LangText4 kTxtFactors = {{L"CiA402 Fattori", L"CiA402 Factors", L"CiA402 Facteurs", L"CiA402 因子"}};
// In English this reads the same as kTxtPositionWord, but Italian and French use different words,
// so the two cannot be merged.
const LangText4 kTxtPosition = {{L"Posizionatore", L"Position", L"Positionneur", L"定位器"}};
const LangText4 kTxtPositionWord = {{L"Posizione", L"Position", L"Position", L"位置"}};
const LangText4 kTxtVelocityWord = {{L"Velocità", L"Velocity", L"Vitesse", L"速度"}};
const LangText4 kTxtPosSetting = {{L"Pos. Impostazioni", L"Position Setting", L"Réglages position", L"定位设置"}};
const LangText4 kTxtEnableLimits = {
    {L"Abilita limiti posizione", L"Enable position limits", L"Activer limites de position", L"启用位置限制"}};
const LangText4 kTxtProfileVelocity = {{L"Profile Velocity", L"Profile Velocity", L"Vitesse de profil", L"轮廓速度"}};
const LangText4 kTxtEnableErrorSpeed = {
    {L"Abilita errore velocità", L"Enable error speed", L"Activer erreur de vitesse", L"启用速度误差"}};
const LangText4 kTxtVelocityMode = {{L"Velocity Mode", L"Velocity Mode", L"Mode vitesse", L"速度模式"}};
const LangText4 kTxtHome = {{L"Ricerca Origine", L"Home Position", L"Prise d'origine", L"回原点"}};
const LangText4 kTxtMechStop = {
    {L"Dati battuta meccanica", L"Mechanic stop data", L"Données butée mécanique", L"机械止挡数据"}};
const LangText4 kTxtInterpolation = {{L"Interpolatore", L"Interpolation", L"Interpolation", L"插补"}};
const LangText4 kTxtTorqueMode = {{L"Modo Coppia", L"Torque Mode", L"Mode couple", L"转矩模式"}};

}  // namespace cia402print
