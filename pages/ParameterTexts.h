// Four-language texts that more than one line words letter for letter:
// the parameter pages and their parameter lists. Constants only.
#pragma once
#include "core/Messaggi.h"

namespace paramtext {
// Holds captions, option names and messages, each as one constant with its Italian, English,
// French and Chinese wording in that order. The order is the index by which the language is
// chosen, so a new entry must keep it. Being inline, each constant is one object with one address
// across the program, so a page may keep a pointer to it, as a combo's item list does. A changed
// wording shows on every page that uses the constant.
inline constexpr LangText4 k0DisablePower = {
    {L"[0] Disabilita potenza", L"[0] Disable power", L"[0] Désactiver puissance", L"[0] 禁用功率"}};
// The digit belongs to the wording here, without the brackets that the numbered options carry in
// their text.
inline constexpr LangText4 k0Speed = {{L"Velocità 0", L"0 Speed", L"Vitesse 0", L"零速"}};
inline constexpr LangText4 k1ProfileTrap = {
    {L"[1] Profilo Trap.", L"[1] Profile Trap.", L"[1] Profil Trap.", L"[1] 梯形曲线"}};
inline constexpr LangText4 kAnalog = {{L"Analogica", L"Analog", L"Analogique", L"模拟"}};
// French and Chinese use the same terms here as in kModeAddressBitRate; change them together so
// that a page names the rate in one way.
inline constexpr LangText4 kBitRate = {{L"Bit-rate", L"Bit-rate", L"Débit", L"波特率"}};
inline constexpr LangText4 kCanOpenRemoteControl = {
    {L"Controllo Remoto CanOpen", L"CanOpen Remote Control", L"Contrôle à distance CanOpen", L"CanOpen远程控制"}};
inline constexpr LangText4 kChannelAB = {{L"Canale A - B", L"Channel A - B", L"Canal A - B", L"A - B 通道"}};
inline constexpr LangText4 kCommunicationTimeout = {
    {L"Timeout comunicazione", L"Communication timeout", L"Timeout de communication", L"通信超时"}};
inline constexpr LangText4 kContinuos = {{L"Continuo", L"Continuos", L"Continu", L"连续"}};
inline constexpr LangText4 kControlInOut = {
    {L"Controllo In Out", L"Control In Out", L"Commande Entrées Sorties", L"控制 输入 输出"}};
inline constexpr LangText4 kDivisorCountEncoder = {
    {L"Divisore count encoder", L"Divisor count encoder", L"Diviseur comptage codeur", L"编码器计数分频"}};
inline constexpr LangText4 kFreqDirection = {{L"Frequenza direz.", L"Freq. direction", L"Fréquence direct.", L"频率方向"}};
inline constexpr LangText4 kFreqMode = {{L"Freq. Modo", L"Freq. Mode", L"Mode fréq.", L"频率模式"}};
inline constexpr LangText4 kFrequency = {{L"Frequenza", L"Frequency", L"Fréquence", L"频率"}};
inline constexpr LangText4 kFromMemory = {{L"Da memoria", L"From memory", L"De la mémoire", L"来自存储器"}};
// The same in all languages, yet all four places are filled, since the text is picked by language
// index without a fallback to another language.
inline constexpr LangText4 kID = {{L"ID", L"ID", L"ID", L"ID"}};
inline constexpr LangText4 kImpulsesCWCCW = {
    {L"Impulsi CW/CCW", L"Impulses CW/CCW", L"Impulsions CW/CCW", L"CW/CCW 脉冲"}};
inline constexpr LangText4 kInside = {{L"Interna", L"Inside", L"Interne", L"内部"}};
inline constexpr LangText4 kMeasuringPositionMode = {
    {L"Modo misura posizione", L"Measuring position mode", L"Mode mesure position", L"位置测量模式"}};
inline constexpr LangText4 kMemory = {{L"Memoria", L"Memory", L"Mémoire", L"存储器"}};
inline constexpr LangText4 kModBusAddress = {{L"Indirizzo ModBus", L"ModBus address", L"Adresse ModBus", L"ModBus 地址"}};
inline constexpr LangText4 kModeAddressBitRate = {
    {L"Modo indirizzo/bit-rate", L"Mode address/bit-rate", L"Mode adresse/débit", L"地址/波特率模式"}};
inline constexpr LangText4 kOneShot = {{L"Singolo", L"One Shot", L"Unique", L"单次"}};
// The line feed is part of the text in all four languages, so whatever shows it needs room for two
// lines. The space after it indents the second line.
inline constexpr LangText4 kParameterOutOfRangeSetDefault = {
    {L"parametro fuori range!\n Impostato valore di default", L"parameter out of range!\n Set default", L"paramètre hors plage!\n Valeur par défaut définie", L"参数超出范围!\n 已设为默认值"}};
inline constexpr LangText4 kParameters = {{L"Parametri", L"Parameters", L"Paramètres", L"参数"}};
inline constexpr LangText4 kPositionParameters = {
    {L"Parametri Posizione", L"Position Parameters", L"Paramètres position", L"位置参数"}};
inline constexpr LangText4 kPositionRegulator = {
    {L"Regolatore Posizione", L"Position Regulator", L"Régulateur de position", L"位置调节器"}};
inline constexpr LangText4 kRisingEdge = {{L"Fronte salita", L"Rising edge", L"Front montant", L"上升沿"}};
inline constexpr LangText4 kSYSTEMSTATE = {{L"STATO SISTEMA", L"SYSTEM STATE", L"ÉTAT SYSTÈME", L"系统状态"}};
inline constexpr LangText4 kSpeedRegulator = {
    {L"Regolatore Velocità", L"Speed Regulator", L"Régulateur de vitesse", L"速度调节器"}};
// Left as the English word in every language, the Chinese place included.
inline constexpr LangText4 kWarning = {{L"Warning", L"Warning", L"Warning", L"Warning"}};
}  // namespace paramtext
