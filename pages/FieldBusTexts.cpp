/*
 * Defines the shared captions as constants of four wide strings, in the order Italian, English,
 * French, Chinese; an entry's position alone ties it to its language. A namespace-scope const is
 * private to its source file by default in C++. The extern declarations in the included header
 * give these names external linkage, so a new text needs a line in both places. Option lists are
 * plain arrays whose bracketed numbers are part of the displayed text, not data that code here
 * reads.
 */
#include "pages/FieldBusTexts.h"

namespace fieldbustext {

const LangText4 kControlSetting = {{L"Impost. Controllo", L"Control Setting", L"Réglage commande", L"控制设置"}};
const LangText4 kEmergencyRampProfile = {
    {L"Profilo rampe emergenza", L"Emergency ramp profile", L"Profil rampes d'urgence", L"紧急斜坡曲线"}};
const LangText4 kCommunicationTimeout = {
    {L"Timeout comunicazione", L"Communication timeout", L"Timeout communication", L"通信超时"}};
const LangText4 kHalt = {{L"Halt", L"Halt", L"Halt", L"暂停"}};
const LangText4 kVerificationSpeed = {
    {L"Verifica velocità", L"Verification speed", L"Vérification vitesse", L"速度校验"}};
const LangText4 kComModeTimeout = {{L"Modo timeout com.", L"com. mode timeout", L"Mode timeout com.", L"通信超时模式"}};
// The bracketed number equals the array index here: "[2] Torque limit" is entry 2.
const LangText4 kFaultReactions[3] = {
    {{L"[0] Disabilita potenza", L"[0] Disable power", L"[0] Désactiver puissance", L"[0] 禁用功率"}},
    {{L"[1] Rampa decelerazione", L"[1] Deceleration ramp", L"[1] Rampe de décélération", L"[1] 减速斜坡"}},
    {{L"[2] Limite coppia", L"[2] Torque limit", L"[2] Limite de couple", L"[2] 转矩限制"}}};

// Reads like kTabPosition in English only; the other three languages differ, so the two texts
// can't replace each other.
const LangText4 kPositioner = {{L"Posizionatore", L"Position", L"Positionneur", L"定位器"}};
const LangText4 kTabPosition = {{L"Posizione", L"Position", L"Position", L"位置"}};
const LangText4 kTabData = {{L"Dati", L"Data", L"Données", L"数据"}};
// The bracketed number is not the array index: entries 0, 1 and 2 show -1, 0 and 3. The blank in
// "[ 0]" and "[ 3]" pads them to the width of "[-1]".
const LangText4 kMotionProfiles[3] = {
    {{L"[-1] Rampa lineare(limit.)", L"[-1] Linear ramp(limit)", L"[-1] Rampe linéaire(limit.)", L"[-1] 线性斜坡(限制)"}},
    {{L"[ 0] Rampa lineare", L"[ 0] Linear ramp", L"[ 0] Rampe linéaire", L"[ 0] 线性斜坡"}},
    {{L"[ 3] Jerk-rampe limitate", L"[ 3] Jerk-limited ramp", L"[ 3] Rampe à jerk limité", L"[ 3] 限制加加速度斜坡"}}};

const LangText4 kPosSetting = {{L"Pos. Impostazioni", L"Position Setting", L"Réglage position", L"位置设置"}};
const LangText4 kTargetReached = {{L"Obiettivo raggiunto", L"Target reached", L"Cible atteinte", L"到达目标"}};
const LangText4 kEnablePosLimits = {
    {L"Abilita limiti posizione", L"Enable position limits", L"Activer limites position", L"启用位置限制"}};
const LangText4 kEnablePosTorqueLimit = {
    {L"Abilita Pos-limite coppia", L"Enable Pos-Torque limit", L"Activer limite Pos-Couple", L"启用位置-转矩限制"}};
const LangText4 kResetEncoder2 = {{L"Reset", L"Reset", L"Reset", L"复位"}};

const LangText4 kTorqueReference = {
    {L"Riferimento Coppia", L"Torque Reference", L"Référence de couple", L"转矩参考"}};
// Index and bracketed number agree again, 0 and 1.
const LangText4 kTorqueSources[2] = {
    {{L"[0]Coppia Analogica", L"[0]Analog Torque", L"[0]Couple analogique", L"[0]模拟转矩"}},
    {{L"[1]Coppia Interna", L"[1]Inside Torque", L"[1]Couple interne", L"[1]内部转矩"}}};

const LangText4 kMapReferences = {{L"Riferimenti", L"References", L"Références", L"参考值"}};
const LangText4 kMapActualValues = {{L"Valori misurati", L"Actual value", L"Valeurs mesurées", L"实际值"}};
const LangText4 kMapReferenceCount = {
    {L"Numero riferimenti", L"References Number", L"Nombre de références", L"参考值数量"}};
const LangText4 kMapActualValueCount = {
    {L"Numero valori misurati", L"Number actual value", L"Nombre de valeurs mesurées", L"实际值数量"}};

}  // namespace fieldbustext
