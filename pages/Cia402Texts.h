// Four-language texts that more than one line words letter for letter:
// the CiA 402 pages and their parameter lists. Constants only.
#pragma once
#include "core/Messaggi.h"

namespace cia402text {
// The bracketed number is part of the text and has to stay the same in all four languages, which
// stand in the order Italian, English, French, Chinese.
inline constexpr LangText4 k0DisableDrive = {
    {L"[0] Disabilita drive", L"[0] Disable drive", L"[0] Désactiver variateur", L"[0] 禁用驱动器"}};
inline constexpr LangText4 k0Immediate = {{L"[0] Immediato", L"[0] Immediate", L"[0] Immédiat", L"[0] 立即"}};
// The space inside "[ 0]" belongs to the text, unlike the "[0]" of its neighbours.
inline constexpr LangText4 k0LinearRamp = {
    {L"[ 0] Rampa lineare", L"[ 0] Linear ramp", L"[ 0] Rampe linéaire", L"[ 0] 线性斜坡"}};
inline constexpr LangText4 k0NoAction = {{L"[0] Nessuna azione", L"[0] No action", L"[0] Aucune action", L"[0] 无动作"}};
// The constant's name drops the minus sign: this is choice -1, while k1Malfunction and
// k1SlowDownRamp are choice 1.
inline constexpr LangText4 k1Immediate = {{L"[-1] Immediato", L"[-1] Immediate", L"[-1] Immédiat", L"[-1] 立即"}};
inline constexpr LangText4 k1Malfunction = {
    {L"[1] Malfunzionamento", L"[1] Malfunction", L"[1] Dysfonctionnement", L"[1] 故障"}};
inline constexpr LangText4 k1SlowDownRamp = {
    {L"[1] Rampa lenta", L"[1] Slow down ramp", L"[1] Rampe lente", L"[1] 慢速斜坡"}};
inline constexpr LangText4 k2DisableVoltage = {
    {L"[2] Disabilta Tensione", L"[2] Disable Voltage", L"[2] Désactiver tension", L"[2] 禁用电压"}};
// Three texts here carry the number 2 with different meanings, so the number alone does not tell
// which constant a list needs.
inline constexpr LangText4 k2Position = {{L"[2] Posizione", L"[2] Position", L"[2] Position", L"[2] 位置"}};
inline constexpr LangText4 k2QuickStopRamp = {
    {L"[2] Rampa veloce", L"[2] Quick stop ramp", L"[2] Rampe rapide", L"[2] 快速斜坡"}};
inline constexpr LangText4 k3QuickStop = {{L"[3] Stop veloce", L"[3] Quick stop", L"[3] Arrêt rapide", L"[3] 快速停止"}};
inline constexpr LangText4 k3TorqueLimit = {
    {L"[3] Limite coppia", L"[3] Torque limit", L"[3] Limite de couple", L"[3] 转矩限制"}};
// The "(Q.S.)" mark is left untranslated in each language, here and in choice 6.
inline constexpr LangText4 k5SlowStopRampQS = {
    {L"[5] Rampa lenta(Q.S.)", L"[5] Slow stop ramp(Q.S.)", L"[5] Rampe lente(Q.S.)", L"[5] 慢速斜坡(Q.S.)"}};
inline constexpr LangText4 k6QuickStopRampQS = {
    {L"[6] Rampa veloce(Q.S.)", L"[6] Quick stop ramp(Q.S.)", L"[6] Rampe rapide(Q.S.)", L"[6] 快速斜坡(Q.S.)"}};
// From here on the texts are plain captions without a choice number.
inline constexpr LangText4 kData = {{L"Dati", L"Data", L"Données", L"数据"}};
// The same word serves three languages, yet each has its own entry because the texts are held by
// language position.
inline constexpr LangText4 kJerk = {{L"Jerk", L"Jerk", L"Jerk", L"加加速度"}};
inline constexpr LangText4 kModeRounding = {{L"Modo arrotondamento", L"Mode rounding", L"Mode d'arrondi", L"圆整模式"}};
inline constexpr LangText4 kRounding = {{L"Arrotondamento", L"Rounding", L"Arrondi", L"圆整"}};
inline constexpr LangText4 kVelocityErrorSetting = {
    {L"Impostazione errore velocità", L"Velocity error setting", L"Réglage erreur de vitesse", L"速度误差设置"}};
}  // namespace cia402text
