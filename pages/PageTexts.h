// Texts that the digital and analog outputs pages of more than one line
// show: declared once, so the pages cannot drift apart in one of the
// languages.
#pragma once
#include "core/Messaggi.h"

// The digital outputs pages.
inline const LangText4 kTxtOutputTitle = {{L"Output", L"Output", L"Sortie", L"输出"}};
inline const LangText4 kTxtOutputConfigGroup = {
    {L"Configurazione Output", L"Configuration Output", L"Configuration Sortie", L"输出配置"}};
inline const LangText4 kTxtOutputSettingGroup = {
    {L"Impostazione output", L"Setting output", L"Réglage sortie", L"输出设置"}};
inline const LangText4 kTxtOutputConfigOut = {
    {L"Configurazione Out", L"Configuration Out", L"Configuration Sortie", L"输出配置"}};
inline const LangText4 kTxtOutputOutSetting = {{L"Impostazione Out", L"Out setting", L"Réglage Sortie", L"输出设置"}};
inline const LangText4 kTxtOutputBusControl = {{L"Controllo Bus", L"Bus Control", L"Contrôle Bus", L"总线控制"}};
inline const LangText4 kTxtOutputSettingOut = {
    {L"Impostazione Out ", L"Setting out ", L"Réglage sortie ", L"输出设置 "}};
inline const LangText4 kTxtOutputSettingOut6 = {
    {L"Impostazione Out 6 (Relé)", L"Setting out 6 (Relay)", L"Réglage sortie 6 (relais)", L"输出 6 设置 (继电器)"}};

// The analog outputs pages: the two outputs and the signal
// each can deliver (item index = the two-bit code).
inline const LangText4 kTxtAnalogOutGroup[2] = {
    {{L"Uscita Analogica 1", L"Analog Out 1", L"Sortie analogique 1", L"模拟输出 1"}},
    {{L"Uscita Analogica 2", L"Analog Out 2", L"Sortie analogique 2", L"模拟输出 2"}}};
inline const LangText4 kTxtAnalogSignals[4] = {
    {{L"Riferimento di Velocità", L"Speed Reference", L"Référence de vitesse", L"速度给定"}},
    {{L"Riferimento di Corrente", L"Current Reference", L"Référence de courant", L"电流给定"}},
    {{L"Velocità Misurata", L"Measured Speed", L"Vitesse mesurée", L"测量速度"}},
    {{L"Corrente Misurata", L"Measured Current", L"Courant mesuré", L"测量电流"}}};
