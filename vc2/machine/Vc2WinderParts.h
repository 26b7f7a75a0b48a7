// What the winder pages share: the names of the three roles and of the
// wire-guide modes, and the live values of the winding line they show.
// User-interface thread.
#pragma once
#include <cstdint>

#include "core/Messaggi.h"

// "Avvolgitore", "Svolgitore", "Guidafilo" (role 0, 1, 2 of Vc2Fields::kMode).
extern const LangText4 kWinderRoleNames[3];
// "Continuo", "Modo step" (bit 5 of the winder flags).
extern const LangText4 kWinderWireGuideModes[2];
// The role name; "-----" for a role outside 0..2.
const wchar_t* WinderRoleText(uint16_t role);
