// Four-language texts that more than one line words letter for letter:
// the CiA 301 pages and their parameter lists. Constants only.
#pragma once
#include "core/Messaggi.h"
#include "core/forms/WindowTexts.h"

namespace cia301text {
inline constexpr LangText4 kCiA301Alarms = {{L"CiA301 Allarmi", L"CiA301 Alarms", L"CiA301 Alarmes", L"CiA301 报警"}};
inline constexpr const LangText4& kSave = windowtext::kSave;
inline constexpr LangText4 kStoreParameters = {
    {L"Salva parametri", L"Store parameters", L"Sauvegarde des paramètres", L"存储参数"}};
inline constexpr LangText4 kTheDriveDidNotStartStoring = {
    {L"Il drive non ha avviato la memorizzazione", L"The drive did not start storing", L"Le variateur n'a pas commencé la sauvegarde", L"驱动器未开始存储"}};
inline constexpr LangText4 kTheDriveSStoreDidNot = {
    {L"La memorizzazione del drive non è terminata", L"The drive's store did not end", L"La sauvegarde du variateur ne s'est pas terminée", L"驱动器存储未结束"}};
}  // namespace cia301text
