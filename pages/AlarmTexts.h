// Four-language texts that more than one line words letter for letter:
// alarm modes and alarm names. Constants only.
#pragma once
#include "core/Messaggi.h"

namespace alarmtext {
// Being inline, the constant is one object shared by every source file that includes the header,
// so no .cpp has to define it.
inline constexpr LangText4 kALDCBusHalf = {{L"AL-DC Bus Mezzi", L"AL-DC Bus half", L"AL-DC Bus moitié", L"AL-直流母线半压"}};
inline constexpr LangText4 kEnableAlarmI2t = {
    {L"Abilita allarme I2t", L"Enable alarm I2t", L"Activer alarme I2t", L"启用 I2t 报警"}};
inline constexpr LangText4 kNoAction = {{L"Nessuna azione", L"No action", L"Aucune action", L"无动作"}};
inline constexpr LangText4 kOverVoltage = {{L"Sovra-tensione", L"Over voltage", L"Surtension", L"过电压"}};
// The same words fill all four slots, so the lookup by language finds a text whichever language is
// set.
inline constexpr LangText4 kPowerOff = {{L"Power Off", L"Power Off", L"Power Off", L"Power Off"}};
inline constexpr LangText4 kSecureDisableAlarm = {
    {L"Allarme Secure Disable", L"Secure Disable Alarm", L"Alarme Secure Disable", L"安全禁用报警"}};
inline constexpr LangText4 kUndervoltage = {{L"Sotto-Tensione", L"Undervoltage", L"Sous-tension", L"欠电压"}};
inline constexpr LangText4 kVoltageAlarm = {{L"Allarme tensione", L"Voltage Alarm", L"Alarme tension", L"电压报警"}};
// The namespace keeps this name apart from a kWarning that a page declares for itself, as the
// alarm memory page does.
inline constexpr LangText4 kWarning = {{L"Warning", L"Warning", L"Warning", L"警告"}};
}  // namespace alarmtext
