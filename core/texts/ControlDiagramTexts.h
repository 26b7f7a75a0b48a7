// Four-language texts that more than one line words letter for letter:
// the blocks of the control diagrams. Constants only.
#pragma once
#include "core/Messaggi.h"

namespace diagramtext {
inline constexpr LangText4 kFilter = {{L"Filtro", L"Filter", L"Filtre", L"滤波器"}};
inline constexpr LangText4 kGearBoxMode = {{L"Asse Elettrico", L"GearBox Mode", L"Axe Électrique", L"电子齿轮"}};
inline constexpr LangText4 kLimit = {{L"Limite", L"Limit", L"Limite", L"限制"}};
inline constexpr LangText4 kMotor = {{L"Motore", L"Motor", L"Moteur", L"电机"}};
inline constexpr LangText4 kNotch = {{L"Notch", L"Notch", L"Notch", L"陷波"}};
inline constexpr LangText4 kRegulator = {{L"Regolatore", L"Regulator", L"Régulateur", L"调节器"}};
}  // namespace diagramtext
