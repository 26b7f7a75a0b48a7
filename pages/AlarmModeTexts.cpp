/*
 * Defines the single copy of the alarm mode texts, each in Italian, English, French and Chinese;
 * including the header gives these constants the external linkage that other files need.
 */
#include "pages/AlarmModeTexts.h"

const LangText4 kAlarmModeAutoReset = {{L"[1] auto reset", L"[1] auto reset", L"[1] autoreset", L"[1] 自动复位"}};
// The option number is part of the text, [0] here and [1] in kAlarmModeI2tCyclic, so renumbering
// an option means editing all four languages.
const LangText4 kAlarmModeI2tLimit = {
    {L"[0]Limite - Corr. Nom.", L"[0]Limit - Nom. Curr.", L"[0]Limite - Cour. Nom.", L"[0]限制 - 额定电流"}};
const LangText4 kAlarmModeI2tCyclic = {
    {L"[1]Auto Reset Cicli", L"[1]Auto Reset Cyclic", L"[1]Auto Reset Cyclique", L"[1]循环自动复位"}};
const LangText4 kAlarmModeTitle = {{L"Modo Allarmi", L"Alarm Mode", L"Mode des alarmes", L"报警模式"}};
// Joins the wording of kAlarmModeVoltageFault and kAlarmModePhaseFault, so a change to either
// belongs here too.
const LangText4 kAlarmModeFaultGroup = {
    {L"Mancanza tensione / Mancanza fase", L"Voltage fault / Phase fault", L"Manque de tension / Manque de phase",
     L"电压故障 / 缺相"}};
const LangText4 kAlarmModeI2tGroup = {{L"Allarme I2t", L"Alarm I2t", L"Alarme I2t", L"I2t 报警"}};
const LangText4 kAlarmModeVoltageFault = {{L"Mancanza tensione", L"Voltage fault", L"Manque de tension", L"电压故障"}};
const LangText4 kAlarmModeFaultMode = {
    {L"Modo mancanza tensione", L"Voltage fault mode", L"Mode manque de tension", L"电压故障模式"}};
const LangText4 kAlarmModeDisabled = {{L" Disabilitato", L"Disabled", L"Désactivé", L"已禁用"}};
const LangText4 kAlarmModePhaseFault = {{L"Mancanza fase", L"Phase fault", L"Manque de phase", L"缺相"}};
const LangText4 kAlarmModeEnable24V = {
    {L"Abilita verifica 24V", L"Enable check 24V", L"Activer contrôle 24V", L"启用 24V 检查"}};
