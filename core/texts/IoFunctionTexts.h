// Four-language names of input and output functions that more than one
// line's input tables, I/O pictures, remote-control buttons and parameter
// lists word letter for letter: long names and the short captions beside
// them. Constants only.
#pragma once
#include "core/Messaggi.h"

namespace iotext {
inline constexpr LangText4 kCCW = {{L"CCW", L"CCW", L"CCW", L"CCW"}};
inline constexpr LangText4 kCW = {{L"CW", L"CW", L"CW", L"CW"}};
inline constexpr LangText4 kFaultReset = {{L"Fault reset", L"Fault reset", L"Reset défaut", L"故障复位"}};
inline constexpr LangText4 kJogMinus = {{L"Jog-", L"Jog-", L"Jog-", L"点动-"}};
inline constexpr LangText4 kJogPlus = {{L"Jog+", L"Jog+", L"Jog+", L"点动+"}};
inline constexpr LangText4 kLimitSwitchCCW = {
    {L"Fine Corsa CCW", L"Limit Switch CCW", L"Fin de course CCW", L"限位开关 CCW"}};
inline constexpr LangText4 kLimitSwitchCW = {
    {L"Fine Corsa CW", L"Limit Switch CW", L"Fin de course CW", L"限位开关 CW"}};
// The code 0 row of the input tables: no function; its short caption is
// dashes.
inline constexpr LangText4 kNullOff = {{L"Null-Off", L"Null-Off", L"Null-Off", L"Null-Off"}};
inline constexpr LangText4 kNullOffShort = {{L"---", L"---", L"---", L"---"}};
inline constexpr LangText4 kPower = {{L"Power", L"Power", L"Puissance", L"上电"}};
inline constexpr LangText4 kPowerOn = {{L"Power on", L"Power on", L"Mise sous tension", L"上电"}};
inline constexpr LangText4 kPowerOnReset = {
    {L"Power on / Reset", L"Power on / Reset", L"Mise s. tension / Reset", L"上电 / 复位"}};
inline constexpr LangText4 kPowerRes = {{L"Power/Res", L"Power/Res", L"Puiss/Res", L"上电/复位"}};
inline constexpr LangText4 kReset = {{L"Reset", L"Reset", L"Reset", L"复位"}};
inline constexpr LangText4 kResetAlarm = {{L"Reset Allarmi", L"Reset Alarm", L"Reset Alarmes", L"报警复位"}};
// The same as the drive terminals' I/O pictures word it.
inline constexpr LangText4 kResetAlarmIo = {{L"Reset Allarmi", L"Reset Alarm", L"Reset alarmes", L"报警复位"}};
inline constexpr LangText4 kSpeed0 = {{L"Velocità 0", L"Speed 0", L"Vitesse 0", L"速度 0"}};
inline constexpr LangText4 kTorqueLim = {{L"Lim. coppia", L"Torque lim.", L"Lim. couple", L"转矩限制"}};
}  // namespace iotext
