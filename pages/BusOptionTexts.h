// The option lists and captions that field-bus pages show and the lines'
// parameter lists print letter for letter in every language: the
// communication time-out's and the halt's reactions, the fault reaction
// of a Profidrive drive, the ramps group and the position-limits box.
// Constants only, so the print lists take them without linking a page
// library and the pages without linking the print lists.
#pragma once
#include "core/Messaggi.h"

namespace busoption {

inline constexpr LangText4 kHaltModes[3] = {
    {{L"[0] Nessuna azione", L"[0] No action", L"[0] Aucune action", L"[0] 无动作"}},
    {{L"[1] Disabilita potenza", L"[1] Disable power", L"[1] Désactiver puissance", L"[1] 禁用功率"}},
    {{L"[2] Decelerazione", L"[2] Deceleration", L"[2] Décélération", L"[2] 减速"}},
};
inline constexpr LangText4 kPowerOffCodes[3] = {
    {{L"[0] Disabilita potenza", L"[0] Disable power", L"[0] Désactiver puissance", L"[0] 禁用功率"}},
    {{L"[1] Rampa power off", L"[1] Ramp power off", L"[1] Rampe power off", L"[1] 斜坡断电"}},
    {{L"[2] Rampa power on", L"[2] Ramp power on", L"[2] Rampe power on", L"[2] 斜坡通电"}},
};
inline constexpr LangText4 kPowerOffModes[2] = {
    {{L"Disabilita potenza", L"Disable power", L"Désactiver puissance", L"禁用功率"}},
    {{L"Rampa power off", L"Ramp power off", L"Rampe power off", L"斜坡断电"}},
};
inline constexpr LangText4 kTxtEnableLimitsPos = {
    {L"Abilita limiti pos.", L"Enable limits pos.", L"Activer limites pos.", L"启用位置限制"}};
inline constexpr LangText4 kTxtRamps = {{L"Rampe", L"Ramps", L"Rampes", L"斜坡"}};

}  // namespace busoption
