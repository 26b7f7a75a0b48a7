// Four-language names of control and status word bits that more than one
// line's word tables word letter for letter (the hints of the buttons that
// set such a bit name it alike). Constants only.
#pragma once
#include "core/Messaggi.h"

namespace wordbittext {
// Terser French than drivetext::kEnableAxis; the other three languages match it exactly.
inline constexpr LangText4 kEnableAxis = {{L"Abilita asse", L"Enable axis", L"Activer axe", L"使能轴"}};
inline constexpr LangText4 kFault = {{L"Fault", L"Fault", L"Défaut", L"故障"}};
// Only the French separates this from iotext::kFaultReset, which keeps the word Reset there.
inline constexpr LangText4 kFaultReset = {{L"Fault reset", L"Fault reset", L"Réarmement défaut", L"故障复位"}};
inline constexpr LangText4 kJogMode = {{L"Modo Jog", L"Jog Mode", L"Mode jog", L"点动模式"}};
// The first hyphen separates the two parts of the name and the last one is the minus sign of the
// direction, matching the plus in kJogSpeedPlus. Dropping the last would leave the two bits
// indistinguishable.
inline constexpr LangText4 kJogSpeedMinus = {
    {L"Jog - Velocità -", L"Jog - Speed -", L"Jog - Vitesse -", L"点动 - 速度 -"}};
inline constexpr LangText4 kJogSpeedPlus = {
    {L"Jog - Velocità +", L"Jog - Speed +", L"Jog - Vitesse +", L"点动 - 速度 +"}};
// The Italian uses its own term for a target position, as kStartPosition does, while
// kPositionError and kPositionLimit use the general word for position.
inline constexpr LangText4 kPositionAbsRel = {
    {L"Quota abs / rel", L"Position abs / rel", L"Position abs / rel", L"位置 绝对 / 相对"}};
inline constexpr LangText4 kPositionError = {
    {L"Errore Posizione", L"Position Error", L"Erreur de position", L"位置错误"}};
inline constexpr LangText4 kPositionLimit = {
    {L"Limite posizione", L"Position Limit", L"Limite de position", L"位置限制"}};
inline constexpr LangText4 kQuickStop = {{L"Quick stop", L"Quick stop", L"Quick stop", L"快速停止"}};
inline constexpr LangText4 kRampHalt = {{L"Rampa Halt", L"Ramp Halt", L"Rampe Halt", L"斜坡暂停"}};
inline constexpr LangText4 kRemote = {{L"Remote", L"Remote", L"À distance", L"远程"}};
// The French drops the article that drivetext::kResetEncoder has; kResetPosition differs from its
// drivetext namesake in the same way.
inline constexpr LangText4 kResetEncoder = {
    {L"Azzera encoder", L"Reset encoder", L"Remise à zéro codeur", L"编码器清零"}};
inline constexpr LangText4 kResetPosition = {
    {L"Azzera Posizione", L"Reset position", L"Remise à zéro position", L"位置清零"}};
inline constexpr LangText4 kStartPosition = {{L"Start Quota", L"Start Position", L"Départ position", L"启动定位"}};
inline constexpr LangText4 kTorqueLimit = {{L"Limite coppia", L"Torque limit", L"Limite de couple", L"转矩限制"}};
// Distinct from kFault in every language, so a table listing both bits stays readable.
inline constexpr LangText4 kWarning = {{L"Warning", L"Warning", L"Avertissement", L"警告"}};
inline constexpr LangText4 kZeroSpeed = {{L"Velocità zero", L"Zero Speed", L"Vitesse nulle", L"零速"}};
}  // namespace wordbittext
