// Enabled states and colours of a page's controls from the edit rights a
// frame composes (bit 0 linked, bit 1 power stage on, bit 2 operational;
// the offline view enables all), for the pages of every line.
// User-interface thread only; nothing kept.
#pragma once
#include <cstdint>

#include "platform/ui/Graphics.h"

// Two controls: A must not change while the power stage is on, B needs
// only the link. Offline editing enables all.
void EditRightsToStates2(uint8_t rights, uint8_t& enabledA, uint8_t& enabledB, TColor& colourA, TColor& colourB);
// Three controls: A off while powered, B off while powered and operational,
// C needs only the link.
void EditRightsToStates3(uint8_t rights, uint8_t& enabledA, uint8_t& enabledB, uint8_t& enabledC, TColor& colourA,
                         TColor& colourB, TColor& colourC);
