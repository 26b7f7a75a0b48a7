// Four-language texts that more than one line words letter for letter:
// the tool windows: EEPROM and data-file windows, terminal, calibrations, positioning test. Constants only.
#pragma once
#include "core/Messaggi.h"
#include "core/forms/WindowTexts.h"

namespace tooltext {
// The quotation marks are part of the displayed text and need the backslash inside the literal.
// The bracketed number is displayed too, so it has to agree with the value it stands beside.
inline constexpr LangText4 k0ProfileS = {
    {L"[0] Profilo \"S\"", L"[0] Profile \"S\"", L"[0] Profil \"S\"", L"[0] \"S\" 曲线"}};
inline constexpr LangText4 k1ProfileTrap = {
    {L"[1] Profilo Trap.", L"[1] Profile Trap.", L"[1] Profil trap.", L"[1] 梯形曲线"}};
// Joins two pieces of text. The two spaces on either side are part of every wording, including the
// Chinese; trimming them would run the neighbouring pieces together.
inline constexpr LangText4 kAnd = {{L"  e  ", L"  and  ", L"  et  ", L"  与  "}};
// A reference, not a second table: it binds to the object in windowtext, so a wording changed
// there changes here as well. The target must have static storage duration for the constexpr
// reference to be valid.
inline constexpr const LangText4& kAttention = windowtext::kAttention;
inline constexpr LangText4 kClear = {{L"Cancella", L"Clear", L"Effacer", L"清除"}};
inline constexpr LangText4 kContactSupport = {
    {L"Contattare assistenza!", L"Contact support!", L"Contacter l'assistance!", L"请联系技术支持!"}};
// The unit is part of the caption in all four languages, so a value shown beside it needs no unit
// of its own and must already be in amperes.
inline constexpr LangText4 kCurrentA = {{L"Corrente[A]", L"Current[A]", L"Courant[A]", L"电流[A]"}};
inline constexpr LangText4 kCurrentPID = {{L"PID Corrente", L"Current PID", L"PID courant", L"电流 PID"}};
inline constexpr LangText4 kElectricalAngle = {{L"Angolo elettrico", L"Electrical angle", L"Angle électrique", L"电角度"}};
inline constexpr LangText4 kEncoderInput = {{L"Ingresso encoder", L"Encoder input", L"Entrée codeur", L"编码器输入"}};
inline constexpr LangText4 kError = {{L"Errore", L"Error", L"Erreur", L"错误"}};
// The French has a space before the exclamation mark, as French typography requires, and the other
// languages have none. The mark belongs to each translation and is not appended by code.
inline constexpr LangText4 kIncompatibleFirmwareDevice = {
    {L"Firmware dispositivo incompatibile!", L"Incompatible firmware device!", L"Firmware du dispositif incompatible !", L"设备固件不兼容!"}};
inline constexpr LangText4 kLoadDataDefault = {
    {L"Carica Dati Default", L"Load Data Default", L"Charger Données par Défaut", L"加载默认数据"}};
inline constexpr LangText4 kLoadDataFromFile = {
    {L"Carica dati da file", L"Load data from file", L"Charger les données du fichier", L"从文件加载数据"}};
inline constexpr LangText4 kManual = {{L"Manuale", L"Manual", L"Manuel", L"手动"}};
inline constexpr LangText4 kMotorPoles = {{L"Poli motore", L"Motor poles", L"Pôles moteur", L"电机极数"}};
inline constexpr LangText4 kNominalSpeed = {{L"Velocità Nominale", L"Nominal Speed", L"Vitesse Nominale", L"额定速度"}};
inline constexpr LangText4 kOffsetCurrents = {
    {L"Offset correnti", L"Offset currents", L"Offset des courants", L"电流偏移"}};
// Bound to the windowtext object in the same way as kAttention.
inline constexpr const LangText4& kOpen = windowtext::kOpen;
inline constexpr LangText4 kPolePitch = {{L"Passo polare", L"Pole pitch", L"Pas polaire", L"极距"}};
inline constexpr LangText4 kRemoteInputOutPut = {
    {L"Controllo Input/OutPut", L"Remote Input/OutPut", L"Contrôle Entrées/Sorties", L"输入/输出控制"}};
inline constexpr LangText4 kSaveDataToFile = {
    {L"Salva i dati su file", L"Save data to file", L"Enregistrer les données dans un fichier", L"保存数据到文件"}};
// Kept apart from kSaveDataToFile because it names the motor data in every language; the general
// text would not tell the user which data set is written.
inline constexpr LangText4 kSaveTheMotorDataOnFile = {
    {L"Salva i dati motore su file", L"Save the motor data on file", L"Enregistrer les données moteur dans un fichier", L"保存电机数据到文件"}};
// Starts in lower case and has no closing punctuation in the Latin-script languages, so it reads
// as part of a longer message; any capital or final mark has to come from the text around it.
inline constexpr LangText4 kSwitchTheDriveSPowerOff = {
    {L"spegnere la potenza del drive prima di inviare", L"switch the drive's power off before sending", L"coupez la puissance du variateur avant l'envoi", L"发送前请关闭驱动器电源"}};
// The unit is volts, written into the caption as in kCurrentA.
inline constexpr LangText4 kVoltageV = {{L"Tensione[V]", L"Voltage[V]", L"Tension[V]", L"电压[V]"}};
}  // namespace tooltext
