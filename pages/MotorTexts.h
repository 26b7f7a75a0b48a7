// Four-language texts that more than one line words letter for letter:
// the motor and feedback pages and their parameter lists. Constants only.
#pragma once
#include "core/Messaggi.h"

namespace motortext {
inline constexpr LangText4 k0StopStart = {{L"[0] Stop/Start", L"[0] Stop/Start", L"[0] Stop/Start", L"[0] 停止/启动"}};
inline constexpr LangText4 k1Continuous = {{L"[1] Continuo", L"[1] Continuous", L"[1] Continu", L"[1] 连续"}};
inline constexpr LangText4 k2RotaryBrushedDCMotor = {
    {L"2 - Corrente C. - DC, rotativo", L"2 - Rotary, Brushed DC motor", L"2 - Moteur CC à balais, rotatif", L"2 - 有刷直流旋转电机"}};
inline constexpr LangText4 kAtEveryStart = {{L"Ad ogni start", L"At every start", L"À chaque démarrage", L"每次启动时"}};
inline constexpr LangText4 kAtTheFirstStart = {
    {L"Al primo start", L"At the first start", L"Au premier démarrage", L"首次启动时"}};
inline constexpr LangText4 kPulsesMagnetPitch = {
    {L"Impulsi/passo polare", L"Pulses/magnet pitch", L"Impulsions/pas polaire", L"脉冲/极距"}};
inline constexpr LangText4 kResolutionMagnetPitch = {
    {L"Risoluzione/passo polare", L"Resolution/magnet pitch", L"Résolution/pas polaire", L"分辨率/极距"}};
inline constexpr LangText4 kVersion = {{L"Versione", L"Version", L"Version", L"版本"}};
}  // namespace motortext
