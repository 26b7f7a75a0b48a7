// Four-language texts that more than one line words letter for letter:
// remote-control buttons and their hints, status and control word bits, input and output functions, drive states. Constants only.
#pragma once
#include "core/Messaggi.h"

namespace drivetext {
// The inner braces give the wordings in the order Italian, English, French, Chinese. Position
// alone tells the language, so two swapped strings still compile and show up under the wrong
// language. The bracketed number is part of the visible text, and the k prefix lets the identifier
// carry a leading digit.
inline constexpr LangText4 k0Speed = {{L"[0]Velocità", L"[0]Speed", L"[0]Vitesse", L"[0]速度"}};
inline constexpr LangText4 k1Torque = {{L"[1]Coppia", L"[1]Torque", L"[1]Couple", L"[1]转矩"}};
inline constexpr LangText4 kALARM = {{L"ALLARME", L"ALARM", L"ALARME", L"警告"}};
inline constexpr LangText4 kAbsoRela = {{L"Ass./Real.", L"Abso./Rela.", L"Abso./Rela.", L"绝对/相对"}};
// Long form of kAbsoRela. The two are separate constants because the short one is abbreviated in
// the three Latin-script languages, while the Chinese differs only by the spaces around the slash.
inline constexpr LangText4 kAbsoluteRelative = {
    {L"Assoluto / relativo", L"Absolute / relative", L"Absolu / relatif", L"绝对 / 相对"}};
inline constexpr LangText4 kAddress = {{L"Indirizzo", L"Address", L"Adresse", L"地址"}};
// The French here is a full phrase, where iotext::kResetAlarm keeps the word Reset. Replacing one
// by the other changes what French users read, though the Chinese is identical.
inline constexpr LangText4 kAlarmsReset = {{L"Reset Allarmi", L"Alarms Reset", L"Réarmement des alarmes", L"报警复位"}};
inline constexpr LangText4 kAnalogInput1 = {{L"In. Analogico 1", L"Analog Input 1", L"Entrée Analogique 1", L"模拟输入 1"}};
inline constexpr LangText4 kAnalogInput2 = {{L"In. Analogico 2", L"Analog Input 2", L"Entrée Analogique 2", L"模拟输入 2"}};
inline constexpr LangText4 kAnalogInput3 = {{L"In. Analogico 3", L"Analog Input 3", L"Entrée Analogique 3", L"模拟输入 3"}};
// Close to kImmediateChange but not interchangeable: this one names the set value being changed in
// all four languages, the other speaks of the change alone.
inline constexpr LangText4 kChangeSetImmediately = {
    {L"Modifica immediata set", L"Change set immediately", L"Changer la consigne immédiatement", L"立即更改设定"}};
inline constexpr LangText4 kCurrent = {{L"Corrente", L"Current", L"Courant", L"电流"}};
// Differs from wordbittext::kEnableAxis only in the French, which has the article here and drops
// it there. Merging the two would alter one of the displayed French texts.
inline constexpr LangText4 kEnableAxis = {{L"Abilita asse", L"Enable axis", L"Activer l'axe", L"使能轴"}};
inline constexpr LangText4 kEnableRampFunction = {
    {L"Abilita funzione rampe", L"Enable ramp function", L"Activer la fonction rampe", L"使能斜坡功能"}};
inline constexpr LangText4 kEnableReferenceRamp = {
    {L"Abilita rif. rampe", L"Enable reference ramp", L"Activer la réf. rampe", L"使能斜坡参考"}};
// The word is the same in the three Latin-script languages, yet each slot is still filled: an
// initializer left out would be value-initialized, not replaced by the English text.
inline constexpr LangText4 kHalt = {{L"Halt", L"Halt", L"Halt", L"暂停"}};
inline constexpr LangText4 kHomingStart = {{L"Homing start", L"Homing start", L"Départ prise d'origine", L"回零启动"}};
inline constexpr LangText4 kI2tAlarm = {{L"Allarme I2t", L"I2t Alarm", L"Alarme I2t", L"I2t 报警"}};
inline constexpr LangText4 kImmediateChange = {
    {L"Cambio immediato", L"Immediate change", L"Changement immédiat", L"立即更改"}};
inline constexpr LangText4 kInput = {{L"Ingresso", L"Input", L"Entrée", L"输入"}};
// iotext has a constant of the same name whose Chinese puts CW after the noun instead of before
// it. The namespace therefore decides which wording appears, and a using-directive for both would
// make the name ambiguous.
inline constexpr LangText4 kLimitSwitchCW = {{L"Fine Corsa CW", L"Limit Switch CW", L"Fin de course CW", L"CW 限位开关"}};
inline constexpr LangText4 kMeasuringPosition = {
    {L"Misura posizione", L"Measuring position", L"Mesure de position", L"位置测量"}};
inline constexpr LangText4 kMode = {{L"Modo", L"Mode", L"Mode", L"模式"}};
inline constexpr LangText4 kNewSetPoint = {{L"Nuovo set-point", L"New set-point", L"Nouvelle consigne", L"新设定点"}};
// Translated here, unlike iotext::kNullOff, which shows the same hyphenated Latin text in all four
// languages.
inline constexpr LangText4 kNullOff = {{L"Nullo/Off", L"Null/Off", L"Nul/Off", L"无/关"}};
inline constexpr LangText4 kOperation = {{L"Operation", L"Operation", L"Fonctionnement", L"运行"}};
inline constexpr LangText4 kOperationEnable = {
    {L"Abilita operazioni", L"Operation enable", L"Activer le fonctionnement", L"运行使能"}};
// Shares its Chinese text with kOperationEnable, while the other three languages tell the command
// (enable) from the state (enabled). A lookup by displayed text could not tell the two apart in
// Chinese.
inline constexpr LangText4 kOperationEnabled = {
    {L"Modo Operativo On", L"Operation enabled", L"Fonctionnement activé", L"运行使能"}};
inline constexpr LangText4 kOverpressure = {{L"Sovrapressione", L"Overpressure", L"Surpression", L"过压力"}};
inline constexpr LangText4 kPosition = {{L"Posizione", L"Position", L"Position", L"位置"}};
inline constexpr LangText4 kPositionInput1 = {
    {L"Posizione - Input 1", L"Position - Input 1", L"Position - Entrée 1", L"位置 - 输入 1"}};
inline constexpr LangText4 kRFGOnOff = {{L"RFG On/Off", L"RFG On/Off", L"RFG On/Off", L"RFG 开/关"}};
inline constexpr LangText4 kRampFunctionUnlock = {
    {L"Sbocca funzione rampe", L"Ramp function unlock", L"Déblocage de la fonction rampe", L"斜坡功能解锁"}};
inline constexpr LangText4 kRefOnOff = {{L"Rif On/Off", L"Ref On/Off", L"Réf On/Off", L"参考 开/关"}};
// Short caption; kResetEncoder holds the full wording. The French abbreviates its own phrase for
// zeroing instead of reusing the English letters.
inline constexpr LangText4 kResEnc = {{L"Res Enc", L"Res Enc", L"RàZ cod.", L"复位编码器"}};
inline constexpr LangText4 kResPos = {{L"Res Pos", L"Res Pos", L"RàZ pos.", L"复位位置"}};
inline constexpr LangText4 kReserved = {{L"Riservato", L"Reserved", L"Réservé", L"保留"}};
inline constexpr LangText4 kResetEncoder = {
    {L"Azzera encoder", L"Reset encoder", L"Remise à zéro du codeur", L"编码器清零"}};
inline constexpr LangText4 kResetPosition = {
    {L"Azzera Posizione", L"Reset position", L"Remise à zéro de la position", L"位置清零"}};
inline constexpr LangText4 kShift = {{L"Sfasa", L"Shift", L"Décaler", L"相移"}};
inline constexpr LangText4 kStart = {{L"Start", L"Start", L"Départ", L"启动"}};
inline constexpr LangText4 kStartHP = {{L"Start HP", L"Start HP", L"Départ HP", L"启动回零"}};
// The Latin-script texts are abbreviated, but the Chinese is already short and equals that of
// wordbittext::kStartPosition.
inline constexpr LangText4 kStartPos = {{L"Start Pos.", L"Start Pos.", L"Départ pos.", L"启动定位"}};
inline constexpr LangText4 kSwitchedOn = {{L"Potenza On", L"Switched on", L"Sous tension", L"已上电"}};
inline constexpr LangText4 kTime = {{L"Tempo", L"Time", L"Temps", L"时间"}};
inline constexpr LangText4 kUnderpressure = {{L"Sottopressione", L"Underpressure", L"Sous-pression", L"欠压力"}};
inline constexpr LangText4 kVelocity = {{L"Velocità", L"Velocity", L"Vitesse", L"速度"}};
}  // namespace drivetext
